#include "cem/ddl/ICemStoreHooks.h"

namespace cem {

NoStoreHooks& ProcessNoStoreHooks() {
  static NoStoreHooks hooks;
  return hooks;
}

ICemStoreHooks& StoreHooks() { return CemStoreHooks(zin::InstalledStoreHooks()); }

void SetStoreHooks(ICemStoreHooks* hooks) {
  zin::InstallStoreHooks(hooks != nullptr ? hooks : &ProcessNoStoreHooks());
}

ICemStoreHooks& CemStoreHooks(zin::IStoreHooks& hooks) {
  // Only the engine's own no-store hooks, in force until a cemetery store is
  // first installed, are not cemetery hooks; they answer as ours do.
  auto* cemetery = dynamic_cast<ICemStoreHooks*>(&hooks);
  return cemetery != nullptr ? *cemetery : ProcessNoStoreHooks();
}

}  // namespace cem

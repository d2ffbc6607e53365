#include "cem/ddl/ICemStoreHooks.h"

#include "cem/ddl/TableDescriptor.h"

namespace cem {

namespace {

ICemStoreHooks* installed_hooks = nullptr;

NoStoreHooks& ProcessNoStoreHooks() {
  static NoStoreHooks hooks;
  return hooks;
}

}  // namespace

std::int32_t NoStoreHooks::NextTemporaryKey(const TableDescriptor& table) {
  auto it = counters_.find(table.name);
  if (it == counters_.end()) it = counters_.emplace(std::string(table.name), 0).first;
  return --it->second;
}

ICemStoreHooks& StoreHooks() {
  return installed_hooks != nullptr ? *installed_hooks : ProcessNoStoreHooks();
}

void SetStoreHooks(ICemStoreHooks* hooks) { installed_hooks = hooks; }

}  // namespace cem

#include "cem/ddl/ICemStoreHooks.h"

#include "cem/ddl/TableDescriptor.h"

namespace cem {

namespace {

ICemStoreHooks* installed_hooks = nullptr;

}  // namespace

std::int32_t TemporaryKeyCounter::Next(std::string_view table) {
  auto it = last_keys_.find(table);
  if (it == last_keys_.end()) it = last_keys_.emplace(std::string(table), 0).first;
  return --it->second;
}

std::int32_t NoStoreHooks::NextTemporaryKey(const TableDescriptor& table) {
  return keys_.Next(table.name);
}

NoStoreHooks& ProcessNoStoreHooks() {
  static NoStoreHooks hooks;
  return hooks;
}

ICemStoreHooks& StoreHooks() {
  return installed_hooks != nullptr ? *installed_hooks : ProcessNoStoreHooks();
}

void SetStoreHooks(ICemStoreHooks* hooks) { installed_hooks = hooks; }

}  // namespace cem

/*
 * Counts temporary keys per table and resolves the process-wide hooks pointer, with a fallback
 * object.
 */
#include "commons/ddl/IStoreHooks.h"

namespace zin {

namespace {

IStoreHooks* installed_hooks = nullptr;

}  // namespace

std::int32_t TemporaryKeyCounter::Next(std::string_view table) {
  auto it = last_keys_.find(table);
  // Starting at 0 makes the pre-decrement give -1 first, then -2.
  if (it == last_keys_.end()) it = last_keys_.emplace(std::string(table), 0).first;
  return --it->second;
}

IStoreHooks& InstalledStoreHooks() {
  static NoStoreHooks no_store;
  return installed_hooks != nullptr ? *installed_hooks : no_store;
}

void InstallStoreHooks(IStoreHooks* hooks) { installed_hooks = hooks; }

}  // namespace zin

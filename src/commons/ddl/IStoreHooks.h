// What the table models need of the data store that made them.
//
// The table engine asks a store for three things: the user name of its
// connection (the default of a last-edit user column), the next temporary key
// of a table with a generated key (which a list's Add gives a new row), and
// the store's two caches of a table, so that a list with SyncCache set can
// mirror its additions, deletions and updates into the working cache. A
// store implements `IStoreHooks`. A list the store makes (its caches and its
// finders' result lists) is given the store's hooks and keeps them, and so do
// its rows; a list made without a store uses the installed hooks
// (`InstalledStoreHooks()`, which a store sets with `InstallStoreHooks`), the
// process-wide default.
//
// Without installed hooks the models use the process's own no-store hooks:
// the user name is empty, temporary keys count -1, -2, ... per table (kept in
// that hooks object for the life of the process), and no list mirrors into
// anything, since there are no caches.
//
// The installed hooks are borrowed; the store uninstalls itself (passes
// nullptr) before it goes. One thread at a time, like the models.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "commons/ddl/TableDescriptor.h"

namespace zin {

class IStoreHooks {
 public:
  virtual ~IStoreHooks() = default;

  // The user name of the store's connection; empty when there is none.
  virtual std::string CurrentUser() = 0;
  // The next temporary key of `table` (a table with a generated key): a
  // negative number, each value once per table while the store lives.
  virtual std::int32_t NextTemporaryKey(const TableDescriptor& table) = 0;
  // The store's working cache of `table`, or nullptr when the store has no
  // caches (closed, or no store at all); then no list mirrors anything.
  virtual TableModels* WorkingCache(const TableDescriptor& table) = 0;
  // The store's pristine cache of `table`, or nullptr.
  virtual TableModels* PristineCache(const TableDescriptor& table) = 0;
};

// The temporary keys of one store (or of no store): -1, -2, ... per table, so
// that no key is given twice while the counter lives.
class TemporaryKeyCounter {
 public:
  // Decrements the table's counter and returns it (-1 first).
  std::int32_t Next(std::string_view table);
  // The last key given, by table name; a table never drawn from is absent.
  const std::map<std::string, std::int32_t, std::less<>>& LastKeys() const { return last_keys_; }

 private:
  std::map<std::string, std::int32_t, std::less<>> last_keys_;
};

// Hooks that answer as when no store exists (see the header comment), over
// any hooks interface derived from IStoreHooks, so that a database whose
// stores add to the interface has no-store hooks of its own kind.
template <class Hooks>
class BasicNoStoreHooks : public Hooks {
 public:
  BasicNoStoreHooks() = default;
  BasicNoStoreHooks(const BasicNoStoreHooks&) = delete;
  BasicNoStoreHooks& operator=(const BasicNoStoreHooks&) = delete;

  std::string CurrentUser() override { return {}; }
  std::int32_t NextTemporaryKey(const TableDescriptor& table) override {
    return keys_.Next(table.name);
  }
  TableModels* WorkingCache(const TableDescriptor&) override { return nullptr; }
  TableModels* PristineCache(const TableDescriptor&) override { return nullptr; }

  const TemporaryKeyCounter& TemporaryKeys() const { return keys_; }

 private:
  TemporaryKeyCounter keys_;
};

using NoStoreHooks = BasicNoStoreHooks<IStoreHooks>;

// The installed hooks, or the process's no-store hooks when none are installed.
IStoreHooks& InstalledStoreHooks();
// Installs `hooks` (borrowed; nullptr goes back to the process's no-store hooks).
// Installed by each store as it is made (unless told otherwise) and removed
// as it goes.
void InstallStoreHooks(IStoreHooks* hooks);

}  // namespace zin

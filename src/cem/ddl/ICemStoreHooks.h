// What the table models need of the cemetery data store.
//
// The generated models ask the store for three things: the user name of its
// connection (the default of a last-edit user column), the next temporary key
// of a table with a generated key (which a list's Add gives a new row), and
// the store's two caches of a table, so that a list with SyncCache set can
// mirror its additions, deletions and updates into the working cache. The
// store implements `ICemStoreHooks`. A list the store makes (its caches and
// its finders' result lists) is given the store's hooks and keeps them, and
// so do its rows; a list made without a store uses the installed hooks
// (`StoreHooks()`, which a store sets with `SetStoreHooks`), the process-wide
// default.
//
// Without an installed store the models use the process's `NoStoreHooks`:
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

namespace cem {

class TStorage;
class TableModels;
struct TableDescriptor;

class ICemStoreHooks {
 public:
  virtual ~ICemStoreHooks() = default;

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
  // The data store behind these hooks, or nullptr when there is none.
  virtual TStorage* Storage() { return nullptr; }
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

// The hooks in force when no store is installed (see the header comment).
class NoStoreHooks : public ICemStoreHooks {
 public:
  NoStoreHooks() = default;
  NoStoreHooks(const NoStoreHooks&) = delete;
  NoStoreHooks& operator=(const NoStoreHooks&) = delete;

  std::string CurrentUser() override { return {}; }
  std::int32_t NextTemporaryKey(const TableDescriptor& table) override;
  TableModels* WorkingCache(const TableDescriptor&) override { return nullptr; }
  TableModels* PristineCache(const TableDescriptor&) override { return nullptr; }

  const TemporaryKeyCounter& TemporaryKeys() const { return keys_; }

 private:
  TemporaryKeyCounter keys_;
};

// The process's NoStoreHooks, which StoreHooks() gives while no store is installed.
NoStoreHooks& ProcessNoStoreHooks();
// The installed hooks, or the process's NoStoreHooks when none is installed.
ICemStoreHooks& StoreHooks();
// Installs `hooks` (borrowed; nullptr goes back to the process's NoStoreHooks).
void SetStoreHooks(ICemStoreHooks* hooks);

}  // namespace cem

// The metadata data store.
//
// `meta::TStorage` is the data store of the shared metadata database (a
// namesake of the cemetery store, in its own namespace). Its six tables are
// described in schema/metadata in the schema language of every database and
// served by the framework's table engine (commons/ddl): over the storage
// base's connection and default transaction the store keeps, for each table,
// a pristine and a working cache (lists of the table's generated list class),
// the engine's writer (TableMutator), a keep-cache flag and an entry class
// (the row class its lists are made with). The tables and their orders come
// from the generated registry (MetaStoreTables.inc); the tables' statement
// style is the plain one (nothing traced, updates keyed on the key alone).
//
// Finders read rows into the caches (the cached working row wins over the
// database); callers change, add and delete working rows; `ApplyUpdates`
// writes the differences of all six tables in one transaction and commits,
// `ApplyUserAndAppOptions` only those of the two option tables. Result lists
// belong to the store's result scope; enumerators to their caller.
//
// The typed operations on one table (its caches, keep-cache flag, entry class
// and finders) are not members: each table's generated <Stem>Store.h declares
// them as functions taking the store first, e.g. `AppOptionsCache(store)` or
// `TCustomAppOption_ByPK(store, suite, app, section, ident)`.
//
// The store does not choose its database: the metadata services set the
// database name and log-in and call `Open`, and `Close` when they opened it.
// Caches, writers and the result scope exist only between Open and Close.
// One process-wide store (`KmdStorage`); one thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commons/ddl/StoreTableDefs.h"
#include "commons/ddl/TableModels.h"
#include "commons/ddl/TableMutator.h"
#include "commons/ddl/ZinIbxModels.h"
#include "commons/metadata/MetaTableEngine.h"
#include "rtl/ClassInfo.h"

namespace meta {

using zin::StoreTableDef;
using zin::StoreViewDef;

// The list factory of a table's list class `List`.
template <class List>
std::unique_ptr<TableModels> NewStoreList(const rtl::ClassInfo& item_class) {
  return std::make_unique<List>(nullptr, item_class);
}

class TStorage : public zin::TZinIbxModelsStorage, public IStoreHooks {
  RTL_DECLARE_CLASS(TStorage)

  // A closed store: no caches, no writers, no result scope; every entry class
  // is the table's TDefault<X>.
  TStorage();
  ~TStorage() override;
  TStorage(const TStorage&) = delete;
  TStorage& operator=(const TStorage&) = delete;

  // Connects (closing first when connected), then makes, table by table in
  // store order, the pristine cache, the working cache and the writer.
  void Open() override;
  // Frees the results, then each table's writer and caches, then disconnects.
  void Close() override;

  // Writes all six tables in one transaction (see the source for the order)
  // and commits, then ClearModels. On failure rolls back and re-raises; the
  // caches keep every pending change.
  void ApplyUpdates() override;
  // Writes APP_OPTIONS, then USER_OPTIONS in the running (or a new)
  // transaction, commits, and empties those two tables' caches unless kept.
  // Result lists stay. On failure rolls back and re-raises.
  void ApplyUserAndAppOptions();
  void CancelUpdates() override;
  void StartUpdates();
  void StartProcedures();
  void ApplyProcedures(bool garbage_collect_models);
  void CancelProcedures(bool garbage_collect_models);
  bool ApplyUpdatesUseTransaction() const { return FApplyUpdatesUseTransaction; }

  // Frees the results, then empties the pristine and the working cache of
  // each table whose keep-cache flag is false.
  void ClearModels();
  // Writes the caches and the result scope to the trace, category 0.
  void TraceCache();

  // The registry: the tables in store order.
  int TableCount() const { return static_cast<int>(slots_.size()); }
  const TableDescriptor& TableAt(int index) const { return *slots_.at(index).def->table; }

  // Per table; the caches and writer are nullptr while closed. A table of
  // another database raises EAssertionFailed.
  TableModels* Working(const TableDescriptor& table) const { return NeedSlot(table).working.get(); }
  TableModels* Pristine(const TableDescriptor& table) const {
    return NeedSlot(table).pristine.get();
  }
  bool KeepCache(const TableDescriptor& table) const { return NeedSlot(table).keep_cache; }
  void SetKeepCache(const TableDescriptor& table, bool value) {
    NeedSlot(table).keep_cache = value;
  }
  // The item class of the table's lists; the caches take it at the next Open.
  // It must be the table's TCustom<X> or a descendant (EAssertionFailed).
  const rtl::ClassInfo& EntryClass(const TableDescriptor& table) const {
    return *NeedSlot(table).entry_class;
  }
  void SetEntryClass(const TableDescriptor& table, const rtl::ClassInfo& item_class);
  TableMutator* Mutator(const TableDescriptor& table) const {
    return NeedSlot(table).mutator.get();
  }

  // The store hooks of the table models: no user default and no generated
  // keys among the metadata tables, so only the caches matter.
  std::string CurrentUser() override;
  std::int32_t NextTemporaryKey(const TableDescriptor& table) override;
  TableModels* WorkingCache(const TableDescriptor& table) override { return Working(table); }
  TableModels* PristineCache(const TableDescriptor& table) override { return Pristine(table); }

 private:
  struct Slot {
    const StoreTableDef* def = nullptr;
    const rtl::ClassInfo* entry_class = nullptr;
    bool keep_cache = false;
    std::unique_ptr<TableModels> pristine;
    std::unique_ptr<TableModels> working;
    std::unique_ptr<TableMutator> mutator;
  };
  Slot& NeedSlot(const TableDescriptor& table) const;
  // Empties both caches of the slot unless it keeps them.
  static void ClearSlot(Slot& slot);
  // Deletes, then inserts and updates, of one table.
  void WriteTable(const TableDescriptor& table);
  void FreeTables();
  // Runs the work of an apply; on failure traces the error, rolls back and
  // re-raises. Either way the group ends: the apply flag is cleared and the
  // transaction rolls back when it stops.
  void EndGroup(const std::function<void()>& work);

  mutable std::vector<Slot> slots_;
  zin::TemporaryKeyCounter temporary_keys_;
  bool FApplyUpdatesUseTransaction = false;
};

// The one metadata store of the process, made on first use.
TStorage& KmdStorage();
// The store when it has been made, else nullptr.
TStorage* KmdStorageIfAny();

}  // namespace meta

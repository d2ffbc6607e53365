// The metadata data store.
//
// `meta::TStorage` is the data store of the shared metadata database (a
// namesake of the cemetery store, in its own namespace): over the storage
// base's connection and default transaction it keeps, for each of the six
// metadata tables, a pristine and a working cache, a writer, a keep-cache
// flag and an entry class (the row class its lists are made with). Finders
// read rows into the caches (the cached working row wins over the
// database); callers change, add and delete working rows; `ApplyUpdates`
// writes the differences of all six tables in one transaction and commits,
// `ApplyUserAndAppOptions` only those of the two option tables. Result lists
// belong to the store's result scope; enumerators to their caller.
//
// The store does not choose its database: the metadata services set the
// database name and log-in and call `Open`, and `Close` when they opened it.
// Caches, writers and the result scope exist only between Open and Close.
// One process-wide store (`KmdStorage`); one thread at a time.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "commons/ddl/ZinIbxModels.h"
#include "commons/metadata/KMDEnumerator.h"
#include "commons/metadata/KMDModels.h"
#include "commons/metadata/KMDMutator.h"
#include "commons/metadata/KMDTables.h"

namespace meta {

class TStorage : public zin::TZinIbxModelsStorage {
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

  // Per table, by descriptor; the caches are nullptr while closed.
  MetaModels* WorkingCache(const MetaTable& table) const { return slots_[table.index].working.get(); }
  MetaModels* PristineCache(const MetaTable& table) const { return slots_[table.index].pristine.get(); }
  bool CacheFlag(const MetaTable& table) const { return slots_[table.index].cache; }
  void SetCacheFlag(const MetaTable& table, bool value) { slots_[table.index].cache = value; }
  const rtl::ClassInfo& EntryClass(const MetaTable& table) const { return *slots_[table.index].entry_class; }
  void SetEntryClass(const MetaTable& table, const rtl::ClassInfo& item_class) {
    slots_[table.index].entry_class = &item_class;
  }
  MetaMutator* Mutator(const MetaTable& table) const { return slots_[table.index].mutator.get(); }

  // Every row of the table read into the caches; the working cache itself.
  MetaModels* All(const MetaTable& table);
  // The cached working row of the first row the enumerator reads, or nullptr.
  MetaModel* CachedKey(std::unique_ptr<MetaEnumerator> enumerator);
  // A new result list (in the result scope) with every row the enumerator reads.
  MetaModels* ResultOf(const MetaTable& table, std::unique_ptr<MetaEnumerator> enumerator);
  bool TableHasChanged(const MetaTable& table, const MetaModel* new_item) const;
  // Deletes the rows the test accepts (all without a test) from the pristine,
  // then from the working cache.
  void CacheReset(const MetaTable& table, const zin::TCustomModelTestObj& test);

#include "commons/metadata/KMDStoreAccessors.inc"

 private:
  struct TableSlot {
    std::unique_ptr<MetaModels> pristine;
    std::unique_ptr<MetaModels> working;
    std::unique_ptr<MetaMutator> mutator;
    bool cache = false;
    const rtl::ClassInfo* entry_class = nullptr;
  };
  void FreeTables();
  // Runs the work of an apply; on failure traces the error, rolls back and
  // re-raises. Either way the group ends: the apply flag is cleared and the
  // transaction rolls back when it stops.
  void EndGroup(const std::function<void()>& work);

  std::array<TableSlot, kMetaTableCount> slots_;
  bool FApplyUpdatesUseTransaction = false;
};

// The one metadata store of the process, made on first use.
TStorage& KmdStorage();
// The store when it has been made, else nullptr (lists use it to mirror rows).
TStorage* KmdStorageIfAny();

}  // namespace meta

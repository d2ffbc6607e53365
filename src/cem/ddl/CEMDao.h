// The cemetery data store.
//
// `TStorage` is the database storage of one Firebird connection extended
// with a pristine and a working cache for each cached table, the item class
// of each table and read-only view, the tables' mutators, the temporary-key
// counters and the key cascades. The tables it knows, and the orders it visits
// them in, come from a `StoreSchema` (CEMDaoTables.h); a table that is not
// defined yet is simply absent, and every per-table operation on a table the
// store does not have gives nothing (nullptr, false) or does nothing.
//
// Caches: finders read rows into the working cache and keep an untouched twin
// in the pristine cache; callers change, add and delete rows in the working
// cache; the unit of work compares the two. `Open` makes both caches and the
// mutator of every table, in table order, with the table's current item
// class; `ClearModels` empties them (tables whose keep-cache flag is set keep
// theirs); `Close` frees them. Result lists handed out by finders are owned
// by the storage's current result scope (PushModels, PopModels,
// ClearSpecificModel, ClearResults of the base).
//
// Temporary keys: each table with a generated key counts -1, -2, ... for the
// rows its lists add; the counters live as long as the store (never reset,
// not by Close or Open). The cascade of a parent table gives a row with a
// temporary key its generator value and rewrites that temporary key in the
// child columns of the cached child rows (`CascadeKey`).
//
// A store owns what it reads: its caches, its finders' result lists and
// their rows reach this store (its caches, temporary keys and user) through
// the hooks they are given when made, whichever store is installed. A store
// also installs itself as the default hooks when it is made (unless told
// otherwise) and uninstalls itself when it goes; the most recently made live
// store is the installed one, which lists made without a store use. The
// process has one global store, made closed at start-up and freed at the end
// (`CemStorage`).
//
// The typed operations on one table or view (its caches, entry class, keys
// and finders) are not members: each table's generated <Stem>Store.h declares
// them as functions taking the store first, e.g. `CemoccCache(store)` or
// `TCustomCemocc_ByPK(store, code, id, level)`; a unit includes the headers
// of the tables it uses.
//
// One thread uses a store, its caches and its scopes; nothing is locked.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cem/ddl/CEMDaoTables.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CEMProcedureResults.h"
#include "cem/ddl/ICemStoreHooks.h"
#include "commons/ddl/TableDescriptor.h"
#include "commons/ddl/TableEnumerator.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "commons/ddl/TableMutator.h"
#include "commons/ddl/ZinCustomModelStorage.h"
#include "commons/ddl/ZinIbxModels.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TStorage;
class UnitOfWork;

// Makes the mutator of one table of an opening store, over the table's two
// caches (both borrowed from the store, which frees the mutator before them).
// It may give nullptr: the table then has no mutator.
using MutatorFactory = std::function<std::unique_ptr<zin::TCustomModelMutator>(
    TStorage& store, const TableDescriptor& table, TableModels& pristine, TableModels& working)>;

// Installs the factory that `Open` uses for every table and returns the one
// it replaces; stores opened afterwards use it. Without one (the default),
// every table gets the engine's TableMutator, with the store as its cascade.
MutatorFactory SetMutatorFactory(MutatorFactory factory);

class TStorage : public zin::TZinIbxModelsStorage, public ICemStoreHooks, public IKeyCascade {
  RTL_DECLARE_CLASS(TStorage)

  // A closed store with the cemetery schema (CemStoreSchema), installed as
  // the models' store hooks.
  TStorage();
  // A closed store with `schema` (borrowed: constant data that outlives the
  // store); installed as the store hooks when `install_hooks` is true. A store
  // made for a second connection passes false, so that lists made without a
  // store keep reaching the global store.
  explicit TStorage(const StoreSchema& schema, bool install_hooks = true);
  // Closes (freeing results, mutators and caches), then uninstalls the hooks.
  ~TStorage() override;

  TStorage(const TStorage&) = delete;
  TStorage& operator=(const TStorage&) = delete;

  // The storage Open (closing first when connected), then for each table in
  // table order the pristine cache, the working cache (ownerless lists of the
  // table's list class with its current item class) and the mutator.
  // When connecting fails the error propagates and the store stays closed.
  void Open() override;
  // Frees the current results, then for each table in table order its
  // mutator, working cache and pristine cache, then the storage Close.
  // Outer result scopes stay pushed. On a closed store nothing happens.
  void Close() override;

  // Frees the current results, then empties the pristine and then the
  // working cache of every table, in table order, whose keep-cache flag is
  // false. Harmless on a closed store.
  void ClearModels();
  // The storage PopModels; with no pushed scope it fails the assertion
  // "Attempt to pop empty model heaps stack", naming this unit, and changes nothing.
  void PopModels();
  // Sends the rows of every cache and then the current results to the trace,
  // category 0 (see the source for the lines).
  void TraceCache();

  // The unit of work (CEMUnitOfWork.h) over this store's tables in
  // unit-of-work order; the store keeps it so that an update group lasts from
  // StartUpdates to ApplyUpdates.
  UnitOfWork& Updates() { return *unit_of_work_; }
  // Writes every pending change and commits; see UnitOfWork::ApplyUpdates.
  void ApplyUpdates() override;
  // Ends an open update group, then ClearModels.
  void CancelUpdates() override;
  bool ApplyUpdatesUseTransaction() const;
  void StartUpdates();
  void StartProcedures();
  void ApplyProcedures(bool garbage_collect_models);
  void CancelProcedures(bool garbage_collect_models);
  void ApplyContactTools();
  void ApplyOccupantTools();
  void ApplyGraveTools();
  void ApplyCemSetupTools();
  void ApplyCemUDFTools();
  void ApplyImageTools();
  void ApplyNoteCategories();
  void ApplySavedFilters();
  void CancelContactTools();
  void CancelOccupantTools();
  void CancelGraveTools();
  void CancelCemSetupTools();
  void CancelCemUDFTools();
  void CancelNoteCategories();
  void CancelCemOcTable(const std::string& occ_cem_code, int occ_id_nbr, int occ_level);
  void CancelCemContactTable(int contact_id);

  // The registry.
  const StoreSchema& Schema() const { return *schema_; }
  int TableCount() const { return static_cast<int>(slots_.size()); }
  // The table at `index` of the table order.
  const TableDescriptor& TableAt(int index) const;
  // The registered table with that database name, or nullptr.
  const TableDescriptor* FindTable(std::string_view name) const;
  bool HasTable(const TableDescriptor& table) const { return FindSlot(table) != nullptr; }
  // The registered tables in unit-of-work order (parents before children).
  const std::vector<const TableDescriptor*>& ApplyOrder() const { return apply_order_; }

  // The caches of a table: nullptr while closed or when the table is not registered.
  TableModels* Working(const TableDescriptor& table) const;
  TableModels* Pristine(const TableDescriptor& table) const;
  // The keep-cache flag (false when the store is made, kept across Close).
  bool KeepCache(const TableDescriptor& table) const;
  void SetKeepCache(const TableDescriptor& table, bool value);
  // The item class of the table's lists. Setting it changes the caches at the
  // next Open and the result lists made from now on. The class must be the
  // table's TCustom<X> or a descendant (EAssertionFailed otherwise).
  const rtl::ClassInfo& EntryClass(const TableDescriptor& table) const;
  void SetEntryClass(const TableDescriptor& table, const rtl::ClassInfo& item_class);
  // The item class of a read-only view, by its entry-class property name;
  // nullptr while the view is not defined and no class was set. An unknown
  // name raises Exception.
  const rtl::ClassInfo* ViewEntryClass(std::string_view property) const;
  void SetViewEntryClass(std::string_view property, const rtl::ClassInfo* item_class);
  // The table's mutator, made by Open; nullptr while closed or without one.
  zin::TCustomModelMutator* Mutator(const TableDescriptor& table) const;

  // Temporary keys: decrements the table's counter and returns it (-1 first).
  std::int32_t NextTemporaryKey(const TableDescriptor& table) override;
  // The temporary keys given so far.
  const TemporaryKeyCounter& TemporaryKeys() const { return temporary_keys_; }
  // Puts back counters taken from TemporaryKeys() earlier, so that code
  // which borrows a long-lived store (the global one) can leave it as it
  // found it. Only while the store has no caches (closed), when no cache
  // holds a row with a key the counters could give again; EAssertionFailed
  // otherwise.
  void SetTemporaryKeys(TemporaryKeyCounter keys);
  // The key cascade of a parent table (KeyPass::kCascade). `new_item` is a row
  // of the table's working cache, `old_item` its pristine twin or nullptr.
  // A key of 0 or more is left alone. A negative key T becomes the next value
  // of the table's generator (set through the model, so the row is marked
  // changed); every child column the table names, in order, is set to the new
  // key in each row of the child's working cache that holds T; then, with a
  // twin, the twin's key and the child columns of the pristine caches follow.
  // Child tables the store does not have are skipped. Raises the access
  // layer's error when the generator fails, EAssertionFailed when the table
  // is not a registered parent.
  void CascadeKey(const TableDescriptor& table, TableModel* old_item,
                  TableModel* new_item) override;

  // The store hooks of the table models.
  // The connection's user; empty while the store is not connected.
  std::string CurrentUser() override;
  TableModels* WorkingCache(const TableDescriptor& table) override { return Working(table); }
  TableModels* PristineCache(const TableDescriptor& table) override { return Pristine(table); }
  TStorage* Storage() override { return this; }

#include "cem/ddl/CEMDaoProcedures.inc"

 private:
  struct Slot {
    const StoreTableDef* def;
    const rtl::ClassInfo* entry_class;
    bool keep_cache = false;
    std::unique_ptr<TableModels> pristine;
    std::unique_ptr<TableModels> working;
    std::unique_ptr<zin::TCustomModelMutator> mutator;
  };
  struct ViewSlot {
    const StoreViewDef* def;
    const rtl::ClassInfo* entry_class;
  };

  Slot* FindSlot(const TableDescriptor& table) const;
  Slot& NeedSlot(const TableDescriptor& table) const;
  ViewSlot& NeedView(std::string_view property) const;
  // Frees every mutator and cache, in table order (mutator, working, pristine).
  void FreeCaches();
  // Sets `column` of every row of `cache` that holds `from` to `to`.
  static void RewriteColumn(TableModels& cache, int column, std::int64_t from, std::int64_t to);
  // Rewrites the child columns of `parent` in the working or pristine caches.
  void RewriteChildren(const TableDescriptor& parent, bool pristine, std::int64_t from,
                       std::int64_t to) const;

  const StoreSchema* schema_;
  mutable std::vector<Slot> slots_;
  mutable std::vector<ViewSlot> views_;
  std::vector<const TableDescriptor*> apply_order_;
  TemporaryKeyCounter temporary_keys_;
  bool installed_;
  std::unique_ptr<UnitOfWork> unit_of_work_;
};

// The global store: made (closed) when the program starts, freed at its end;
// nullptr before and after.
TStorage* CemStorage();

}  // namespace cem

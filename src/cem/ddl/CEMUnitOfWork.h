// The unit of work of the cemetery data store.
//
// `UnitOfWork` writes what callers changed in the store's working caches to
// the database in one transaction, and opens and ends the store's
// transaction for groups of server-procedure calls. It works on a store
// through `IUnitOfWorkStore`: the store's written tables in unit-of-work
// order (referenced tables before the tables that refer to them; the cached
// tables the store never writes are not in it), each with its two caches, its
// keep-cache flag and the three passes of its mutator, plus the store's
// database storage (transaction, before/after-apply events and the broker of
// after-apply registrations) and its `ClearModels`. `NewStoreUnitOfWork`
// adapts the cemetery store `TStorage`.
//
// `ApplyUpdates` runs the before-apply handler, the key pass of every written
// table in order, the delete pass in reverse order (children first), the
// update pass in order (parents first), the after-apply callbacks, the commit
// and `ClearModels`; on a failure it rolls back, tells the storage
// (`DoApplyUpdatesFailed`, so that the before-apply handler's owner can undo
// what it rewrote), raises the error again and keeps the pending changes. The partial applies write
// a few tables of one screen without a key pass; they refuse, before writing anything, a row that
// still carries a temporary (negative) key. Tables are named by their
// database names, so that a table the store does not cache yet is skipped.
//
// The idle timer of the store's transaction never ends it during an apply,
// nor from the start of a procedure group to its apply or cancel.
//
// The unit of work borrows the store, which outlives it (or owns an adapter
// over it). One thread; a unit of work must not be started while another runs.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "cem/ddl/CemTableEngine.h"

namespace ibx {
class TransactionGuard;
}  // namespace ibx

namespace zin {
class TZinIbxModelsStorage;
}  // namespace zin

namespace cem {

class TStorage;

// One cached table of the store, as the unit of work sees it.
class IUnitOfWorkTable {
 public:
  virtual ~IUnitOfWorkTable() = default;

  // The database name of the table, e.g. "CEMOCC".
  virtual std::string_view Name() const = 0;
  // The two caches; the store owns them. Raise EDatabaseError when the store
  // has none (closed).
  virtual TableModels& PristineCache() = 0;
  virtual TableModels& WorkingCache() = 0;
  // The table's keep-cache flag (Cache<X>).
  virtual bool KeepCache() const = 0;
  // The passes of the table's mutator: key pass, deletes, inserts and updates.
  virtual void ResolveKeys() = 0;
  virtual void ApplyDeletes() = 0;
  virtual void ApplyUpdates() = 0;
};

// What the unit of work needs of the cemetery data store.
class IUnitOfWorkStore {
 public:
  virtual ~IUnitOfWorkStore() = default;

  // The database storage: its default transaction is the one the unit of work
  // starts, commits and rolls back; its before/after-apply events run around
  // the passes.
  virtual zin::TZinIbxModelsStorage& Storage() = 0;
  // The written tables in unit-of-work order (none while the store has no
  // caches); the entries are borrowed from the store.
  virtual int UnitOfWorkTableCount() const = 0;
  virtual IUnitOfWorkTable& UnitOfWorkTable(int index) = 0;
  // Frees the current results and empties the caches without the keep-cache flag.
  virtual void ClearModels() = 0;
};

// One pass of one table in a partial apply.
struct PartialApplyStep {
  enum class Pass { kDeletes, kUpdates };
  Pass pass;
  std::string_view table;
};

// One table whose caches are emptied; pristine first unless `working_first`.
struct CacheToEmpty {
  std::string_view table;
  bool working_first = false;
};

class UnitOfWork {
 public:
  // The trace texts (category 6) of the transaction steps.
  static constexpr std::string_view kTraceUnknownRollingBack =
      "* Rolling Back * Unknown ApplyUpdates Transaction.";
  static constexpr std::string_view kTraceUnknownRolledBack =
      "ApplyUpdates Transaction * Rolled Back *.";
  static constexpr std::string_view kTraceStarting = "Starting ApplyUpdates Transaction.";
  static constexpr std::string_view kTraceStarted = "ApplyUpdates Transaction Started.";
  static constexpr std::string_view kTraceCommitting = "Committing ApplyUpdates Transaction.";
  static constexpr std::string_view kTraceCommitted = "ApplyUpdates Transaction Committed.";
  static constexpr std::string_view kTraceRollingBack =
      "*** Rolling Back *** ApplyUpdates Transaction.";
  static constexpr std::string_view kTraceRolledBack =
      "ApplyUpdates Transaction *** Rolled Back ***.";
  static constexpr int kTraceCategory = 6;

  // `store` is borrowed and must outlive the unit of work.
  explicit UnitOfWork(IUnitOfWorkStore& store);
  // Takes ownership of `store` (an adapter over the real store).
  explicit UnitOfWork(std::unique_ptr<IUnitOfWorkStore> store);
  UnitOfWork(const UnitOfWork&) = delete;
  UnitOfWork& operator=(const UnitOfWork&) = delete;

  // True from StartUpdates to the end of the next ApplyUpdates,
  // ApplyProcedures, CancelProcedures or StartProcedures.
  bool ApplyUpdatesUseTransaction() const { return apply_updates_use_transaction_; }

  // Writes every pending change of every written table and commits (see the
  // header comment). Raises the failing step's error after rolling back; the
  // caches then keep their changes, with the final keys the key pass gave.
  // An error of the before-apply handler, and an error that is not an
  // rtl::Exception, pass through without rollback.
  void ApplyUpdates();
  // Ends an open update group (CancelProcedures(true)), then ClearModels.
  void CancelUpdates();

  // Procedure group: rolls back a transaction left active, starts a new one.
  void StartProcedures();
  // StartProcedures, then the next ApplyUpdates commits the group with its writes.
  void StartUpdates();
  // Commits the group; ClearModels when asked. Raises after rolling back.
  void ApplyProcedures(bool garbage_collect_models);
  // ClearModels when asked; leaves the transaction to roll back (its
  // auto-stop action, its idle timer or the next start end it).
  void CancelProcedures(bool garbage_collect_models);

  // The partial applies of the tool screens.
  void ApplyContactTools();
  void ApplyOccupantTools();
  void ApplyGraveTools();
  void ApplyCemSetupTools();
  void ApplyCemUDFTools();
  void ApplyImageTools();
  void ApplyNoteCategories();
  void ApplySavedFilters();
  // The partial cancels: empty their tables' caches, whatever the keep flags.
  void CancelContactTools();
  void CancelOccupantTools();
  void CancelGraveTools();
  void CancelCemSetupTools();
  void CancelCemUDFTools();
  void CancelNoteCategories();
  // '' with -1, -1 empties the working and then the pristine CEMOCC cache;
  // otherwise removes that occupant's row from both (nothing when not cached).
  void CancelCemOcTable(const std::string& occ_cem_code, int occ_id_nbr, int occ_level);
  // -1 empties both QV_CONTACTS caches; otherwise removes that contact's row.
  void CancelCemContactTable(int contact_id);

  // The mechanism under the partial applies: runs `steps` on the store's
  // transaction (starting it when not active), commits, then empties the
  // caches of `caches` whose keep flag is false. Before anything, raises
  // EDatabaseError when a row that an update step would write carries a
  // temporary key. A transaction left active outside a procedure group is
  // rolled back first: its work belongs to a cancelled group or a failed apply
  // and must not be committed. On an error rolls back and raises again.
  void ApplyPartially(std::span<const PartialApplyStep> steps,
                      std::span<const CacheToEmpty> caches);
  // Empties the caches of `caches`, ignoring the keep flags; ends no transaction.
  void CancelPartially(std::span<const CacheToEmpty> caches);

  // The store's table with that database name, or nullptr when it has none.
  IUnitOfWorkTable* FindTable(std::string_view name) const;

 private:
  // Rolls back an active transaction between the two "Unknown" trace lines.
  void RollBackLeftover();
  // Traces the two failure lines around the guard's rollback of an active
  // transaction. A failing rollback is traced and swallowed, so that the
  // caller raises the error that caused it.
  void RollBackAfterFailure(ibx::TransactionGuard& guard) noexcept;
  // Ends the group and puts the auto-stop action back to roll back.
  void EndGroup() noexcept;

  std::unique_ptr<IUnitOfWorkStore> owned_store_;
  IUnitOfWorkStore& store_;
  bool apply_updates_use_transaction_ = false;
  bool procedure_group_open_ = false;
  bool group_holds_idle_ = false;
};

// The unit of work of a cemetery store: its tables are the store's
// unit-of-work order (ApplyOrder), each with the store's caches, keep-cache
// flag and mutator (a table without a mutator writes nothing). While the
// store is closed it has no caches and the unit of work sees no table.
// `store` is borrowed and must outlive the result; the store keeps the
// result, so that an update group lasts from StartUpdates to ApplyUpdates.
std::unique_ptr<UnitOfWork> NewStoreUnitOfWork(TStorage& store);

}  // namespace cem

#include "cem/ddl/CEMUnitOfWork.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <type_traits>
#include <variant>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/SaveNotPermitted.h"
#include "commons/ddl/TableDescriptor.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "commons/ddl/TableMutator.h"
#include "commons/ddl/ZinIbxModels.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/ibx/IBTransactionGuard.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

using Pass = PartialApplyStep::Pass;
constexpr Pass kDel = Pass::kDeletes;
constexpr Pass kUpd = Pass::kUpdates;

void Trace(std::string_view text) { zin::DebugTrace(text, UnitOfWork::kTraceCategory); }

// A numeric column value as a 64-bit integer; texts give 0.
std::int64_t AsInteger(const ColumnValue& value) {
  return std::visit(
      [](const auto& v) -> std::int64_t {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_integral_v<V> || std::is_floating_point_v<V>) {
          return static_cast<std::int64_t>(v);
        } else {
          return 0;
        }
      },
      value);
}

// `number` in the alternative of the column kind `kind` (integer kinds only).
ColumnValue IntegerOfKind(ColumnKind kind, std::int64_t number) {
  switch (kind) {
    case ColumnKind::kInt16:
      return static_cast<std::int16_t>(number);
    case ColumnKind::kInt64:
      return number;
    default:
      return static_cast<std::int32_t>(number);
  }
}

// Raises EDatabaseError when the update pass of `table` would insert or
// update a row whose generated key is still temporary. Without a key pass
// such a row would be written with its negative key and its children would
// point at a key no later apply can resolve.
void RefuseTemporaryKeys(IUnitOfWorkTable& table) {
  TableModels& working = table.WorkingCache();
  const int key_column = working.Table().generated_key;
  if (key_column < 0) return;
  TableModels& pristine = table.PristineCache();
  for (int i = 0; i < working.Count(); ++i) {
    const TableModel* row = working.GetItem(i);
    const std::int64_t key = AsInteger(row->GetColumn(key_column));
    if (key >= 0) continue;
    const zin::TCustomModel* twin = pristine.FindItemID(row->DoppelGangerID());
    if (twin != nullptr && row->Equals(twin)) continue;  // nothing to write
    throw rtl::EDatabaseError(
        fmt::format("Cannot write a row of {} with the temporary key {}={}: this apply assigns no "
                    "generator keys, so the row must be given its final key first",
                    table.Name(), working.Table().columns[key_column].name, key));
  }
}

void EmptyCaches(IUnitOfWorkTable& table, bool working_first) {
  if (working_first) {
    table.WorkingCache().Clear();
    table.PristineCache().Clear();
  } else {
    table.PristineCache().Clear();
    table.WorkingCache().Clear();
  }
}

// The partial applies: their passes in order and the caches they empty.
constexpr std::array kContactToolsSteps{
    PartialApplyStep{kDel, table_names::kQvServiceItems},
    PartialApplyStep{kDel, table_names::kQvRoles},
    PartialApplyStep{kDel, table_names::kQvRelationships},
    PartialApplyStep{kUpd, table_names::kQvRelationships},
    PartialApplyStep{kUpd, table_names::kQvRoles},
    PartialApplyStep{kUpd, table_names::kQvServiceItems},
};
constexpr std::array kContactToolsCaches{CacheToEmpty{table_names::kQvRelationships},
                                         CacheToEmpty{table_names::kQvRoles},
                                         CacheToEmpty{table_names::kQvServiceItems}};

constexpr std::array kOccupantToolsSteps{
    PartialApplyStep{kDel, table_names::kQvCauseOfDeathCodes},
    PartialApplyStep{kDel, table_names::kQvSextons},
    PartialApplyStep{kDel, table_names::kQvServiceEras},
    PartialApplyStep{kDel, table_names::kCemsbrch},
    PartialApplyStep{kDel, table_names::kQvRelationships},
    PartialApplyStep{kDel, table_names::kCemfnrl},
    PartialApplyStep{kDel, table_names::kCemfaith},
    PartialApplyStep{kDel, table_names::kCemcvtp},
    PartialApplyStep{kDel, table_names::kCembrltp},
    PartialApplyStep{kDel, table_names::kCemethbg},
    PartialApplyStep{kUpd, table_names::kCemethbg},
    PartialApplyStep{kUpd, table_names::kCembrltp},
    PartialApplyStep{kUpd, table_names::kCemcvtp},
    PartialApplyStep{kUpd, table_names::kCemfaith},
    PartialApplyStep{kUpd, table_names::kCemfnrl},
    PartialApplyStep{kUpd, table_names::kQvRelationships},
    PartialApplyStep{kUpd, table_names::kCemsbrch},
    PartialApplyStep{kUpd, table_names::kQvServiceEras},
    PartialApplyStep{kUpd, table_names::kQvSextons},
    PartialApplyStep{kUpd, table_names::kQvCauseOfDeathCodes},
};
constexpr std::array kOccupantToolsCaches{
    CacheToEmpty{table_names::kQvCauseOfDeathCodes},
    CacheToEmpty{table_names::kCemethbg},
    CacheToEmpty{table_names::kCembrltp},
    CacheToEmpty{table_names::kCemcvtp},
    CacheToEmpty{table_names::kCemfaith},
    CacheToEmpty{table_names::kCemfnrl},
    CacheToEmpty{table_names::kQvRelationships},
    CacheToEmpty{table_names::kCemsbrch},
    CacheToEmpty{table_names::kQvServiceEras},
    CacheToEmpty{table_names::kQvSextons},
};

constexpr std::array kGraveToolsSteps{
    PartialApplyStep{kDel, table_names::kCemsales}, PartialApplyStep{kDel, table_names::kCemstat},
    PartialApplyStep{kDel, table_names::kCempplan}, PartialApplyStep{kDel, table_names::kCempcare},
    PartialApplyStep{kDel, table_names::kCemmtype}, PartialApplyStep{kDel, table_names::kCemstype},
    PartialApplyStep{kDel, table_names::kCemmemco}, PartialApplyStep{kUpd, table_names::kCemstype},
    PartialApplyStep{kUpd, table_names::kCemmemco}, PartialApplyStep{kUpd, table_names::kCemmtype},
    PartialApplyStep{kUpd, table_names::kCempcare}, PartialApplyStep{kUpd, table_names::kCempplan},
    PartialApplyStep{kUpd, table_names::kCemstat},  PartialApplyStep{kUpd, table_names::kCemsales},
};
constexpr std::array kGraveToolsCaches{
    CacheToEmpty{table_names::kCemstype}, CacheToEmpty{table_names::kCemmemco},
    CacheToEmpty{table_names::kCemmtype}, CacheToEmpty{table_names::kCempcare},
    CacheToEmpty{table_names::kCempplan}, CacheToEmpty{table_names::kCemstat},
    CacheToEmpty{table_names::kCemsales}};

constexpr std::array kCemSetupToolsSteps{
    PartialApplyStep{kDel, table_names::kCememply},
    PartialApplyStep{kDel, table_names::kQvEmployeePositions},
    PartialApplyStep{kUpd, table_names::kQvEmployeePositions},
    PartialApplyStep{kUpd, table_names::kCememply},
    PartialApplyStep{kDel, table_names::kQvCemplotLevelDescrs},
    PartialApplyStep{kUpd, table_names::kQvCemplotLevelDescrs},
};
constexpr std::array kCemSetupToolsCaches{CacheToEmpty{table_names::kQvEmployeePositions},
                                          CacheToEmpty{table_names::kCememply},
                                          CacheToEmpty{table_names::kQvCemplotLevelDescrs}};

constexpr std::array kCemUDFToolsSteps{
    PartialApplyStep{kDel, table_names::kSysfval}, PartialApplyStep{kDel, table_names::kSysfield},
    PartialApplyStep{kUpd, table_names::kSysfield}, PartialApplyStep{kUpd, table_names::kSysfval}};
constexpr std::array kCemUDFToolsCaches{CacheToEmpty{table_names::kSysfield, true},
                                        CacheToEmpty{table_names::kSysfval, true}};

constexpr std::array kImageToolsSteps{PartialApplyStep{kDel, table_names::kCemimage},
                                      PartialApplyStep{kUpd, table_names::kCemimage}};
constexpr std::array kImageToolsCaches{CacheToEmpty{table_names::kCemimage}};

constexpr std::array kNoteCategoriesSteps{PartialApplyStep{kDel, table_names::kQvNoteCategories},
                                          PartialApplyStep{kUpd, table_names::kQvNoteCategories}};
constexpr std::array kNoteCategoriesCaches{CacheToEmpty{table_names::kQvNoteCategories, true}};

constexpr std::array kSavedFiltersSteps{PartialApplyStep{kDel, table_names::kSyRptFilters},
                                        PartialApplyStep{kUpd, table_names::kSyRptFilters}};
constexpr std::array kSavedFiltersCaches{CacheToEmpty{table_names::kSyRptFilters, true}};

// The partial cancels.
constexpr std::array kCancelCemSetupCaches{CacheToEmpty{table_names::kQvEmployeePositions},
                                           CacheToEmpty{table_names::kQvCemplotLevelDescrs},
                                           CacheToEmpty{table_names::kCememply}};

// One table of a TStorage, reached through the store's registry at each call,
// since the store makes its caches and mutators at Open.
class StoreTable : public IUnitOfWorkTable {
 public:
  StoreTable(TStorage& store, const TableDescriptor& table) : store_(store), table_(table) {}

  std::string_view Name() const override { return table_.name; }
  TableModels& PristineCache() override { return Cache(store_.Pristine(table_)); }
  TableModels& WorkingCache() override { return Cache(store_.Working(table_)); }
  bool KeepCache() const override { return store_.KeepCache(table_); }
  void ResolveKeys() override {
    if (zin::TCustomModelMutator* mutator = store_.Mutator(table_)) mutator->ResolveKeys();
  }
  void ApplyDeletes() override {
    if (auto* mutator = dynamic_cast<TableMutator*>(store_.Mutator(table_))) {
      mutator->ApplyDeletes();
    }
  }
  void ApplyUpdates() override {
    if (zin::TCustomModelMutator* mutator = store_.Mutator(table_)) mutator->ApplyUpdates();
  }

 private:
  TableModels& Cache(TableModels* cache) const {
    if (cache == nullptr) {
      throw rtl::EDatabaseError(
          fmt::format("The cemetery store is not open: table {} has no cache", table_.name));
    }
    return *cache;
  }

  TStorage& store_;
  const TableDescriptor& table_;
};

class StoreAdapter : public IUnitOfWorkStore {
 public:
  explicit StoreAdapter(TStorage& store) : store_(store) {}

  zin::TZinIbxModelsStorage& Storage() override { return store_; }
  // No table while the store has no caches (closed).
  int UnitOfWorkTableCount() const override {
    const auto& order = store_.ApplyOrder();
    if (order.empty() || store_.Working(*order.front()) == nullptr) return 0;
    return static_cast<int>(order.size());
  }
  IUnitOfWorkTable& UnitOfWorkTable(int index) override {
    const auto& order = store_.ApplyOrder();
    if (tables_.size() != order.size()) {
      tables_.clear();
      for (const TableDescriptor* table : order) {
        tables_.push_back(std::make_unique<StoreTable>(store_, *table));
      }
    }
    return *tables_.at(static_cast<std::size_t>(index));
  }
  void ClearModels() override { store_.ClearModels(); }

 private:
  TStorage& store_;
  std::vector<std::unique_ptr<StoreTable>> tables_;
};

}  // namespace

std::unique_ptr<UnitOfWork> NewStoreUnitOfWork(TStorage& store) {
  return std::make_unique<UnitOfWork>(std::make_unique<StoreAdapter>(store));
}

UnitOfWork::UnitOfWork(IUnitOfWorkStore& store) : store_(store) {}

UnitOfWork::UnitOfWork(std::unique_ptr<IUnitOfWorkStore> store)
    : owned_store_(std::move(store)), store_(*owned_store_) {}

IUnitOfWorkTable* UnitOfWork::FindTable(std::string_view name) const {
  for (int i = 0; i < store_.UnitOfWorkTableCount(); ++i) {
    IUnitOfWorkTable& table = store_.UnitOfWorkTable(i);
    if (table.Name() == name) return &table;
  }
  return nullptr;
}

void UnitOfWork::RollBackLeftover() {
  ibx::TIBTransaction& transaction = store_.Storage().Transaction();
  if (!transaction.InTransaction()) return;
  Trace(kTraceUnknownRollingBack);
  transaction.Rollback();
  Trace(kTraceUnknownRolledBack);
}

void UnitOfWork::RollBackAfterFailure(ibx::TransactionGuard& guard) noexcept {
  try {
    if (!guard.Transaction().InTransaction()) return;
    Trace(kTraceRollingBack);
    guard.Rollback();
    Trace(kTraceRolledBack);
  } catch (const std::exception& e) {
    // The caller raises the error that caused the rollback; a rollback that
    // fails too (a lost connection) is only traced. The server drops the
    // transaction's work when the attachment goes.
    zin::DebugTraceException(e, 0);
  }
}

void UnitOfWork::EndGroup() noexcept {
  apply_updates_use_transaction_ = false;
  procedure_group_open_ = false;
  ibx::TIBTransaction& transaction = store_.Storage().Transaction();
  transaction.SetAutoStopAction(ibx::TAutoStopAction::saRollback);
  if (group_holds_idle_) transaction.ReleaseIdle();
  group_holds_idle_ = false;
}

void UnitOfWork::ApplyUpdates() {
  ibx::TIBTransaction& transaction = store_.Storage().Transaction();
  // Whatever happens from here on, the group ends and the transaction goes
  // back to rolling back on its own.
  struct GroupEnd {
    UnitOfWork* self;
    ~GroupEnd() { self->EndGroup(); }
  } group_end{this};
  // The idle timer must not end the transaction between the start and the
  // commit, however long the before-apply handler takes: the numbers it
  // reserves would be rolled back while the rows using them are committed.
  ibx::IdleHold idle_hold(transaction);

  if (!apply_updates_use_transaction_) {
    RollBackLeftover();
    Trace(kTraceStarting);
    transaction.SetAutoStopAction(ibx::TAutoStopAction::saNone);
    transaction.StartTransaction();
    Trace(kTraceStarted);
  }

  // The before-apply handler's errors reach the caller as they are; the
  // transaction is then ended by its auto-stop action, its idle timer or the
  // next start.
  try {
    store_.Storage().DoBeforeApplyUpdates();
  } catch (const std::exception& e) {
    // A number reserved for the save may already be refused for want of a
    // right; the person saving is told so in plain words.
    ThrowIfNotPermitted(e);
    throw;
  }

  // The tables the passes visit, in unit-of-work order.
  std::vector<IUnitOfWorkTable*> tables;
  tables.reserve(static_cast<std::size_t>(store_.UnitOfWorkTableCount()));
  for (int i = 0; i < store_.UnitOfWorkTableCount(); ++i) {
    tables.push_back(&store_.UnitOfWorkTable(i));
  }

  // From here on a failure of any kind rolls the transaction back: the
  // project's own errors with the traces below, any other by the guard. The
  // transaction was started above or by the group; when it has ended since,
  // the guard adopts nothing and the apply fails rather than writing in a
  // new one without what the ended one held.
  ibx::TransactionGuard guard(transaction, ibx::TransactionStart::kAdopt);
  try {
    for (IUnitOfWorkTable* table : tables) table->ResolveKeys();
    // Children before parents, so that no delete hits a row still referred to.
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) (*it)->ApplyDeletes();
    // Parents before children, so that every insert finds what it refers to.
    for (IUnitOfWorkTable* table : tables) table->ApplyUpdates();
    store_.Storage().DoAfterApplyUpdates();
    Trace(kTraceCommitting);
    guard.Commit();
    Trace(kTraceCommitted);
    store_.ClearModels();
  } catch (const rtl::Exception& e) {
    // The caches keep their changes (with the final keys of the key pass) so
    // that the caller can correct them and apply again, or cancel.
    zin::DebugTraceException(e, 0);
    RollBackAfterFailure(guard);
    store_.Storage().DoApplyUpdatesFailed();
    ThrowIfNotPermitted(e);
    throw;
  } catch (...) {
    // Any other error: the guard rolls back; the caches' owners still undo
    // what the before-apply step rewrote.
    store_.Storage().DoApplyUpdatesFailed();
    throw;
  }
}

void UnitOfWork::CancelUpdates() {
  if (apply_updates_use_transaction_) CancelProcedures(true);
  store_.ClearModels();
}

void UnitOfWork::StartProcedures() {
  ibx::TIBTransaction& transaction = store_.Storage().Transaction();
  RollBackLeftover();
  EndGroup();
  Trace(kTraceStarting);
  transaction.SetAutoStopAction(ibx::TAutoStopAction::saNone);
  try {
    transaction.StartTransaction();
  } catch (const rtl::Exception&) {
    // No group is open: the transaction ends on its own again.
    transaction.SetAutoStopAction(ibx::TAutoStopAction::saRollback);
    throw;
  }
  procedure_group_open_ = true;
  // The group is one transaction until it is applied or cancelled.
  transaction.HoldIdle();
  group_holds_idle_ = true;
  Trace(kTraceStarted);
}

void UnitOfWork::StartUpdates() {
  StartProcedures();
  apply_updates_use_transaction_ = true;
}

void UnitOfWork::ApplyProcedures(bool garbage_collect_models) {
  struct GroupEnd {
    UnitOfWork* self;
    ~GroupEnd() { self->EndGroup(); }
  } group_end{this};
  ibx::TransactionGuard guard(store_.Storage().Transaction(), ibx::TransactionStart::kAdopt);
  try {
    Trace(kTraceCommitting);
    guard.Commit();
    Trace(kTraceCommitted);
    if (garbage_collect_models) store_.ClearModels();
  } catch (const rtl::Exception& e) {
    zin::DebugTraceException(e, 0);
    RollBackAfterFailure(guard);
    throw;
  }
}

void UnitOfWork::CancelProcedures(bool garbage_collect_models) {
  if (garbage_collect_models) store_.ClearModels();
  // The transaction is not ended here: its auto-stop action, its idle timer
  // or the next start rolls it back, and a partial apply rolls it back before
  // writing, so the cancelled work is never committed.
  EndGroup();
}

void UnitOfWork::ApplyPartially(std::span<const PartialApplyStep> steps,
                                std::span<const CacheToEmpty> caches) {
  // Resolve the steps first; a table the store does not cache has no changes.
  struct ResolvedStep {
    Pass pass;
    IUnitOfWorkTable* table;
  };
  std::vector<ResolvedStep> resolved;
  for (const PartialApplyStep& step : steps) {
    if (IUnitOfWorkTable* table = FindTable(step.table)) resolved.push_back({step.pass, table});
  }
  // Refuse before anything is written or any transaction touched.
  for (const ResolvedStep& step : resolved) {
    if (step.pass == Pass::kUpdates) RefuseTemporaryKeys(*step.table);
  }

  ibx::TIBTransaction& transaction = store_.Storage().Transaction();
  if (transaction.InTransaction() && !procedure_group_open_) {
    // Left behind by a cancelled group or a failed apply: never commit it.
    transaction.Rollback();
  }
  {
    // A partial apply commits an open procedure group's work with its own;
    // a failure of any kind rolls both back.
    ibx::TransactionGuard guard(transaction, ibx::TransactionStart::kAdoptOrStart);
    for (const ResolvedStep& step : resolved) {
      if (step.pass == Pass::kDeletes) {
        step.table->ApplyDeletes();
      } else {
        step.table->ApplyUpdates();
      }
    }
    guard.Commit();
  }

  for (const CacheToEmpty& cache : caches) {
    IUnitOfWorkTable* table = FindTable(cache.table);
    if (table != nullptr && !table->KeepCache()) EmptyCaches(*table, cache.working_first);
  }
}

void UnitOfWork::CancelPartially(std::span<const CacheToEmpty> caches) {
  for (const CacheToEmpty& cache : caches) {
    if (IUnitOfWorkTable* table = FindTable(cache.table)) EmptyCaches(*table, cache.working_first);
  }
}

void UnitOfWork::ApplyContactTools() { ApplyPartially(kContactToolsSteps, kContactToolsCaches); }
void UnitOfWork::ApplyOccupantTools() { ApplyPartially(kOccupantToolsSteps, kOccupantToolsCaches); }
void UnitOfWork::ApplyGraveTools() { ApplyPartially(kGraveToolsSteps, kGraveToolsCaches); }
void UnitOfWork::ApplyCemSetupTools() { ApplyPartially(kCemSetupToolsSteps, kCemSetupToolsCaches); }
void UnitOfWork::ApplyCemUDFTools() { ApplyPartially(kCemUDFToolsSteps, kCemUDFToolsCaches); }
void UnitOfWork::ApplyImageTools() { ApplyPartially(kImageToolsSteps, kImageToolsCaches); }
void UnitOfWork::ApplyNoteCategories() {
  ApplyPartially(kNoteCategoriesSteps, kNoteCategoriesCaches);
}
void UnitOfWork::ApplySavedFilters() { ApplyPartially(kSavedFiltersSteps, kSavedFiltersCaches); }

void UnitOfWork::CancelContactTools() { CancelPartially(kContactToolsCaches); }
void UnitOfWork::CancelOccupantTools() { CancelPartially(kOccupantToolsCaches); }
void UnitOfWork::CancelGraveTools() { CancelPartially(kGraveToolsCaches); }
void UnitOfWork::CancelCemSetupTools() { CancelPartially(kCancelCemSetupCaches); }
void UnitOfWork::CancelCemUDFTools() { CancelPartially(kCemUDFToolsCaches); }
void UnitOfWork::CancelNoteCategories() { CancelPartially(kNoteCategoriesCaches); }

void UnitOfWork::CancelCemOcTable(const std::string& occ_cem_code, int occ_id_nbr, int occ_level) {
  IUnitOfWorkTable* table = FindTable(table_names::kCemocc);
  if (table == nullptr) return;
  if (occ_cem_code.empty() && occ_id_nbr == -1 && occ_level == -1) {
    EmptyCaches(*table, true);
    return;
  }
  // The key in key order: cemetery code, occupancy number, level.
  const TableDescriptor& descriptor = table->WorkingCache().Table();
  ZIN_ASSERT(descriptor.key.size() == 3, "CEMOCC has a key of three columns");
  std::vector<ColumnValue> key;
  key.emplace_back(occ_cem_code);
  key.push_back(IntegerOfKind(descriptor.columns[descriptor.key[1]].kind, occ_id_nbr));
  key.push_back(IntegerOfKind(descriptor.columns[descriptor.key[2]].kind, occ_level));
  table->WorkingCache().DeletePK(key);
  table->PristineCache().DeletePK(key);
}

void UnitOfWork::CancelCemContactTable(int contact_id) {
  IUnitOfWorkTable* table = FindTable(table_names::kQvContacts);
  if (table == nullptr) return;
  if (contact_id == -1) {
    EmptyCaches(*table, true);
    return;
  }
  const TableDescriptor& descriptor = table->WorkingCache().Table();
  ZIN_ASSERT(descriptor.key.size() == 1, "QV_CONTACTS has a key of one column");
  const std::array key{IntegerOfKind(descriptor.columns[descriptor.key[0]].kind, contact_id)};
  table->WorkingCache().DeletePK(key);
  table->PristineCache().DeletePK(key);
}

}  // namespace cem

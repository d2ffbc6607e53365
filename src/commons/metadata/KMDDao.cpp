#include "commons/metadata/KMDDao.h"

#include <fmt/format.h>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinDebug.h"

namespace meta {

namespace {

std::unique_ptr<TStorage>& GlobalStore() {
  static std::unique_ptr<TStorage> store;
  return store;
}

void RollbackIfActive(ibx::TIBTransaction& transaction) {
  if (transaction.InTransaction()) transaction.Rollback();
}

}  // namespace

TStorage::TStorage() {
  for (int i = 0; i < kMetaTableCount; ++i) {
    const MetaTable& table = MetaTableAt(i);
    slots_[table.index].entry_class = &table.default_class();
  }
}

TStorage::~TStorage() {
  Transaction().SetAutoStopAction(ibx::TAutoStopAction::saNone);
  Transaction().SetIdleTimer(0);
  try {
    Close();
  } catch (...) {
    // A destructor never throws; the connection goes with the base anyway.
  }
}

void TStorage::Open() {
  zin::TZinIbxModelsStorage::Open();
  for (int i = 0; i < kMetaTableCount; ++i) {
    const MetaTable& table = MetaTableAt(i);
    TableSlot& slot = slots_[table.index];
    slot.pristine = table.new_list(nullptr, *slot.entry_class);
    slot.working = table.new_list(nullptr, *slot.entry_class);
    slot.mutator = std::make_unique<MetaMutator>(*this, table, *slot.pristine, *slot.working);
  }
}

void TStorage::FreeTables() {
  ClearResults();
  for (int i = 0; i < kMetaTableCount; ++i) {
    TableSlot& slot = slots_[MetaTableAt(i).index];
    slot.mutator.reset();
    slot.working.reset();
    slot.pristine.reset();
  }
}

void TStorage::Close() {
  FreeTables();
  zin::TZinIbxModelsStorage::Close();
}

void TStorage::ClearModels() {
  ClearResults();
  for (int i = 0; i < kMetaTableCount; ++i) {
    TableSlot& slot = slots_[MetaTableAt(i).index];
    if (slot.cache) continue;
    if (slot.pristine) slot.pristine->Clear();
    if (slot.working) slot.working->Clear();
  }
}

void TStorage::EndGroup(const std::function<void()>& work) {
  ibx::TIBTransaction& transaction = Transaction();
  try {
    work();
  } catch (const std::exception& error) {
    zin::DebugTraceException(error, 0);
    RollbackIfActive(transaction);
    FApplyUpdatesUseTransaction = false;
    transaction.SetAutoStopAction(ibx::TAutoStopAction::saRollback);
    throw;
  }
  FApplyUpdatesUseTransaction = false;
  transaction.SetAutoStopAction(ibx::TAutoStopAction::saRollback);
}

void TStorage::ApplyUpdates() {
  EndGroup([this] {
    ibx::TIBTransaction& transaction = Transaction();
    if (!FApplyUpdatesUseTransaction) {
      RollbackIfActive(transaction);
      transaction.SetAutoStopAction(ibx::TAutoStopAction::saNone);
      transaction.StartTransaction();
    }
    DoBeforeApplyUpdates();
    for (int i = 0; i < kMetaTableCount; ++i) slots_[MetaApplyTableAt(i).index].mutator->ResolveKeys();
    for (int i = 0; i < kMetaTableCount; ++i) slots_[MetaApplyTableAt(i).index].mutator->ApplyUpdates();
    DoAfterApplyUpdates();
    transaction.Commit();
    ClearModels();
  });
}

void TStorage::ApplyUserAndAppOptions() {
  ibx::TIBTransaction& transaction = Transaction();
  try {
    if (!transaction.InTransaction()) transaction.StartTransaction();
    Mutator(kAppOptionsTable)->ApplyUpdates();
    Mutator(kUserOptionsTable)->ApplyUpdates();
    transaction.Commit();
  } catch (...) {
    RollbackIfActive(transaction);
    throw;
  }
  for (const MetaTable* table : {&kAppOptionsTable, &kUserOptionsTable}) {
    TableSlot& slot = slots_[table->index];
    if (slot.cache) continue;
    slot.pristine->Clear();
    slot.working->Clear();
  }
}

void TStorage::CancelUpdates() {
  if (FApplyUpdatesUseTransaction) CancelProcedures(true);
  ClearModels();
}

void TStorage::StartUpdates() {
  StartProcedures();
  FApplyUpdatesUseTransaction = true;
}

void TStorage::StartProcedures() {
  ibx::TIBTransaction& transaction = Transaction();
  RollbackIfActive(transaction);
  FApplyUpdatesUseTransaction = false;
  transaction.SetAutoStopAction(ibx::TAutoStopAction::saNone);
  transaction.StartTransaction();
}

void TStorage::ApplyProcedures(bool garbage_collect_models) {
  EndGroup([this, garbage_collect_models] {
    Transaction().Commit();
    if (garbage_collect_models) ClearModels();
  });
}

void TStorage::CancelProcedures(bool garbage_collect_models) {
  if (garbage_collect_models) ClearModels();
  // No rollback here: the idle timer, or the rollback that starts the next
  // group or apply, ends the transaction.
  if (Transaction().InTransaction()) Transaction().SetAutoStopAction(ibx::TAutoStopAction::saRollback);
  FApplyUpdatesUseTransaction = false;
}

MetaModels* TStorage::All(const MetaTable& table) {
  auto enumerator = std::make_unique<MetaEnumerator>(*this, table, MetaEnumerator::SelectAllLines(table));
  while (enumerator->MoveNext()) {
  }
  return WorkingCache(table);
}

MetaModel* TStorage::CachedKey(std::unique_ptr<MetaEnumerator> enumerator) {
  return enumerator->MoveNext() ? enumerator->GetCurrent() : nullptr;
}

MetaModels* TStorage::ResultOf(const MetaTable& table, std::unique_ptr<MetaEnumerator> enumerator) {
  MetaModels* result = AddResult(table.new_list(this, EntryClass(table)));
  while (enumerator->MoveNext()) {
    MetaModel* cached = enumerator->GetCurrent();
    MetaModel* item = result->Add();
    item->SetObjectState(cached->GetObjectState());
    item->SetSyncKeyId(cached->SyncKeyId());
  }
  return result;
}

bool TStorage::TableHasChanged(const MetaTable& table, const MetaModel* new_item) const {
  const MetaMutator* mutator = Mutator(table);
  return mutator == nullptr || mutator->HasChanged(new_item);
}

void TStorage::CacheReset(const MetaTable& table, const zin::TCustomModelTestObj& test) {
  if (MetaModels* pristine = PristineCache(table)) pristine->Delete(test);
  if (MetaModels* working = WorkingCache(table)) working->Delete(test);
}

void TStorage::TraceCache() {
  std::string text;
  for (int i = 0; i < kMetaTableCount; ++i) {
    const MetaTable& table = MetaTableAt(i);
    const std::string stem(table.list_stem);
    for (const auto& [prefix, list] : {std::pair{"FOld", PristineCache(table)}, std::pair{"FNew", WorkingCache(table)}}) {
      if (list == nullptr) continue;
      for (int r = 0; r < list->Count(); ++r) {
        const MetaModel* row = list->GetItem(r);
        text += "\r\n" + fmt::format("{}{}[{:3d}]: ID={:9d} {}", prefix, stem, r, row->DoppelGangerID(),
                                     row->ClassType().Name());
      }
    }
  }
  if (!text.empty()) zin::DebugTrace(text, 0);
  std::string results;
  for (int r = 0; r < ResultCount(); ++r) {
    const rtl::TObject* result = Results(r);
    const auto* list = dynamic_cast<const rtl::TCollection*>(result);
    results += "\r\n" + fmt::format("FTrxCollection[{:3d}]: {} ({})", r, result->ClassType().Name(),
                                    list != nullptr ? list->Count() : 0);
  }
  if (!results.empty()) zin::DebugTrace(results, 0);
}

TStorage& KmdStorage() {
  std::unique_ptr<TStorage>& store = GlobalStore();
  if (!store) store = std::make_unique<TStorage>();
  return *store;
}

TStorage* KmdStorageIfAny() { return GlobalStore().get(); }

RTL_IMPLEMENT_CLASS(TStorage, zin::TZinIbxModelsStorage)

}  // namespace meta

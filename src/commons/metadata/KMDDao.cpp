/*
 * Keeps the rows of the metadata tables in memory and writes their changes to the database in one
 * transaction. Each table has a slot with a pristine list, a working list and a mutator that works
 * on both; `Open` builds them and `Close` frees them. `ApplyUpdates` writes the tables, either in
 * its own transaction or in the one `StartUpdates` opened, which `FApplyUpdatesUseTransaction`
 * tells it. `StartProcedures` opens a group that `ApplyProcedures` commits or `CancelProcedures`
 * abandons.
 */
#include "commons/metadata/KMDDao.h"

#include <array>

#include <fmt/format.h>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/metadata/MetaStoreTables.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/Exceptions.h"

namespace meta {

namespace {

#include "commons/metadata/MetaStoreTables.inc"

// A function-local static is built on the first call, so its users do not depend on the order in
// which static objects are initialized.
std::unique_ptr<TStorage>& GlobalStore() {
  static std::unique_ptr<TStorage> store;
  return store;
}

void RollbackIfActive(ibx::TIBTransaction& transaction) {
  if (transaction.InTransaction()) transaction.Rollback();
}

}  // namespace

IStoreHooks& MetadataStoreHooks() {
  static zin::NoStoreHooks no_store;
  TStorage* store = KmdStorageIfAny();
  return store != nullptr ? static_cast<IStoreHooks&>(*store) : no_store;
}

TStorage::TStorage() {
  slots_.resize(kMetaStoreTables.size());
  // Only the descriptor and the entry class are set here; the lists and mutators stay null until
  // `Open`, which is why other methods check them.
  for (std::size_t i = 0; i < kMetaStoreTables.size(); ++i) {
    slots_[i].def = &kMetaStoreTables[i];
    slots_[i].entry_class = &kMetaStoreTables[i].default_entry_class();
  }
}

TStorage::~TStorage() {
  // Switched off before closing, so that a query closing during the teardown does not end the
  // transaction through its auto-stop action.
  Transaction().SetAutoStopAction(ibx::TAutoStopAction::saNone);
  Transaction().SetIdleTimer(0);
  try {
    Close();
  } catch (...) {
    // A destructor never throws; the connection goes with the base anyway.
  }
}

TStorage::Slot& TStorage::NeedSlot(const TableDescriptor& table) const {
  // Tables are matched by address, so a caller must pass the descriptor object itself; a copy with
  // the same name is not found.
  for (Slot& slot : slots_)
    if (slot.def->table == &table) return slot;
  throw rtl::EAssertionFailed("Table " + std::string(table.name) + " is not a metadata table");
}

void TStorage::SetEntryClass(const TableDescriptor& table, const rtl::ClassInfo& item_class) {
  ZIN_ASSERT(item_class.InheritsFrom(table.model_class()),
             "The entry class of a metadata table must be the table's model class");
  // The lists take their class when `Open` creates them, so a change made later does not reach
  // lists that already exist.
  NeedSlot(table).entry_class = &item_class;
}

std::string TStorage::CurrentUser() {
  return GetActive() ? zin::TZinIbxModelsStorage::CurrentUser() : std::string();
}

std::int32_t TStorage::NextTemporaryKey(const TableDescriptor& table) {
  return temporary_keys_.Next(table.name);
}

void TStorage::Open() {
  // The base opens first; when that raises, no lists are built.
  zin::TZinIbxModelsStorage::Open();
  for (Slot& slot : slots_) {
    slot.pristine = slot.def->new_list(*slot.entry_class);
    slot.working = slot.def->new_list(*slot.entry_class);
    slot.pristine->SetHooks(this);
    slot.working->SetHooks(this);
    slot.mutator = std::make_unique<TableMutator>(this, *slot.def->table, slot.pristine.get(),
                                                  slot.working.get());
  }
}

void TStorage::FreeTables() {
  ClearResults();
  for (Slot& slot : slots_) {
    // The mutator holds plain pointers to both lists, so it goes before them.
    slot.mutator.reset();
    slot.working.reset();
    slot.pristine.reset();
  }
}

void TStorage::Close() {
  FreeTables();
  zin::TZinIbxModelsStorage::Close();
}

void TStorage::ClearSlot(Slot& slot) {
  // A slot marked this way keeps its rows through every clearing, after a commit as well as after
  // a cancel; only `FreeTables` drops them.
  if (slot.keep_cache) return;
  if (slot.pristine) slot.pristine->Clear();
  if (slot.working) slot.working->Clear();
}

void TStorage::ClearModels() {
  ClearResults();
  for (Slot& slot : slots_) ClearSlot(slot);
}

void TStorage::WriteTable(const TableDescriptor& table) {
  TableMutator* mutator = Mutator(table);
  if (mutator == nullptr) throw rtl::EInvalidOperation("The metadata store is not open");
  // Deletes first, so that a key deleted and added again is written as a
  // delete and an insert, never as a duplicate.
  mutator->ApplyDeletes();
  mutator->ApplyUpdates();
}

// Runs the closing step of a group. Success and failure both end with the flag cleared and the
// auto-stop action back at rollback; a failure also rolls back and passes the original exception
// on.
void TStorage::EndGroup(const std::function<void()>& work) {
  ibx::TIBTransaction& transaction = Transaction();
  try {
    work();
  } catch (const std::exception& error) {
    // Traced before the rollback, which may raise an error of its own and take this one's place.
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
    // After `StartUpdates` the work already done in the open transaction is committed together
    // with the tables. Otherwise leftover work is rolled back first, so that it cannot slip into
    // this commit.
    if (!FApplyUpdatesUseTransaction) {
      RollbackIfActive(transaction);
      transaction.SetAutoStopAction(ibx::TAutoStopAction::saNone);
      transaction.StartTransaction();
    }
    DoBeforeApplyUpdates();
    // Keys are resolved for all tables before the first write. Merging the two loops would write a
    // table while the keys of later ones are still unresolved.
    for (const TableDescriptor* table : kMetaStoreApplyOrder) {
      if (TableMutator* mutator = Mutator(*table)) mutator->ResolveKeys();
    }
    for (const TableDescriptor* table : kMetaStoreApplyOrder) WriteTable(*table);
    DoAfterApplyUpdates();
    transaction.Commit();
    // Cleared only once the commit has succeeded; an earlier failure skips this step, so the lists
    // are not emptied.
    ClearModels();
  });
}

void TStorage::ApplyUserAndAppOptions() {
  ibx::TIBTransaction& transaction = Transaction();
  try {
    // An active transaction is reused, so the commit below also covers work already done in it.
    if (!transaction.InTransaction()) transaction.StartTransaction();
    WriteTable(kAppOptionsTable);
    WriteTable(kUserOptionsTable);
    transaction.Commit();
  } catch (...) {
    RollbackIfActive(transaction);
    throw;
  }
  // Just these two slots are cleared; changes waiting in other tables stay for a later
  // `ApplyUpdates`.
  ClearSlot(NeedSlot(kAppOptionsTable));
  ClearSlot(NeedSlot(kUserOptionsTable));
}

void TStorage::CancelUpdates() {
  if (FApplyUpdatesUseTransaction) CancelProcedures(true);
  ClearModels();
}

void TStorage::StartUpdates() {
  StartProcedures();
  // Set after `StartProcedures`, which clears the flag; when starting raises, it stays false.
  FApplyUpdatesUseTransaction = true;
}

void TStorage::StartProcedures() {
  ibx::TIBTransaction& transaction = Transaction();
  RollbackIfActive(transaction);
  FApplyUpdatesUseTransaction = false;
  // Keeps a query that closes inside the group from ending the transaction before the group is
  // applied.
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
  if (Transaction().InTransaction())
    Transaction().SetAutoStopAction(ibx::TAutoStopAction::saRollback);
  // Makes the next `ApplyUpdates` start its own transaction instead of continuing in the abandoned
  // one.
  FApplyUpdatesUseTransaction = false;
}

void TStorage::TraceCache() {
  std::string text;
  for (const Slot& slot : slots_) {
    const std::string stem(slot.def->table->stem);
    for (const auto& [prefix, list] :
         {std::pair{"FOld", slot.pristine.get()}, std::pair{"FNew", slot.working.get()}}) {
      // Both lists are null while the store is not open.
      if (list == nullptr) continue;
      for (int r = 0; r < list->Count(); ++r) {
        const TableModel* row = list->GetItem(r);
        text += "\r\n" + fmt::format("{}{}[{:3d}]: ID={:9d} {}", prefix, stem, r,
                                     row->DoppelGangerID(), row->ClassType().Name());
      }
    }
  }
  if (!text.empty()) zin::DebugTrace(text, 0);
  std::string results;
  for (int r = 0; r < ResultCount(); ++r) {
    const rtl::TObject* result = Results(r);
    // A result that is not a collection is still listed, with a count of 0.
    const auto* list = dynamic_cast<const rtl::TCollection*>(result);
    results += "\r\n" + fmt::format("FTrxCollection[{:3d}]: {} ({})", r, result->ClassType().Name(),
                                    list != nullptr ? list->Count() : 0);
  }
  if (!results.empty()) zin::DebugTrace(results, 0);
}

TStorage& KmdStorage() {
  std::unique_ptr<TStorage>& store = GlobalStore();
  // Creates the store but does not open it; `Open` is a separate step.
  if (!store) store = std::make_unique<TStorage>();
  return *store;
}

TStorage* KmdStorageIfAny() { return GlobalStore().get(); }

RTL_IMPLEMENT_CLASS(TStorage, zin::TZinIbxModelsStorage)

}  // namespace meta

/*
 * Drives one server transaction, whose only record of being active is a non-empty FHandle.
 * StartTransaction fills the handle; EndTransaction and Abandon empty it, the first reporting
 * errors and the second never raising. Statements enter through BeginUse and leave through EndUse,
 * which keep FLastUse current for the idle check. Registered clients are told before a transaction
 * truly ends, so their cursors close while it still exists.
 */
#include "commons/ibx/IBTransaction.h"

#include <firebird/Interface.h>

#include <algorithm>
#include <string>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBErrors.h"
#include "rtl/SysUtils.h"

namespace ibx {

namespace {

struct TpbWord {
  std::string_view name;
  unsigned char tag;
};

constexpr TpbWord kTpbWords[] = {
    {"consistency", isc_tpb_consistency},
    {"concurrency", isc_tpb_concurrency},
    {"read_committed", isc_tpb_read_committed},
    {"rec_version", isc_tpb_rec_version},
    {"no_rec_version", isc_tpb_no_rec_version},
    {"wait", isc_tpb_wait},
    {"nowait", isc_tpb_nowait},
    {"read", isc_tpb_read},
    {"write", isc_tpb_write},
    {"ignore_limbo", isc_tpb_ignore_limbo},
    {"no_auto_undo", isc_tpb_no_auto_undo},
};

const char* ActionText(TTransactionAction action) {
  switch (action) {
    case TTransactionAction::TARollback:
      return "Rollback";
    case TTransactionAction::TACommit:
      return "Commit";
    case TTransactionAction::TARollbackRetaining:
      return "Rollback retaining";
    case TTransactionAction::TACommitRetaining:
      return "Commit retaining";
  }
  return "";
}

}  // namespace

TIBTransaction::TIBTransaction() = default;

TIBTransaction::TIBTransaction(TIBDatabase* default_database) {
  SetDefaultDatabase(default_database);
}

// The order matters: Abandon lets clients close their cursors first, and only then are they told
// that the transaction object is gone. The loop walks a copy because a client may unregister
// itself during the call. The database is left last, and its default transaction is cleared only
// if it is this one.
TIBTransaction::~TIBTransaction() {
  Abandon();
  const std::vector<IBTransactionClient*> clients = FClients;
  for (IBTransactionClient* client : clients) client->TransactionFreed();
  if (FDefaultDatabase != nullptr) {
    if (FDefaultDatabase->DefaultTransaction() == this)
      FDefaultDatabase->SetDefaultTransaction(nullptr);
    FDefaultDatabase->RemoveClient(this);
  }
}

void TIBTransaction::SetDefaultDatabase(TIBDatabase* database) {
  if (database == FDefaultDatabase) return;
  // Tested on the handle alone, without the idle check, so even a transaction past its idle limit
  // blocks the change.
  if (FHandle) throw EIBClientError("Cannot change the database of an active transaction");
  if (FDefaultDatabase != nullptr) {
    if (FDefaultDatabase->DefaultTransaction() == this)
      FDefaultDatabase->SetDefaultTransaction(nullptr);
    FDefaultDatabase->RemoveClient(this);
  }
  FDefaultDatabase = database;
  if (FDefaultDatabase != nullptr) FDefaultDatabase->AddClient(this);
}

void TIBTransaction::StartTransaction() {
  // Ends an expired transaction first, so that it is not reported as already active.
  CheckIdle();
  if (FHandle) throw EIBClientError("Transaction is already active");
  if (FDefaultDatabase == nullptr) throw EIBClientError("Transaction has no database assigned");
  FDefaultDatabase->CheckActive();

  client::ParameterBlock tpb(client::ParameterBlock::Kind::kTransaction);
  bool any = false;
  for (int i = 0; i < FParams.Count(); ++i) {
    std::string word = rtl::LowerCase(rtl::Trim(FParams[i]));
    if (word.empty()) continue;
    // The prefix is 8 characters long: " ISC_TPB_NoWait " becomes "isc_tpb_nowait" after trimming
    // and lowering, then "nowait".
    if (word.rfind("isc_tpb_", 0) == 0) word.erase(0, 8);
    const auto* found = std::find_if(std::begin(kTpbWords), std::end(kTpbWords),
                                     [&](const TpbWord& w) { return w.name == word; });
    if (found == std::end(kTpbWords)) {
      throw EIBClientError("Unknown transaction parameter \"" + word + "\"");
    }
    tpb.AddTag(found->tag);
    any = true;
  }
  // A list holding only blank lines counts as empty and gets the defaults too.
  if (!any) {
    tpb.AddTag(isc_tpb_concurrency);
    tpb.AddTag(isc_tpb_wait);
    tpb.AddTag(isc_tpb_write);
  }

  client::Status status;
  Firebird::ITransaction* handle =
      FDefaultDatabase->Handle()->startTransaction(status.get(), tpb.Length(), tpb.Data());
  if (status.Failed()) {
    FDefaultDatabase->Trace(tfError, "[Error] " + status.Message());
    status.Raise();
  }
  FHandle.Reset(handle);
  // Counted only after a successful start, so a failed attempt leaves the number unchanged.
  ++FGeneration;
  FLastUse = Now();
  FDefaultDatabase->Trace(tfTransact, "[Start transaction]");
}

void TIBTransaction::Commit() {
  CheckInTransaction();
  EndTransaction(TTransactionAction::TACommit);
}

void TIBTransaction::Rollback() {
  CheckInTransaction();
  EndTransaction(TTransactionAction::TARollback);
}

void TIBTransaction::CommitRetaining() {
  CheckInTransaction();
  EndTransaction(TTransactionAction::TACommitRetaining);
}

void TIBTransaction::RollbackRetaining() {
  CheckInTransaction();
  EndTransaction(TTransactionAction::TARollbackRetaining);
}

bool TIBTransaction::InTransaction() {
  CheckIdle();
  return static_cast<bool>(FHandle);
}

// The idle check inside InTransaction may end the transaction just before this test. With a
// retaining default action it stays active, and the caller's commit or rollback goes ahead.
void TIBTransaction::CheckInTransaction() {
  if (!InTransaction()) throw EIBClientError("Transaction is not active");
}

// Ends the transaction once the idle span reaches the limit: with a timer of 5000, a last use 4999
// ms ago changes nothing and one 5000 ms ago ends it. It returns at once when there is no
// transaction, no positive timer, or an open hold.
void TIBTransaction::CheckIdle() noexcept {
  if (!FHandle || FIdleTimer <= 0 || FIdleHolds > 0) return;
  const auto idle = Now() - FLastUse;
  if (idle < std::chrono::milliseconds(FIdleTimer)) return;
  if (FDefaultDatabase != nullptr) FDefaultDatabase->Trace(tfTransact, "[Idle timeout]");
  try {
    EndTransaction(FDefaultAction);
  } catch (...) {
    // The transaction could not be ended as asked (a lost connection); it is
    // let go with a rollback all the same, since its time is up.
    Abandon();
  }
  FLastUse = Now();
}

void TIBTransaction::BeginUse() {
  CheckIdle();
  if (!FHandle) {
    // The idle check cannot have ended it here, since a bracket also holds the idle clock; an
    // explicit commit or rollback inside the bracket can.
    if (FBrackets > 0) throw EIBClientError("Transaction is not active");
    StartTransaction();
  }
  FLastUse = Now();
}

void TIBTransaction::ReleaseIdle() noexcept {
  // A release without a matching hold is ignored, which keeps the count from going negative.
  if (FIdleHolds <= 0) return;
  // The idle span counts from the end of the held work, not from before it.
  if (--FIdleHolds == 0) FLastUse = Now();
}

void TIBTransaction::OpenBracket() noexcept {
  HoldIdle();
  ++FBrackets;
}

void TIBTransaction::CloseBracket() noexcept {
  if (FBrackets > 0) --FBrackets;
  ReleaseIdle();
}

void TIBTransaction::SetClock(Clock clock) {
  FClock = std::move(clock);
  // Time points from two different clocks cannot be compared, so the idle span restarts on the new
  // one.
  FLastUse = Now();
}

std::chrono::steady_clock::time_point TIBTransaction::Now() const {
  return FClock ? FClock() : std::chrono::steady_clock::now();
}

void TIBTransaction::EndUse() noexcept { FLastUse = Now(); }

// Called after a data set closes; a single client that still holds the transaction is enough to
// postpone the action. The retaining actions leave the transaction active, so they can run again
// at a later close.
void TIBTransaction::CheckAutoStop() {
  if (FAutoStopAction == TAutoStopAction::saNone || !FHandle) return;
  for (const IBTransactionClient* client : FClients) {
    if (client->HoldsAutoStop()) return;
  }
  switch (FAutoStopAction) {
    case TAutoStopAction::saNone:
      return;
    case TAutoStopAction::saRollback:
      EndTransaction(TTransactionAction::TARollback);
      return;
    case TAutoStopAction::saCommit:
      EndTransaction(TTransactionAction::TACommit);
      return;
    case TAutoStopAction::saRollbackRetaining:
      EndTransaction(TTransactionAction::TARollbackRetaining);
      return;
    case TAutoStopAction::saCommitRetaining:
      EndTransaction(TTransactionAction::TACommitRetaining);
      return;
  }
}

// Requires a non-empty FHandle, which callers check beforehand. A retaining action leaves cursors
// open because the transaction goes on. The other two close them before the server call, so after
// a failed commit the transaction is still active but its cursors are already closed.
void TIBTransaction::EndTransaction(TTransactionAction action) {
  const bool retaining = action == TTransactionAction::TACommitRetaining ||
                         action == TTransactionAction::TARollbackRetaining;
  if (!retaining) CloseCursors();
  client::Status status;
  switch (action) {
    case TTransactionAction::TACommit:
      FHandle->commit(status.get());
      break;
    case TTransactionAction::TARollback:
      FHandle->rollback(status.get());
      break;
    case TTransactionAction::TACommitRetaining:
      FHandle->commitRetaining(status.get());
      break;
    case TTransactionAction::TARollbackRetaining:
      FHandle->rollbackRetaining(status.get());
      break;
  }
  if (status.Failed()) {
    EIBInterBaseError error = status.Error();
    if (FDefaultDatabase != nullptr) FDefaultDatabase->Trace(tfError, "[Error] " + error.Message());
    // A failed rollback leaves nothing to keep; a failed commit keeps the
    // transaction active so that the caller can roll it back.
    if (action == TTransactionAction::TARollback) FHandle.Reset();
    throw error;
  }
  // After a retaining action the handle stays, and with it the same Generation number.
  if (!retaining) FHandle.Release();  // a successful end releases the interface
  FLastUse = Now();
  if (FDefaultDatabase != nullptr) {
    FDefaultDatabase->Trace(tfTransact, std::string("[") + ActionText(action) + "]");
  }
}

void TIBTransaction::CloseCursors() noexcept {
  // Walks a copy, since a client may add or remove itself while closing its cursor.
  const std::vector<IBTransactionClient*> clients = FClients;
  for (IBTransactionClient* client : clients) client->TransactionEnding();
}

// Last resort for the destructor, a disconnect and a failed idle ending: it reports no error and
// does nothing when no transaction is active.
void TIBTransaction::Abandon() noexcept {
  if (!FHandle) return;
  CloseCursors();
  FHandle.Reset();  // rolls back
}

void TIBTransaction::AddClient(IBTransactionClient* client) {
  // Adding a client twice has no effect, so each is notified once and one RemoveClient is enough.
  if (std::find(FClients.begin(), FClients.end(), client) == FClients.end()) {
    FClients.push_back(client);
  }
}

void TIBTransaction::RemoveClient(IBTransactionClient* client) {
  FClients.erase(std::remove(FClients.begin(), FClients.end(), client), FClients.end());
}

void TIBTransaction::DatabaseDisconnecting() noexcept { Abandon(); }

// Only the pointer is cleared; the destructor and the trace calls that can run later test it for
// null.
void TIBTransaction::DatabaseFreed() noexcept { FDefaultDatabase = nullptr; }

}  // namespace ibx

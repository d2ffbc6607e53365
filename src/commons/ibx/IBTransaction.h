// A transaction on one database.
//
// `TIBTransaction` starts, commits and rolls back a server transaction on its
// default database. Its parameter list holds one isolation or locking word a
// line (read_committed, rec_version, no_rec_version, concurrency, consistency,
// read, write, wait, nowait, ignore_limbo, no_auto_undo; any case, with or
// without the "isc_tpb_" prefix); an empty list means concurrency, wait, write.
//
// Two automatic endings, both off by default:
// - the auto-stop action ends the transaction when the last data set (query)
//   open on it closes;
// - the idle timer (milliseconds) ends it with its default action once it has
//   been idle that long. No thread watches it: the check runs before the next
//   use (a statement run or fetched on it, `InTransaction`, a commit or a
//   rollback), so work left idle past the limit is ended before anything else
//   happens on it. The timer never ends a transaction while an idle hold or
//   a bracket (a `TransactionGuard`) is open on it: work that takes longer
//   than the limit inside one is still one transaction, and the clock
//   restarts when the last of them closes.
// Statements start the transaction themselves when it is not active, except
// while a bracket is open: the bracket's transaction was then ended under it,
// and a new one would split its work in two, so the statement raises
// EIBClientError "Transaction is not active" instead.
//
// The transaction does not own its statements; it closes their cursors before
// it ends. The destructor rolls an active transaction back and never commits
// or throws. One thread at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "commons/ibx/IBBase.h"
#include "commons/ibx/IBClient.h"
#include "rtl/StringList.h"

namespace ibx {

class TIBDatabase;

enum class TTransactionAction { TARollback, TACommit, TARollbackRetaining, TACommitRetaining };
enum class TAutoStopAction { saNone, saRollback, saCommit, saRollbackRetaining, saCommitRetaining };

class TIBTransaction : public IBDatabaseClient {
 public:
  TIBTransaction();
  explicit TIBTransaction(TIBDatabase* default_database);
  ~TIBTransaction() override;
  TIBTransaction(const TIBTransaction&) = delete;
  TIBTransaction& operator=(const TIBTransaction&) = delete;

  TIBDatabase* DefaultDatabase() const { return FDefaultDatabase; }
  // Raises EIBClientError while the transaction is active.
  void SetDefaultDatabase(TIBDatabase* database);
  rtl::TStringList& Params() { return FParams; }
  const rtl::TStringList& Params() const { return FParams; }

  // Raises EIBClientError when already active or the database is not connected.
  void StartTransaction();
  // Each raises EIBClientError "Transaction is not active" when not active
  // (also when the idle timer has just ended it).
  void Commit();
  void Rollback();
  void CommitRetaining();
  void RollbackRetaining();
  // Whether a server transaction is active; ends an idle-expired one first.
  bool InTransaction();
  bool Active() { return InTransaction(); }

  TAutoStopAction AutoStopAction() const { return FAutoStopAction; }
  void SetAutoStopAction(TAutoStopAction action) { FAutoStopAction = action; }
  // What ends the transaction when its idle timer runs out.
  TTransactionAction DefaultAction() const { return FDefaultAction; }
  void SetDefaultAction(TTransactionAction action) { FDefaultAction = action; }
  // Idle limit in milliseconds; 0 switches the timer off.
  int IdleTimer() const { return FIdleTimer; }
  void SetIdleTimer(int milliseconds) { FIdleTimer = milliseconds; }
  // The clock the idle timer reads (the steady clock unless replaced; tests
  // give one they move by hand). An empty function puts the steady clock back.
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  void SetClock(Clock clock);
  // A number that changes each time a server transaction starts, so that a
  // bracket can tell its own transaction from one started after it ended.
  std::uint64_t Generation() const { return FGeneration; }

  // Idle holds: while one is open the idle timer ends nothing. Each hold is
  // released once; releasing the last restarts the idle clock. `IdleHold`
  // keeps one for its lifetime.
  void HoldIdle() noexcept { ++FIdleHolds; }
  void ReleaseIdle() noexcept;
  // Brackets (for the transaction guard): an idle hold that also forbids
  // statements to start a transaction while none is active.
  void OpenBracket() noexcept;
  void CloseBracket() noexcept;

  // For the classes of this layer.
  Firebird::ITransaction* Handle() const { return FHandle.get(); }
  // Before a statement runs or fetches: ends an idle-expired transaction, then
  // starts one when none is active, and restarts the idle clock. Raises
  // EIBClientError "Transaction is not active" when none is active while a
  // bracket is open.
  void BeginUse();
  // After a statement ran or fetched: restarts the idle clock.
  void EndUse() noexcept;
  // After a data set closed: runs the auto-stop action when no data set is open.
  void CheckAutoStop();
  void AddClient(IBTransactionClient* client);
  void RemoveClient(IBTransactionClient* client);

 private:
  void DatabaseDisconnecting() noexcept override;
  void DatabaseFreed() noexcept override;
  void CheckInTransaction();
  void CheckIdle() noexcept;
  void EndTransaction(TTransactionAction action);
  void CloseCursors() noexcept;
  void Abandon() noexcept;
  std::chrono::steady_clock::time_point Now() const;

  TIBDatabase* FDefaultDatabase = nullptr;
  rtl::TStringList FParams;
  client::Handle<Firebird::ITransaction> FHandle;
  TAutoStopAction FAutoStopAction = TAutoStopAction::saNone;
  TTransactionAction FDefaultAction = TTransactionAction::TARollback;
  int FIdleTimer = 0;
  int FIdleHolds = 0;
  int FBrackets = 0;
  std::uint64_t FGeneration = 0;
  std::chrono::steady_clock::time_point FLastUse;
  Clock FClock;
  std::vector<IBTransactionClient*> FClients;
};

// Keeps an idle hold on a transaction for its lifetime; the transaction must
// outlive it.
class IdleHold {
 public:
  explicit IdleHold(TIBTransaction& transaction) : transaction_(transaction) {
    transaction_.HoldIdle();
  }
  ~IdleHold() { transaction_.ReleaseIdle(); }
  IdleHold(const IdleHold&) = delete;
  IdleHold& operator=(const IdleHold&) = delete;

 private:
  TIBTransaction& transaction_;
};

}  // namespace ibx

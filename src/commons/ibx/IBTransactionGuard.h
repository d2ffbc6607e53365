// One bracket of work in a transaction.
//
// A `TransactionGuard` ends the transaction it owns on every path: `Commit()`
// commits it, and a guard that goes without a commit (an exception of any
// kind, an early return) rolls it back. The guard never commits on its own and
// its destructor never throws: a rollback that fails there (a lost connection)
// is traced by the transaction and otherwise dropped, since the server discards
// the work of a transaction that nobody ends once its attachment goes.
//
// How the guard comes by its transaction (`TransactionStart`):
// - kStart: starts it; raises EIBClientError when it is active already.
// - kRestart: rolls back whatever earlier work left active (never commits it),
//   then starts it.
// - kJoin: starts it when it is not active and then owns it; when it is active
//   already, the work joins whoever started it, and the guard neither commits
//   nor rolls back.
// - kAdopt: owns the active transaction that other code started (the end of a
//   group); when none is active there is nothing to own, and `Commit()`
//   raises EIBClientError "Transaction is not active" as the transaction does.
// - kAdoptOrStart: owns the active transaction, or starts one when none is.
// From its start until its commit, its rollback or its end, the guard is a
// bracket on the transaction (see TIBTransaction): the idle timer never ends
// the transaction under it, and no statement starts another one in it. A
// transaction that was ended under the guard all the same (an explicit end,
// a lost connection) fails the guard's `Commit()` with EIBClientError, also
// when another one was started meanwhile: the guard never commits work that
// is not all in its own transaction.
// While a transaction the guard started is open, its auto-stop action is off,
// so that a query closing inside the bracket does not end it; the guard puts
// the action back when it goes. An adopted transaction keeps the action its
// opener gave it. The guard borrows the transaction, which must
// outlive it. One thread at a time, like the transaction.
#pragma once

#include <cstdint>

#include "commons/ibx/IBTransaction.h"

namespace ibx {

enum class TransactionStart { kStart, kRestart, kJoin, kAdopt, kAdoptOrStart };

class TransactionGuard {
 public:
  // Raises what starting the transaction raises; nothing is left active then.
  explicit TransactionGuard(TIBTransaction& transaction,
                            TransactionStart start = TransactionStart::kStart);
  // Rolls back an owned transaction that was not committed; never throws.
  ~TransactionGuard();
  TransactionGuard(const TransactionGuard&) = delete;
  TransactionGuard& operator=(const TransactionGuard&) = delete;

  // Commits an owned transaction (a joined one is left to its owner). Raises
  // EIBClientError when the guard's transaction is no longer the active one
  // (or there was none to adopt), else what the commit raises; the guard
  // then still rolls back what is active when it goes.
  void Commit();
  // Rolls an owned transaction back now, when it is still active. Raises what
  // the rollback raises; the transaction is let go all the same.
  void Rollback();
  // Whether this guard ends the transaction.
  bool Owns() const { return owns_; }
  TIBTransaction& Transaction() const { return transaction_; }

 private:
  void CloseBracket() noexcept;

  TIBTransaction& transaction_;
  bool owns_ = false;
  bool started_ = false;
  bool adopted_nothing_ = false;
  bool ended_ = false;
  bool bracket_open_ = false;
  std::uint64_t generation_ = 0;
  TAutoStopAction saved_auto_stop_ = TAutoStopAction::saNone;
};

}  // namespace ibx

// How the objects of the Firebird access layer follow each other's lifetimes.
//
// A database object keeps a list of the objects that work on it (transactions,
// statements, event alerters) and tells them when it disconnects, so that they
// drop their server handles first, and when it is destroyed, so that they
// forget it. A transaction does the same for the statements that run on it:
// before it ends, every open cursor is closed; and its auto-stop action waits
// for the last open data set. The objects are borrowed, never owned, through
// these lists; each unregisters itself when destroyed. One thread at a time.
#pragma once

namespace ibx {

class IBDatabaseClient {
 public:
  virtual ~IBDatabaseClient() = default;
  // The database is about to disconnect: let go of every handle on its attachment.
  virtual void DatabaseDisconnecting() noexcept = 0;
  // The database object is being destroyed: forget it.
  virtual void DatabaseFreed() noexcept = 0;
};

class IBTransactionClient {
 public:
  virtual ~IBTransactionClient() = default;
  // The transaction is about to end (commit, rollback, idle timeout): close cursors.
  virtual void TransactionEnding() noexcept = 0;
  // The transaction object is being destroyed: forget it.
  virtual void TransactionFreed() noexcept = 0;
  // True while this client is a data set with an open cursor; the transaction's
  // auto-stop action waits until no client says so.
  virtual bool HoldsAutoStop() const noexcept = 0;
};

}  // namespace ibx

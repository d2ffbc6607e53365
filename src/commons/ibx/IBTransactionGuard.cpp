#include "commons/ibx/IBTransactionGuard.h"

#include "commons/ibx/IBErrors.h"

namespace ibx {

TransactionGuard::TransactionGuard(TIBTransaction& transaction, TransactionStart start)
    : transaction_(transaction) {
  const bool active = transaction_.InTransaction();
  if (active && start == TransactionStart::kJoin) return;
  if (active && (start == TransactionStart::kAdopt || start == TransactionStart::kAdoptOrStart)) {
    owns_ = true;
    return;
  }
  if (start == TransactionStart::kAdopt) {
    adopted_nothing_ = true;
    return;
  }
  if (active && start == TransactionStart::kRestart) transaction_.Rollback();
  saved_auto_stop_ = transaction_.AutoStopAction();
  transaction_.SetAutoStopAction(TAutoStopAction::saNone);
  try {
    transaction_.StartTransaction();
  } catch (...) {
    transaction_.SetAutoStopAction(saved_auto_stop_);
    throw;
  }
  owns_ = true;
  started_ = true;
}

TransactionGuard::~TransactionGuard() {
  if (!owns_) return;
  if (!ended_) {
    try {
      if (transaction_.InTransaction()) transaction_.Rollback();
    } catch (...) {
      // A failed rollback has let the transaction go and was traced by it; a
      // destructor can report nothing more.
    }
  }
  if (started_) transaction_.SetAutoStopAction(saved_auto_stop_);
}

void TransactionGuard::Commit() {
  if (adopted_nothing_) throw EIBClientError("Transaction is not active");
  if (!owns_ || ended_) return;
  transaction_.Commit();
  ended_ = true;
}

void TransactionGuard::Rollback() {
  if (!owns_ || ended_) return;
  ended_ = true;
  if (transaction_.InTransaction()) transaction_.Rollback();
}

}  // namespace ibx

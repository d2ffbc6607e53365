#include "commons/ibx/IBTransactionGuard.h"

#include "commons/ibx/IBErrors.h"

namespace ibx {

TransactionGuard::TransactionGuard(TIBTransaction& transaction, TransactionStart start)
    : transaction_(transaction) {
  const bool active = transaction_.InTransaction();
  if (active && start == TransactionStart::kJoin) {
    generation_ = transaction_.Generation();
    transaction_.OpenBracket();
    bracket_open_ = true;
    return;
  }
  if (active && (start == TransactionStart::kAdopt || start == TransactionStart::kAdoptOrStart)) {
    owns_ = true;
    generation_ = transaction_.Generation();
    transaction_.OpenBracket();
    bracket_open_ = true;
    return;
  }
  if (start == TransactionStart::kAdopt) {
    // Nothing to adopt: the bracket still keeps statements from starting a
    // transaction whose work this guard would not commit.
    adopted_nothing_ = true;
    transaction_.OpenBracket();
    bracket_open_ = true;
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
  generation_ = transaction_.Generation();
  transaction_.OpenBracket();
  bracket_open_ = true;
}

TransactionGuard::~TransactionGuard() {
  if (owns_ && !ended_) {
    try {
      // Whatever is active now holds work of this bracket, even when it is
      // not the transaction the guard began with.
      if (transaction_.InTransaction()) transaction_.Rollback();
    } catch (...) {
      // A failed rollback has let the transaction go and was traced by it; a
      // destructor can report nothing more.
    }
  }
  CloseBracket();
  if (started_) transaction_.SetAutoStopAction(saved_auto_stop_);
}

void TransactionGuard::Commit() {
  if (adopted_nothing_) throw EIBClientError("Transaction is not active");
  if (ended_) return;
  if (!transaction_.InTransaction() || transaction_.Generation() != generation_) {
    // Part of the bracket's work went with the transaction that was ended;
    // committing the rest would store half of it.
    throw EIBClientError("Transaction was ended before its work was committed");
  }
  if (!owns_) {
    CloseBracket();
    return;
  }
  transaction_.Commit();
  ended_ = true;
  CloseBracket();
}

void TransactionGuard::Rollback() {
  if (!owns_ || ended_) return;
  ended_ = true;
  try {
    if (transaction_.InTransaction()) transaction_.Rollback();
  } catch (...) {
    CloseBracket();
    throw;
  }
  CloseBracket();
}

void TransactionGuard::CloseBracket() noexcept {
  if (!bracket_open_) return;
  bracket_open_ = false;
  transaction_.CloseBracket();
}

}  // namespace ibx

#include "commons/ibx/IBQuery.h"

#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBTransaction.h"

namespace ibx {

TIBQuery::TIBQuery() { FSQL.SetDataSetMode(true); }

TIBQuery::TIBQuery(TIBDatabase* database) : TIBQuery() { SetDatabase(database); }

TIBQuery::~TIBQuery() {
  try {
    Close();
  } catch (...) {
    // The auto-stop action failed (a lost connection); the transaction
    // object deals with its own handle, and a destructor must not throw.
  }
}

void TIBQuery::Open() {
  if (Active()) return;
  if (!FSQL.ReturnsRows()) throw EIBClientError("The statement returns no rows; use ExecSQL");
  FSQL.ExecQuery();
}

void TIBQuery::Close() {
  if (!Active()) return;
  TIBTransaction* transaction = FSQL.EffectiveTransaction();
  FSQL.Close();
  if (transaction != nullptr) transaction->CheckAutoStop();
}

void TIBQuery::SetActive(bool active) {
  if (active) {
    Open();
  } else {
    Close();
  }
}

void TIBQuery::ExecSQL() {
  Close();
  FSQL.ExecQuery();
  // A SELECT run this way leaves no cursor open.
  if (FSQL.Open()) FSQL.Close();
}

}  // namespace ibx

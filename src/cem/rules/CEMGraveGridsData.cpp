/*
 * Refreshes a contact's stored certificate numbers and looks for alert notes of an occupant, with
 * SQL sent straight to the database. Both functions take a transaction and a query from the store,
 * run their statements and end in a local finish step, which they also call before passing an
 * exception on.
 */
#include "cem/rules/CEMGraveGridsData.h"

#include <memory>
#include <string>

#include "cem/ddl/CEMDao.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinStringsSql.h"

namespace cem {

void UpdateContactCertNumbers(TStorage& store, std::int32_t contact_id) {
  std::unique_ptr<ibx::TIBTransaction> transaction = store.GetNewTransaction();
  // The update below must outlive the select's cursor.
  transaction->SetAutoStopAction(ibx::TAutoStopAction::saNone);
  // Declared after the transaction it works on, so it is destroyed before it.
  std::unique_ptr<ibx::TIBQuery> query = store.GetNewQuery(transaction.get());
  const auto finish = [&] {
    query->SetSQLText("");
    if (transaction->InTransaction()) transaction->Commit();
  };
  try {
    transaction->StartTransaction();
    query->SetSQLText(
        "select CertificateNbrs_Short, CertificateNbrs_Short_Upper from "
        "qv_contacts_certificatesforID(" +
        zin::SqlInt(contact_id) + ")");
    query->Open();
    // The texts are copied out before Close, because the same query object then carries the
    // update.
    const std::string short_text = query->Fields(0).AsString();
    const std::string upper_text = query->Fields(1).AsString();
    query->Close();
    query->SetSQLText("update qv_contacts set CERTIFICATENBRS_DN = " + zin::SqlQuote(short_text) +
                      ", CERTIFICATENBRS_UPPER_DN = " + zin::SqlQuote(upper_text) +
                      " where Contact_ID = " + zin::SqlInt(contact_id));
    query->ExecSQL();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

bool OccupantHasAlert(TStorage& store, std::int32_t occupant_id) {
  std::unique_ptr<ibx::TIBTransaction> transaction = store.GetNewTransaction();
  std::unique_ptr<ibx::TIBQuery> query = store.GetNewQuery(transaction.get());
  std::int64_t count = 0;
  const auto finish = [&] {
    if (transaction->InTransaction()) transaction->Commit();
    query->SetSQLText("");
  };
  try {
    transaction->StartTransaction();
    // A count query returns one row even when no note matches, so the field is read without an
    // end-of-data test; no notes give 0 and thus false.
    query->SetSQLText("select count(*) from qv_notes where Occupant_Id = " +
                      zin::SqlInt(occupant_id) + " and qv_notes.Alert_yn = " + zin::SqlQuote("y"));
    query->Open();
    count = query->Fields(0).AsInt64();
    query->Close();
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return count > 0;
}

}  // namespace cem

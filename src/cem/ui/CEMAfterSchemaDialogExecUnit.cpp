/*
 * Reads the event log through one query on its own transaction and turns a matching row into a
 * dialog. The constructor takes both from the store, the query bound to the transaction. Execute
 * closes the query before and after reading, so it can run again on the same object, and the
 * destructor ends the transaction.
 */
#include "cem/ui/CEMAfterSchemaDialogExecUnit.h"

#include "cem/ddl/CEMDao.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/ui/ZinDialogService.h"
#include "commons/ui/ZinLockWindow.h"
#include "commons/utils/ZinStringsSql.h"

namespace cem {

TCEMAfterSchemaDialogExec::TCEMAfterSchemaDialogExec(TStorage& store)
    : FStore(store), Ftrn(store.GetNewTransaction()), Fqry(store.GetNewQuery(Ftrn.get())) {}

TCEMAfterSchemaDialogExec::~TCEMAfterSchemaDialogExec() {
  try {
    Fqry->Close();
    if (Ftrn->InTransaction()) Ftrn->Commit();
  } catch (const std::exception&) {
    // Only read on this transaction; a failed commit loses nothing, and the
    // transaction's destructor rolls back what is left.
  }
  // The query goes before the transaction it was created on.
  Fqry.reset();
  Ftrn.reset();
}

void TCEMAfterSchemaDialogExec::Execute() {
  if (!FStore.GetActive()) return;
  Fqry->Close();
  Fqry->SetSQLText("select * from SY_EVT_ENTRIES where Entry_Process = " +
                   zin::SqlQuote(kSchemaTestProcess));
  Fqry->Open();
  bool found = false;
  // The SQL narrows by process id alone; both texts must match exactly, case included, and on the
  // same row.
  for (; !found && !Fqry->Eof(); Fqry->Next()) {
    found = Fqry->FieldByName("ENTRY_SUBCATEGORY").AsString() == kDuplicateTestSubCategory &&
            Fqry->FieldByName("ENTRY_DESCRIPTION").AsString() == kDuplicatesFoundDescription;
  }
  Fqry->Close();
  if (!found) return;
  zin::ZinLockWindow().ForceUnlock();
  zin::MessageDialogRequest request;
  request.text = kDuplicatesWarning;
  request.dlg_type = zin::TMsgDlgType::mtWarning;
  request.buttons = zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK};
  zin::InstalledDialogService().MessageDialog(request);
}

}  // namespace cem

/*
 * Shows one warning box when the rules report logged duplicates, and otherwise does nothing. The
 * screen lock is released first because the box must be seen and answered.
 */
#include "cem/ui/base/CEMAfterSchemaDialogExecUnit.h"

#include "cem/rules/CEMSchemaTestFindings.h"
#include "commons/ui/ZinDialogService.h"
#include "commons/ui/ZinLockWindow.h"

namespace cem {

void TCEMAfterSchemaDialogExec::Execute() {
  if (!SchemaTestFoundDuplicateOccupants(FStore)) return;
  zin::ZinLockWindow().ForceUnlock();
  zin::MessageDialogRequest request;
  request.text = kDuplicatesWarning;
  request.dlg_type = zin::TMsgDlgType::mtWarning;
  request.buttons = zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK};
  zin::InstalledDialogService().MessageDialog(request);
}

}  // namespace cem

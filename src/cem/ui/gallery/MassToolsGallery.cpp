/*
 * Pictures the mass data entry form and the steps of the mass edit wizard, filled with sample
 * values. FillMassEntry sets the entry form's fields by object name, while RenderMassEdit first
 * installs a rights module, then drives the wizard page by page. The last page is reached by
 * switching to it directly, so the step after the review is not run. The rights module is global,
 * and the previous one is put back on each way out.
 */
#include "cem/ui/gallery/MassToolsGallery.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ui/filters/QVCemeteryRangeFilterFrame.h"
#include "cem/ui/masstools/QVMGWMassEditToolFrm.h"
#include "cem/ui/masstools/QVMassDataEntryFrame.h"
#include "cem/ui/masstools/QVMassDataEntryFrm.h"
#include "commons/ibexpress/ZinIbxAuthDataModule.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ibexpress/ZinOwnerStore.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/gallery/ScreenshotFile.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/ZinFiles.h"

namespace cem {

namespace {

// Returns null when no child has this name and type; callers test for that, so a missing field is
// skipped and keeps its default content.
template <class T>
T* Find(QWidget& parent, const char* name) {
  return parent.findChild<T*>(QString::fromLatin1(name));
}

// The plot ids of the first graves with an address below level 1.
std::vector<int> SamplePlotIds(TStorage& store, int count) {
  // Fewer ids come back when the store has fewer matching graves.
  return zin::ReadIntegers(store, "select first " + std::to_string(count) +
                                      " PLOT_ID from CEMPLOT where LEVEL3 <> '0000000000000' "
                                      "order by LEVEL1, LEVEL2, LEVEL3");
}

void FillMassEntry(TQVMassDataEntryForm& form) {
  TMassDataEntryFrame& frame = form.Frame();
  auto* cemetery = Find<zin::TIncCombo>(frame, "cboBeginningCemeteryName");
  if (cemetery != nullptr && cemetery->KeyValues().Count() > 0) {
    cemetery->SetItemIndex(0);
    // Setting the index from code is not a user closing the list, so the handler for that is
    // called by hand.
    frame.cboBeginningCemeteryNameCloseUp();
  }
  // The second entry is chosen, hence the test for more than one.
  if (auto* status = Find<zin::TIncCombo>(frame, "cboStatus");
      status != nullptr && status->KeyValues().Count() > 1)
    status->SetItemIndex(1);
  // Equal bounds of 12 keep level 2 to a single value, while level 3 runs from 1 to 40.
  const std::pair<const char*, const char*> texts[] = {{"cbBegLvl2", "12"},
                                                       {"cbEndingLevel2", "12"},
                                                       {"edtBegLvl3", "1"},
                                                       {"edtEndingLevel3", "40"},
                                                       {"edtDateOfStatus", "6/1/2026"},
                                                       {"edtPurchasePrice", "$950.00"},
                                                       {"edtDeedNumber", "D-2026-14"},
                                                       {"edtDateOfDeed", "6/1/2026"}};
  for (const auto& [name, text] : texts)
    if (auto* edit = Find<QLineEdit>(frame, name)) edit->setText(QString::fromLatin1(text));
}

bool RenderMassEdit(const QString& folder) {
  // The wizard is only for a user with the edit rights; the gallery's owner
  // connection holds every right.
  TStorage& store = *CemStorage();
  // Declared first so that it is destroyed last, after the settings and the connection that are
  // built on it.
  zin::TempFile ini_file;
  zin::TIniFile ini(ini_file.Path());
  zin::TZinIbxDataModule connection(&ini, &ini);
  connection.SetUseSchemaManager(false);
  rtl::TStringList params;
  params.Add("USERNAME=SYSDBA");
  // The second connection opens the same database as the global store.
  params.Add("DATABASENAME=" + zin::StoreDatabaseName(store));
  connection.Open(params);
  zin::TZinIbxAuthDataModule rights(connection, "qv");
  zin::TZinIbxAuthDataModule* previous = zin::ZinIbxAuthDataModule();
  // The global pointer now refers to a local object, so it must be reset before this function
  // ends.
  zin::SetZinIbxAuthDataModule(&rights);
  bool ok = true;
  // The forms live inside this block, so they are destroyed before the previous rights module
  // returns, whether the block ends normally or by an exception.
  try {
    TQVMGWMassEditToolForm range(store);
    if (auto* list = Find<QListWidget>(range, "lbCem"); list != nullptr && list->count() > 0) {
      list->setCurrentRow(0);
      if (auto* cemeteries = Find<TQVCemeteryRangeFilterFrame>(range, "frameCem"))
        cemeteries->lbCemClick();
    }
    if (auto* type = Find<QLineEdit>(range, "cbGraveType")) type->setText("Single");
    if (auto* blank = Find<QCheckBox>(range, "ckbSetDateBlank")) blank->setChecked(true);
    ok &= zin::screens::SaveWidget(range, folder, "mass-edit-1-graves");

    // A second form is used because this one starts from a given list of plots instead of a range.
    TQVMGWMassEditToolForm wizard(store);
    wizard.SetPlotIDs(SamplePlotIds(store, 12));
    wizard.show();
    if (auto* status = Find<QLineEdit>(wizard, "cbStatuscode")) status->setText("Sold");
    if (auto* price = Find<QLineEdit>(wizard, "edtPurchasePrice")) price->setText("1200");
    ok &= zin::screens::SaveWidget(wizard, folder, "mass-edit-2-selected-graves");
    wizard.actNextExecute();
    ok &= zin::screens::SaveWidget(wizard, folder, "mass-edit-3-backup");
    // The tick must be removed before the next step, which would otherwise not pass straight to
    // the review.
    if (auto* backup = Find<QCheckBox>(wizard, "ckbBackupData")) backup->setChecked(false);
    // Unticked backup: straight on to the review of the graves (read only).
    wizard.actNextExecute();
    ok &= zin::screens::SaveWidget(wizard, folder, "mass-edit-4-review");
    // Switching the page by hand passes over the wizard's own step, and the update action is then
    // called so that the controls match the new page.
    if (auto* pages = Find<QStackedWidget>(wizard, "pgcWizard")) {
      pages->setCurrentWidget(Find<QWidget>(wizard, "tbsFinished"));
      wizard.FormUpdateUIActionExecute();
    }
    // The count is literal text, matching the 12 plots asked for above; change both together.
    if (auto* done = Find<QLabel>(wizard, "lblRecordsChanged"))
      done->setText("12 records have been changed.");
    ok &= zin::screens::SaveWidget(wizard, folder, "mass-edit-5-finished");
    wizard.hide();
  } catch (...) {
    // Restored here as well, or the global pointer would be left on a destroyed object while the
    // exception travels on.
    zin::SetZinIbxAuthDataModule(previous);
    throw;
  }
  zin::SetZinIbxAuthDataModule(previous);
  return ok;
}

}  // namespace

bool RenderMassTools(const QString& folder) {
  bool ok = true;
  {
    TQVMassDataEntryForm form(*CemStorage());
    form.resize(560, 520);
    FillMassEntry(form);
    ok &= zin::screens::SaveWidget(form, folder, "mass-data-entry");
  }
  // The call stands on the right of &=, so the wizard is pictured even when the entry form could
  // not be saved.
  ok &= RenderMassEdit(folder);
  return ok;
}

}  // namespace cem

// The graves workspace's map side: following the record on the map, the
// General frame's Assign, Locate and UnAssign buttons, the "View Map" step,
// switching the map off after a map failed to open, and the check of the
// cemeteries' image folders that locks New and Edit.
#include "cem/ui/graves/QVMGWFrm.h"

#include <QAction>
#include <QShowEvent>
#include <QTimer>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvMapCemeteryLayersModels.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMstypeBusinessRules.h"
#include "cem/rules/QVGisCemHasMapsUnit.h"
#include "cem/rules/qvEsriUserOptionsBusinessRules.h"
#include "cem/ui/graves/QVGravesHeaderFrme.h"
#include "cem/ui/graves/QVMGWGeneralFrme.h"
#include "cem/ui/maps/QVMappingFrm.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinLockWindow.h"
#include "rtl/Exceptions.h"
#include "rtl/FlagScope.h"
#include "rtl/SysUtils.h"
#include "ui_QVMGWFrm.h"

namespace cem {

namespace {

constexpr const char* kViewMapStep = "View Map";
constexpr const char* kMapDisabledMsg =
    "Map functionality is temporarily disabled until map configuration has been corrected in "
    "system preferences or database is closed/reopened.";
constexpr const char* kImageFoldersMsg =
    "One or more image directories are not set in cemetery setup. You will not be able to add "
    "or edit graves until the image paths are set in cemetery setup. Please go to Cemetery Setup "
    "and set the image directory for the following cemeteries:\r\n";

}  // namespace

// Without a lookup object no cemetery counts as having maps, so the "View Map" step and the Locate
// button that ask here stay off instead of failing on a null pointer.
bool TQVMGWForm::CemeteryHasMaps(const std::string& level1) const {
  return FGisCemHasMaps != nullptr && FGisCemHasMaps->CemeteryHasMaps(level1);
}

// Decides whether moving to a record may move the map. A disabled map ends it at once; without
// ESRI the answer is yes with no setup lookup. With ESRI the cemetery must have a setup with at
// least one map layer, and the form must not be in traversal.
bool TQVMGWForm::MapFollowsRecord(const std::string& cem_code) const {
  if (MapFunctionalityDisabled()) return false;
  if (!EsriUserOptions().UseESRI()) return true;
  TCEMSetup* setup = TCEMSetup::FindByPK(cem_code);
  if (setup == nullptr || setup->MapLayersLayers().Count() == 0) return false;
  return !InTraversal();
}

// Without a map, rules or a grave there is nothing to show and the call ends silently. Only a
// failure to open the map is handled here; other exceptions go on to the caller.
void TQVMGWForm::ShowGraveOnMap(TCEMGraveBusinessRules* rules, bool reload) {
  if (FMap == nullptr || rules == nullptr || rules->CEMGrave() == nullptr) return;
  const TCEMGrave& grave = *rules->CEMGrave();
  if (!MapFollowsRecord(grave.GetCode())) return;
  try {
    if (reload) {
      FMap->ReloadMapOfPlotId(grave.GetPlotId());
    } else {
      FMap->ShowMapOfPlotId(grave.GetPlotId());
    }
  } catch (const EQVMapOpenError& e) {
    // The disabled state is set before the error is told, so MapFollowsRecord refuses the next
    // records and one broken map does not bring up a message at each move.
    SetMapFunctionalityDisabled(true);
    DisableMapView();
    // An empty simple message falls back to what(). The notice that maps are off is appended after
    // a space, and the detailed message is passed on unchanged.
    const std::string message = e.SimpleMessage().empty() ? e.what() : e.SimpleMessage();
    zin::HandleApplicationException(
        zin::EZinDetailedException(message + " " + kMapDisabledMsg, e.DetailedMessage()));
  }
}

// Does for a list row what ShowGraveOnMap does for the loaded grave, with the same handling of a
// failed open, but it has no reload variant.
void TQVMGWForm::ShowRowOnMap(const TQVListQvPlot* row) {
  if (FMap == nullptr || row == nullptr || !MapFollowsRecord(row->GetCode())) return;
  try {
    FMap->ShowMapOfPlotId(row->GetPlotId());
  } catch (const EQVMapOpenError& e) {
    SetMapFunctionalityDisabled(true);
    DisableMapView();
    const std::string message = e.SimpleMessage().empty() ? e.what() : e.SimpleMessage();
    zin::HandleApplicationException(
        zin::EZinDetailedException(message + " " + kMapDisabledMsg, e.DetailedMessage()));
  }
}

void TQVMGWForm::DisableMapView() {
  // A map floating in its own window would stay on screen after the rollout is hidden. It is
  // therefore made a plain child widget again and given back to the rollout first.
  if (FMapWidget != nullptr && FMapWidget->isWindow()) {
    FMapWidget->hide();
    FMapWidget->setWindowFlags(Qt::Widget);
    FUi->MapRollout->SetContentWidget(FMapWidget);
  }
  FUi->MapRollout->Collapse();
  FUi->MapRollout->hide();
}

// The step belongs to the main form, so it is reached through the host interface; a main form
// without that interface is left alone. The step is off during editing even when the cemetery has
// maps.
void TQVMGWForm::UpdateViewMapStep(const std::string& level1, bool editing) {
  auto* host = dynamic_cast<ICEMTaskFormHost*>(MainForm());
  if (host == nullptr) return;
  host->SetViewStepEnabled(kViewMapStep, !editing && CemeteryHasMaps(level1));
}

// Locate needs a grave, a mode other than adding, a map code other than 0 and a cemetery with
// maps. A single missing condition turns the button off.
void TQVMGWForm::UpdateLocateButton() {
  TCEMGraveBusinessRules* rules = GraveRules();
  const TCEMGrave* grave = rules != nullptr ? rules->CEMGrave() : nullptr;
  frameGraves->SetLocateEnabled(grave != nullptr && Mode() != zin::TMode::mAddMode &&
                                grave->GetMapcode() != 0 && CemeteryHasMaps(grave->GetLevel1()));
}

void TQVMGWForm::AssignClick() {
  const rtl::FlagScope doing(FDoingAssignOrLocate);
  if (Mode() == zin::TMode::mAddMode) {
    // A grave being added takes its cemetery from the frame's combo. With that combo blank,
    // FocusFirstControl puts the cursor on it before the exception reports the missing choice.
    const std::string code = frameGraves->CemCode();
    if (rtl::Trim(code).empty()) {
      frameGraves->FocusFirstControl();
      throw rtl::Exception("Please select a cemetery before assigning a map location");
    }
    if (FMap != nullptr) FMap->AssignAddingGrave(code);
    ShowMapView();
    return;
  }
  TCEMGraveBusinessRules* rules = GraveRules();
  if (rules == nullptr || rules->CEMGrave() == nullptr) return;
  TCEMGrave* grave = rules->CEMGrave();
  if (rtl::Trim(grave->GetCode()).empty()) {
    throw zin::rules::EValidationException(
        "Please choose a cemetery before assigining plot to map coordinates");
  }
  if (FMap != nullptr) FMap->AssignGrave(grave);
  ShowMapView();
}

// The map view is shown first, even if nothing can then be located. While adding, -1 in either
// coordinate means no place has been chosen, so X = -1 with Y = 200 locates nothing.
void TQVMGWForm::LocateClick() {
  const rtl::FlagScope doing(FDoingAssignOrLocate);
  ShowMapView();
  if (FMap == nullptr) return;
  if (Mode() != zin::TMode::mAddMode) {
    TCEMGraveBusinessRules* rules = GraveRules();
    if (rules != nullptr && rules->CEMGrave() != nullptr) FMap->LocateGrave(rules->CEMGrave());
  } else if (FAddingXCoordinate != -1 && FAddingYCoordinate != -1) {
    FMap->LocateAddingGrave(frameGraves->CemCode(), FAddingMapCode, FAddingXCoordinate,
                            FAddingYCoordinate);
  }
}

// "No location" is written in two ways: a grave being added gets map code 0 and coordinates of -1,
// the value LocateClick tests for, while an existing grave gets 0 in all four fields. Only the
// object in memory changes here; nothing is saved.
void TQVMGWForm::UnAssignClick() {
  if (Mode() == zin::TMode::mAddMode) {
    FAddingMapCode = 0;
    FAddingXCoordinate = FAddingYCoordinate = -1;
  } else if (TCEMGraveBusinessRules* rules = GraveRules(); rules != nullptr) {
    TCEMGrave& grave = *rules->CEMGrave();
    grave.SetMapcode(0);
    grave.SetXcoordinate(0);
    grave.SetYcoordinate(0);
    grave.SetPlotGeoID(0);
  }
  frameGraves->SetLocateEnabled(false);
  frameGraves->SetUnAssignEnabled(false);
  frameGraves->ClearMapTitle();
}

void TQVMGWForm::showEvent(QShowEvent* event) {
  // The flag is set before the base class handles the event, so a second show arriving meanwhile
  // cannot run the folder check twice. The check itself waits until the base class is done.
  const bool first = !FImageDirectoriesChecked;
  FImageDirectoriesChecked = true;
  TCEMBusinessRollupForm::showEvent(event);
  if (first) CheckImageDirectories();
}

// Folders matter only if images are copied or moved, so without options or with cmLeave nothing is
// checked. If any cemetery lacks its folder, New and Edit are locked for the whole form, not just
// for that cemetery.
void TQVMGWForm::CheckImageDirectories() {
  const TCEMOption* options = TCEMOption::find();
  if (options == nullptr || options->GetCopyModeForImages() == TZINCopyMode::cmLeave) return;
  const std::string missing = MissingImageFolderLines(*CemStorage());
  if (missing.empty()) return;
  FDisableAddEdit = true;
  findChild<QAction*>("actNew")->setEnabled(false);
  findChild<QAction*>("actEdit")->setEnabled(false);
  FPendingErrMsg = kImageFoldersMsg + missing;
  // Shown once the window is on screen, as a posted message would be.
  QTimer::singleShot(0, this, zin::GuardedSlot([this] { ShowPendingErrMsg(); }));
}

void TQVMGWForm::ShowPendingErrMsg() {
  if (FPendingErrMsg.empty()) return;
  // The text is taken out before the dialog opens, because the dialog runs its own event loop and
  // a second call during it must find nothing to show. The window lock is lifted for the dialog
  // and put back on both the normal and the exception path.
  const std::string message = std::move(FPendingErrMsg);
  FPendingErrMsg.clear();
  zin::ZinLockWindow().UnlockForDialog();
  try {
    zin::ShowMessageDialog(message, zin::TMsgDlgType::mtError, {zin::TMsgDlgBtn::mbOK});
  } catch (...) {
    zin::ZinLockWindow().RelockAfterDialog();
    throw;
  }
  zin::ZinLockWindow().RelockAfterDialog();
}

}  // namespace cem

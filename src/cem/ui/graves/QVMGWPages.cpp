/*
 * Builds the frames of the grave workspace's tabs, header and navigation bar, and passes each step
 * of a grave's life on to the frames concerned. A grave is shown with DisplayGrave; saving runs
 * PrepareSave first and then either AfterSave or RestoreAfterFailedSave. The image frame needs the
 * most care, because its grave and codes must be set before it loads or writes rows, and its files
 * are deleted only after the save.
 */
#include "cem/ui/graves/QVMGWPages.h"

#include <QLayout>
#include <exception>
#include <utility>

#include "ui_QVMGWFrm.h"

#include "cem/ddl/CemimageModels.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/ui/base/ZinNavigationFrme.h"
#include "cem/ui/graves/QVGravesHeaderFrme.h"
#include "cem/ui/graves/QVMGWCarePlanFrme.h"
#include "cem/ui/graves/QVMGWDeedFrme.h"
#include "cem/ui/graves/QVMGWGeneralFrme.h"
#include "cem/ui/graves/QVMGWImageFrme.h"
#include "cem/ui/graves/QVMGWNotesFrme.h"
#include "cem/ui/graves/QVMGWNotesUDFsFrme.h"
#include "cem/ui/people/QVOccupantFormRunners.h"
#include "commons/ui/ZinDialogs.h"

namespace cem {

namespace {

// Lays `frame` onto `page` under `name` (an empty name keeps the frame's own).
template <class Frame, class... Args>
Frame* LayOnto(QWidget* page, const char* name, Args&&... args) {
  // The page becomes the Qt parent and so owns the frame; the pointers kept by GravePages are not
  // to be deleted. The page must already have a layout, since it is used unchecked.
  auto* frame = new Frame(page, std::forward<Args>(args)...);
  if (name != nullptr) frame->setObjectName(name);
  page->layout()->addWidget(frame);
  return frame;
}

}  // namespace

GravePages::GravePages(Ui::QVMGWForm& ui, IQVMainFormLink* main_link, std::function<bool()> adding,
                       TStorage& store) {
  images_ = LayOnto<TQVMGWImageFrame>(ui.tbsImages, nullptr, store);
  images_->SetAddModeQuery(std::move(adding));
  general_ = LayOnto<TQVMGWGeneralFrame>(ui.tbsGeneral, "frameGraves");
  general_->SetMainForm(main_link);
  general_->SetShowNewOccupantForm(&ShowNewOccupantFormForGrid);
  care_plan_ = LayOnto<TQVMGWCarePlanFrame>(ui.tbsCarePlan, "frameCarePlan");
  udfs_ = LayOnto<TQVMGWNotesUDFsFrame>(ui.tbsUDFs, "frameUDFs");
  deeds_ = LayOnto<TQVMGWDeedFrme>(ui.tbsDeed, "frameDeeds", store);
  // The deed frame is given the general frame, so the general frame has to be created first.
  deeds_->SetGravesFrame(general_);
  notes_ = LayOnto<TQVMGWNotesFrame>(ui.tbsNotes, "frameNotes");
  header_ = LayOnto<TQVGravesHeaderFrame>(ui.pnlHeaderFrame, "frameHeader");
  nav_ = LayOnto<TZinNavigationFrame>(ui.pnlNav, "frameNav");
}

void GravePages::DisplayGrave(TCEMGraveBusinessRules* rules) {
  general_->DisplayData(rules, true, true, true);
  deeds_->DisplayData(rules);
  notes_->DisplayData(rules);
  ShowImages(rules);
}

void GravePages::ShowImages(TCEMGraveBusinessRules* rules) {
  TCEMGrave* grave = rules != nullptr ? rules->CEMGrave() : nullptr;
  images_->SetCemGrave(grave);
  if (grave == nullptr) {
    images_->ClearImages();
    return;
  }
  // Both codes are set before DisplayData so that the frame does not load with those of the
  // previous grave.
  images_->SetCemCode(grave->GetCode());
  images_->SetImageCode(grave->GetImgcode());
  try {
    images_->DisplayData(grave->GetCemImage());
  } catch (const EDefaultImagePathException&) {
    // A cemetery without an image folder shows no images; adding one says
    // why when the person tries.
    images_->ClearImages();
  } catch (const EDefaultImagePathNotFoundException&) {
    images_->ClearImages();
  }
}

void GravePages::ClearImages() {
  images_->SetCemGrave(nullptr);
  images_->ClearImages();
}

void GravePages::Release() {
  // The notes frame keeps the rules pointer it was last given, and a later radio or header click
  // would use it, so null is passed before the rules go away.
  deeds_->DisplayData(nullptr);
  notes_->DisplayData(nullptr);
  ClearImages();
}

void GravePages::EnableControls(bool edit_mode) {
  general_->EnableControls(edit_mode);
  notes_->EnableControls(edit_mode);
  // Edit is called only when the image grid is not yet editing, so a repeated call with edit_mode
  // true does not start it again.
  if (edit_mode && !images_->GridEditMode()) {
    images_->Edit();
  } else if (!edit_mode) {
    images_->EnableControls(false);
  }
}

void GravePages::PrepareSave(TCEMGraveBusinessRules* rules) {
  general_->UpdateData(rules);
  notes_->UpdateData();
  // The general and notes controls are written back even without rules; the images need a grave,
  // so non-null rules must hold one.
  if (rules == nullptr) return;
  TCEMGrave& images_grave = *rules->CEMGrave();
  images_->SetCemCode(images_grave.GetCode());
  images_->SetCemGrave(&images_grave);
  images_->UpdateData();
  images_->BeforeSave(images_grave);
}

void GravePages::RestoreAfterFailedSave(TCEMGraveBusinessRules* rules) {
  deeds_->DisplayData(rules);
  notes_->DisplayData(rules);
  // Nothing was saved: the files stay where the pending rows expect them.
  images_->KeepFilesAfterFailedSave();
  ShowImages(rules);
}

void GravePages::AfterSave() {
  general_->AfterSave();
  deeds_->SaveDeedNumber();
  try {
    // Deletion waits until the save has succeeded, because a failed save still needs the files.
    images_->DeleteFilesAfterSave();
  } catch (const std::exception& e) {
    // The grave is saved; only a file left behind is reported.
    zin::ShowMessageDialog(e.what(), zin::TMsgDlgType::mtWarning, {zin::TMsgDlgBtn::mbOK});
  }
}

void GravePages::ReloadAfterToolWindowUpdate(bool editing) {
  general_->ReloadAfterToolWindowUpdate();
  notes_->ReloadAfterToolWindowUpdate();
  udfs_->LoadUserDefinedFields();
  deeds_->LoadUserDefinedFields();
  general_->ShowGridHints(editing);
}

}  // namespace cem

// The detail part of the graves workspace (`TQVMGWForm`): the frames of its
// six pages (general, care plan, deed, notes, user fields, images), the
// graves header above them and the navigation buttons below, and what they
// do together around one grave: show it, switch their controls for editing,
// take the typed values before a save, show the pending changes again when
// a save failed, finish after a save and reload after a tool window.
//
// The frames are laid onto the pages of the form's .ui and belong to them
// (Qt owns them); this part, owned by the form, makes and wires them and
// borrows them afterwards. The grave rules it is handed are borrowed for the
// call (the frames keep them until `Release`). UI thread only.
#pragma once

#include <functional>

namespace Ui {
class QVMGWForm;
}  // namespace Ui

namespace cem {

class IQVMainFormLink;
class TStorage;
class TCEMGraveBusinessRules;
class TQVGravesHeaderFrame;
class TQVMGWCarePlanFrame;
class TQVMGWDeedFrme;
class TQVMGWGeneralFrame;
class TQVMGWImageFrame;
class TQVMGWNotesFrame;
class TQVMGWNotesUDFsFrame;
class TZinNavigationFrame;

class GravePages {
 public:
  // Makes the frames on `ui`'s pages. `main_link` (borrowed, outlives the
  // part) is the main window as the General page sees it; `adding` tells
  // whether the workspace adds a grave.
  // `store` (borrowed) is the workspace's, which the deed and image pages
  // read and write.
  GravePages(Ui::QVMGWForm& ui, IQVMainFormLink* main_link, std::function<bool()> adding,
             TStorage& store);
  GravePages(const GravePages&) = delete;
  GravePages& operator=(const GravePages&) = delete;

  TQVGravesHeaderFrame* Header() const { return header_; }
  TQVMGWGeneralFrame* General() const { return general_; }
  TQVMGWCarePlanFrame* CarePlan() const { return care_plan_; }
  TQVMGWNotesUDFsFrame* UDFs() const { return udfs_; }
  TQVMGWDeedFrme* Deeds() const { return deeds_; }
  TQVMGWNotesFrame* Notes() const { return notes_; }
  TQVMGWImageFrame* Images() const { return images_; }
  TZinNavigationFrame* Navigation() const { return nav_; }

  // The General, Deed and Notes pages and the images show `rules`' grave
  // (null: none).
  void DisplayGrave(TCEMGraveBusinessRules* rules);
  // The images page follows `rules`' grave (null: an empty page). A
  // cemetery without an image folder shows no images.
  void ShowImages(TCEMGraveBusinessRules* rules);
  // No grave shown on the images page.
  void ClearImages();
  // The frames let go of the grave rules before the store frees the rows.
  void Release();
  void EnableControls(bool edit_mode);
  // The typed values go to the grave and its images before the save.
  void PrepareSave(TCEMGraveBusinessRules* rules);
  // A save failed: the pending changes show again and the image files stay
  // where the pending rows expect them.
  void RestoreAfterFailedSave(TCEMGraveBusinessRules* rules);
  // Run after a save while the mode still says editing or adding: a
  // proposed number saved unchanged is used up, and the image files the save
  // let go are deleted (a file left behind is reported as a warning).
  void AfterSave();
  // The pages read their lists and user fields again after a tool window
  // changed them.
  void ReloadAfterToolWindowUpdate(bool editing);

 private:
  TQVGravesHeaderFrame* header_ = nullptr;
  TQVMGWGeneralFrame* general_ = nullptr;
  TQVMGWCarePlanFrame* care_plan_ = nullptr;
  TQVMGWNotesUDFsFrame* udfs_ = nullptr;
  TQVMGWDeedFrme* deeds_ = nullptr;
  TQVMGWNotesFrame* notes_ = nullptr;
  TQVMGWImageFrame* images_ = nullptr;
  TZinNavigationFrame* nav_ = nullptr;
};

}  // namespace cem

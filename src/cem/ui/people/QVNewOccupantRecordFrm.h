// The quick-entry form for a new occupant ("New Occupant Record") and the
// options object that drives it.
//
// A caller fills a `TNewOccOptions` (a typed name or a contact to start
// from, which grave panels show and what may be edited, the grave and its
// status) and calls `ShowNewOccupantForm`. On OK the form hands back, in the
// same object, every control value as NAME=value lines, the notes entered,
// the chosen cemetery and levels, the grave status and the deed number.
// Creating the occupant from them is the caller's business: the form writes
// nothing to the store. It reads the store (lookup lists, the contact, the
// setup, the deed-number check) and checks required and recommended fields
// on an occupant row of its own that never joins the store's caches.
//
// The form is made, shown and freed by ShowNewOccupantForm; its controls are
// private (QVNewOccupantRecordFrm.ui, object names as the callers' line
// names). UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cem/ui/lookup/QVNewPersonEntry.h"
#include "commons/ui/ZinSecondaryForm.h"
#include "rtl/StringList.h"

class QStandardItemModel;

namespace Ui {
class QVNewOccupantRecordForm;
}  // namespace Ui

namespace zin {
class TQVRequiredAlertControlColors;
class TZinDevExGridUtils;
}  // namespace zin

namespace cem {

class TCEMoc;
class TCemPlotPKInfo;
class TCEMGridsDataModule;
class TQVNoteUtils;
class TQVReqAlertTabOrder;
class TQVRequiredAlertValidate;
class TQVUserFieldControls;
class TStorage;

// What a caller gives the form and what it hands back. The lists and the
// notes belong to the options; the grave key is borrowed.
class TNewOccOptions {
 public:
  // In: the grave-status/deed panel and the cemetery/level panel show.
  bool ShowOtherPanels_In = false;
  // In: cemetery and levels may be edited.
  bool CanEditLocation_In = false;
  // In: last name, first name, title and suffix may be edited.
  bool CanEditName_In = true;
  // In: the "Deed Number:" edit shows.
  bool ShowDeedNbr_In = false;
  // In: the contact whose name and genealogy prefill the form; 0 for none.
  int ContactID_In = 0;
  // In: the full name typed by the person, split into its parts on load.
  std::string NameToAdd;
  // In: a preset relationship to the owner.
  std::string RelationToOwner;
  // In: the grave whose cemetery and levels preset the form; nullptr for none.
  const TCemPlotPKInfo* CemPlotPkInfo = nullptr;
  // In: the levels already used in the grave (the form does not use them).
  rtl::TStringList ExistingOccLevels;
  // In and out: the grave status; 0 for none.
  int GraveStatus = 0;

  // Out: the chosen cemetery, its Level1 name and levels 2 to 5 as typed
  // (4 and 5 only when the cemetery names them).
  std::string CemCode_Out;
  std::string Level1_Out;
  std::string Level2_Out;
  std::string Level3_Out;
  std::string Level4_Out;
  std::string Level5_Out;
  // Out: the deed number typed.
  std::string DeedNbr_Out;
  // Out: one line per control, the control's name upper-cased, "=", the value.
  rtl::TStringList NewOccData;
  // Out: the notes entered, in grid order.
  std::vector<TNewPersonNote> memNotes;
  // Out: cleared; the web links come back in `Links`, since a URL may
  // itself hold "=" and so cannot be the name of a NAME=value line.
  rtl::TStringList URLs;
  // Out: the web links entered, in grid order.
  struct TLink {
    std::string Url;
    std::string Caption;
  };
  std::vector<TLink> Links;
  // Out: always empty.
  std::string OccLevel;

  // The longest note and category texts the notes keep.
  static int NoteTextLimit();
  static int CategoryTextLimit();
};

class TQVNewOccupantRecordForm : public zin::TQVSecondaryForm {
  Q_OBJECT

 public:
  static constexpr const char* kLinkRowIncomplete =
      "You must enter both a URL and a Caption before you may save this record.";
  static constexpr const char* kNoCemetery = "You must enter a cemetery before you may continue.";
  static constexpr const char* kNoGraveAddress = "You must enter a grave address.";
  static constexpr const char* kNoStatus =
      "You must enter the status for the new occupant grave before you may continue.";
  static constexpr const char* kDeedNbrNotUnique = "You must enter a unique deed number.";
  static constexpr const char* kNoLastName =
      "You must enter a value for the last name before you may save this record.";
  static constexpr const char* kGraveDashQuestion =
      "One or more fields in the grave address include a dash. This is not recommended and will "
      "cause the service item feature to be unable to use this grave. It is recommended that "
      "dashes not be used as part of the grave address. Do you want to save the grave address "
      "with dashes?";
  static constexpr const char* kGraveDashKey = "GRAVEDASH";

  // `store` is borrowed (the default store when nullptr).
  explicit TQVNewOccupantRecordForm(QWidget* parent = nullptr, TStorage* store = nullptr);
  ~TQVNewOccupantRecordForm() override;

  // The steps ShowNewOccupantForm runs around showing the form.
  void LoadNewOccOptions(const TNewOccOptions& options);
  void SetupPanels(const TNewOccOptions& options);
  void StoreNewOccOptions(TNewOccOptions& options);

  // The OK button: checks, and closes with OK when every check passed.
  // A failed check raises (the form stays open) or answers a refusal.
  void btnOKClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TStorage& Store() const;
  void FormCreate() override;
  void FormShow() override;
  void SetFieldLengths();
  void ConfigureCombos();
  void ConnectHandlers();
  void UpdateVeteranControls();
  void UpdateDateEstBoxes();
  void cbCemeteryNameChange();
  void pgcOccInfoChanging(int leaving_page);
  void CopyDateOfBirthFrom(int page);
  void NameExit();
  void edtIntermentNumberStrPropertiesButtonClick();
  void edtOnlineMemorialPageDblClick();
  void CheckLocationAndStatus();
  void CheckLinkRow() const;
  void CheckLinkRow(int row) const;
  void CheckDeedNbrUnique() const;
  // False when the person chose to go back to the form.
  bool ValidateRequiredAndAlerts();
  // Asks about entries that look like typing errors (a death before the
  // birth, a number another occupant holds); false when the person chose to
  // go back to the form.
  bool AskAboutUnlikelyEntries();
  void FillOccupant(TCEMoc& occupant) const;
  void ShowViewPage(int view);
  bool FormCloseQuery();
  void RemoveBlankNoteRows();
  void RemoveBlankLinkRows();
  void OnLinksGridEnter();
  void OnNotesGridEnter();
  void ClearControls();
  void ColourRequiredLabels();
  std::string CemeteryCode() const;
  bool LevelShown(int level) const;

  std::unique_ptr<Ui::QVNewOccupantRecordForm> FUi;
  TStorage* FStore;
  QStandardItemModel* FNotesModel = nullptr;
  QStandardItemModel* FLinksModel = nullptr;
  std::unique_ptr<TQVReqAlertTabOrder> FReqAlertTab;
  std::unique_ptr<zin::TZinDevExGridUtils> FGridUtils;
  std::unique_ptr<TCEMGridsDataModule> FGridDM;
  std::unique_ptr<TQVUserFieldControls> FUserFields;
  std::unique_ptr<zin::TQVRequiredAlertControlColors> FQvSetColors;
  std::unique_ptr<TQVRequiredAlertValidate> FQVRequiredAlertValidate;
  std::unique_ptr<TQVNoteUtils> FQVNoteUtils;
  std::string FOccupantLevelCaption;
  bool FAutoAssignOccupantLevel = false;
  bool FOtherPanelsShown = true;
  int FShownPage = 0;
};

// Shows the form over `Options`; true when the person confirmed with OK,
// with the options' results filled. Cancel leaves the options untouched.
bool ShowNewOccupantForm(TNewOccOptions& Options);

}  // namespace cem

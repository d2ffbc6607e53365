// The grave workspace's "General" page: the grave record proper —
// cemetery and location levels 2 to 5, status with its date and "Est."
// box, grave type, map title, longitude, latitude and square feet — bound
// by name to the grave rules (`TCEMGraveBusinessRules`) through the frame's
// binder, and three grids listing the grave's owners, occupants and
// reserved-for contacts.
//
// On top of the binding the frame keeps the rules the binder cannot
// express: a level control shows only when the grave's cemetery names that
// level, a cemetery may forbid adding graves or changing their address,
// a status may demand owners or forbid them (checked before a save), and
// the grids open the contact or occupant behind a row through the main
// window (`IQVMainFormLink`) while nothing is being edited. The grids are
// filled and written back by the owner, occupant and reserved load/save
// executors the frame owns; while editing, a person picks owners and
// reserved contacts through the owners lookup in the name column and types
// a new occupant's name into a new occupants row, which opens the new
// occupant form (`SetShowNewOccupantForm`). Occupants loaded from the store
// stay fixed.
//
// Controls come from QVMGWGeneralFrme.ui. The main window link is borrowed.
// UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/base/CEMUIFrame.h"

class QModelIndex;
class QTableView;

namespace Ui {
class QVMGWGeneralFrame;
}  // namespace Ui

namespace rtl {
class TObject;
}

namespace zin {
class TZinDevExGridUtils;
}

namespace cem {

class IQVMainFormLink;
class QVMGWFrameLookups;
class QVMGWGridModel;
class QVMGWRulesSubscriber;
class TCEMGraveBusinessRules;
class TCEMSetup;
class TQVMGWLoadSaveOccupantsExec;
class TQVMGWLoadSaveOwnersExec;
class TQVMGWLoadSaveReservedExec;
struct TQVNewOccupantEntry;

class TQVMGWGeneralFrame : public TCEMUIFrame {
  Q_OBJECT

 public:
  static constexpr const char* kNoNewGravesMsg =
      "This cemetery is not setup to allow you to add new graves..";
  static constexpr const char* kMustHaveOwnerMsg =
      "To use a status of %1, there must be at least one owner assigned to the grave.  Please add "
      "an owner or change the status type.";
  static constexpr const char* kCannotHaveOwnerMsg =
      "To use a status of %1, there cannot be any owners assigned to the grave.  Please remove "
      "the owners or change the status type.";
  static constexpr const char* kSaveBeforeViewMsg =
      "You must save this record before you may go to the %1 view.";
  static constexpr const char* kOwnerHint = "Double click on a row to view the contact.";
  static constexpr const char* kOccupantHint = "Double click on a row to view the occupant.";
  static constexpr const char* kReservedIsOccupantMsg =
      "This contact is already an occupant at grave location %s. Reserved spaces are not "
      "permitted if the contact is already an occupant.";
  static constexpr const char* kReservedElsewhereMsg =
      "This contact already has a reserved grave location %s. A contact may not have more than "
      "one reserved space.";

  explicit TQVMGWGeneralFrame(QWidget* parent = nullptr);
  ~TQVMGWGeneralFrame() override;

  // Remembers the shown levels and reloads the grids whose flag is set;
  // nothing without rules.
  void DisplayData(TCEMGraveBusinessRules* rules, bool reload_owner_grid, bool reload_occupant_grid,
                   bool reload_reserved_grid);
  // The grids' write-back point in a save: owners, occupants and reserved
  // contacts go into the store's working caches, in that order.
  void UpdateData(TCEMGraveBusinessRules* rules);
  // False, after telling the person why, when the cemetery does not take new
  // graves or the status does not fit the owners; otherwise the rules
  // validate (raising their collected errors). `bo` may be null.
  bool CanSave(TCEMGraveBusinessRules* bo);
  // After the store was applied: the owners' certificate numbers are
  // refreshed and blank occupant rows dropped.
  void AfterSave();
  // A new grave: the occupants grid reads again at the next display.
  void NewRecord();
  void EnableControls(bool edit_mode);
  void ShowGridHints(bool edit_mode);
  void DisableTraversal();
  void RefreshTraversal();
  void FocusFirstControl();
  void SetFocusToFirstControl();
  // The occupant level column takes the options' caption, the occupants
  // the options' level rule, and the occupants are read again.
  void ReloadAfterToolWindowUpdate();
  // Layouts place the controls; nothing is left to size by hand.
  void ResizeTheForm() {}
  // Four empty texts: this page adds nothing to the workspace's header.
  void GetHeaderData(std::string& owner_name, std::string& status, std::string& occupant_name,
                     std::string& location) const;
  // The reload handler of the lookup lists (see QVMGWFrameLookups).
  void ReloadCombos(rtl::TObject* sender);
  // "Reset Grid to Default": the user's saved layout is dropped and the
  // default columns shown.
  void ResetOwnerGrid();
  void ResetOccupantGrid();
  void ResetReservedGrid();

  std::string CemCode() const;
  // What the cemetery combo and the level-N control (N 2 to 5) show, for
  // the workspace's check of the address against the map data.
  std::string CemeteryText() const;
  std::string LevelText(int n) const;
  bool HasGisMaps() const { return FHasGisMaps; }
  void SetHasGisMaps(bool value) { FHasGisMaps = value; }
  bool HasWebMaps() const;
  bool LevelChanged() const;
  IQVMainFormLink* MainForm() const { return FMainForm; }
  void SetMainForm(IQVMainFormLink* main_form) { FMainForm = main_form; }
  int NbrOccupants() const;
  void SetOnLocateClick(std::function<void()> handler) { FOnLocateClick = std::move(handler); }
  void SetOnAssignClick(std::function<void()> handler) { FOnAssignClick = std::move(handler); }
  void SetOnUnAssignClick(std::function<void()> handler) { FOnUnAssignClick = std::move(handler); }
  // The workspace's map state: Locate and UnAssign follow whether the grave
  // has a map location; UnAssign empties the map title shown.
  void SetLocateEnabled(bool value);
  void SetUnAssignEnabled(bool value);
  void ClearMapTitle();
  // The new occupant form a typed occupant name opens.
  void SetShowNewOccupantForm(std::function<bool(TQVNewOccupantEntry&)> form);
  // The name typed into the focused occupants row, as the cell's check runs
  // it: true when it may be written (`name` may have been changed); false
  // when the occupant was not added (the person cancelled the form): the
  // name is emptied, `error_text` left empty and the blank row removed.
  bool ValidateOccupantName(std::string& name, std::string& error_text);
  // The Assign cell of an owners or a reserved row: the row's contact becomes
  // an occupant of the grave, while editing.
  void AssignRowAsOccupant(bool from_owner_grid, int row);
  // The contact chosen in the focused reserved row, as the cell's check
  // runs it: false, with `error_text` set, for a contact who is an occupant
  // or holds another grave's reservation; the row is then replaced by an
  // empty one once the cell's edit has ended.
  bool ValidateReservedName(std::string& name, std::string& error_text);
  TQVMGWLoadSaveOwnersExec& OwnersExec() { return *FQVMGWLoadSaveOwnersExec; }
  TQVMGWLoadSaveOccupantsExec& OccupantsExec() { return *FQVMGWLoadSaveOccupantsExec; }
  TQVMGWLoadSaveReservedExec& ReservedExec() { return *FQVMGWLoadSaveReservedExec; }

  bool SupportsBR(zin::TZINCustomBindableBusinessRules* br) override;
  void SetBusinessRules(zin::TZINCustomBindableBusinessRules* value) override;
  void UpdateControls(const rtl::TStringList* changes) override;
  void UpdateControlMetadata() override;

 protected:
  // Entering a grid while editing gives it an empty row to type into.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TCEMGraveBusinessRules* GraveRules() const;
  TMode FrameMode() const;
  TMode MainFormMode() const;
  void AfterControlsUpdated(const rtl::TStringList* changes);
  void AfterMetadataUpdated();
  // True when a row may open its record now; otherwise says why not.
  bool CanTraverse(const char* view_name) const;
  void OwnerRowDoubleClicked(const QModelIndex& index);
  void OccupantRowDoubleClicked(const QModelIndex& index);
  void ReservedRowDoubleClicked(const QModelIndex& index);
  void ConnectTraversal(bool connect_handlers);
  void SetUpGrid(QTableView* view, QVMGWGridModel* model, zin::TZinDevExGridUtils& utils,
                 void (*show_defaults)(QTableView&), void (TQVMGWGeneralFrame::*reset)());
  // The cemetery setup of the code, null when none.
  TCEMSetup* SetupOf(const std::string& code) const;

  std::unique_ptr<Ui::QVMGWGeneralFrame> FUi;
  bool FTraversalDisabled = false;
  bool FIsSaving = false;
  std::string FOrigLevelVal[4];
  std::unique_ptr<QVMGWFrameLookups> FLookups;
  std::unique_ptr<zin::TZinDevExGridUtils> FOccGridUtils;
  std::unique_ptr<zin::TZinDevExGridUtils> FOwnerGridUtils;
  std::unique_ptr<zin::TZinDevExGridUtils> FReservedGridUtils;
  std::unique_ptr<TQVMGWLoadSaveOwnersExec> FQVMGWLoadSaveOwnersExec;
  std::unique_ptr<TQVMGWLoadSaveOccupantsExec> FQVMGWLoadSaveOccupantsExec;
  std::unique_ptr<TQVMGWLoadSaveReservedExec> FQVMGWLoadSaveReservedExec;
  QVMGWGridModel* FOwnerModel;
  QVMGWGridModel* FOccModel;
  QVMGWGridModel* FReservedModel;
  IQVMainFormLink* FMainForm = nullptr;
  bool FHasGisMaps = false;
  std::function<void()> FOnLocateClick;
  std::function<void()> FOnAssignClick;
  std::function<void()> FOnUnAssignClick;
  std::shared_ptr<QVMGWRulesSubscriber> FSubscriber;
};

}  // namespace cem

// The controller of one notes grid: the defaults of a new note, who may edit
// which row (system notes never), the checks of category and date, the
// alert and system row looks, the sort order texts of header clicks and the
// note dialog.
//
// Columns by index: 0 note, 1 date text, 2 category code, 3 alert, 4
// secured, 5 created on, 6 created by, 7 last edited on, 8 last edited by,
// 9 system flag, and in the additional-notes grid 10 the name of the note's
// owner (there 3 and 4 are the numbers 1 = set, 2 = not set).
//
// The controller borrows the view and the store (the global store unless
// one is given); the grid utilities and the grid menus are its own. UI
// thread only.
#pragma once

#include <QColor>
#include <memory>
#include <string>

#include "cem/ui/base/CEMGridsDataModule.h"
#include "commons/ui/ZinDevExGridUtils.h"

namespace cem {

class NotesGridView;
class TStorage;

// The notes grids' columns by index (see above), for every grid of notes.
namespace note_grid {
constexpr int kNoteCol = 0;
constexpr int kDateCol = 1;
constexpr int kCategoryCol = 2;
constexpr int kAlertCol = 3;
constexpr int kSecureCol = 4;
constexpr int kCreatedDateCol = 5;
constexpr int kCreatedUserCol = 6;
constexpr int kEditDateCol = 7;
constexpr int kEditUserCol = 8;
constexpr int kSystemCol = 9;
constexpr int kNameCol = 10;
// The columns of a grid of one owner's notes, which has no name column.
constexpr int kOwnNotesColumns = kNameCol;
}  // namespace note_grid

class TQVNoteUtils {
 public:
  static constexpr const char* kAlertSecureWarningKey = "NOTE_ALERTSECURE_WARNING";
  static constexpr const char* kAlertSecureWarning =
      "When setting a note to alert and secured, people who can not see secured notes will "
      "still see the alert notice for this record, but will not be able to see the note because "
      "it is secure. Are you sure you want to save the secured note as an alert?";
  static constexpr const char* kInvalidCategory =
      "This is not a valid record. Please enter a valid record from the drop down.";

  enum class TRowStyle { rsNone, rsAlert, rsSystem };

  explicit TQVNoteUtils(TStorage* store = nullptr);
  ~TQVNoteUtils();
  TQVNoteUtils(const TQVNoteUtils&) = delete;
  TQVNoteUtils& operator=(const TQVNoteUtils&) = delete;

  NotesGridView* BandedTableView() const { return FView; }
  // Takes the view: hooks, date button, navigator hints, the secured column
  // for users with the right, the maximum texts of note and category.
  void SetBandedTableView(NotesGridView* view);
  // Installs the row looks and the category check again on what the binder
  // gave the view (its data source and category column); the owner calls it
  // after binding and after configuring the category column.
  void AttachToModel();
  bool EditMode() const { return FEditMode; }
  zin::TZinDevExGridUtils& GridUtils() { return FGridUtils; }
  TCEMGridsDataModule& GridDM() { return *FGridDM; }
  bool DoNewRecordEvent() const { return FDoNewRecordEvent; }
  void SetDoNewRecordEvent(bool value);
  // Whether the alert look covers every column (otherwise only the note
  // column; the other columns show only the system look).
  void SetWholeRowLook(bool value) { FWholeRowLook = value; }

  void AddDefaults();
  void EnableControls(bool edit_mode);
  // Locks or frees the focused row by its system flag (edit mode only).
  void CheckIfCanEdit();
  // False when the note is alert and secured and the person did not confirm.
  bool CanSave(bool secure_yn, bool alert_yn);
  bool CanSave(int row);
  // Posts pending edits, then deletes every row whose note is empty.
  void RemoveBlankRows();
  // The order text for a click on a header (empty in edit mode).
  std::string OnColumnHeaderClick(int column);
  void OnNoteButtonClick();
  void OnDateButtonClick();
  void OnCatValidate(std::string& value, std::string& error_text, bool& error);
  void OnDateValidate(std::string& value, std::string& error_text, bool& error);
  TRowStyle OnGetContentStyle(int row) const;
  TRowStyle GetStyleForSystemCols(int row) const;
  QColor AlertTextColor() const { return FAlertStyle; }
  QColor SystemBackground() const { return FSystemStyle; }
  // The note of the row in view mode; empty in edit mode.
  std::string GetCellHint(int row) const;
  int HintWidthIs() const;
  void OnEditKeyDown(int key, int column);
  void OnGridEnter();
  void OnGridInitEdit(QWidget* editor);
  // False refuses the navigator's button (append while a blank row waits).
  bool OnNavButtonClick(zin::TZinGridNavigator::TNavigatorButton button);

  // Cell helpers shared with the owner.
  std::string CellText(int row, int column) const;
  bool CellIsTrue(int row, int column) const;
  bool IsSystemRow(int row) const;
  int FocusedRow() const;

 private:
  TStorage& Store() const;
  int ColumnCount() const;
  void SetCell(int row, int column, const QVariant& value);
  bool CanEditCell(int row, int column) const;
  bool IsLockableColumn(int column) const;

  TStorage* FStore;
  NotesGridView* FView = nullptr;
  QColor FAlertStyle{Qt::red};
  QColor FSystemStyle;
  bool FEditMode = false;
  bool FRowLocked = false;
  bool FDoNewRecordEvent = false;
  bool FWholeRowLook = true;
  zin::TZinDevExGridUtils FGridUtils;
  std::unique_ptr<TCEMGridsDataModule> FGridDM;
  int FOldIndex = -1;
  bool FDescending = false;
  Qt::ContextMenuPolicy FMenuPolicy = Qt::DefaultContextMenu;
};

}  // namespace cem

// One behaviour for the framework's editable grids (a QTableView over an
// item model): switching between edit and read mode while remembering the
// view's own edit triggers, read-only columns, adding a row on Enter or on the
// Add button but never a second blank row, leaving the grid with Tab from a
// blank row, Esc, filling a cell from the date or memo dialog, and the
// per-user column layout (width and visibility) in the user's options.
//
// A column's component name is the model's horizontal header data
// kGridColumnNameRole (the header text when missing); whether the person may
// show and hide it, kGridColumnCustomizeRole (true when missing); whether its
// cells have a button (date or memo), kGridColumnButtonRole, or
// LoadDateButtonGlyph. A button is drawn at the right of its cells (the
// calendar glyph on date columns, "..." otherwise) and a click on it calls
// OnCellButtonClick, which the owner points at DateButtonClick or
// MemoButtonClick. A view fed by the binder's grid data source gets its new
// rows from that source. The view and its model are borrowed. UI thread only.
#pragma once

#include <QAbstractItemView>
#include <QTableView>
#include <QToolButton>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "rtl/StringList.h"

namespace zin {

inline constexpr int kGridColumnNameRole = Qt::UserRole + 80;
inline constexpr int kGridColumnCustomizeRole = Qt::UserRole + 81;
inline constexpr int kGridColumnButtonRole = Qt::UserRole + 82;

// Whether the application's database is open; layouts are written only then.
// Without a check installed nothing is written. The desktop's main window
// installs its database connection at each log-in and takes it away when the
// window goes; tests install their own and remove it.
void SetGridLayoutDatabaseCheck(std::function<bool()> is_open);

using TBlankRowEvent = std::function<void(int row, bool& is_blank)>;

// The question every grid navigator asks before it deletes a record,
// process-wide: "Delete record?" until the first grid utility object sets the
// program's "Remove row?".
std::string GridDeleteConfirmation();
void SetGridDeleteConfirmation(const std::string& text);

// The row buttons under a grid: first, prior, next and last record, insert,
// append and delete (which asks GridDeleteConfirmation). `SetView` makes it
// the view's navigator. Hints show as tool tips only while ShowHints is on.
// `OnBeforeAction` may refuse a button (false). The view is borrowed.
class TZinGridNavigator : public QWidget {
  Q_OBJECT
 public:
  enum TNavigatorButton { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbAppend, nbDelete };
  static constexpr int kButtonCount = 7;

  explicit TZinGridNavigator(QWidget* parent = nullptr);
  QTableView* View() const { return FView; }
  void SetView(QTableView* view);
  QToolButton* Button(TNavigatorButton button) const { return FButtons[button]; }
  std::string Hint(TNavigatorButton button) const { return FHints[button]; }
  void SetHint(TNavigatorButton button, const std::string& hint);
  bool ShowHints() const { return FShowHints; }
  void SetShowHints(bool value);
  void Click(TNavigatorButton button);

  std::function<bool(TNavigatorButton button)> OnBeforeAction;

 private:
  void ApplyHints();

  QTableView* FView = nullptr;
  std::array<QToolButton*, kButtonCount> FButtons{};
  std::array<std::string, kButtonCount> FHints;
  bool FShowHints = false;
};

// The navigator a view was given, nullptr without one.
TZinGridNavigator* GridNavigator(const QTableView* view);

class TZinDevExGridUtils {
 public:
  // Sets the process-wide delete question to "Remove row?".
  TZinDevExGridUtils();
  TZinDevExGridUtils(const TZinDevExGridUtils&) = delete;
  TZinDevExGridUtils& operator=(const TZinDevExGridUtils&) = delete;

  QTableView* BandedTableView() const { return FBandedTableView; }
  // Attaches the view and takes its edit triggers, widths and customisation
  // flags as the defaults.
  void SetBandedTableView(QTableView* view);
  bool EditMode() const;
  void SetEditMode(bool value);
  bool ReadOnly() const { return FReadOnly; }
  // Button columns stay editable; every other shown column follows the flag.
  void SetReadOnly(bool value);
  // The highest shown column, -1 without one.
  int LastVisibleColumn() const;
  QWidget* NextGridColumn = nullptr;
  std::string GridFormCaption = "Memo";
  std::function<void()> OnEscape;
  std::function<void()> OnNewRecord;
  TBlankRowEvent OnCheckForBlankRow;
  std::function<void(int row, int column)> OnCellButtonClick;

  void AddRowOnEnter();
  void NewRowOnEnter(bool focus_first_column);
  void NewRowWhenAllBlank(int key, int column);
  bool NewRowOnNavigatorAdd();
  // A row other than the edited one that holds `value` in `column`; -1 when
  // none (the value is unique). `focused_row` -1 stands for the current row.
  int IsValidInGrid(const std::string& value, int column, int focused_row) const;
  // Open the date or memo dialog for a cell and write the answer back on OK.
  void DateButtonClick(int row, int column);
  void MemoButtonClick(int row, int column);
  // Gives a button column the calendar glyph.
  void LoadDateButtonGlyph(int column);
  bool IsButtonColumn(int column) const;
  // Switches the hints of the view's navigator on, with the default texts of
  // its record buttons; without a view (or navigator) nothing happens.
  void ShowDefaultNavHints();

  // The user's layout of the columns, in the section "<name>_<view name>".
  void SaveColumnsToIni(const std::string& name);
  void RestoreColumnsFromIni(const std::string& name);
  void RestoreColumnsToDefault(const std::string& name);
  std::string SectionName(const std::string& name) const;
  std::string ColumnName(int column) const;
  bool ColumnCustomizable(int column) const;
  // The width a column has, or will have again when shown.
  int ColumnWidth(int column) const;

 private:
  bool RowIsBlank(int row) const;
  bool BlankRecordExists() const;
  void AppendRow(bool insert_first);
  QString CellText(int row, int column) const;
  void SetColumnLayout(int column, int width, bool hidden);
  class CellDelegate;
  CellDelegate* Delegate();

  QTableView* FBandedTableView = nullptr;
  QAbstractItemView::EditTriggers FOrigEditTriggers = QAbstractItemView::NoEditTriggers;
  std::vector<int> FOrigWidths;
  rtl::TStringList FOrigGridColumns;
  bool FReadOnly = false;
};

}  // namespace zin

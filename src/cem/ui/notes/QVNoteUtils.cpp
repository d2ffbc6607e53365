/*
 * Gives a notes grid its rules for editing, defaults, colours, sorting and checks.
 * SetBandedTableView installs hooks on the view that call back into this object, and AttachToModel
 * adds the cell look and the category check to the model and delegate present at that moment, so a
 * new model needs it again. Cells are read and written through the view's model at fixed column
 * positions. Edit rights rest on two flags: EnableControls sets the mode and clears the row lock,
 * and CheckIfCanEdit sets that lock when the focused row is a system note.
 */
#include "cem/ui/notes/QVNoteUtils.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QStyleHints>

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/notes/NotesGridView.h"
#include "cem/ui/notes/QVNotesDialogFrm.h"
#include "commons/ddl/ZinBlankDate.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/ui/QVUserOptions.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinGridComboColumn.h"
#include "commons/ui/ZinGridDataSource.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using namespace note_grid;

bool IsTrueText(const std::string& text) {
  const std::string upper = rtl::UpperCase(rtl::Trim(text));
  return upper == "T" || upper == "TRUE";
}

// The usable length is the domain's size less 2, so a size of 100 allows 98 characters. A size of
// 2 or less gives 0, which the callers take as no limit.
int DomainTextLimit(const char* domain) {
  const int size = zin::GlobalZinDaoDomains().GetDomainSize(domain);
  return size > 2 ? size - 2 : 0;
}

// A numeric value is formatted as a date and time; anything that does not convert to a number is
// passed on as its own text.
std::string StampText(const QVariant& value) {
  bool ok = false;
  const double stamp = value.toDouble(&ok);
  if (!ok) return value.toString().toStdString();
  return rtl::FormatDateTime("m/d/yyyy h:nn am/pm", stamp);
}

}  // namespace

TQVNoteUtils::TQVNoteUtils(TStorage* store)
    : FStore(store),
      FSystemStyle(QApplication::palette().color(QPalette::Inactive, QPalette::Highlight)),
      FGridDM(std::make_unique<TCEMGridsDataModule>()) {}

// The two hooks capture this object, so they are cleared in case the view lives longer.
TQVNoteUtils::~TQVNoteUtils() {
  if (FView != nullptr) {
    FView->CanEdit = nullptr;
    FView->ValidateText = nullptr;
  }
}

// Resolved at each call, so without a store of its own the object follows whatever DefaultStore
// returns at that time.
TStorage& TQVNoteUtils::Store() const { return FStore != nullptr ? *FStore : DefaultStore(); }

void TQVNoteUtils::SetBandedTableView(NotesGridView* view) {
  FView = view;
  FGridUtils.SetBandedTableView(view);
  FGridDM->DataController = view;
  // A null view detaches the helpers above and needs no further set-up.
  if (view == nullptr) return;
  // Remembered because CheckIfCanEdit turns the context menu off on system rows and EnableControls
  // has to bring it back.
  FMenuPolicy = view->contextMenuPolicy();
  FGridUtils.LoadDateButtonGlyph(kDateCol);
  FGridUtils.ShowDefaultNavHints();
  FGridUtils.OnCellButtonClick = [this](int, int column) {
    if (column == kDateCol) OnDateButtonClick();
    if (column == kNoteCol) OnNoteButtonClick();
  };
  if (zin::TZinGridNavigator* navigator = zin::GridNavigator(view)) {
    navigator->setVisible(zin::TQVUserOptions().ShowGridNavBar());
    navigator->OnBeforeAction = [this](zin::TZinGridNavigator::TNavigatorButton button) {
      return OnNavButtonClick(button);
    };
  }
  if (const int limit = DomainTextLimit("TVx4MemoDomain")) view->MaxTextLength[kNoteCol] = limit;
  if (const int limit = DomainTextLimit("TQvAllDescriptionDomain")) {
    view->MaxTextLength[kCategoryCol] = limit;
  }
  view->CanEdit = [this](const QModelIndex& index) {
    return CanEditCell(index.row(), index.column());
  };
  // Just the date is checked here. The category has a combo editor, whose text the view does not
  // validate, so its check is attached to the delegate in AttachToModel.
  view->ValidateText = [this](const QModelIndex& index, std::string& value, std::string& error_text,
                              bool& error) {
    if (index.column() == kDateCol) OnDateValidate(value, error_text, error);
  };
  AttachToModel();
}

// The category delegate has to be installed on the view before this runs, otherwise its check is
// not attached.
void TQVNoteUtils::AttachToModel() {
  if (FView == nullptr) return;
  FView->setColumnHidden(kSecureCol, !zin::CanViewSecuredNotes());
  if (auto* source = qobject_cast<zin::TZINCXGDataSource*>(FView->model())) {
    // The note column can take the alert or the system look, while the date to secured columns
    // take just the system look, unless FWholeRowLook extends the note's look to the whole row. An
    // alert colours the text and a system note the background; a cell has one style, so the two do
    // not combine.
    source->SetOnCellLook([this](int row, int column, int role) -> QVariant {
      const TRowStyle style = FWholeRowLook || column == kNoteCol ? OnGetContentStyle(row)
                              : column >= kDateCol && column <= kSecureCol
                                  ? GetStyleForSystemCols(row)
                                  : TRowStyle::rsNone;
      if (role == Qt::ForegroundRole && style == TRowStyle::rsAlert) return FAlertStyle;
      if (role == Qt::BackgroundRole && style == TRowStyle::rsSystem) return FSystemStyle;
      return {};
    });
  }
  if (auto* column =
          qobject_cast<zin::GridComboColumn*>(FView->itemDelegateForColumn(kCategoryCol))) {
    column->SetOnValidate([this](std::string& value, std::string& error_text, bool& error) {
      OnCatValidate(value, error_text, error);
    });
  }
}

void TQVNoteUtils::SetDoNewRecordEvent(bool value) {
  FDoNewRecordEvent = value;
  FGridUtils.OnNewRecord = value ? std::function<void()>([this] { AddDefaults(); }) : nullptr;
}

int TQVNoteUtils::ColumnCount() const {
  return FView != nullptr && FView->model() != nullptr ? FView->model()->columnCount() : 0;
}

int TQVNoteUtils::FocusedRow() const {
  if (FView == nullptr || FView->model() == nullptr) return -1;
  const QModelIndex current = FView->currentIndex();
  return current.isValid() ? current.row() : -1;
}

std::string TQVNoteUtils::CellText(int row, int column) const {
  if (FView == nullptr || FView->model() == nullptr || row < 0) return {};
  const QVariant value = FView->model()->index(row, column).data(Qt::EditRole);
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? "True" : "False";
  return value.toString().toStdString();
}

bool TQVNoteUtils::CellIsTrue(int row, int column) const {
  const std::string text = CellText(row, column);
  // An empty cell counts as false.
  return IsTrueText(text.empty() ? "False" : text);
}

// A layout with fewer than ten columns is taken to have no system column, so none of its rows
// counts as a system note.
bool TQVNoteUtils::IsSystemRow(int row) const {
  return ColumnCount() >= 10 && CellIsTrue(row, kSystemCol);
}

// Does nothing without a view, a model or a row, so callers may pass FocusedRow() even when it is
// -1.
void TQVNoteUtils::SetCell(int row, int column, const QVariant& value) {
  if (FView == nullptr || FView->model() == nullptr || row < 0) return;
  FView->model()->setData(FView->model()->index(row, column), value, Qt::EditRole);
}

// Fills the focused row, so a new row must have the focus before this is called. The time is read
// once, which makes the created and edited stamps equal.
void TQVNoteUtils::AddDefaults() {
  const int row = FocusedRow();
  if (row < 0) return;
  TStorage& store = Store();
  const std::string user = store.CurrentUser();
  const double stamp = store.CurrentTimeStamp();
  SetCell(row, kNoteCol, QString());
  SetCell(row, kDateCol, QString::fromStdString(rtl::DateToStr(store.CurrentDate())));
  SetCell(row, kCategoryCol, QString::fromStdString(TQvNoteCategory::DefaultCategoryCode(store)));
  SetCell(row, kAlertCol, false);
  SetCell(row, kSecureCol, false);
  SetCell(row, kCreatedDateCol, stamp);
  SetCell(row, kCreatedUserCol, QString::fromStdString(user));
  SetCell(row, kEditDateCol, stamp);
  SetCell(row, kEditUserCol, QString::fromStdString(user));
}

bool TQVNoteUtils::IsLockableColumn(int column) const {
  // The name column is present just in layouts with more than ten columns; in smaller ones that
  // position is not treated as a name.
  return (column >= kNoteCol && column <= kSecureCol) || (column == kNameCol && ColumnCount() > 10);
}

// The row is ignored, because FRowLocked describes the row that had the focus when CheckIfCanEdit
// last ran. That method therefore has to run after the focus moves. Columns outside the lockable
// ones are not held back here, even in view mode.
bool TQVNoteUtils::CanEditCell(int, int column) const {
  if (!IsLockableColumn(column)) return true;
  return FEditMode && !FRowLocked;
}

// Starts from an unlocked row with the normal context menu; the restrictions of a system note are
// put on top by CheckIfCanEdit.
void TQVNoteUtils::EnableControls(bool edit_mode) {
  FEditMode = edit_mode;
  FRowLocked = false;
  FGridUtils.SetEditMode(edit_mode);
  if (FView != nullptr) FView->setContextMenuPolicy(FMenuPolicy);
  if (zin::TZinGridNavigator* navigator = zin::GridNavigator(FView)) {
    navigator->Button(zin::TZinGridNavigator::nbDelete)->setEnabled(edit_mode);
  }
  FGridDM->SetEditMode(edit_mode);
}

void TQVNoteUtils::CheckIfCanEdit() {
  if (!FEditMode) return;
  const bool system = IsSystemRow(FocusedRow());
  EnableControls(true);
  // Set after EnableControls, which clears it. With no focused row `system` is false and nothing
  // is locked.
  FRowLocked = system;
  if (zin::TZinGridNavigator* navigator = zin::GridNavigator(FView)) {
    navigator->Button(zin::TZinGridNavigator::nbDelete)->setEnabled(!system);
  }
  if (system && FView != nullptr) FView->setContextMenuPolicy(Qt::NoContextMenu);
}

// Asks just when a note is both secured and an alert, and then an answer other than Yes refuses
// the save.
bool TQVNoteUtils::CanSave(bool secure_yn, bool alert_yn) {
  if (!(secure_yn && alert_yn)) return true;
  return zin::ShowOptionalMessageDialog(kAlertSecureWarning, zin::TMsgDlgType::mtConfirmation,
                                        {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}, 0,
                                        zin::mrYes, kAlertSecureWarningKey) == zin::mrYes;
}

bool TQVNoteUtils::CanSave(int row) {
  if (row < 0) return true;
  return CanSave(CellIsTrue(row, kSecureCol), CellIsTrue(row, kAlertCol));
}

void TQVNoteUtils::RemoveBlankRows() {
  if (FView == nullptr) return;
  // Text still in an open editor must reach the model first, or a note just typed would look blank
  // and be removed.
  FView->PostEditor();
  auto* source = qobject_cast<zin::TZINCXGDataSource*>(FView->model());
  if (source == nullptr) return;
  // The pending new row is the last one. It is cancelled or posted before the loop, so that the
  // loop meets just posted rows.
  if (source->HasNewRow()) {
    if (rtl::Trim(CellText(source->rowCount() - 1, kNoteCol)).empty()) {
      source->CancelNewRow();
    } else {
      source->PostNewRow();
    }
  }
  // Runs backwards because a deletion moves the later rows up. With rows 1 and 2 blank, a forward
  // loop would delete 1, find the old row 2 in its place and step past it.
  for (int row = source->rowCount() - 1; row >= 0; --row) {
    if (rtl::Trim(CellText(row, kNoteCol)).empty()) source->DeleteRecord(row);
  }
}

// Returns the sort order for a header click, or an empty text in edit mode and for columns without
// an order. A click on the same column flips the direction and another column starts ascending:
// note, date, date, date ends in "note_date", "note_date desc ", "note_date".
std::string TQVNoteUtils::OnColumnHeaderClick(int column) {
  if (FEditMode) return {};
  std::string suffix;
  if (FOldIndex != -1) {
    if (column == FOldIndex) {
      FDescending = !FDescending;
      if (FDescending) suffix = " desc ";
    } else {
      FDescending = false;
    }
  }
  std::string order;
  switch (column) {
    case kNoteCol:
      order = "note_upper" + suffix;
      break;
    case kDateCol:
      order = "note_date" + suffix;
      break;
    case kCategoryCol:
      order = "Code_Upper_Dn" + suffix;
      break;
    case kAlertCol:
      // The direction applies to both keys, so a descending sort puts the later dates first within
      // equal alert values.
      order = "alert_yn" + suffix + ", note_date " + suffix;
      break;
    case kSecureCol:
      order = "secure_yn" + suffix;
      break;
    default:
      break;
  }
  // Remembered even for a column without an order, so the next click elsewhere starts ascending.
  FOldIndex = column;
  return order;
}

// Opens the note dialog on the focused row, or with the default options when there is none. In
// view mode and on system notes the dialog still opens, but nothing is written back.
void TQVNoteUtils::OnNoteButtonClick() {
  TNoteOptions options;
  const int row = FocusedRow();
  if (row >= 0) {
    // Brings a half-typed cell into the model, so the dialog shows the current text.
    if (FEditMode) FView->PostEditor();
    const QAbstractItemModel* model = FView->model();
    auto cell = [&](int column) { return model->index(row, column).data(Qt::EditRole); };
    options.EditMode = FEditMode;
    options.IsSystem = IsSystemRow(row);
    options.CategoryDesc = CellText(row, kCategoryCol);
    options.NoteDate = zin::StrToDateBlank(CellText(row, kDateCol));
    // A null cell leaves the option at its own default instead of overwriting it with false or an
    // empty text.
    if (!cell(kSecureCol).isNull()) options.Secured = CellIsTrue(row, kSecureCol);
    if (!cell(kAlertCol).isNull()) options.Alert = CellIsTrue(row, kAlertCol);
    if (!cell(kCreatedDateCol).isNull()) options.NoteCreateDate = StampText(cell(kCreatedDateCol));
    if (!cell(kEditDateCol).isNull()) options.LastEditedDate = StampText(cell(kEditDateCol));
    if (!cell(kCreatedUserCol).isNull()) options.NoteCreateBy = CellText(row, kCreatedUserCol);
    if (!cell(kEditUserCol).isNull()) options.LastEditedBy = CellText(row, kEditUserCol);
    options.Note = CellText(row, kNoteCol);
  }
  if (options.Execute() && FEditMode && !options.IsSystem && row >= 0) {
    // A blank date is held as a special number in the options, and the cell must get an empty text
    // for it instead of that number's date.
    const double blank = zin::GlobalBlankDate().BlankDateAsDouble();
    SetCell(row, kNoteCol, QString::fromStdString(options.Note));
    SetCell(row, kCategoryCol, QString::fromStdString(options.CategoryDesc));
    SetCell(row, kDateCol,
            options.NoteDate == blank ? QString()
                                      : QString::fromStdString(rtl::DateToStr(options.NoteDate)));
    SetCell(row, kAlertCol, options.Alert);
    SetCell(row, kSecureCol, options.Secured);
    FView->PostEditor();
  }
  EnableControls(FEditMode);
}

void TQVNoteUtils::OnDateButtonClick() {
  const int row = FocusedRow();
  // Tests the system flag directly, so the result does not depend on when FRowLocked was last set.
  if (!FEditMode || row < 0 || IsSystemRow(row)) return;
  FGridUtils.DateButtonClick(row, kDateCol);
}

// A blank category becomes the default without a message, and one found in the combo's list passes
// unchanged. Other text, or a column without the combo delegate, gives an error and the default.
void TQVNoteUtils::OnCatValidate(std::string& value, std::string& error_text, bool& error) {
  const std::string default_code = TQvNoteCategory::DefaultCategoryCode(Store());
  if (rtl::Trim(value).empty()) {
    value = default_code;
    return;
  }
  auto* column =
      FView != nullptr
          ? qobject_cast<zin::GridComboColumn*>(FView->itemDelegateForColumn(kCategoryCol))
          : nullptr;
  if (column != nullptr && column->Items().IndexOf(value) >= 0) return;
  error = true;
  error_text = kInvalidCategory;
  value = default_code;
  // The refused text is not written: the cell takes the default instead.
  SetCell(FocusedRow(), kCategoryCol, QString::fromStdString(default_code));
}

// Leaves a usable date in `value` on each path: today for a blank, the parsed form for a readable
// date, and today together with an error for the rest. The view then shows the message and writes
// `value`.
void TQVNoteUtils::OnDateValidate(std::string& value, std::string& error_text, bool& error) {
  if (rtl::Trim(value).empty()) {
    value = rtl::DateToStr(Store().CurrentDate());
    return;
  }
  std::string parsed;
  std::string message;
  if (zin::ParseDateText(value, parsed, message)) {
    value = parsed;
    return;
  }
  error = true;
  error_text = message;
  value = rtl::DateToStr(Store().CurrentDate());
}

TQVNoteUtils::TRowStyle TQVNoteUtils::OnGetContentStyle(int row) const {
  if (FView == nullptr || FView->model() == nullptr || row < 0) return TRowStyle::rsNone;
  TRowStyle style = TRowStyle::rsNone;
  const QVariant alert = FView->model()->index(row, kAlertCol).data(Qt::EditRole);
  // An integer cell holds an image number, 1 for set and 2 for not set. IsTrueText would read both
  // as false, so integers are compared with 1 instead.
  const bool integer = alert.typeId() == QMetaType::Int || alert.typeId() == QMetaType::LongLong;
  const bool is_alert = integer ? alert.toString() == "1" : CellIsTrue(row, kAlertCol);
  if (is_alert) style = TRowStyle::rsAlert;
  // Tested last so that the system look replaces the alert look on a row that is both.
  if (ColumnCount() > 9 && CellIsTrue(row, kSystemCol)) style = TRowStyle::rsSystem;
  return style;
}

TQVNoteUtils::TRowStyle TQVNoteUtils::GetStyleForSystemCols(int row) const {
  return ColumnCount() > 9 && CellIsTrue(row, kSystemCol) ? TRowStyle::rsSystem : TRowStyle::rsNone;
}

std::string TQVNoteUtils::GetCellHint(int row) const {
  // In edit mode the hint is left empty; in view mode it is the note's full text, which the cell
  // may cut off.
  return FEditMode ? std::string() : CellText(row, kNoteCol);
}

int TQVNoteUtils::HintWidthIs() const { return FView != nullptr ? FView->columnWidth(0) : 0; }

void TQVNoteUtils::OnEditKeyDown(int key, int column) {
  if (FEditMode) FGridUtils.NewRowWhenAllBlank(key, column);
}

void TQVNoteUtils::OnGridEnter() {
  if (!FEditMode || FView == nullptr) return;
  const zin::TZinGridNavigator* navigator = zin::GridNavigator(FView);
  // A visible navigator leaves the new row to NewRowOnEnter. Without one, a row is added below and
  // the focus goes to the note cell of the last row.
  if (navigator != nullptr && navigator->isVisible()) {
    FGridUtils.NewRowOnEnter(false);
    return;
  }
  FGridUtils.AddRowOnEnter();
  if (FView->model() != nullptr && FView->model()->rowCount() > 0) {
    FView->setCurrentIndex(FView->model()->index(FView->model()->rowCount() - 1, kNoteCol));
  }
}

void TQVNoteUtils::OnGridInitEdit(QWidget* editor) {
  if (FEditMode) FGridDM->DoOnInitEditDel(editor);
}

// Objects just to Append in edit mode, and then while the pending new row has a blank note, so
// that blank rows do not pile up.
bool TQVNoteUtils::OnNavButtonClick(zin::TZinGridNavigator::TNavigatorButton button) {
  if (!FEditMode || button != zin::TZinGridNavigator::nbAppend) return true;
  auto* source = FView != nullptr ? qobject_cast<zin::TZINCXGDataSource*>(FView->model()) : nullptr;
  if (source == nullptr || !source->HasNewRow()) return true;
  return !rtl::Trim(CellText(source->rowCount() - 1, kNoteCol)).empty();
}

}  // namespace cem

/*
 * Adds row navigation, edit control, cell buttons and saved column layouts to a QTableView.
 * SetBandedTableView comes first: it records the edit triggers, widths and customize flags that
 * SetEditMode and RestoreColumnsToDefault later go back to. One delegate installed on the view
 * decides which columns open an editor, draws the buttons and passes clicks to OnCellButtonClick.
 * The navigator is a separate widget, found through a property on the view. Layouts go to the
 * user's INI options, keyed by column name. The delete text and the database check are shared by
 * the whole program.
 */
#include "commons/ui/ZinDevExGridUtils.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <set>

#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZINGridDateFrm.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinGridDataSource.h"
#include "commons/ui/ZinGridMemoEditFrm.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinStringsLists.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

// A static inside a function exists from its first use, whatever the start-up order of other
// files. It is empty until SetGridLayoutDatabaseCheck fills it, and SaveColumnsToIni saves nothing
// until then.
std::function<bool()>& DatabaseCheck() {
  static std::function<bool()> check;
  return check;
}

std::string& DeleteConfirmation() {
  static std::string text = "Delete record?";
  return text;
}

// Dynamic property on the view that holds its navigator; SetView writes it and GridNavigator reads
// it.
constexpr const char* kNavigatorProperty = "gridNavigator";

}  // namespace

std::string GridDeleteConfirmation() { return DeleteConfirmation(); }

void SetGridDeleteConfirmation(const std::string& text) { DeleteConfirmation() = text; }

TZinGridNavigator::TZinGridNavigator(QWidget* parent) : QWidget(parent) {
  setObjectName("GridNavigator");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  // Both tables follow the order of TNavigatorButton, because the loop index is cast to it on a
  // click and indexes FButtons and FHints.
  static constexpr const char* kCaptions[kButtonCount] = {"|<", "<", ">", ">|", "+", "++", "-"};
  static constexpr const char* kNames[kButtonCount] = {
      "btnFirst", "btnPrior", "btnNext", "btnLast", "btnInsert", "btnAppend", "btnDelete"};
  for (int i = 0; i < kButtonCount; ++i) {
    auto* button = new QToolButton(this);
    button->setObjectName(kNames[i]);
    button->setText(kCaptions[i]);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this,
            [this, i] { Click(static_cast<TNavigatorButton>(i)); });
    layout->addWidget(button);
    FButtons[i] = button;
  }
  layout->addStretch(1);
}

void TZinGridNavigator::SetView(QTableView* view) {
  if (FView != nullptr) FView->setProperty(kNavigatorProperty, QVariant());
  FView = view;
  if (view != nullptr) view->setProperty(kNavigatorProperty, QVariant::fromValue<QObject*>(this));
}

TZinGridNavigator* GridNavigator(const QTableView* view) {
  if (view == nullptr) return nullptr;
  return qobject_cast<TZinGridNavigator*>(view->property(kNavigatorProperty).value<QObject*>());
}

void TZinGridNavigator::SetHint(TNavigatorButton button, const std::string& hint) {
  FHints[button] = hint;
  ApplyHints();
}

void TZinGridNavigator::SetShowHints(bool value) {
  FShowHints = value;
  ApplyHints();
}

void TZinGridNavigator::ApplyHints() {
  for (int i = 0; i < kButtonCount; ++i) {
    FButtons[i]->setToolTip(FShowHints ? QString::fromStdString(FHints[i]) : QString());
  }
}

void TZinGridNavigator::Click(TNavigatorButton button) {
  if (FView == nullptr || FView->model() == nullptr) return;
  // A handler that returns false cancels the action; without a handler it goes ahead.
  if (OnBeforeAction && !OnBeforeAction(button)) return;
  QAbstractItemModel* model = FView->model();
  const int rows = model->rowCount();
  const int current = FView->currentIndex().row();
  const int column = std::max(FView->currentIndex().column(), 0);
  auto go = [&](int row) {
    // Asks for the row count anew, since rows may have been inserted or removed after rows was
    // read. Out-of-range targets are ignored, so Prior on row 0 and moves in an empty grid do
    // nothing.
    if (row >= 0 && row < model->rowCount()) FView->setCurrentIndex(model->index(row, column));
  };
  switch (button) {
    case nbFirst:
      go(0);
      break;
    case nbPrior:
      go(current - 1);
      break;
    case nbNext:
      go(current + 1);
      break;
    case nbLast:
      go(rows - 1);
      break;
    case nbInsert:
    case nbAppend: {
      // With 5 rows and row 2 current, Insert adds at 2 and Append at 5; without a current row
      // both add at the end.
      const int row = button == nbInsert && current >= 0 ? current : rows;
      if (model->insertRow(row)) go(row);
      break;
    }
    case nbDelete:
      if (current < 0) break;
      if (ShowMessageDialog(GridDeleteConfirmation(), TMsgDlgType::mtConfirmation,
                            {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, 0) != mrYes) {
        break;
      }
      model->removeRow(current);
      // The following row has moved up into the removed index, so it becomes current. Removing row
      // 3 of rows 0 to 3 gives min(3, 2) = 2, the new last row; emptying the grid gives -1, which
      // go ignores.
      go(std::min(current, model->rowCount() - 1));
      break;
  }
}

// The confirmation text is program-wide, so creating one of these changes it for each navigator,
// even one on a grid without this helper.
TZinDevExGridUtils::TZinDevExGridUtils() { SetGridDeleteConfirmation("Remove row?"); }

void TZinDevExGridUtils::ShowDefaultNavHints() {
  TZinGridNavigator* navigator = GridNavigator(FBandedTableView);
  if (navigator == nullptr) return;
  using N = TZinGridNavigator;
  navigator->SetShowHints(true);
  navigator->SetHint(N::nbFirst, "First Record");
  navigator->SetHint(N::nbPrior, "Prior Record");
  navigator->SetHint(N::nbNext, "Next Record");
  navigator->SetHint(N::nbLast, "Last Record");
  navigator->SetHint(N::nbInsert, "Add Record");
  navigator->SetHint(N::nbAppend, "Add Record");
  navigator->SetHint(N::nbDelete, "Delete Record");
}

// Refuses an editor in the columns that are not to be edited, draws the cell
// buttons and reports a click on one.
class TZinDevExGridUtils::CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(TZinDevExGridUtils& owner, QObject* parent)
      : QStyledItemDelegate(parent), owner_(owner) {}
  // One flag per column, filled by SetReadOnly; a column past its end may be edited.
  std::vector<bool> editable;
  // Columns whose button shows the calendar icon; IsButtonColumn counts them as button columns
  // even without the model's role.
  std::set<int> glyph_columns;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    const auto column = static_cast<std::size_t>(index.column());
    if (column < editable.size() && !editable[column]) return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (!owner_.IsButtonColumn(index.column())) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // The text keeps clear of the button.
    QStyleOptionViewItem text_option(option);
    text_option.rect.setRight(ButtonRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(painter, text_option, index);
    QStyleOptionButton button;
    button.rect = ButtonRect(option.rect);
    button.state = option.state | QStyle::State_Raised;
    if (glyph_columns.count(index.column()) != 0) {
      button.icon = CalendarGlyph();
      button.iconSize = QSize(16, 16);
    } else {
      button.text = "...";
    }
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
  }

  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    if (event->type() == QEvent::MouseButtonRelease && owner_.IsButtonColumn(index.column())) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Only a left release inside the drawn button counts; it is then consumed even with no
      // handler set. Other events go on to the base class.
      if (mouse->button() == Qt::LeftButton &&
          ButtonRect(option.rect).contains(mouse->position().toPoint())) {
        if (owner_.OnCellButtonClick) owner_.OnCellButtonClick(index.row(), index.column());
        return true;
      }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
  }

  // Used for both drawing and hit testing, so the two agree. A cell 100 wide and 24 high gets a 24
  // wide button at its right edge; a cell 15 wide is all button.
  static QRect ButtonRect(const QRect& cell) {
    const int width = std::min(cell.width(), std::max(20, cell.height()));
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
  }

 private:
  TZinDevExGridUtils& owner_;
};

void SetGridLayoutDatabaseCheck(std::function<bool()> is_open) {
  DatabaseCheck() = std::move(is_open);
}

void TZinDevExGridUtils::SetBandedTableView(QTableView* view) {
  FBandedTableView = view;
  FOrigWidths.clear();
  FOrigGridColumns.Clear();
  if (view == nullptr) return;
  // A grid given its data later (by the binder) still edits as laid out.
  FOrigEditTriggers = view->editTriggers();
  // Without a model there are no columns to record, so both lists stay empty until the view is set
  // again.
  if (view->model() == nullptr) return;
  Delegate();
  for (int i = 0; i < view->model()->columnCount(); ++i) {
    // The two lists run in step: FOrigWidths[i] belongs to line i of FOrigGridColumns, which is
    // how a name found later leads to its width.
    FOrigWidths.push_back(ColumnWidth(i));
    FOrigGridColumns.Add(ColumnName(i) + "=" + (ColumnCustomizable(i) ? "Y" : "N"));
  }
}

std::string TZinDevExGridUtils::ColumnName(int column) const {
  const QAbstractItemModel* model = FBandedTableView->model();
  // This name keys the saved layout. Where the model gives none, the caption is the key, and
  // changing the caption loses the saved line.
  const QVariant name = model->headerData(column, Qt::Horizontal, kGridColumnNameRole);
  if (name.isValid()) return name.toString().toStdString();
  return model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
}

bool TZinDevExGridUtils::ColumnCustomizable(int column) const {
  const QVariant flag =
      FBandedTableView->model()->headerData(column, Qt::Horizontal, kGridColumnCustomizeRole);
  return !flag.isValid() || flag.toBool();
}

int TZinDevExGridUtils::ColumnWidth(int column) const {
  if (!FBandedTableView->isColumnHidden(column)) return FBandedTableView->columnWidth(column);
  // A hidden section reads 0; its width comes back when it is shown.
  FBandedTableView->setColumnHidden(column, false);
  const int width = FBandedTableView->columnWidth(column);
  FBandedTableView->setColumnHidden(column, true);
  return width;
}

void TZinDevExGridUtils::SetColumnLayout(int column, int width, bool hidden) {
  FBandedTableView->setColumnHidden(column, false);
  FBandedTableView->setColumnWidth(column, width);
  FBandedTableView->setColumnHidden(column, hidden);
}

bool TZinDevExGridUtils::EditMode() const {
  return FBandedTableView != nullptr &&
         FBandedTableView->editTriggers() != QAbstractItemView::NoEditTriggers;
}

void TZinDevExGridUtils::SetEditMode(bool value) {
  if (FBandedTableView == nullptr) return;
  // Editing returns with the triggers recorded by SetBandedTableView; if those were
  // NoEditTriggers, the grid stays out of edit mode.
  FBandedTableView->setEditTriggers(value ? FOrigEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TZinDevExGridUtils::SetReadOnly(bool value) {
  FReadOnly = value;
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr) return;
  CellDelegate* gate = Delegate();
  const QAbstractItemModel* model = FBandedTableView->model();
  // New entries start as editable; entries already there keep their value, which matters for the
  // hidden columns skipped below.
  gate->editable.resize(static_cast<std::size_t>(model->columnCount()), true);
  for (int i = 0; i < model->columnCount(); ++i) {
    if (FBandedTableView->isColumnHidden(i)) continue;
    // A button column stays editable so that its button still works.
    gate->editable[static_cast<std::size_t>(i)] = IsButtonColumn(i) || !value;
  }
}

TZinDevExGridUtils::CellDelegate* TZinDevExGridUtils::Delegate() {
  // dynamic_cast because CellDelegate has no Q_OBJECT, which qobject_cast needs. A foreign
  // delegate is replaced once; later calls return the same one, with its editable and
  // glyph_columns.
  auto* delegate = dynamic_cast<CellDelegate*>(FBandedTableView->itemDelegate());
  if (delegate == nullptr) {
    delegate = new CellDelegate(*this, FBandedTableView);
    FBandedTableView->setItemDelegate(delegate);
  }
  return delegate;
}

bool TZinDevExGridUtils::IsButtonColumn(int column) const {
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr) return false;
  if (FBandedTableView->model()
          ->headerData(column, Qt::Horizontal, kGridColumnButtonRole)
          .toBool()) {
    return true;
  }
  const auto* delegate = dynamic_cast<const CellDelegate*>(FBandedTableView->itemDelegate());
  return delegate != nullptr && delegate->glyph_columns.count(column) != 0;
}

void TZinDevExGridUtils::LoadDateButtonGlyph(int column) {
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr) return;
  // SetReadOnly leaves button columns editable, so add the glyph before calling it.
  Delegate()->glyph_columns.insert(column);
  FBandedTableView->viewport()->update();
}

int TZinDevExGridUtils::LastVisibleColumn() const {
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr) return -1;
  for (int i = FBandedTableView->model()->columnCount() - 1; i >= 0; --i) {
    if (!FBandedTableView->isColumnHidden(i)) return i;
  }
  return -1;
}

QString TZinDevExGridUtils::CellText(int row, int column) const {
  const QAbstractItemModel* model = FBandedTableView->model();
  return model->data(model->index(row, column), Qt::DisplayRole).toString();
}

bool TZinDevExGridUtils::BlankRecordExists() const {
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr) return false;
  const QAbstractItemModel* model = FBandedTableView->model();
  if (model->rowCount() == 0) return false;
  // The search starts at the current row: with row 3 current, a blank row 1 does not count. Hidden
  // columns are ignored.
  const int start = std::max(0, FBandedTableView->currentIndex().row());
  for (int row = start; row < model->rowCount(); ++row) {
    bool blank = true;
    for (int column = 0; column < model->columnCount() && blank; ++column) {
      if (!FBandedTableView->isColumnHidden(column) && !CellText(row, column).isEmpty()) {
        blank = false;
      }
    }
    if (blank) return true;
  }
  return false;
}

bool TZinDevExGridUtils::RowIsBlank(int row) const {
  bool blank = true;
  if (OnCheckForBlankRow) {
    // The handler's answer is final. blank goes in as true, so a handler that leaves it alone
    // reports a blank row.
    OnCheckForBlankRow(row, blank);
    return blank;
  }
  // Unlike BlankRecordExists, this also tests hidden columns that stand before the last visible
  // one.
  for (int column = 0; column <= LastVisibleColumn(); ++column) {
    if (!CellText(row, column).isEmpty()) return false;
  }
  return true;
}

void TZinDevExGridUtils::AppendRow(bool insert_first) {
  QAbstractItemModel* model = FBandedTableView->model();
  // The binder's data source makes and announces its own new item.
  if (auto* source = qobject_cast<TZINCXGDataSource*>(model)) {
    source->AppendRecord();
    return;
  }
  // For other models the row goes to the top or the end, becomes current, and OnNewRecord is
  // raised after that, so the handler can work on the current row.
  const int row = insert_first ? 0 : model->rowCount();
  model->insertRows(row, 1);
  FBandedTableView->setCurrentIndex(model->index(row, 0));
  if (OnNewRecord) OnNewRecord();
}

void TZinDevExGridUtils::AddRowOnEnter() {
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr) return;
  if (!EditMode()) {
    const int row = std::max(0, FBandedTableView->currentIndex().row());
    // Outside edit mode no row is added; the cursor only goes to the first column, of row 0 when
    // none is current.
    FBandedTableView->setCurrentIndex(FBandedTableView->model()->index(row, 0));
    return;
  }
  if (BlankRecordExists()) return;
  AppendRow(false);
}

void TZinDevExGridUtils::NewRowOnEnter(bool focus_first_column) {
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr || !EditMode()) return;
  QAbstractItemModel* model = FBandedTableView->model();
  if (model->rowCount() == 0) {
    AppendRow(true);
    // The flag matters only after the first row was added; a grid that has rows moves to the first
    // column in either case.
    if (!focus_first_column) return;
  }
  const int row = std::max(0, FBandedTableView->currentIndex().row());
  FBandedTableView->setCurrentIndex(model->index(row, 0));
}

void TZinDevExGridUtils::NewRowWhenAllBlank(int key, int column) {
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr) return;
  if (key == Qt::Key_Escape) {
    if (OnEscape) OnEscape();
    return;
  }
  // Only Tab in the model's last column goes on; hidden columns count, as the test is on
  // columnCount.
  if (key != Qt::Key_Tab || column != FBandedTableView->model()->columnCount() - 1) return;
  const int row = FBandedTableView->currentIndex().row();
  const QAbstractItemModel* model = FBandedTableView->model();
  for (int c = 0; row >= 0 && c < model->columnCount(); ++c) {
    if (!CellText(row, c).isEmpty()) return;
  }
  if (NextGridColumn != nullptr && NextGridColumn->isEnabled() && NextGridColumn->isVisible()) {
    NextGridColumn->setFocus(Qt::TabFocusReason);
  }
}

bool TZinDevExGridUtils::NewRowOnNavigatorAdd() {
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr) return true;
  const int focused = FBandedTableView->currentIndex().row();
  // True lets the navigator add: a blank current row blocks another one, while an empty grid may
  // get its first.
  if (focused >= 0) return !RowIsBlank(focused);
  const int rows = FBandedTableView->model()->rowCount();
  if (rows == 0) return true;
  // The last row decides, as the navigator tests them in view order.
  bool allowed = true;
  for (int row = 0; row < rows; ++row) allowed = !RowIsBlank(row);
  return allowed;
}

// Returns the first other row whose cell shows the same text, or -1 when there is none, so -1
// means the value may be used. The comparison is exact and case-sensitive on the displayed text.
int TZinDevExGridUtils::IsValidInGrid(const std::string& value, int column, int focused_row) const {
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr || value.empty())
    return -1;
  // The edited row is left out, or the value would match itself; -1 stands for the current row.
  const int edited = focused_row == -1 ? FBandedTableView->currentIndex().row() : focused_row;
  const QString wanted = QString::fromStdString(value);
  for (int row = 0; row < FBandedTableView->model()->rowCount(); ++row) {
    if (row != edited && CellText(row, column) == wanted) return row;
  }
  return -1;
}

void TZinDevExGridUtils::DateButtonClick(int row, int column) {
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr) return;
  QAbstractItemModel* model = FBandedTableView->model();
  const QModelIndex cell = model->index(row, column);
  std::string text;
  std::string error;
  // An unreadable text stays as typed; the dialog then refuses it.
  ParseDateText(model->data(cell, Qt::EditRole).toString().toStdString(), text, error);
  if (ShowGridDateDialog(text)) model->setData(cell, QString::fromStdString(text), Qt::EditRole);
}

void TZinDevExGridUtils::MemoButtonClick(int row, int column) {
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr) return;
  QAbstractItemModel* model = FBandedTableView->model();
  const QModelIndex cell = model->index(row, column);
  std::string text = model->data(cell, Qt::EditRole).toString().toStdString();
  if (ShowGridMemoDialog(GridFormCaption, text)) {
    model->setData(cell, QString::fromStdString(text), Qt::EditRole);
  }
}

// Column layouts.

std::string TZinDevExGridUtils::SectionName(const std::string& name) const {
  // A name of Orders on a view named grid1 gives section Orders_grid1, so grids sharing a name
  // need different object names.
  return name + "_" + FBandedTableView->objectName().toStdString();
}

void TZinDevExGridUtils::SaveColumnsToIni(const std::string& name) {
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr) return;
  if (!DatabaseCheck() || !DatabaseCheck()()) return;
  const auto service = UserINIOptionsService();
  if (service == nullptr) return;
  rtl::TStringList lines;
  for (int i = 0; i < FBandedTableView->model()->columnCount(); ++i) {
    if (!ColumnCustomizable(i)) continue;
    // A shown column Name of width 120 becomes "Name=120&Y", the form RestoreColumnsFromIni
    // splits; a hidden one ends in N and keeps its real width.
    lines.Add(ColumnName(i) + "=" + std::to_string(ColumnWidth(i)) + "&" +
              (FBandedTableView->isColumnHidden(i) ? "N" : "Y"));
  }
  TCustomIniFile& ini = service->GetINI();
  const std::string section = SectionName(name);
  // Removes lines of columns that are gone or no longer customizable; writing alone would leave
  // them.
  ini.EraseSection(section);
  for (int i = 0; i < lines.Count(); ++i) {
    ini.WriteString(section, lines.Names(i), lines.ValueFromIndex(i));
  }
  ini.UpdateFile();
}

void TZinDevExGridUtils::RestoreColumnsFromIni(const std::string& name) {
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr) return;
  const auto service = UserINIOptionsService();
  if (service == nullptr) return;
  rtl::TStringList lines;
  service->GetINI().ReadSectionValues(SectionName(name), lines);
  const int columns = FBandedTableView->model()->columnCount();
  for (int line = 0; line < lines.Count(); ++line) {
    const std::string key = lines.Names(line);
    for (int i = 0; i < columns; ++i) {
      // Lines for unknown columns are passed over, and a column that has become fixed is not
      // changed by an old line.
      if (ColumnName(i) != key || !ColumnCustomizable(i)) continue;
      rtl::TStringList parts;
      SplitQuoted(lines.ValueFromIndex(line), "&", parts);
      // A value of another shape is not ours: the column keeps its layout.
      if (parts.Count() != 2) continue;
      const std::string shown = rtl::UpperCase(rtl::Trim(parts[1]));
      // "120&N" gives width 120 and hides the column; only Y or YES, in any letter case, shows it.
      SetColumnLayout(i, rtl::StrToIntDef(rtl::Trim(parts[0]), 0), shown != "Y" && shown != "YES");
    }
  }
}

void TZinDevExGridUtils::RestoreColumnsToDefault(const std::string& name) {
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr) return;
  if (const auto service = UserINIOptionsService()) {
    // The erase reaches the store with the next update of the options.
    service->GetINI().EraseSection(SectionName(name));
  }
  for (int i = 0; i < FBandedTableView->model()->columnCount(); ++i) {
    // Found by name, not position, so the right width is used when the columns have been
    // rearranged since; a column not in the recorded list is left as it is.
    const int found = FOrigGridColumns.IndexOfName(ColumnName(i));
    if (found < 0) continue;
    SetColumnLayout(i, FOrigWidths[static_cast<std::size_t>(found)],
                    FOrigGridColumns.ValueFromIndex(found) != "Y");
  }
}

}  // namespace zin

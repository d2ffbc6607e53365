#include "commons/ui/ZinDevExGridUtils.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZINGridDateFrm.h"
#include "commons/ui/ZinGridMemoEditFrm.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinStringsLists.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

std::function<bool()>& DatabaseCheck() {
  static std::function<bool()> check;
  return check;
}

// Refuses an editor in the columns that are not to be edited.
class ColumnGateDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  std::vector<bool> editable;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    const auto column = static_cast<std::size_t>(index.column());
    if (column < editable.size() && !editable[column]) return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
  }
};

}  // namespace

void SetGridLayoutDatabaseCheck(std::function<bool()> is_open) {
  DatabaseCheck() = std::move(is_open);
}

void TZinDevExGridUtils::SetBandedTableView(QTableView* view) {
  FBandedTableView = view;
  FOrigWidths.clear();
  FOrigGridColumns.Clear();
  if (view == nullptr || view->model() == nullptr) return;
  FOrigEditTriggers = view->editTriggers();
  for (int i = 0; i < view->model()->columnCount(); ++i) {
    FOrigWidths.push_back(ColumnWidth(i));
    FOrigGridColumns.Add(ColumnName(i) + "=" + (ColumnCustomizable(i) ? "Y" : "N"));
  }
}

std::string TZinDevExGridUtils::ColumnName(int column) const {
  const QAbstractItemModel* model = FBandedTableView->model();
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
  FBandedTableView->setEditTriggers(value ? FOrigEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TZinDevExGridUtils::SetReadOnly(bool value) {
  FReadOnly = value;
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr) return;
  auto* gate = dynamic_cast<ColumnGateDelegate*>(FBandedTableView->itemDelegate());
  if (gate == nullptr) {
    gate = new ColumnGateDelegate(FBandedTableView);
    FBandedTableView->setItemDelegate(gate);
  }
  const QAbstractItemModel* model = FBandedTableView->model();
  gate->editable.resize(static_cast<std::size_t>(model->columnCount()), true);
  for (int i = 0; i < model->columnCount(); ++i) {
    if (FBandedTableView->isColumnHidden(i)) continue;
    // A button column stays editable so that its button still works.
    const bool button = model->headerData(i, Qt::Horizontal, kGridColumnButtonRole).toBool();
    gate->editable[static_cast<std::size_t>(i)] = button || !value;
  }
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
    OnCheckForBlankRow(row, blank);
    return blank;
  }
  for (int column = 0; column <= LastVisibleColumn(); ++column) {
    if (!CellText(row, column).isEmpty()) return false;
  }
  return true;
}

void TZinDevExGridUtils::AppendRow(bool insert_first) {
  QAbstractItemModel* model = FBandedTableView->model();
  const int row = insert_first ? 0 : model->rowCount();
  model->insertRows(row, 1);
  FBandedTableView->setCurrentIndex(model->index(row, 0));
  if (OnNewRecord) OnNewRecord();
}

void TZinDevExGridUtils::AddRowOnEnter() {
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr) return;
  if (!EditMode()) {
    const int row = std::max(0, FBandedTableView->currentIndex().row());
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
  if (focused >= 0) return !RowIsBlank(focused);
  const int rows = FBandedTableView->model()->rowCount();
  if (rows == 0) return true;
  // The last row decides, as the navigator tests them in view order.
  bool allowed = true;
  for (int row = 0; row < rows; ++row) allowed = !RowIsBlank(row);
  return allowed;
}

int TZinDevExGridUtils::IsValidInGrid(const std::string& value, int column, int focused_row) const {
  if (FBandedTableView == nullptr || FBandedTableView->model() == nullptr || value.empty()) return -1;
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
    lines.Add(ColumnName(i) + "=" + std::to_string(ColumnWidth(i)) + "&" +
              (FBandedTableView->isColumnHidden(i) ? "N" : "Y"));
  }
  TCustomIniFile& ini = service->GetINI();
  const std::string section = SectionName(name);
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
      if (ColumnName(i) != key || !ColumnCustomizable(i)) continue;
      rtl::TStringList parts;
      SplitQuoted(lines.ValueFromIndex(line), "&", parts);
      // A value of another shape is not ours: the column keeps its layout.
      if (parts.Count() != 2) continue;
      const std::string shown = rtl::UpperCase(rtl::Trim(parts[1]));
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
    const int found = FOrigGridColumns.IndexOfName(ColumnName(i));
    if (found < 0) continue;
    SetColumnLayout(i, FOrigWidths[static_cast<std::size_t>(found)],
                    FOrigGridColumns.ValueFromIndex(found) != "Y");
  }
}

}  // namespace zin

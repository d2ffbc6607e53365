/*
 * Keeps three table grids' contents as plain texts in one shared model class, and gives callers
 * free functions to read and write those texts through the view. A factory fixes each grid's
 * columns, editable column and alert column; rows then arrive in bulk through SetRows or one cell
 * at a time through SetGridCell. Cell reads go through Cell, which gives empty text for what a row
 * does not hold, so rows may be shorter than the column list. The helpers work on the view's
 * QAbstractItemModel, so their changes pass through insertRows, removeRows and setData, which
 * notify the view.
 */
#include "cem/ui/graves/QVMGWGeneralGrids.h"

#include <QFont>
#include <QTableView>
#include <algorithm>
#include <string>

#include "commons/ui/ZinDevExGridUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// The numbers are logical column indexes, so the result is the same after a person has dragged
// columns into another order.
void ShowColumns(QTableView& view, std::initializer_list<int> visible,
                 std::initializer_list<int> hidden) {
  for (int column : visible) view.setColumnHidden(column, false);
  for (int column : hidden) view.setColumnHidden(column, true);
}

}  // namespace

// Both lists must have the same length and order: columnCount and the range check in headerData
// look at the captions alone, while the names are read with the same index.
QVMGWGridModel::QVMGWGridModel(QStringList names, QStringList captions, QObject* parent)
    : QAbstractTableModel(parent), names_(std::move(names)), captions_(std::move(captions)) {}

// A valid parent is a cell, and cells in a table have no children, hence 0.
int QVMGWGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int QVMGWGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant QVMGWGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // The edit role gives the stored text, so an alert cell reads as "1" here although it displays
  // "!"; the grid helpers depend on this.
  if (role == Qt::EditRole) return Cell(index.row(), index.column());
  if (role == Qt::DisplayRole) {
    const QString text = Cell(index.row(), index.column());
    if (index.column() == alert_column_) return text == QStringLiteral("1") ? "!" : QString();
    return text;
  }
  if (role == Qt::FontRole && name_style_ && index.column() == 0) {
    QFont font;
    font.setBold(true);
    return font;
  }
  return {};
}

// Limits typing in the view only. setData does not consult these flags, so code can still fill
// columns and rows a person cannot edit.
Qt::ItemFlags QVMGWGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const bool column_editable = std::find(editable_columns_.begin(), editable_columns_.end(),
                                         index.column()) != editable_columns_.end();
  // Both tests must pass; with no row test set, each row of an editable column can be edited.
  if (column_editable && (!row_editable_ || row_editable_(index.row()))) {
    result |= Qt::ItemIsEditable;
  }
  return result;
}

bool QVMGWGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || (role != Qt::EditRole && role != Qt::DisplayRole)) return false;
  if (index.row() >= rowCount() || index.column() >= columnCount()) return false;
  // A row made by insertRows holds no cells, so it is padded to full width before the write.
  // Writing column 10 of a new owners row first grows it from 0 to 13 cells.
  QStringList& cells = rows_[static_cast<std::size_t>(index.row())];
  while (cells.size() < columnCount()) cells.append(QString());
  cells[index.column()] = value.toString();
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

// A row equal to rowCount() is accepted and appends.
bool QVMGWGridModel::insertRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || row > rowCount() || count < 1) return false;
  // Qt expects the last index inclusive: 2 rows inserted at 5 are announced as 5 to 6. The
  // announcement must come before the vector changes, and endInsertRows after it.
  beginInsertRows(parent, row, row + count - 1);
  rows_.insert(rows_.begin() + row, static_cast<std::size_t>(count), QStringList());
  endInsertRows();
  return true;
}

bool QVMGWGridModel::removeRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount()) return false;
  beginRemoveRows(parent, row, row + count - 1);
  rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
  endRemoveRows();
  return true;
}

void QVMGWGridModel::SetNameStyle(bool value) {
  if (name_style_ == value) return;
  name_style_ = value;
  // With no rows there is no valid index to report, and later rows pick up the font through
  // data().
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::FontRole});
}

QVariant QVMGWGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= captions_.size()) return {};
  if (role == Qt::DisplayRole) return captions_[section];
  if (role == zin::kGridColumnNameRole) return names_[section];
  return {};
}

// A model reset makes the view drop its current cell and selection, so GridFocusedRecord gives -1
// until a row is focused again.
void QVMGWGridModel::SetRows(std::vector<QStringList> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

QString QVMGWGridModel::Cell(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  const QStringList& cells = rows_[static_cast<std::size_t>(row)];
  return column >= 0 && column < cells.size() ? cells[column] : QString();
}

// Changes the header text alone; the name given under kGridColumnNameRole stays as built.
void QVMGWGridModel::SetCaption(int column, const QString& caption) {
  if (column < 0 || column >= captions_.size()) return;
  captions_[column] = caption;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

// A text's position in these lists is its column index. Inserting or moving one means updating the
// column enum and the default column lists as well. A non-null parent owns the model.
QVMGWGridModel* MakeOwnersModel(QObject* parent) {
  auto* model = new QVMGWGridModel(
      {"cxgOwners_OwnerName", "cxgOwners_Address", "cxgOwners_CityST", "cxgOwners_ZipCode",
       "cxgOwners_DeedNbr", "cxgvOwners_Phone", "cxgvOwners_Mobile", "cxgvOwners_FaxNbr",
       "cxgvOwners_Alert", "cxgOwners_AssignAsOcc", "cxgvOwners_ID", "cxgvOwners_Data",
       "cxgvOwners_OrigID"},
      {"Owner Name", "Address", "City, ST", "ZipCode", "Deed #", "Phone Nbr", "Mobile Nbr",
       "Fax Nbr", "A", "Assign", "ID", "Data", "OrigID"},
      parent);
  model->SetEditableColumns({kOwnerName});
  model->SetAlertColumn(kOwnerAlert);
  return model;
}

QVMGWGridModel* MakeOccupantsModel(QObject* parent) {
  auto* model = new QVMGWGridModel(
      {"cxgCemOcc_OccSortName", "cxgCemOcc_DateofBurial", "cxgCemOcc_OccLevelDescr",
       "cxgCemOcc_BurialTypeName", "cxgCemOcc_RelationToOwner", "cxgCemOcc_Dob", "cxgCemOcc_Dod",
       "cxgCemOcc_Alert", "cxgCemOcc_OccCemCode", "cxgCemOcc_OccIDNbr", "cxgCemOcc_OccLevel"},
      {"Occupant Name", "Date of Burial", "Level", "Burial Type", "Relationship", "Date of Birth",
       "Date of Death", "A", "Cemetery", "Occupant ID", "Occupant Level"},
      parent);
  model->SetEditableColumns({kOccName});
  model->SetAlertColumn(kOccAlert);
  return model;
}

QVMGWGridModel* MakeReservedModel(QObject* parent) {
  auto* model = new QVMGWGridModel(
      {"cxgvQVPlotReservedContacts_Name", "cxgvQVPlotReservedContacts_Address",
       "cxgvQVPlotReservedContacts_CityST", "cxgvQVPlotReservedContacts_ZipCode",
       "cxgvQVPlotReservedContacts_Email", "cxgvQVPlotReservedContacts_Phone",
       "cxgvQVPlotReservedContacts_Mobile", "cxgvQVPlotReservedContacts_ALert",
       "cxgvQVPlotReservedContacts_AssignAsOcc", "cxgvQVPlotReservedContacts_ContactID",
       "cxgvQVPlotReservedContacts_QvPlotReservedId", "cxgvQVPlotReservedContacts_OrigID"},
      {"Reserved For", "Address", "City, ST", "ZipCode", "Email", "Phone", "Mobile", "A", "Assign",
       "Contact_ID", "ID", "OrigID"},
      parent);
  model->SetEditableColumns({kReservedName});
  model->SetAlertColumn(kReservedAlert);
  return model;
}

int GridRecordCount(const QTableView& view) {
  return view.model() != nullptr ? view.model()->rowCount() : 0;
}

void SetGridRecordCount(QTableView& view, int count) {
  QAbstractItemModel* model = view.model();
  if (model == nullptr) return;
  // A negative count empties the grid.
  count = std::max(count, 0);
  const int rows = model->rowCount();
  // Works at the end, so the leading rows keep their texts: going from 2 rows to 5 inserts 3 at
  // index 2, going from 5 to 3 removes 2 at index 3.
  if (count > rows) model->insertRows(rows, count - rows);
  if (count < rows) model->removeRows(count, rows - count);
}

std::string GridCellText(const QTableView& view, int row, int column) {
  const QAbstractItemModel* model = view.model();
  if (model == nullptr || row < 0 || row >= model->rowCount()) return {};
  // A column out of range yields an invalid index, whose data is empty text.
  return model->index(row, column).data(Qt::EditRole).toString().toStdString();
}

int GridCellInt(const QTableView& view, int row, int column) {
  int value = 0;
  // Surrounding blanks are ignored, so " 12 " gives 12. A cell that holds -1 cannot be told from
  // one without a number.
  return rtl::TryStrToInt(rtl::Trim(GridCellText(view, row, column)), value) ? value : -1;
}

void SetGridCell(QTableView& view, int row, int column, const std::string& text) {
  QAbstractItemModel* model = view.model();
  if (model == nullptr || row < 0 || row >= model->rowCount()) return;
  model->setData(model->index(row, column), QString::fromStdString(text), Qt::EditRole);
}

int GridFocusedRecord(const QTableView& view) {
  const QModelIndex current = view.currentIndex();
  return current.isValid() ? current.row() : -1;
}

void DeleteGridRecord(QTableView& view, int row) {
  QAbstractItemModel* model = view.model();
  if (model != nullptr && row >= 0 && row < model->rowCount()) model->removeRows(row, 1);
}

int AppendGridRecord(QTableView& view) {
  QAbstractItemModel* model = view.model();
  if (model == nullptr) return -1;
  // The count before the insert is the index of the new row.
  const int row = model->rowCount();
  model->insertRows(row, 1);
  return row;
}

void ShowOwnerDefaultColumns(QTableView& view) {
  ShowColumns(view, {0, 1, 2, 3, 4, 8, 9}, {5, 6, 7, 10, 11});
}

// Hides the cemetery code, occupant number and level columns, which stay readable through
// GridCellText.
void ShowOccupantDefaultColumns(QTableView& view) {
  ShowColumns(view, {0, 1, 2, 3, 4, 5, 6, 7}, {8, 9, 10});
}

void ShowReservedDefaultColumns(QTableView& view) {
  ShowColumns(view, {0, 1, 2, 3, 7, 8}, {4, 5, 6, 9, 10, 11});
}

}  // namespace cem

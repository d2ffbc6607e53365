/*
 * Feeds a table view from two parallel stores: copies of the rows, and the cell texts computed
 * from them when they are appended. Both are filled and cleared together, and the row count comes
 * from the texts. Between BeginPage and EndPage one model reset stays open, so the other methods
 * send no notifications of their own in that span; outside it each change announces itself.
 */
#include "commons/ui/BrowseListModel.h"

#include "commons/ddl/ZinCustomModels.h"
#include "commons/ui/ZinDevExGridUtils.h"

namespace zin {

BrowseListModel::BrowseListModel(QObject* parent) : QAbstractTableModel(parent) {}

// Defined here because the header only declares TCustomModels, and unique_ptr needs the full type
// to delete it.
BrowseListModel::~BrowseListModel() = default;

void BrowseListModel::SetColumns(std::vector<BrowseListColumn> columns,
                                 std::vector<BrowseListColumnIdentity> identities) {
  beginResetModel();
  columns_ = std::move(columns);
  identities_ = std::move(identities);
  // Columns without an identity get a default one, so headerData can index both vectors by
  // section.
  identities_.resize(columns_.size());
  rows_.reset();
  texts_.clear();
  endResetModel();
}

void BrowseListModel::Clear() {
  // The reset opened by BeginPage is still running and covers this change; a second one must not
  // be nested in it.
  if (in_page_) {
    rows_.reset();
    texts_.clear();
    return;
  }
  beginResetModel();
  rows_.reset();
  texts_.clear();
  endResetModel();
}

void BrowseListModel::BeginPage() {
  // A repeated call keeps the rows appended so far.
  if (in_page_) return;
  beginResetModel();
  in_page_ = true;
  rows_.reset();
  texts_.clear();
}

void BrowseListModel::EndPage() {
  if (!in_page_) return;
  in_page_ = false;
  endResetModel();
}

void BrowseListModel::Append(const TCustomModel& row) {
  // The texts are made before anything changes, so a column function that throws leaves the rows
  // untouched and no insertion open.
  std::vector<QString> texts;
  texts.reserve(columns_.size());
  for (const BrowseListColumn& column : columns_) {
    texts.push_back(column.text ? QString::fromStdString(column.text(row)) : QString());
  }
  // The list takes its row class from the first row appended after a clear.
  if (rows_ == nullptr) rows_ = std::make_unique<TCustomModels>(nullptr, row.ClassType());
  // With 3 rows present the new one is announced as 3 to 3.
  const int at = RowCount();
  if (!in_page_) beginInsertRows(QModelIndex(), at, at);
  rows_->Add()->Assign(&row);
  texts_.push_back(std::move(texts));
  if (!in_page_) endInsertRows();
}

TCustomModel* BrowseListModel::Row(int row) const {
  if (rows_ == nullptr || row < 0 || row >= rows_->Count()) return nullptr;
  return rows_->Items(row);
}

int BrowseListModel::FindRow(const TCustomModel& row) const {
  if (rows_ == nullptr) return -1;
  for (int i = 0; i < rows_->Count(); ++i) {
    if (rows_->Items(i)->Equals(&row)) return i;
  }
  return -1;
}

int BrowseListModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : RowCount();
}

int BrowseListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount();
}

QVariant BrowseListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= RowCount() || index.column() >= ColumnCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return texts_[index.row()][index.column()];
    case Qt::TextAlignmentRole:
      return static_cast<int>(columns_[index.column()].alignment);
    default:
      return {};
  }
}

QVariant BrowseListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount()) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(columns_[section].header);
    case Qt::TextAlignmentRole:
      return static_cast<int>(columns_[section].alignment);
    case kGridColumnNameRole:
      // An empty value tells the caller that the column has no name of its own.
      if (identities_[section].name.empty()) return {};
      return QString::fromStdString(identities_[section].name);
    case kGridColumnCustomizeRole:
      return identities_[section].customizable;
    default:
      return {};
  }
}

}  // namespace zin

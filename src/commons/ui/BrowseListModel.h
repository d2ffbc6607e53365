// The rows of a browse form's list as a Qt table model.
//
// Columns are described once (header, width, alignment, weight, the text of a
// row, and the keyset order a click on the header asks for). A page is put in
// with BeginPage / Append / EndPage: each appended row is copied into a list
// the model owns (the copy shares the row's values, so it stays readable
// after the search replaced its page) and its texts are made there and then,
// so painting and scrolling never reach a row's lookups or the database.
// Rows handed out by Row() live until the next Clear or BeginPage. UI thread
// only.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zin {

class TCustomModel;
class TCustomModels;

struct BrowseListColumn {
  std::string header;
  int width = 100;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  // The column's share of the width when the list fits its columns evenly.
  int weight = 1;
  std::function<std::string(const TCustomModel& row)> text;
  // The keyset order of this column (fields, and the row properties that
  // match them); empty when the list cannot be sorted by it.
  std::string order_by_field_name;
  std::string order_by_property_name;
};

// The component name a grid layout is saved under (the header when empty),
// and whether the person may show and hide the column.
struct BrowseListColumnIdentity {
  std::string name;
  bool customizable = true;
};

class BrowseListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit BrowseListModel(QObject* parent = nullptr);
  ~BrowseListModel() override;
  BrowseListModel(const BrowseListModel&) = delete;
  BrowseListModel& operator=(const BrowseListModel&) = delete;

  // Drops the rows and takes the new columns, with their identities when
  // given (one per column).
  void SetColumns(std::vector<BrowseListColumn> columns,
                  std::vector<BrowseListColumnIdentity> identities = {});
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  // Precondition: 0 <= column < ColumnCount().
  const BrowseListColumn& Column(int column) const { return columns_[column]; }

  void Clear();
  // Clears; the rows appended until EndPage reach the views as one reset.
  void BeginPage();
  void EndPage();
  // Copies `row` after the others and makes its texts.
  void Append(const TCustomModel& row);

  int RowCount() const { return static_cast<int>(texts_.size()); }
  // The model's copy of row `row`; nullptr outside the rows.
  TCustomModel* Row(int row) const;
  // The first row whose values equal those of `row` (TCustomModel::Equals); -1 when none.
  int FindRow(const TCustomModel& row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  std::vector<BrowseListColumn> columns_;
  std::vector<BrowseListColumnIdentity> identities_;
  std::unique_ptr<TCustomModels> rows_;
  std::vector<std::vector<QString>> texts_;
  bool in_page_ = false;
};

}  // namespace zin

// The three lists of the grave's General page as grid models: the owners of
// the grave's deed, the occupants of the grave and the contacts the grave is
// reserved for. Each model holds texts, one row per entry, in the column
// order the page's grids and the load/save executors address by index, the
// hidden key columns included. Which columns a person may edit (the name
// columns) and which rows (loaded occupants are fixed) the model says; whether
// the grid is in edit mode at all is the view's business. An alert column
// holds "1" (an alert note exists) or "2" and shows "!" for the first.
//
// The column captions, the hidden key columns and the default visibility
// ("Reset Grid to Default") are described once, here, with small helpers
// that read and write any grid's cells as texts. UI thread only.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QTableView;

namespace cem {

// Columns the frame addresses by index.
enum QVMGWOwnerColumn {
  kOwnerName = 0,
  kOwnerAlert = 8,
  kOwnerAssign = 9,
  kOwnerContactId = 10,
  kOwnerData = 11,
  kOwnerOrigId = 12
};
enum QVMGWOccupantColumn {
  kOccName = 0,
  kOccLevelCaption = 2,
  kOccAlert = 7,
  kOccCemCode = 8,
  kOccIdNbr = 9,
  kOccLevel = 10
};
enum QVMGWReservedColumn {
  kReservedName = 0,
  kReservedAlert = 7,
  kReservedAssign = 8,
  kReservedContactId = 9,
  kReservedRowId = 10,
  kReservedOrigId = 11
};

class QVMGWGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // `names` are the columns' component names, `captions` their headers.
  QVMGWGridModel(QStringList names, QStringList captions, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
  bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

  void SetRows(std::vector<QStringList> rows);
  // The text of a cell; empty outside the rows.
  QString Cell(int row, int column) const;
  // The columns a person may type into (none at first) and the rows among
  // them (all when no test is set).
  void SetEditableColumns(std::vector<int> columns) { editable_columns_ = std::move(columns); }
  void SetRowEditable(std::function<bool(int row)> test) { row_editable_ = std::move(test); }
  // The column that holds "1" for an alert and shows it as "!"; -1 for none.
  void SetAlertColumn(int column) { alert_column_ = column; }
  void SetCaption(int column, const QString& caption);
  // The name column (0) in bold, the sign that a double click opens the row.
  void SetNameStyle(bool value);
  bool NameStyle() const { return name_style_; }

 private:
  QStringList names_;
  QStringList captions_;
  std::vector<QStringList> rows_;
  bool name_style_ = false;
  std::vector<int> editable_columns_;
  std::function<bool(int row)> row_editable_;
  int alert_column_ = -1;
};

// Empty models with the columns of each grid.
QVMGWGridModel* MakeOwnersModel(QObject* parent);
QVMGWGridModel* MakeOccupantsModel(QObject* parent);
QVMGWGridModel* MakeReservedModel(QObject* parent);

// A grid's cells as texts through its model (the edit role), for the
// executors that fill and read the grids. Outside the rows a read gives an
// empty text and a write does nothing.
int GridRecordCount(const QTableView& view);
// Adds or removes rows at the end until the grid has `count`.
void SetGridRecordCount(QTableView& view, int count);
std::string GridCellText(const QTableView& view, int row, int column);
// The cell as an integer; -1 when it holds no number.
int GridCellInt(const QTableView& view, int row, int column);
void SetGridCell(QTableView& view, int row, int column, const std::string& text);
// The row the person is on; -1 when none.
int GridFocusedRecord(const QTableView& view);
void DeleteGridRecord(QTableView& view, int row);
// Appends an empty row and gives its index.
int AppendGridRecord(QTableView& view);

// The default column visibility of each grid.
void ShowOwnerDefaultColumns(QTableView& view);
void ShowOccupantDefaultColumns(QTableView& view);
void ShowReservedDefaultColumns(QTableView& view);

}  // namespace cem

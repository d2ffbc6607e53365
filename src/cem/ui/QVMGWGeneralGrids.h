// The three lists of the grave's General page as read-only grid models: the
// owners of the grave's deed, the occupants of the grave and the contacts
// the grave is reserved for. Each model holds texts, one row per entry, in
// the column order the page's grids address by index; loading replaces every
// row. Editing these lists is the owner and occupant executors' business,
// not the models'.
//
// The column captions, the hidden key columns and the default visibility
// ("Reset Grid to Default") are described once, here. UI thread only.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class QTableView;

namespace cem {

class TCEMGrave;
class TCEMGraveBusinessRules;

// Columns the frame addresses by index.
enum QVMGWOwnerColumn { kOwnerName = 0, kOwnerAssign = 9, kOwnerContactId = 10 };
enum QVMGWOccupantColumn {
  kOccName = 0,
  kOccLevelCaption = 2,
  kOccCemCode = 8,
  kOccIdNbr = 9,
  kOccLevel = 10
};
enum QVMGWReservedColumn { kReservedName = 0, kReservedContactId = 9, kReservedRowId = 10 };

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

  void SetRows(std::vector<QStringList> rows);
  // The text of a cell; empty outside the rows.
  QString Cell(int row, int column) const;
  void SetCaption(int column, const QString& caption);
  // The name column (0) in bold, the sign that a double click opens the row.
  void SetNameStyle(bool value);
  bool NameStyle() const { return name_style_; }

 private:
  QStringList names_;
  QStringList captions_;
  std::vector<QStringList> rows_;
  bool name_style_ = false;
};

// Empty models with the columns of each grid.
QVMGWGridModel* MakeOwnersModel(QObject* parent);
QVMGWGridModel* MakeOccupantsModel(QObject* parent);
QVMGWGridModel* MakeReservedModel(QObject* parent);

// The rows of each list for the grave of `rules`.
std::vector<QStringList> OwnerRows(TCEMGraveBusinessRules& rules);
std::vector<QStringList> OccupantRows(const TCEMGrave& grave);
std::vector<QStringList> ReservedRows(const TCEMGrave& grave);

// The default column visibility of each grid.
void ShowOwnerDefaultColumns(QTableView& view);
void ShowOccupantDefaultColumns(QTableView& view);
void ShowReservedDefaultColumns(QTableView& view);

}  // namespace cem

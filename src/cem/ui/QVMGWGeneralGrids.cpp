/*
 * Supplies the owners, occupants and reserved grids of a grave with text cells. For each grid, one
 * function builds a model with fixed columns, one turns grave data into rows and one sets which
 * columns show at first. These are tied together only by column position, so a column added or
 * moved in one has to be changed in the other two. QVMGWGridModel itself just stores the strings
 * and knows nothing of graves.
 */
#include "cem/ui/QVMGWGeneralGrids.h"

#include <QFont>
#include <QTableView>
#include <string>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/QvPlotReservedContactsStore.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/QVPlotContacts.h"
#include "cem/rules/QVPlotReservedContactBusinessRules.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/FormatSettings.h"

namespace cem {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString DateText(rtl::TDateTime value) {
  // Both the zero date and the blank date mean "no date" in these columns.
  if (value == 0 || value == zin::kBlankDate) return {};
  return Q(rtl::DateToStr(value));
}

QString AlertText(bool alert) { return alert ? QStringLiteral("!") : QString(); }

// Works by column index; a column named in neither list keeps its present state.
void ShowColumns(QTableView& view, std::initializer_list<int> visible,
                 std::initializer_list<int> hidden) {
  for (int column : visible) view.setColumnHidden(column, false);
  for (int column : hidden) view.setColumnHidden(column, true);
}

}  // namespace

// Both lists must have the same length: headerData checks a section against the captions only and
// then uses it to index the names.
QVMGWGridModel::QVMGWGridModel(QStringList names, QStringList captions, QObject* parent)
    : QAbstractTableModel(parent), names_(std::move(names)), captions_(std::move(captions)) {}

// Cells have no children in a table model, so a valid parent reports zero rows; columnCount
// follows the same rule.
int QVMGWGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int QVMGWGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant QVMGWGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return Cell(index.row(), index.column());
  // The name style touches the first column alone, which holds the person's name in all three
  // grids.
  if (role == Qt::FontRole && name_style_ && index.column() == 0) {
    QFont font;
    font.setBold(true);
    return font;
  }
  return {};
}

void QVMGWGridModel::SetNameStyle(bool value) {
  if (name_style_ == value) return;
  name_style_ = value;
  // With no rows the last index would be row -1, so the signal is sent only when there are cells
  // to repaint. It covers column 0 and the font role, the only things the style changes.
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::FontRole});
}

QVariant QVMGWGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= captions_.size()) return {};
  if (role == Qt::DisplayRole) return captions_[section];
  // The column name stays fixed while SetCaption may change the visible text, so code that looks
  // up a column should use this role and not the caption.
  if (role == zin::kGridColumnNameRole) return names_[section];
  return {};
}

// The swap must stay between the two reset calls, which tell attached views to drop their indexes
// into the old rows.
void QVMGWGridModel::SetRows(std::vector<QStringList> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

// A row may hold fewer cells than there are columns: asking a three-cell row for column 5 gives an
// empty string, not an out-of-range access.
QString QVMGWGridModel::Cell(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  const QStringList& cells = rows_[static_cast<std::size_t>(row)];
  return column >= 0 && column < cells.size() ? cells[column] : QString();
}

void QVMGWGridModel::SetCaption(int column, const QString& caption) {
  if (column < 0 || column >= captions_.size()) return;
  captions_[column] = caption;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

// The parent owns the returned model. Positions count from 0, so colOwnerName is 0, colOwnerAlert
// 8 and colOwnerOrigID 12; OwnerRows fills its cells in this order.
QVMGWGridModel* MakeOwnersModel(QObject* parent) {
  return new QVMGWGridModel(
      {"colOwnerName", "colOwnerAddress", "colOwnerCityST", "colOwnerZipCode", "colOwnerDeedNbr",
       "colOwnerPhone", "colOwnerMobile", "colOwnerFax", "colOwnerAlert", "colOwnerAssign",
       "colOwnerID", "colOwnerData", "colOwnerOrigID"},
      {"Owner Name", "Address", "City, ST", "ZipCode", "Deed #", "Phone Nbr", "Mobile Nbr",
       "Fax Nbr", "A", "Assign", "ID", "Data", "OrigID"},
      parent);
}

QVMGWGridModel* MakeOccupantsModel(QObject* parent) {
  return new QVMGWGridModel(
      {"colOccName", "colOccDateOfBurial", "colOccLevelCaption", "colOccBurialType",
       "colOccRelationship", "colOccDateOfBirth", "colOccDateOfDeath", "colOccAlert",
       "colOccCemCode", "colOccIdNbr", "colOccLevel"},
      {"Occupant Name", "Date of Burial", "Level", "Burial Type", "Relationship", "Date of Birth",
       "Date of Death", "A", "Cemetery", "Occupant ID", "Occupant Level"},
      parent);
}

QVMGWGridModel* MakeReservedModel(QObject* parent) {
  return new QVMGWGridModel(
      {"colReservedName", "colReservedAddress", "colReservedCityST", "colReservedZipCode",
       "colReservedEmail", "colReservedPhone", "colReservedMobile", "colReservedAlert",
       "colReservedAssign", "colReservedContactID", "colReservedID", "colReservedOrigID"},
      {"Reserved For", "Address", "City, ST", "ZipCode", "Email", "Phone", "Mobile", "A", "Assign",
       "Contact_ID", "ID", "OrigID"},
      parent);
}

// Each row has 13 cells. The old contact id goes into both the ID cell (10) and the OrigID cell
// (12), while Assign (9) and Data (11) start empty.
std::vector<QStringList> OwnerRows(TCEMGraveBusinessRules& rules) {
  std::vector<QStringList> rows;
  TPlotContacts& owners = rules.PlotOwners();
  for (int i = 0; i < owners.Count(); ++i) {
    const TPlotContact& owner = owners.Items(i);
    const QString id = QString::number(owner.OldContactID());
    rows.push_back({Q(owner.SortName()), Q(owner.Address()), Q(owner.CityState()),
                    Q(owner.ZipCode()), Q(owner.CertificateNbr()), Q(owner.PhoneNbrWithExt()),
                    Q(owner.MobileNbr()), Q(owner.FaxNbr()), AlertText(owner.Alert()), QString(),
                    id, QString(), id});
  }
  return rows;
}

// Builds 11 cells per occupant. The level appears twice, as its description in cell 2 and as its
// number in cell 10, and the alert cell (7) is left empty.
std::vector<QStringList> OccupantRows(const TCEMGrave& grave) {
  std::vector<QStringList> rows;
  TCemocc* occupants = grave.GetCemOcc();
  if (occupants == nullptr) return rows;
  for (int i = 0; i < occupants->Count(); ++i) {
    const TCustomCemocc& row = *occupants->GetItem(i);
    // Only TCEMoc rows offer a sort name and a burial type name. For any other row class the name
    // is put together from its parts, as in "Smith, Ann", and the burial type stays empty.
    const auto* occupant = dynamic_cast<const TCEMoc*>(&row);
    const QString name = occupant != nullptr ? Q(occupant->GetOccSortName())
                                             : Q(row.GetOcclname() + ", " + row.GetOccfname());
    const QString burial_type = occupant != nullptr ? Q(occupant->GetBurialTypeName()) : QString();
    rows.push_back({name, DateText(row.GetOccdateofburial()), Q(row.GetOccleveldescription()),
                    burial_type, Q(row.GetOccrelationtoowner()), DateText(row.GetOccdob()),
                    DateText(row.GetOccdod()), QString(), Q(row.GetOcccemcode()),
                    QString::number(row.GetOccidnbr()), QString::number(row.GetOcclevel())});
  }
  return rows;
}

std::vector<QStringList> ReservedRows(const TCEMGrave& grave) {
  std::vector<QStringList> rows;
  // The plot is identified by all five levels together; leaving one out would also match
  // reservations of neighbouring plots. SqlQuote turns each value into a literal.
  const std::string where = "LEVEL1 = " + zin::SqlQuote(grave.GetLevel1()) +
                            " and LEVEL2 = " + zin::SqlQuote(grave.GetLevel2()) +
                            " and LEVEL3 = " + zin::SqlQuote(grave.GetLevel3()) +
                            " and LEVEL4 = " + zin::SqlQuote(grave.GetLevel4()) +
                            " and LEVEL5 = " + zin::SqlQuote(grave.GetLevel5());
  // kAllRows makes the first page the whole result, as the grid has no paging of its own; the rows
  // come ordered by reservation id.
  auto* reserved = TQvPlotReservedContacts_ByCreateFirstPage(StoreOf(grave), kAllRows, where,
                                                             "QV_PLOT_RESERVED_ID");
  if (reserved == nullptr) return rows;
  for (int i = 0; i < reserved->Count(); ++i) {
    const auto& row = *reserved->GetItem(i);
    const QString contact_id = QString::number(row.GetContactId());
    const QString id = QString::number(row.GetQvPlotReservedId());
    const auto* contact = dynamic_cast<const TQVPlotReservedContact*>(&row);
    // A row without the contact details still gets its line: nine empty cells, then the contact id
    // at 9 and the reservation id at 10 and 11, so the ids sit where they do in a full row.
    if (contact == nullptr) {
      rows.push_back({QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                      QString(), QString(), contact_id, id, id});
      continue;
    }
    rows.push_back({Q(contact->GetName()), Q(contact->GetAddress()), Q(contact->GetCityST()),
                    Q(contact->GetZipCode()), Q(contact->GetEmail()), Q(contact->GetPhone()),
                    Q(contact->GetMobile()), AlertText(contact->GetAlert()), QString(), contact_id,
                    id, id});
  }
  return rows;
}

void ShowOwnerDefaultColumns(QTableView& view) {
  ShowColumns(view, {0, 1, 2, 3, 4, 8, 9}, {5, 6, 7, 10, 11});
}

// The cemetery code, occupant id and level number (8 to 10) are hidden but remain in the model,
// where code can still read them.
void ShowOccupantDefaultColumns(QTableView& view) {
  ShowColumns(view, {0, 1, 2, 3, 4, 5, 6, 7}, {8, 9, 10});
}

// Email, phone and mobile (4 to 6) and the three ids (9 to 11) start hidden; the alert and assign
// columns stay in view.
void ShowReservedDefaultColumns(QTableView& view) {
  ShowColumns(view, {0, 1, 2, 3, 7, 8}, {4, 5, 6, 9, 10, 11});
}

}  // namespace cem

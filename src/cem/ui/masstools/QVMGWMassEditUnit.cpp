/*
 * Applies new type, status, date, estimate and price values to a chosen set of graves, with a
 * review grid between reading and writing. The value holder decides per field whether the old
 * value stands; PrepareRecords fills the grid from that and keeps the graves it read in row order.
 * The person may then tick rows and edit the new cells, which the model checks. SaveRecords
 * compares new cells with old, builds the wanted values and passes the ticked graves to the mass
 * edit service. PrepareRecords must run before SaveRecords, since both rely on grid row and stored
 * grave having the same index.
 */
#include "cem/ui/masstools/QVMGWMassEditUnit.h"

#include <QApplication>
#include <cstdint>

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Grid = TQVMassEditGridModel;

// Holds the exact date or raw amount of a cell next to its shown text, so formatting never decides
// what is saved.
constexpr int kTypedRole = Qt::UserRole + 1;
constexpr const char* kNewDateField = "New Date of Status";
constexpr const char* kNewPriceField = "New Purchase Price";

// The half day of tolerance also catches a sentinel that carries a small time part or rounding
// difference.
std::string DateText(rtl::TDateTime value) {
  // Dates read back as the blank sentinel (or before it) show as empty.
  return value <= zin::kBlankDate + 0.5 ? std::string() : rtl::DateToStr(value);
}

// The amount with two decimals, or four when it has them; exact for every
// amount the currency holds.
std::string PriceText(rtl::Currency value) {
  // Works on the raw integer, so no floating-point rounding enters. With a scale of 10000, raw
  // 125000 gives 12 and fraction 5000, shown as "12.50"; raw -5 gives "-0.0005".
  const std::int64_t raw = value.Raw();
  // The magnitude as unsigned, so that the smallest amount has one too.
  const std::uint64_t magnitude =
      raw < 0 ? ~static_cast<std::uint64_t>(raw) + 1 : static_cast<std::uint64_t>(raw);
  const std::uint64_t scale = rtl::Currency::kScale;
  const std::uint64_t fraction = magnitude % scale;
  std::string text = (raw < 0 ? "-" : "") + std::to_string(magnitude / scale) + ".";
  // Adding the scale before dropping the first digit keeps leading zeros: fraction 5 becomes
  // "10005" and then "0005".
  const std::string digits = std::to_string(scale + fraction).substr(1);
  text += fraction % 100 == 0 ? digits.substr(0, 2) : digits;
  return text;
}

// The code of `name` in the parallel lists: 0 for a blank name, -1 for a
// name not in the list.
int CodeOf(const rtl::TStringList& names, const rtl::TStringList& ids, const std::string& name) {
  // The blank test comes before the search, so a blank name means code 0 and is not mistaken for
  // an unknown name, which gives -1.
  if (rtl::Trim(name).empty()) return 0;
  for (int i = 0; i < names.Count(); ++i)
    if (rtl::SameText(names[i], rtl::Trim(name))) return rtl::StrToIntDef(ids[i], -1);
  return -1;
}

// The reverse of CodeOf. A code outside the lists gives an empty text, so such a grave shows a
// blank name although it holds a code; WantedGrave allows for this.
std::string NameOf(const rtl::TStringList& names, const rtl::TStringList& ids, int code) {
  const int index = ids.IndexOf(std::to_string(code));
  return index >= 0 ? names[index] : std::string();
}

}  // namespace

// TQVMassEditFields

bool TQVMassEditFields::AllBlank() const {
  // A zero price counts as no new price here, so setting prices to zero needs the set-to-blank
  // flag. The same holds for an unticked estimate.
  return FNewGraveType.empty() && FNewStatus.empty() && FNewStatusDate.empty() &&
         !FNewStatusDateEst && FNewPurchasePrice.Raw() == 0 && !FSetGraveTypetoBlank &&
         !FSetPurchasePricetoblank && !FSetStatusDateToBlank && !FSetStatusDateEstToBlank;
}

// With the set-to-blank flag and no new type this is false, and the grid takes the empty new type;
// on saving, CodeOf turns that into code 0.
bool TQVMassEditFields::UseOldGraveTypeForGrid() const {
  return FNewGraveType.empty() && !FSetGraveTypetoBlank;
}

// Status has no set-to-blank flag: an empty new status can only mean that the old one stays.
bool TQVMassEditFields::UseOldStatusForGrid() const { return FNewStatus.empty(); }

bool TQVMassEditFields::UseOldDateForGrid() const {
  return FNewStatusDate.empty() && !FSetStatusDateToBlank;
}

// When only the set-to-blank flag is on, the grid takes NewStatusDateEst, which is then false, and
// so clears the flag. If both are on, the new estimate wins and the cell is ticked.
bool TQVMassEditFields::UseOldEstForGrid() const {
  return !FNewStatusDateEst && !FSetStatusDateEstToBlank;
}

bool TQVMassEditFields::UseOldPPriceForGrid() const {
  return FNewPurchasePrice.Raw() == 0 && !FSetPurchasePricetoblank;
}

// TQVMassEditGridModel

TQVMassEditGridModel::TQVMassEditGridModel(QObject* parent) : QStandardItemModel(parent) {
  setColumnCount(kColumnCount);
  // The captions stand in the order of the Column enum. A column added or moved there needs the
  // same change here, or the headings shift against the data.
  const char* captions[kColumnCount] = {"",
                                        "",
                                        "Grave Location",
                                        "",
                                        "Old Grave Type",
                                        "New Grave Type",
                                        "Old Status",
                                        "New Status",
                                        "Old Date of Status",
                                        "New Date of Status",
                                        "Old Est",
                                        "New Est",
                                        "Old Purchase Price",
                                        "New Purchase Price",
                                        "Level1",
                                        "Level2",
                                        "Level3",
                                        "Level4",
                                        "Level5"};
  for (int i = 0; i < kColumnCount; ++i)
    setHeaderData(i, Qt::Horizontal, QString::fromLatin1(captions[i]));
}

std::string TQVMassEditGridModel::Text(int row, int column) const {
  return QStandardItemModel::data(index(row, column), Qt::EditRole).toString().toStdString();
}

void TQVMassEditGridModel::SetText(int row, int column, const std::string& value) {
  // Calls the base class on purpose. The override of setData would show messages for a blank
  // status, and for the date and price columns it would come back here through SetDate or SetPrice
  // without end.
  QStandardItemModel::setData(index(row, column), QString::fromStdString(value), Qt::EditRole);
  // A text set alone has no typed value; the save reads the text then.
  QStandardItemModel::setData(index(row, column), QVariant(), kTypedRole);
}

bool TQVMassEditGridModel::Flag(int row, int column) const { return Text(row, column) == "Y"; }

void TQVMassEditGridModel::SetFlag(int row, int column, bool value) {
  SetText(row, column, value ? "Y" : "N");
}

std::optional<rtl::TDateTime> TQVMassEditGridModel::Date(int row, int column) const {
  const QVariant value = QStandardItemModel::data(index(row, column), kTypedRole);
  if (!value.isValid()) return std::nullopt;
  return value.toDouble();
}

void TQVMassEditGridModel::SetDate(int row, int column, rtl::TDateTime value) {
  SetText(row, column, DateText(value));
  // Must follow SetText, which clears the typed value; in the other order the date would be lost
  // and the save would have to read the text.
  QStandardItemModel::setData(index(row, column), value, kTypedRole);
}

std::optional<rtl::Currency> TQVMassEditGridModel::Price(int row, int column) const {
  const QVariant value = QStandardItemModel::data(index(row, column), kTypedRole);
  if (!value.isValid()) return std::nullopt;
  return rtl::Currency::FromRaw(value.toLongLong());
}

void TQVMassEditGridModel::SetPrice(int row, int column, rtl::Currency value) {
  SetText(row, column, PriceText(value));
  // The raw integer is stored rather than a double, so Price gives back exactly the same amount.
  QStandardItemModel::setData(index(row, column), static_cast<qlonglong>(value.Raw()), kTypedRole);
}

namespace {
// These columns store "Y" or "N" as text but are drawn as check boxes by data().
bool IsFlagColumn(int column) {
  return column == Grid::cxgvSelected || column == Grid::cxgvOldEst || column == Grid::cxgvNewEst;
}
}  // namespace

QVariant TQVMassEditGridModel::data(const QModelIndex& index, int role) const {
  if (index.isValid() && IsFlagColumn(index.column())) {
    if (role == Qt::CheckStateRole) {
      const std::string text = Text(index.row(), index.column());
      // A row not yet ticked or unticked shows an empty box.
      return text == "Y" ? Qt::Checked : Qt::Unchecked;
    }
    // Hides the stored letter beside the check box. Text() still sees it, because it asks the base
    // class for the edit role.
    if (role == Qt::DisplayRole) return QVariant();
  }
  return QStandardItemModel::data(index, role);
}

bool TQVMassEditGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  // Ticks arrive under the check-state role and become "Y" or "N" here, so the save finds them in
  // the cell's text.
  if (IsFlagColumn(index.column()) && role == Qt::CheckStateRole) {
    SetFlag(index.row(), index.column(), value.toInt() == Qt::Checked);
    return true;
  }
  // A blank status would otherwise read as code 0 in CodeOf and be written to the grave.
  if (role == Qt::EditRole && index.column() == cxgvNewStatus &&
      value.toString().trimmed().isEmpty()) {
    zin::ShowMessageDialog("You may not leave the new status blank.", zin::TMsgDlgType::mtError,
                           zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
    return false;
  }
  if (role == Qt::EditRole && index.column() == cxgvNewDateofStatus) {
    // Cleared text skips the parser and leaves result empty, so ReadMassEditDate receives an empty
    // string rather than a parse error.
    std::string result, error;
    const std::string text = value.toString().trimmed().toStdString();
    if (!text.empty() && !zin::ParseDateText(text, result, error)) {
      zin::ShowMessageDialog(error, zin::TMsgDlgType::mtError,
                             zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
      return false;
    }
    // The validation error is caught and shown here because setData is called from Qt's item
    // views, and Qt does not support exceptions passing through its event handling.
    try {
      SetDate(index.row(), index.column(), ReadMassEditDate(kNewDateField, result));
    } catch (const zin::rules::EValidationException& e) {
      zin::ShowMessageDialog(e.Message(), zin::TMsgDlgType::mtError,
                             zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
      return false;
    }
    // The cell is already complete. Going on to the base class would replace the formatted date
    // with the text as typed.
    return true;
  }
  if (role == Qt::EditRole && index.column() == cxgvNewPurchasePrice) {
    try {
      // Stores the parsed amount and rewrites the text from it, so an amount of 12.5 shows as
      // "12.50".
      SetPrice(index.row(), index.column(),
               ReadMassEditPrice(kNewPriceField, value.toString().toStdString()));
    } catch (const zin::rules::EValidationException& e) {
      zin::ShowMessageDialog(e.Message(), zin::TMsgDlgType::mtError,
                             zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
      return false;
    }
    return true;
  }
  return QStandardItemModel::setData(index, value, role);
}

Qt::ItemFlags TQVMassEditGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!index.isValid()) return result;
  // The old estimate is drawn as a check box too, but without the checkable flag the person cannot
  // change it. The old values must stay as read, since WantedGrave compares against them.
  switch (index.column()) {
    case cxgvSelected:
    case cxgvNewEst:
      return result | Qt::ItemIsUserCheckable;
    case cxgvNewGraveType:
    case cxgvNewStatus:
    case cxgvNewDateofStatus:
    case cxgvNewPurchasePrice:
      return result | Qt::ItemIsEditable;
    default:
      return result;
  }
}

// TQVMassEditExec

TQVMassEditExec::TQVMassEditExec(TQVMassEditGridModel* grid_view, TStorage& store)
    : FGridView(grid_view), FStore(store), FMassEdit(store) {
  // The lists are read once for the life of the executor. A type or status added later has no name
  // here, so its graves show a blank name.
  FillCodeLists();
}

TQVMassEditExec::~TQVMassEditExec() = default;

TStorage& TQVMassEditExec::Store() const { return FStore; }

void TQVMassEditExec::FillCodeLists() {
  const GraveMassEditCodes codes = FMassEdit.ReadCodes();
  // Names and ids are added in pairs, so one index means the same code in both lists. CodeOf and
  // NameOf depend on that; sorting one list alone would break it.
  auto fill = [](const std::vector<GraveMassEditCode>& from, rtl::TStringList& names,
                 rtl::TStringList& ids) {
    names.Clear();
    ids.Clear();
    for (const GraveMassEditCode& code : from) {
      ids.Add(std::to_string(code.code));
      names.Add(code.name);
    }
  };
  fill(codes.site_types, FGraveTypeCodes, FGraveTypeIDs);
  fill(codes.statuses, FGraveStatCodes, FGraveStatIDs);
}

void TQVMassEditExec::ReportProgress(bool saving, int current, int total) {
  if (FOnProgress) FOnProgress(nullptr, saving, current, total);
}

std::string TQVMassEditExec::PlotIDsAsText() const {
  std::string text;
  for (int id : FPlotIDs) zin::AppendDelimited(text, zin::SqlInt(id), ",");
  return text;
}

// Plot ids take precedence over the level range. Either way, graves whose levels 2 to 5 are all
// blank are left out.
std::string TQVMassEditExec::Condition() const {
  const std::string blank = zin::SqlQuote(TCEMGraveUtils::BlankCemLevel());
  const std::string blank_graves = " not (Level2 = " + blank + " and Level3 = " + blank +
                                   " and Level4 = " + blank + " and Level5 = " + blank + ") ";
  std::string graves;
  if (!FPlotIDs.empty()) {
    graves = "Plot_ID in (" + PlotIDsAsText() + ") ";
  } else {
    graves = FCemRangeSQL;
    // Qualifies the range's columns with the alias p, but only where a column directly follows an
    // opening parenthesis: "(Level1 = 'A')" becomes "(p.Level1 = 'A')". Text already carrying the
    // alias does not match again.
    for (const char* column : {"Code", "Level1", "Level2", "Level3", "Level4", "Level5"})
      graves = rtl::StringReplace(graves, std::string("(") + column, std::string("(p.") + column,
                                  rtl::rfReplaceAll);
  }
  // With neither ids nor a range the condition selects every grave that is not blank. CanContinue
  // returns false in that state, so ask it before preparing.
  if (rtl::Trim(graves).empty()) return blank_graves;
  return graves + " and " + blank_graves;
}

int TQVMassEditExec::NbrofRecordsInFilter() {
  // Counts the ids as given without a query, so a repeated id, or one whose grave is gone, counts
  // as well.
  if (!FPlotIDs.empty()) return static_cast<int>(FPlotIDs.size());
  return FMassEdit.CountGraves(Condition());
}

std::string TQVMassEditExec::NbrofRecordsChanged() const {
  return zin::FormatMessageText(
      FNbrofRecordsChanged == 1 ? "%1 record has been changed." : "%1 records have been changed.",
      {std::to_string(FNbrofRecordsChanged)});
}

void TQVMassEditExec::BackupData(const std::string& comment, std::string& error_msg) {
  error_msg.clear();
  // The backup runs through the program's own backup service; the launcher
  // script other platforms look for beside the program has no part here.
  if (FBackupService == nullptr) {
    error_msg =
        "Unable to locate zinbackup.bat.  This file should be located in the application "
        "directory and is needed in order to run a backup.";
    return;
  }
  // Returns before the backup has finished; an empty error_msg here means only that it was handed
  // over. The callback uses this object, so it must not run after the executor is gone.
  FBackupService->StartBackup(FBackupContext, FCurrentOpenedAliasName, comment, FBackupFileLocation,
                              [this] {
                                if (FOnBackupDone) FOnBackupDone();
                              });
}

void TQVMassEditExec::BackupOK(std::string& error_msg) {
  // Failure is assumed first, and the message is cleared only when the service has an archive
  // recorded for this alias and file. Call it after the backup is done.
  error_msg =
      "Backup file did not complete successfully.  A backup should be run before you run the "
      "mass edit tool.";
  if (FBackupService == nullptr) return;
  if (const auto stamp =
          FBackupService->RecordedArchive(FCurrentOpenedAliasName, FBackupFileLocation)) {
    FBackupFileArchiveStamp = *stamp;
    error_msg.clear();
  }
}

bool TQVMassEditExec::CanContinue() const {
  // The level range and cemetery name are required only when no plot ids are given. In both cases
  // at least one new value or set-to-blank flag must be set.
  if (FPlotIDs.empty() && (rtl::Trim(FCemRangeSQL).empty() || rtl::Trim(FCemName).empty()))
    return false;
  return !FQVMassEditFields.AllBlank();
}

void TQVMassEditExec::PrepareRecords() {
  const TQVMassEditFields& fields = FQVMassEditFields;
  // A new date that is no date is refused before anything is read; it is
  // never taken for the blank date.
  const rtl::TDateTime new_date = ReadMassEditDate("Date of Status", fields.NewStatusDate());
  const std::string condition = Condition();
  // The count comes first so that progress has a total before the graves are read; the rows are
  // sized again from what the read returns.
  const int count = FMassEdit.CountGraves(condition);
  // Dropping the old rows also drops ticks and edits from an earlier preparation, which would
  // otherwise belong to other graves.
  FGridView->removeRows(0, FGridView->rowCount());
  FGraves.clear();
  FGridView->setRowCount(count);
  ReportProgress(false, 0, count);

  FGraves = FMassEdit.ReadGraves(condition);
  // Graves another workstation added or deleted between the count and the
  // read leave no empty row and no row without its grave.
  FGridView->setRowCount(static_cast<int>(FGraves.size()));
  const int rows = static_cast<int>(FGraves.size());
  for (int row = 0; row < rows; ++row) {
    const GraveMassEditGrave& grave = FGraves[static_cast<std::size_t>(row)];
    const GraveMassEditValues& old_values = grave.read;
    const std::string type_name = NameOf(FGraveTypeCodes, FGraveTypeIDs, old_values.site_type_code);
    const std::string status_name = NameOf(FGraveStatCodes, FGraveStatIDs, old_values.status_code);
    std::string location = TCEMGraveUtils::GetUnPackedLocation(
        Store(), grave.level1, grave.level2, grave.level3, grave.level4, grave.level5);
    if (location.empty())
      location = TCEMGraveUtils::GetUnPackedLocationOptional(
          grave.level1, grave.level2, grave.level3, grave.level4, grave.level5);
    // Neither "Y" nor "N": the row shows an empty box and is not saved until it is ticked.
    FGridView->SetText(row, Grid::cxgvSelected, "");
    FGridView->SetText(row, Grid::cxgvGraveLocation, location);
    FGridView->SetText(row, Grid::cxgvOldGraveType, type_name);
    // Without a new value the new cell gets the same text as the old one. WantedGrave takes equal
    // texts as no change, so both cells must be filled from the same name.
    FGridView->SetText(row, Grid::cxgvNewGraveType,
                       fields.UseOldGraveTypeForGrid() ? type_name : fields.NewGraveType());
    FGridView->SetText(row, Grid::cxgvOldStatus, status_name);
    FGridView->SetText(row, Grid::cxgvNewStatus,
                       fields.UseOldStatusForGrid() ? status_name : fields.NewStatus());
    FGridView->SetDate(row, Grid::cxgvOldDateofStatus, old_values.date_of_status);
    FGridView->SetDate(row, Grid::cxgvNewDateofStatus,
                       fields.UseOldDateForGrid() ? old_values.date_of_status : new_date);
    FGridView->SetFlag(row, Grid::cxgvOldEst, old_values.date_of_status_est);
    FGridView->SetFlag(
        row, Grid::cxgvNewEst,
        fields.UseOldEstForGrid() ? old_values.date_of_status_est : fields.NewStatusDateEst());
    FGridView->SetPrice(row, Grid::cxgvOldPurchasePrice, old_values.purchase_price);
    FGridView->SetPrice(
        row, Grid::cxgvNewPurchasePrice,
        fields.UseOldPPriceForGrid() ? old_values.purchase_price : fields.NewPurchasePrice());
    FGridView->SetText(row, Grid::cxgvLevel1, grave.level1);
    // Levels 2 to 5 are stored packed and are unpacked for display. Level 2 uses packed[0] and
    // column cxgvLevel1 + 1, level 5 uses packed[3] and cxgvLevel1 + 4.
    const std::string* packed[4] = {&grave.level2, &grave.level3, &grave.level4, &grave.level5};
    for (int level = 2; level <= 5; ++level)
      FGridView->SetText(row, Grid::cxgvLevel1 + level - 1,
                         TCEMGraveUtils::UnPackCemLevel(*packed[level - 2]));
    ReportProgress(false, row + 1, rows);
  }
}

void TQVMassEditExec::SelectAllRecords() {
  for (int row = 0; row < FGridView->rowCount(); ++row)
    FGridView->SetFlag(row, Grid::cxgvSelected, true);
}

void TQVMassEditExec::SelectNoRecords() {
  for (int row = 0; row < FGridView->rowCount(); ++row)
    FGridView->SetFlag(row, Grid::cxgvSelected, false);
}

GraveMassEditGrave TQVMassEditExec::WantedGrave(int row) const {
  // Works on a copy, so the graves kept from the review stay unchanged. Date, estimate and price
  // are assigned below only when their cells differ; otherwise the copy's wanted values stand as
  // ReadGraves left them.
  GraveMassEditGrave grave = FGraves.at(static_cast<std::size_t>(row));
  GraveMassEditValues& wanted = grave.wanted;
  const GraveMassEditValues& read = grave.read;
  // A new cell the person left as the old one asks for no change, whatever
  // the grave holds (a code outside the lists, a NULL date).
  auto unchanged = [&](int old_column) {
    // Relies on each new column directly following its old one in the Column enum. A grave with a
    // code outside the lists shows blank in both cells, compares equal and keeps its code instead
    // of getting 0.
    return FGridView->Text(row, old_column + 1) == FGridView->Text(row, old_column);
  };
  // A name in the list gives its code and a blank one 0; a name not in the
  // list (-1) is never written.
  auto code = [&](int old_column, const rtl::TStringList& names, const rtl::TStringList& ids,
                  std::int32_t old_code) {
    if (unchanged(old_column)) return old_code;
    const int new_code = CodeOf(names, ids, FGridView->Text(row, old_column + 1));
    return new_code < 0 ? old_code : new_code;
  };
  wanted.site_type_code =
      code(Grid::cxgvOldGraveType, FGraveTypeCodes, FGraveTypeIDs, read.site_type_code);
  wanted.status_code = code(Grid::cxgvOldStatus, FGraveStatCodes, FGraveStatIDs, read.status_code);
  if (!unchanged(Grid::cxgvOldDateofStatus)) {
    // The typed value goes first; the text is parsed only when the cell was filled by SetText
    // alone, and that parse may raise a validation error.
    const auto date = FGridView->Date(row, Grid::cxgvNewDateofStatus);
    wanted.date_of_status =
        date ? *date
             : ReadMassEditDate(kNewDateField, FGridView->Text(row, Grid::cxgvNewDateofStatus));
  }
  if (FGridView->Flag(row, Grid::cxgvNewEst) != FGridView->Flag(row, Grid::cxgvOldEst))
    wanted.date_of_status_est = FGridView->Flag(row, Grid::cxgvNewEst);
  if (!unchanged(Grid::cxgvOldPurchasePrice)) {
    const auto price = FGridView->Price(row, Grid::cxgvNewPurchasePrice);
    wanted.purchase_price =
        price ? *price
              : ReadMassEditPrice(kNewPriceField, FGridView->Text(row, Grid::cxgvNewPurchasePrice));
  }
  return grave;
}

void TQVMassEditExec::SaveRecords() {
  const int count = FGridView->rowCount();
  ReportProgress(true, 0, count);
  // Clears the outcome of an earlier save, so that if this one fails no old position, count or
  // report remains.
  FCemCode.clear();
  FLevel1.clear();
  FLevel2.clear();
  FLevel3.clear();
  FLevel4.clear();
  FLevel5.clear();
  FNbrofRecordsChanged = 0;
  FConflictReport.clear();
  // Every ticked row is read first: a value that cannot be read refuses the
  // save before any grave is written.
  std::vector<GraveMassEditGrave> graves;
  // Maps an index in graves back to its grid row. With rows 0, 2 and 5 ticked, graves[1] belongs
  // to row 2.
  std::vector<int> rows;
  for (int row = 0; row < count && row < static_cast<int>(FGraves.size()); ++row) {
    if (FGridView->Text(row, Grid::cxgvSelected) != "Y") continue;
    graves.push_back(WantedGrave(row));
    rows.push_back(row);
  }
  GraveMassEditResult result;
  try {
    // The service counts from 1, hence the subtraction. Progress is given as the grid row against
    // all rows, not as a share of the ticked ones.
    result = FMassEdit.Save(graves, [&](int current, int) {
      ReportProgress(true, rows[static_cast<std::size_t>(current - 1)], count);
    });
  } catch (...) {
    // The grave that failed keeps none of its changes; those committed before stay.
    Store().ApplyUpdates();
    throw;
  }
  FNbrofRecordsChanged = result.changed;
  // first_changed is an index into graves, not a grid row. Its levels are kept so that a caller
  // can find the first changed grave; the cemetery code stays empty when no setup row matches
  // level 1.
  if (result.first_changed) {
    const GraveMassEditGrave& first = graves[*result.first_changed];
    const TCustomCemcf* setup = TCEMSetup::FindRowByLevel(Store(), first.level1);
    FCemCode = setup != nullptr ? setup->GetCode() : std::string();
    FLevel1 = first.level1;
    FLevel2 = first.level2;
    FLevel3 = first.level3;
    FLevel4 = first.level4;
    FLevel5 = first.level5;
  }
  FConflictReport = GraveMassEditConflictReport(result, [&](std::size_t index) {
    // The report gives indexes into the saved graves, so rows must translate them before the
    // location is read from the grid.
    return FGridView->Text(rows[index], Grid::cxgvGraveLocation);
  });
  Store().ApplyUpdates();
}

}  // namespace cem

/*
 * Changes type, status, status date, estimated flag and purchase price on many graves at once. The
 * wanted values sit in a fields object. PrepareRecords reads the chosen graves into a grid with an
 * old and a new column for each value, the user ticks rows and may correct the new values there,
 * and SaveRecords writes the ticked rows back. The grid is thus the link between the two steps:
 * saving compares its old and new texts, not the fields or the current database row. Each grave is
 * saved in a transaction of its own, so a failure undoes that grave alone.
 */
#include "cem/ui/QVMGWMassEditUnit.h"

#include <QApplication>
#include <cmath>
#include <filesystem>

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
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

// Reads a grid date: the blank date when empty or not a date.
rtl::TDateTime GridDate(const std::string& text) {
  // Blank and unreadable text give the same result, so callers can compare two grid dates without
  // a separate test for "no date".
  rtl::TDateTime value = zin::kBlankDate;
  if (rtl::Trim(text).empty() || !rtl::TryStrToDate(rtl::Trim(text), value)) return zin::kBlankDate;
  return value;
}

// The half day absorbs a time part on the sentinel: blank + 0.25 still shows as empty, while blank
// + 1 is printed as a real date.
std::string DateText(rtl::TDateTime value) {
  // Dates read back as the blank sentinel (or before it) show as empty.
  return value <= zin::kBlankDate + 0.5 ? std::string() : rtl::DateToStr(value);
}

// Two fixed decimals, so 1250.5 becomes "1250.50". A price that is kept goes through here for both
// the old and the new column and therefore compares equal on saving, even if it was stored with
// more decimals.
std::string PriceText(rtl::Currency value) {
  return QString::number(value.ToDouble(), 'f', 2).toStdString();
}

// The code of `name` in the parallel lists: 0 for a blank name, -1 for a
// name not in the list.
int CodeOf(const rtl::TStringList& names, const rtl::TStringList& ids, const std::string& name) {
  // A blank name means "no type" or "no status" and is a valid value to write; callers must tell
  // it from -1, which means leave the grave alone.
  if (rtl::Trim(name).empty()) return 0;
  for (int i = 0; i < names.Count(); ++i)
    if (rtl::SameText(names[i], rtl::Trim(name))) return rtl::StrToIntDef(ids[i], -1);
  return -1;
}

// Codes are matched as text because the id list holds them as text. A code missing from the list,
// 0 included, gives an empty name, which CodeOf turns back into 0.
std::string NameOf(const rtl::TStringList& names, const rtl::TStringList& ids, int code) {
  const int index = ids.IndexOf(std::to_string(code));
  return index >= 0 ? names[index] : std::string();
}

}  // namespace

// TQVMassEditFields

bool TQVMassEditFields::AllBlank() const {
  // A price of 0 counts as not entered; clearing the price is asked for by its own flag. The same
  // holds for an unticked estimate. Status has no such flag, since a grave's status can be
  // replaced but not blanked.
  return FNewGraveType.empty() && FNewStatus.empty() && FNewStatusDate.empty() &&
         !FNewStatusDateEst && FNewPurchasePrice.Raw() == 0 && !FSetGraveTypetoBlank &&
         !FSetPurchasePricetoblank && !FSetStatusDateToBlank && !FSetStatusDateEstToBlank;
}

// When this is false and no new type was entered, the blank flag is on: the grid then gets an
// empty new type, which is saved as code 0.
bool TQVMassEditFields::UseOldGraveTypeForGrid() const {
  return FNewGraveType.empty() && !FSetGraveTypetoBlank;
}

bool TQVMassEditFields::UseOldStatusForGrid() const { return FNewStatus.empty(); }

bool TQVMassEditFields::UseOldDateForGrid() const {
  return FNewStatusDate.empty() && !FSetStatusDateToBlank;
}

// A new estimate of true wins over the blank flag, because the grid takes the new value as soon as
// either of the two is set.
bool TQVMassEditFields::UseOldEstForGrid() const {
  return !FNewStatusDateEst && !FSetStatusDateEstToBlank;
}

// With the blank flag set and no price entered, the grid takes the new price of 0 and shows
// "0.00", which differs from any other old price and so is written.
bool TQVMassEditFields::UseOldPPriceForGrid() const {
  return FNewPurchasePrice.Raw() == 0 && !FSetPurchasePricetoblank;
}

// TQVMassEditGridModel

TQVMassEditGridModel::TQVMassEditGridModel(QObject* parent) : QStandardItemModel(parent) {
  // The captions below follow the order of the column constants, so a column added to one must be
  // added at the same place in the other. Columns with an empty caption have no heading text of
  // their own.
  setColumnCount(kColumnCount);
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

// Asks the base class directly. The override of data() calls this method for the check boxes, so
// going through the override here would lead back into it.
std::string TQVMassEditGridModel::Text(int row, int column) const {
  return QStandardItemModel::data(index(row, column), Qt::EditRole).toString().toStdString();
}

// Goes past the override of setData(), so loading rows runs none of the checks meant for typed
// input: an empty new status is stored without a message box.
void TQVMassEditGridModel::SetText(int row, int column, const std::string& value) {
  QStandardItemModel::setData(index(row, column), QString::fromStdString(value), Qt::EditRole);
}

// Anything but "Y" is false, including the empty text a freshly loaded row has in its selection
// column.
bool TQVMassEditGridModel::Flag(int row, int column) const { return Text(row, column) == "Y"; }

void TQVMassEditGridModel::SetFlag(int row, int column, bool value) {
  SetText(row, column, value ? "Y" : "N");
}

namespace {
// These columns hold "Y" or "N" as text but are shown as check boxes.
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
    // Without this the stored "Y" or "N" would be drawn beside the box.
    if (role == Qt::DisplayRole) return QVariant();
  }
  return QStandardItemModel::data(index, role);
}

// The way in for edits made by the user. Returning false leaves the old cell value in place, so a
// rejected entry does not reach SaveRecords.
bool TQVMassEditGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  if (IsFlagColumn(index.column()) && role == Qt::CheckStateRole) {
    // The view sends a check state, which is turned into the "Y" or "N" that Flag and SaveRecords
    // read.
    SetFlag(index.row(), index.column(), value.toInt() == Qt::Checked);
    return true;
  }
  // Whitespace alone counts as blank here, as it does in CodeOf, where it would otherwise become
  // status code 0.
  if (role == Qt::EditRole && index.column() == cxgvNewStatus &&
      value.toString().trimmed().isEmpty()) {
    zin::ShowMessageDialog("You may not leave the new status blank.", zin::TMsgDlgType::mtError,
                           zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
    return false;
  }
  // An empty date is accepted and means that the date is to be cleared. Any other text must parse,
  // and the parser's own form of the date is stored instead of what was typed.
  if (role == Qt::EditRole && index.column() == cxgvNewDateofStatus) {
    std::string result, error;
    const std::string text = value.toString().trimmed().toStdString();
    if (!text.empty() && !zin::ParseDateText(text, result, error)) {
      zin::ShowMessageDialog(error, zin::TMsgDlgType::mtError,
                             zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
      return false;
    }
    return QStandardItemModel::setData(index, QString::fromStdString(text.empty() ? "" : result),
                                       role);
  }
  return QStandardItemModel::setData(index, value, role);
}

// The old estimate is drawn as a check box by data() but gets no checkable flag here, so it can be
// seen and not changed. The other old columns, the location and the levels are read-only in the
// same way; the levels must stay as loaded because SaveRecords finds the grave by them.
Qt::ItemFlags TQVMassEditGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!index.isValid()) return result;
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

TQVMassEditExec::TQVMassEditExec(TQVMassEditGridModel* grid_view, TStorage* store)
    : FGridView(grid_view), FStore(store) {
  // Runs in a transaction of its own, which is finished before the one for saving is created.
  FillCodeLists();
  Ftrn = Store().GetNewTransaction();
  // One grave's count and updates share the transaction: closing the count
  // must not end it.
  Ftrn->SetAutoStopAction(ibx::TAutoStopAction::saNone);
  // Bound to Ftrn, so the statements UpdateGrave runs belong to the transaction SaveRecords starts
  // and ends for each grave.
  Fqry = Store().GetNewQuery(Ftrn.get());
}

TQVMassEditExec::~TQVMassEditExec() {
  // A failed save may leave the per-grave transaction open; nothing of it is kept.
  try {
    if (Ftrn && Ftrn->InTransaction()) Ftrn->Rollback();
  } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor never throws
  }
}

TStorage& TQVMassEditExec::Store() const { return FStore != nullptr ? *FStore : DefaultStore(); }

// Despite their names, FGraveTypeCodes and FGraveStatCodes receive the names, while the lists
// ending in IDs receive the codes. Entry i of one belongs to entry i of the other, so they must be
// filled and cleared together. Code 0 is left out because it stands for blank.
void TQVMassEditExec::FillCodeLists() {
  auto transaction = Store().GetNewTransaction();
  auto query = Store().GetNewQuery(transaction.get());
  auto read = [&](const std::string& sql, rtl::TStringList& names, rtl::TStringList& ids) {
    names.Clear();
    ids.Clear();
    query->SetSQLText(sql);
    query->Open();
    for (; !query->Eof(); query->Next()) {
      ids.Add(std::to_string(query->Fields(0).AsInteger()));
      names.Add(query->Fields(1).AsString());
    }
    query->Close();
  };
  read(
      "select SITETYPECODE, SITETYPENAME from CEMSTYPE where SITETYPECODE > 0"
      " order by SITETYPENAME_UPPER",
      FGraveTypeCodes, FGraveTypeIDs);
  read("select STATUSCODE, STATUSNAME from CEMSTAT where STATUSCODE > 0 order by STATUSNAME_UPPER",
       FGraveStatCodes, FGraveStatIDs);
  if (transaction->InTransaction()) transaction->Commit();
}

// The callback is optional. The flag tells it whether graves are being loaded (false) or saved
// (true).
void TQVMassEditExec::ReportProgress(bool saving, int current, int total) {
  if (FOnProgress) FOnProgress(nullptr, saving, current, total);
}

std::string TQVMassEditExec::PlotIDsAsText() const {
  std::string text;
  for (int id : FPlotIDs) zin::AppendDelimited(text, zin::SqlInt(id), ",");
  return text;
}

// Builds the where text shared by counting and loading, so that both see the same graves. A list
// of plot ids takes precedence over the cemetery range. Graves whose levels 2 to 5 are all blank
// are left out in either case; one filled level is enough to keep a grave in.
std::string TQVMassEditExec::Condition() const {
  const std::string blank = zin::SqlQuote(TCEMGraveUtils::BlankCemLevel());
  const std::string blank_graves = " not (Level2 = " + blank + " and Level3 = " + blank +
                                   " and Level4 = " + blank + " and Level5 = " + blank + ") ";
  std::string graves;
  if (!FPlotIDs.empty()) {
    graves = "Plot_ID in (" + PlotIDsAsText() + ") ";
  } else {
    graves = FCemRangeSQL;
    // The queries call the table p, so the range's columns get that prefix: "(Level1 = 'A')"
    // becomes "(p.Level1 = 'A')". Only a name directly after an opening parenthesis is changed,
    // and one already prefixed no longer matches, so nothing is prefixed twice.
    for (const char* column : {"Code", "Level1", "Level2", "Level3", "Level4", "Level5"})
      graves = rtl::StringReplace(graves, std::string("(") + column, std::string("(p.") + column,
                                  rtl::rfReplaceAll);
  }
  if (rtl::Trim(graves).empty()) return blank_graves;
  return graves + " and " + blank_graves;
}

int TQVMassEditExec::NbrofRecordsInFilter() {
  // For chosen plots the length of the list is the answer and the database is not asked.
  if (!FPlotIDs.empty()) return static_cast<int>(FPlotIDs.size());
  auto transaction = Store().GetNewTransaction();
  auto query = Store().GetNewQuery(transaction.get());
  const std::string condition = Condition();
  query->SetSQLText("Select count(*) from cemplot p  " +
                    (rtl::Trim(condition).empty() ? std::string() : " where " + condition));
  query->Open();
  const int count = query->Fields(0).AsInteger();
  query->Close();
  if (transaction->InTransaction()) transaction->Commit();
  return count;
}

std::string TQVMassEditExec::NbrofRecordsChanged() const {
  return zin::FormatMessageText(
      FNbrofRecordsChanged == 1 ? "%1 record has been changed." : "%1 records have been changed.",
      {std::to_string(FNbrofRecordsChanged)});
}

// An empty error_msg means that the backup was started, not that it has finished. The end is
// reported through FOnBackupDone; whether it worked is then asked with BackupOK.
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
  FBackupService->StartBackup(FBackupContext, FCurrentOpenedAliasName, comment, FBackupFileLocation,
                              [this] {
                                // The callback holds a plain pointer to this object, which must
                                // therefore still exist when the backup ends.
                                if (FOnBackupDone) FOnBackupDone();
                              });
}

// Starts from failure and clears the message only when the service has an archive on record for
// the same alias and location that BackupData used. The archive's stamp is kept then.
void TQVMassEditExec::BackupOK(std::string& error_msg) {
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

// Needs both a selection and a change: either plot ids, or a range together with its cemetery
// name, and at least one field that is not blank.
bool TQVMassEditExec::CanContinue() const {
  if (FPlotIDs.empty() && (rtl::Trim(FCemRangeSQL).empty() || rtl::Trim(FCemName).empty()))
    return false;
  return !FQVMassEditFields.AllBlank();
}

// Fills the grid afresh, dropping earlier rows along with their ticks and edits. The graves are
// counted first because the grid is sized, and progress measured, before any is read.
void TQVMassEditExec::PrepareRecords() {
  const TQVMassEditFields& fields = FQVMassEditFields;
  auto transaction = Store().GetNewTransaction();
  auto query = Store().GetNewQuery(transaction.get());
  const std::string condition = Condition();
  const std::string where = rtl::Trim(condition).empty() ? std::string() : " where " + condition;
  query->SetSQLText("Select count(*) from cemplot p  " + where);
  query->Open();
  const int count = query->Fields(0).AsInteger();
  query->Close();
  FGridView->removeRows(0, FGridView->rowCount());
  FGridView->setRowCount(count);
  ReportProgress(false, 0, count);

  query->SetSQLText("Select * from cemplot p  " + where +
                    " order by p.level1, p.level2, p.level3, p.level4, p.level5");
  query->Open();
  int row = 0;
  // The row limit matters if graves were added after the count: those beyond it are ignored and do
  // not run past the rows made above.
  for (; !query->Eof() && row < count; query->Next(), ++row) {
    const std::string l1 = query->FieldByName("LEVEL1").AsString();
    std::string packed[4];
    // Levels 2 to 5 come from the table in packed form, level 1 as it is. Level 2 lands in
    // packed[0] and level 5 in packed[3].
    for (int level = 2; level <= 5; ++level)
      packed[level - 2] = query->FieldByName("LEVEL" + std::to_string(level)).AsString();
    const int site_type = query->FieldByName("SITETYPECODE").AsInteger();
    const int status = query->FieldByName("STATUSCODE").AsInteger();
    const rtl::TDateTime date = query->FieldByName("DATEOFSTATUS").AsDateTime();
    const std::string est_text = rtl::UpperCase(query->FieldByName("DATEOFSTATUSEST").AsString());
    const bool est = est_text == "Y" || est_text == "YES";
    const rtl::Currency price = query->FieldByName("PURCHASEPRICE").AsCurrency();

    const std::string type_name = NameOf(FGraveTypeCodes, FGraveTypeIDs, site_type);
    const std::string status_name = NameOf(FGraveStatCodes, FGraveStatIDs, status);
    std::string location = TCEMGraveUtils::GetUnPackedLocation(Store(), l1, packed[0], packed[1],
                                                               packed[2], packed[3]);
    // The second lookup needs no store and serves as a fallback, so that a grave whose location
    // can't be resolved through the store still gets a text from its levels.
    if (location.empty())
      location = TCEMGraveUtils::GetUnPackedLocationOptional(l1, packed[0], packed[1], packed[2],
                                                             packed[3]);
    // Rows start unselected; nothing is saved until the user ticks them or calls for all.
    FGridView->SetText(row, Grid::cxgvSelected, "");
    FGridView->SetText(row, Grid::cxgvGraveLocation, location);
    FGridView->SetText(row, Grid::cxgvOldGraveType, type_name);
    // Each new column starts either as a copy of the old value or as the value asked for. A copy
    // compares equal in SaveRecords and so leads to no update.
    FGridView->SetText(row, Grid::cxgvNewGraveType,
                       fields.UseOldGraveTypeForGrid() ? type_name : fields.NewGraveType());
    FGridView->SetText(row, Grid::cxgvOldStatus, status_name);
    FGridView->SetText(row, Grid::cxgvNewStatus,
                       fields.UseOldStatusForGrid() ? status_name : fields.NewStatus());
    FGridView->SetText(row, Grid::cxgvOldDateofStatus, DateText(date));
    FGridView->SetText(row, Grid::cxgvNewDateofStatus,
                       fields.UseOldDateForGrid() ? DateText(date) : fields.NewStatusDate());
    FGridView->SetFlag(row, Grid::cxgvOldEst, est);
    FGridView->SetFlag(row, Grid::cxgvNewEst,
                       fields.UseOldEstForGrid() ? est : fields.NewStatusDateEst());
    FGridView->SetText(row, Grid::cxgvOldPurchasePrice, PriceText(price));
    FGridView->SetText(row, Grid::cxgvNewPurchasePrice,
                       PriceText(fields.UseOldPPriceForGrid() ? price : fields.NewPurchasePrice()));
    // The levels identify the grave when saving. They are kept unpacked here, and SaveRecords
    // packs levels 2 to 5 again before it searches. The level columns are consecutive, so level 3
    // goes to cxgvLevel1 + 2.
    FGridView->SetText(row, Grid::cxgvLevel1, l1);
    for (int level = 2; level <= 5; ++level)
      FGridView->SetText(row, Grid::cxgvLevel1 + level - 1,
                         TCEMGraveUtils::UnPackCemLevel(packed[level - 2]));
    ReportProgress(false, row + 1, count);
  }
  query->Close();
  // A grave another workstation deleted between the count and the read leaves no empty row.
  if (row < count) FGridView->setRowCount(row);
  if (transaction->InTransaction()) transaction->Commit();
}

void TQVMassEditExec::SelectAllRecords() {
  for (int row = 0; row < FGridView->rowCount(); ++row)
    FGridView->SetFlag(row, Grid::cxgvSelected, true);
}

void TQVMassEditExec::SelectNoRecords() {
  for (int row = 0; row < FGridView->rowCount(); ++row)
    FGridView->SetFlag(row, Grid::cxgvSelected, false);
}

// Goes through the ticked rows and lets five update methods each compare one pair of old and new
// cells. The levels and code of the first grave really changed are remembered, and the number of
// changed graves is counted, for use after the run.
void TQVMassEditExec::SaveRecords() {
  const int count = FGridView->rowCount();
  ReportProgress(true, 0, count);
  FCemCode.clear();
  FLevel1.clear();
  FLevel2.clear();
  FLevel3.clear();
  FLevel4.clear();
  FLevel5.clear();
  FNbrofRecordsChanged = 0;
  try {
    for (int row = 0; row < count; ++row) {
      if (FGridView->Text(row, Grid::cxgvSelected) != "Y") continue;
      const std::string l1 = FGridView->Text(row, Grid::cxgvLevel1);
      const std::string l2 = TCEMGraveUtils::PackCemLevel(FGridView->Text(row, Grid::cxgvLevel2));
      const std::string l3 = TCEMGraveUtils::PackCemLevel(FGridView->Text(row, Grid::cxgvLevel3));
      const std::string l4 = TCEMGraveUtils::PackCemLevel(FGridView->Text(row, Grid::cxgvLevel4));
      const std::string l5 = TCEMGraveUtils::PackCemLevel(FGridView->Text(row, Grid::cxgvLevel5));
      const TCustomCemcf* setup = TCEMSetup::FindRowByLevel(Store(), l1);
      const std::string code = setup != nullptr ? setup->GetCode() : std::string();
      // Must be reset for each grave: UpdateGrave sets it, and it decides below between commit and
      // rollback and whether the grave is counted.
      FRecChanged = false;
      Ftrn->StartTransaction();
      UpdateSiteType(row, l1, l2, l3, l4, l5);
      UpdateStatus(row, l1, l2, l3, l4, l5);
      UpdateDateOfStatus(row, l1, l2, l3, l4, l5);
      UpdateDateOfStatusEst(row, l1, l2, l3, l4, l5);
      UpdatePurchasePrice(row, l1, l2, l3, l4, l5);
      // An unchanged grave is rolled back merely to end its transaction, so that the next row can
      // start one.
      if (FRecChanged)
        Ftrn->Commit();
      else
        Ftrn->Rollback();
      ReportProgress(true, row, count);
      if (FRecChanged) {
        // An empty code marks that no grave has been remembered yet.
        if (FCemCode.empty()) {
          FCemCode = code;
          FLevel1 = l1;
          FLevel2 = l2;
          FLevel3 = l3;
          FLevel4 = l4;
          FLevel5 = l5;
        }
        ++FNbrofRecordsChanged;
      }
    }
  } catch (...) {
    // The grave that failed keeps none of its changes; those committed before stay.
    if (Ftrn->InTransaction()) Ftrn->Rollback();
    // Also needed on this path, as graves before the failing one may already be committed. The
    // error is then passed on to the caller.
    Store().ApplyUpdates();
    throw;
  }
  Store().ApplyUpdates();
}

// Writes one column of the grave with these five levels, which must be in packed form. The value
// has to arrive as a finished SQL literal, since it is put straight into the text: "update cemplot
// set StatusCode = " and "3" are followed by the where clause.
void TQVMassEditExec::UpdateGrave(const std::string& update_text, const std::string& value,
                                  const std::string& l1, const std::string& l2,
                                  const std::string& l3, const std::string& l4,
                                  const std::string& l5) {
  const std::string where =
      " where Level1 = " + zin::SqlQuote(l1) + " and Level2 = " + zin::SqlQuote(l2) +
      " and Level3 = " + zin::SqlQuote(l3) + " and Level4 = " + zin::SqlQuote(l4) +
      " and Level5 = " + zin::SqlQuote(l5);
  try {
    Fqry->SetSQLText("select count(*) from cemplot" + where);
    Fqry->Open();
    const int found = Fqry->Fields(0).AsInteger();
    Fqry->Close();
    // If the grave has gone since the grid was loaded, nothing is written and FRecChanged stays as
    // it was, so the grave isn't counted as changed on that account.
    if (found > 0) {
      FRecChanged = true;
      Fqry->SetSQLText(update_text + value + where);
      Fqry->ExecSQL();
    }
  } catch (...) {
    // The query is shared by all updates, so it is closed and emptied before the error leaves.
    Fqry->Close();
    Fqry->SetSQLText("");
    throw;
  }
  Fqry->SetSQLText("");
}

// A name not in the list (-1) is skipped, while a blank one writes 0. With a stored code that the
// list lacks, both cells are blank, both codes are 0 and the stored code stays untouched.
void TQVMassEditExec::UpdateSiteType(int row, const std::string& l1, const std::string& l2,
                                     const std::string& l3, const std::string& l4,
                                     const std::string& l5) {
  const int old_code =
      CodeOf(FGraveTypeCodes, FGraveTypeIDs, FGridView->Text(row, Grid::cxgvOldGraveType));
  const int new_code =
      CodeOf(FGraveTypeCodes, FGraveTypeIDs, FGridView->Text(row, Grid::cxgvNewGraveType));
  if (new_code < 0 || old_code == new_code) return;
  UpdateGrave("update cemplot set SiteTypeCode = ", zin::SqlInt(new_code), l1, l2, l3, l4, l5);
}

void TQVMassEditExec::UpdateStatus(int row, const std::string& l1, const std::string& l2,
                                   const std::string& l3, const std::string& l4,
                                   const std::string& l5) {
  const int old_code =
      CodeOf(FGraveStatCodes, FGraveStatIDs, FGridView->Text(row, Grid::cxgvOldStatus));
  const int new_code =
      CodeOf(FGraveStatCodes, FGraveStatIDs, FGridView->Text(row, Grid::cxgvNewStatus));
  if (new_code < 0 || old_code == new_code) return;
  UpdateGrave("update cemplot set StatusCode = ", zin::SqlInt(new_code), l1, l2, l3, l4, l5);
}

void TQVMassEditExec::UpdateDateOfStatus(int row, const std::string& l1, const std::string& l2,
                                         const std::string& l3, const std::string& l4,
                                         const std::string& l5) {
  const rtl::TDateTime old_date = GridDate(FGridView->Text(row, Grid::cxgvOldDateofStatus));
  const rtl::TDateTime new_date = GridDate(FGridView->Text(row, Grid::cxgvNewDateofStatus));
  // Only the day counts: 45000.75 and 45000.0 are the same date. A cleared new date becomes the
  // blank date and is written as such.
  if (std::floor(old_date) == std::floor(new_date)) return;
  UpdateGrave("update cemplot set DateOfStatus = ", zin::SqlDate(new_date), l1, l2, l3, l4, l5);
}

void TQVMassEditExec::UpdateDateOfStatusEst(int row, const std::string& l1, const std::string& l2,
                                            const std::string& l3, const std::string& l4,
                                            const std::string& l5) {
  const bool old_flag = FGridView->Flag(row, Grid::cxgvOldEst);
  const bool new_flag = FGridView->Flag(row, Grid::cxgvNewEst);
  if (old_flag == new_flag) return;
  UpdateGrave("update cemplot set DateOfStatusEST = ", zin::SqlQuote(new_flag ? "Y" : "N"), l1, l2,
              l3, l4, l5);
}

void TQVMassEditExec::UpdatePurchasePrice(int row, const std::string& l1, const std::string& l2,
                                          const std::string& l3, const std::string& l4,
                                          const std::string& l5) {
  const rtl::Currency old_price =
      zin::CurrencyTextToCurr(FGridView->Text(row, Grid::cxgvOldPurchasePrice));
  const rtl::Currency new_price =
      zin::CurrencyTextToCurr(FGridView->Text(row, Grid::cxgvNewPurchasePrice));
  // Compares amounts, not texts, so retyping 100.00 as 100 causes no update.
  if (old_price.Raw() == new_price.Raw()) return;
  UpdateGrave("update cemplot set PurchasePrice = ", zin::SqlFloat(new_price), l1, l2, l3, l4, l5);
}

}  // namespace cem

// The work behind the mass edit of graves: the values to apply
// (`TQVMassEditFields`), the review grid's rows (`TQVMassEditGridModel`) and
// the executor (`TQVMassEditExec`) that picks the graves, fills the grid with
// their old and new values and writes the ticked ones through the mass edit
// service (GraveMassEdit), one transaction per grave, leaving alone and
// naming the graves another user changed after the review. The database
// keeps each changed grave's last-edit date and user, so the next
// incremental web export carries it.
//
// The executor borrows the grid and the store (its form's); it owns its
// code lists, value holder and the mass edit service (cem/rules) that reads
// the graves and writes them. The grid keeps each grave's dates and amounts
// as typed values beside their text, so that what is written is what was
// read or typed, never a value read back from the text shown. UI thread only.
#pragma once

#include <QStandardItemModel>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cem/rules/CEMGraveMassEdit.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace cem {

class TStorage;

// The archive service as the mass edit needs it; the desktop gives one.
class IQVMassEditBackup {
 public:
  virtual ~IQVMassEditBackup() = default;
  // "<Never>" or the stamp of the alias's latest archive.
  virtual std::string LastBackupText(const std::string& alias) = 0;
  // The alias's database path.
  virtual std::string AliasPath(const std::string& alias) = 0;
  // A new archive file for the alias.
  virtual std::string DefaultBackupFile(const std::string& alias) = 0;
  // Starts the backup off the UI thread; `done` runs on the UI thread
  // afterwards, also when the backup failed.
  virtual void StartBackup(QObject* context, const std::string& alias, const std::string& comment,
                           const std::string& file, std::function<void()> done) = 0;
  // The stamp of the recorded archive of that alias and file, if any.
  virtual std::optional<double> RecordedArchive(const std::string& alias,
                                                const std::string& file) = 0;
};

class TQVMassEditFields {
 public:
  const std::string& NewStatusDate() const { return FNewStatusDate; }
  void SetNewStatusDate(std::string value) { FNewStatusDate = std::move(value); }
  bool NewStatusDateEst() const { return FNewStatusDateEst; }
  void SetNewStatusDateEst(bool value) { FNewStatusDateEst = value; }
  const std::string& NewGraveType() const { return FNewGraveType; }
  void SetNewGraveType(std::string value) { FNewGraveType = std::move(value); }
  rtl::Currency NewPurchasePrice() const { return FNewPurchasePrice; }
  void SetNewPurchasePrice(rtl::Currency value) { FNewPurchasePrice = value; }
  const std::string& NewStatus() const { return FNewStatus; }
  void SetNewStatus(std::string value) { FNewStatus = std::move(value); }
  bool SetGraveTypetoBlank() const { return FSetGraveTypetoBlank; }
  void SetSetGraveTypetoBlank(bool value) { FSetGraveTypetoBlank = value; }
  bool SetPurchasePricetoblank() const { return FSetPurchasePricetoblank; }
  void SetSetPurchasePricetoblank(bool value) { FSetPurchasePricetoblank = value; }
  bool SetStatusDateToBlank() const { return FSetStatusDateToBlank; }
  void SetSetStatusDateToBlank(bool value) { FSetStatusDateToBlank = value; }
  bool SetStatusDateEstToBlank() const { return FSetStatusDateEstToBlank; }
  void SetSetStatusDateEstToBlank(bool value) { FSetStatusDateEstToBlank = value; }

  // No new value and no set-to-blank flag.
  bool AllBlank() const;
  bool UseOldGraveTypeForGrid() const;
  bool UseOldStatusForGrid() const;
  bool UseOldDateForGrid() const;
  bool UseOldEstForGrid() const;
  bool UseOldPPriceForGrid() const;

 private:
  std::string FNewStatusDate;
  bool FNewStatusDateEst = false;
  std::string FNewGraveType;
  rtl::Currency FNewPurchasePrice;
  std::string FNewStatus;
  bool FSetGraveTypetoBlank = false;
  bool FSetPurchasePricetoblank = false;
  bool FSetStatusDateToBlank = false;
  bool FSetStatusDateEstToBlank = false;
};

// The review grid's rows. Column 0 holds "Y" (ticked) or "N" (unticked) and
// shows as a check box; columns 10 and 11 (the estimate flags) are check
// boxes; the new cells (5, 7, 9, 11, 13) may be edited. A blank new status,
// a new date that is not a date and a new price that is no amount the
// currency holds are refused with a message. The date and price cells keep
// their typed value beside the text (SetDate, SetPrice); SetText sets the
// text alone.
class TQVMassEditGridModel : public QStandardItemModel {
  Q_OBJECT

 public:
  enum Column {
    cxgvSelected = 0,
    cxgvSelected_Line2,
    cxgvGraveLocation,
    cxgvLocation_Line2,
    cxgvOldGraveType,
    cxgvNewGraveType,
    cxgvOldStatus,
    cxgvNewStatus,
    cxgvOldDateofStatus,
    cxgvNewDateofStatus,
    cxgvOldEst,
    cxgvNewEst,
    cxgvOldPurchasePrice,
    cxgvNewPurchasePrice,
    cxgvLevel1,
    cxgvLevel2,
    cxgvLevel3,
    cxgvLevel4,
    cxgvLevel5,
    kColumnCount
  };

  explicit TQVMassEditGridModel(QObject* parent = nullptr);

  std::string Text(int row, int column) const;
  void SetText(int row, int column, const std::string& value);
  bool Flag(int row, int column) const;
  void SetFlag(int row, int column, bool value);
  // The typed value of a date or price cell; empty when only a text was set.
  std::optional<rtl::TDateTime> Date(int row, int column) const;
  void SetDate(int row, int column, rtl::TDateTime value);
  std::optional<rtl::Currency> Price(int row, int column) const;
  void SetPrice(int row, int column, rtl::Currency value);

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
};

// Sender, saving (false while preparing), current, total.
using TProgressEvent = std::function<void(QObject* sender, bool saving, int current, int total)>;

class TQVMassEditExec {
 public:
  // Reads the site type and status lists through `store` (borrowed);
  // `grid_view` is borrowed.
  TQVMassEditExec(TQVMassEditGridModel* grid_view, TStorage& store);
  ~TQVMassEditExec();
  TQVMassEditExec(const TQVMassEditExec&) = delete;
  TQVMassEditExec& operator=(const TQVMassEditExec&) = delete;

  void SetOnProgress(TProgressEvent handler) { FOnProgress = std::move(handler); }
  TQVMassEditGridModel* GridView() const { return FGridView; }
  const std::string& CemRangeSQL() const { return FCemRangeSQL; }
  void SetCemRangeSQL(std::string value) { FCemRangeSQL = std::move(value); }
  const std::string& CemName() const { return FCemName; }
  void SetCemName(std::string value) { FCemName = std::move(value); }
  const std::string& CemCode() const { return FCemCode; }
  const std::string& Level1() const { return FLevel1; }
  const std::string& Level2() const { return FLevel2; }
  const std::string& Level3() const { return FLevel3; }
  const std::string& Level4() const { return FLevel4; }
  const std::string& Level5() const { return FLevel5; }
  TQVMassEditFields& QVMassEditFields() { return FQVMassEditFields; }
  std::vector<int>& PlotIDs() { return FPlotIDs; }
  void SetOnBackupDone(std::function<void()> handler) { FOnBackupDone = std::move(handler); }
  // The archive service (borrowed; none: no backup can run).
  void SetBackupService(IQVMassEditBackup* service) { FBackupService = service; }
  // The worker's context object (borrowed).
  void SetBackupContext(QObject* context) { FBackupContext = context; }
  const std::string& BackupFileLocation() const { return FBackupFileLocation; }
  void SetBackupFileLocation(std::string value) { FBackupFileLocation = std::move(value); }
  const std::string& CurrentOpenedAliasName() const { return FCurrentOpenedAliasName; }
  void SetCurrentOpenedAliasName(std::string value) { FCurrentOpenedAliasName = std::move(value); }

  // The graves the condition selects (the plot-id count when ids are given).
  int NbrofRecordsInFilter();
  // "%1 record has been changed." for one grave, else "%1 records have been changed.".
  std::string NbrofRecordsChanged() const;
  int ChangedCount() const { return FNbrofRecordsChanged; }

  // Starts the backup of the open alias on a worker thread; `error_msg`
  // names why it could not start (no backup batch file).
  void BackupData(const std::string& comment, std::string& error_msg);
  // Empty `error_msg` when the archive service recorded this backup.
  void BackupOK(std::string& error_msg);
  bool CanContinue() const;
  // Fills the grid with the selected graves, their old and new values.
  void PrepareRecords();
  void SelectAllRecords();
  void SelectNoRecords();
  // Writes the ticked rows through the mass edit service; graves another
  // user changed or deleted since PrepareRecords are left as they are and
  // named in ConflictReport. A new value that cannot be read (a date or an
  // amount typed as text) raises rules::EValidationException before anything
  // is written. Other errors propagate after the store's pending updates
  // were applied.
  void SaveRecords();
  // The graves the last save left alone because another user changed them,
  // for the person; empty when there were none.
  const std::string& ConflictReport() const { return FConflictReport; }

  // The names the new type and status cells choose from (codes above 0).
  const rtl::TStringList& GraveTypeNames() const { return FGraveTypeCodes; }
  const rtl::TStringList& StatusNames() const { return FGraveStatCodes; }

  // The condition of both queries (without "where").
  std::string Condition() const;

 private:
  void ReportProgress(bool saving, int current, int total);
  std::string PlotIDsAsText() const;
  void FillCodeLists();
  // The grave of grid row `row` with the values its new cells ask for.
  GraveMassEditGrave WantedGrave(int row) const;
  TStorage& Store() const;

  TProgressEvent FOnProgress;
  int FNbrofRecordsChanged = 0;
  TQVMassEditGridModel* FGridView;
  TStorage& FStore;
  std::string FCemRangeSQL;
  rtl::TStringList FGraveTypeCodes;
  rtl::TStringList FGraveTypeIDs;
  rtl::TStringList FGraveStatCodes;
  rtl::TStringList FGraveStatIDs;
  std::string FCemCode, FLevel1, FLevel2, FLevel3, FLevel4, FLevel5;
  std::string FCemName;
  GraveMassEdit FMassEdit;
  // The graves of the grid's rows, by row, as PrepareRecords read them.
  std::vector<GraveMassEditGrave> FGraves;
  std::string FConflictReport;
  TQVMassEditFields FQVMassEditFields;
  std::vector<int> FPlotIDs;
  std::function<void()> FOnBackupDone;
  IQVMassEditBackup* FBackupService = nullptr;
  QObject* FBackupContext = nullptr;
  std::string FBackupFileLocation;
  std::string FCurrentOpenedAliasName;
  double FBackupFileArchiveStamp = 0;
};

}  // namespace cem

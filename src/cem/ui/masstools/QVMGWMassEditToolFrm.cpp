/*
 * Runs a wizard that sets the grave type, status, status date, estimated flag and purchase price
 * of many graves at once. AfterPageChange drives it: arriving on a page starts that page's job,
 * and the job ends by moving on with actNextExecute or back with SetActivePage. The graves come
 * from plot IDs set before the form is shown, or else from the cemetery range on the first page.
 * FExec does the backup, preparation and saving, and shares the FGrid model with the review grid.
 * FWorking keeps Back, Next and Cancel off during a job, and FChanged tells Finish whether the
 * workspace must reload.
 */
#include "cem/ui/masstools/QVMGWMassEditToolFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTimer>

#include "ui_QVMGWMassEditToolFrm.h"

#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/ui/graves/QVGravesAdjustFilter.h"
#include "cem/ui/lookup/QVComboCemSType.h"
#include "cem/ui/lookup/QVComboCemStat.h"
#include "cem/ui/masstools/QVMGWMassEditUnit.h"
#include "cem/ui/masstools/QVMassDataEntryFrm.h"
#include "cem/ui/masstools/QVToolWindowHost.h"
#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/ibexpress/ZinBackupRestore.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/FormatSettings.h"

namespace cem {

namespace {

using Grid = TQVMassEditGridModel;

constexpr const char* kEditModeRefusal =
    "You may not use this tool while in edit mode.  Please save or cancel your changes first.";
constexpr const char* kRightsRefusal =
    "You do not have the rights needed to use the mass edit tool.";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The new grave type and status cells pick from the code table's names; a
// grave type may also be set blank.
class NameListDelegate : public QStyledItemDelegate {
 public:
  // The names are held by reference, not copied, so the list passed in has to outlive the
  // delegate.
  NameListDelegate(const rtl::TStringList& names, bool allow_blank, QObject* parent)
      : QStyledItemDelegate(parent), names_(names), allow_blank_(allow_blank) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* box = new QComboBox(parent);
    if (allow_blank_) box->addItem(QString());
    for (int i = 0; i < names_.Count(); ++i) box->addItem(Q(names_[i]));
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* box = static_cast<QComboBox*>(editor);
    // A cell text that is not among the names makes findText return -1, and the box then opens
    // with nothing chosen.
    box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    // The chosen name itself is written to the model, not its position in the box, so the blank
    // first entry of the grave type box shifts nothing.
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
  }

 private:
  const rtl::TStringList& names_;
  bool allow_blank_;
};

void Inform(const std::string& text) {
  zin::ShowMessageDialog(text, zin::TMsgDlgType::mtInformation,
                         zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
}

}  // namespace

// Both rights are needed. It is static so that the form registration can ask it without creating a
// form, while the constructor asks it again for a form created in another way.
bool TQVMGWMassEditToolForm::Permits() { return zin::CanEdit() && zin::CanEditTools(); }

TQVMGWMassEditToolForm::TQVMGWMassEditToolForm(QWidget* parent)
    : TQVMGWMassEditToolForm(parent, FindToolWindowHost(parent), ToolHostStoreOf(parent)) {}

TQVMGWMassEditToolForm::TQVMGWMassEditToolForm(TStorage& store, QWidget* parent)
    : TQVMGWMassEditToolForm(parent, FindToolWindowHost(parent), store) {}

// The two public constructors end here and differ only in where the store comes from; both look
// for the host from the parent, and the host may be null. FGrid is a child of the form, so it is
// deleted after the member FExec, which works on it. The store is borrowed and must outlive the
// form.
TQVMGWMassEditToolForm::TQVMGWMassEditToolForm(QWidget* parent, IQVToolWindowHost* host,
                                               TStorage& store)
    : TZinNoGraphicWizardForm(parent),
      FUi(std::make_unique<Ui::QVMGWMassEditToolForm>()),
      FHost(host),
      FGrid(new TQVMassEditGridModel(this)) {
  setObjectName(kClassName);
  SetDesignCaption("Mass Edit");
  FUi->setupUi(pgcWizard);
  SetActivePage(FUi->tbsMain);
  resize(720, 520);
  FUi->cxgvGraves->setModel(FGrid);
  // These columns are hidden rather than removed, so the column numbers of the model stay valid
  // for the delegates and for SetReviewColumns.
  for (int column : {Grid::cxgvSelected_Line2, Grid::cxgvLocation_Line2, Grid::cxgvLevel1,
                     Grid::cxgvLevel2, Grid::cxgvLevel3, Grid::cxgvLevel4, Grid::cxgvLevel5})
    FUi->cxgvGraves->setColumnHidden(column, true);
  FUi->cxgvGraves->horizontalHeader()->setStretchLastSection(true);

  // The rights are asked before anything is read: a refused user sees no graves.
  const bool permitted = Permits();
  // Without a host there is no edit in progress to collide with, so that counts as viewing.
  const bool viewing = FHost == nullptr || FHost->ToolHostMode() == TMode::mViewMode;
  if (!permitted || !viewing) {
    FRefused = true;
    zin::ShowMessageDialog(permitted ? kEditModeRefusal : kRightsRefusal, zin::TMsgDlgType::mtError,
                           zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
    // The dialog is not yet running while its constructor does, so the reject is queued for the
    // event loop. The early return leaves FExec null and the page buttons' slots unconnected.
    QTimer::singleShot(0, this, &QDialog::reject);
    FormUpdateUIActionExecute();
    return;
  }

  FExec = std::make_unique<TQVMassEditExec>(FGrid, store);
  FExec->SetOnProgress([this](QObject*, bool saving, int current, int total) {
    ShowProgress(saving, current, total);
  });
  // The backup's end is reported through this callback, so it must be set before StartBackup can
  // run; BackupDone is what takes the wizard off the backing-up page.
  FExec->SetOnBackupDone([this] { BackupDone(); });
  FExec->SetBackupContext(this);
  if (FHost != nullptr) FExec->SetBackupService(FHost->ToolHostBackup());

  // The view does not take ownership of a delegate, so the form is made its parent. Only the grave
  // type list offers a blank entry; a status has to be one of the names.
  FUi->cxgvGraves->setItemDelegateForColumn(
      Grid::cxgvNewGraveType, new NameListDelegate(FExec->GraveTypeNames(), true, this));
  FUi->cxgvGraves->setItemDelegateForColumn(
      Grid::cxgvNewStatus, new NameListDelegate(FExec->StatusNames(), false, this));
  FUi->frameCem->SetStore(&store);
  FUi->frameCem->LoadCems();
  FUi->frameCem->SetCemCodeFieldName("Level1");
  FUi->frameCem->SetAllowOneCemOnly(true);
  ComboCemSType().Configure(FUi->cbGraveType);
  ComboCemStat().Configure(FUi->cbStatuscode);
  if (FHost != nullptr) FHost->ToolHostSaveBeforeOpen();

  connect(FUi->btnSelectAll, &QPushButton::clicked, this,
          zin::GuardedSlot([this] { FExec->SelectAllRecords(); }));
  connect(FUi->btnSelectNone, &QPushButton::clicked, this,
          zin::GuardedSlot([this] { FExec->SelectNoRecords(); }));
  for (QCheckBox* box : {FUi->ckbSetGraveTypeBlank, FUi->ckbSetDateBlank, FUi->ckbSetEstBlank,
                         FUi->ckbSetPurchasePriceBlank})
    connect(box, &QCheckBox::toggled, this, zin::GuardedSlot([this] { SetUIControls(); }));
  // The plain accept is taken off Finish so that btnFinishClick can reload the workspace first and
  // close the dialog itself.
  disconnect(btnFinish, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnFinish, &QPushButton::clicked, this, zin::GuardedSlot([this] { btnFinishClick(); }));
  FormUpdateUIActionExecute();
}

TQVMGWMassEditToolForm::~TQVMGWMassEditToolForm() = default;

void TQVMGWMassEditToolForm::SetPlotIDs(std::vector<int> ids) { FPlotIDs = std::move(ids); }

void TQVMGWMassEditToolForm::showEvent(QShowEvent* e) {
  TZinNoGraphicWizardForm::showEvent(e);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored, and must not run the set-up again.
  if (!e->spontaneous()) FormShow();
}

void TQVMGWMassEditToolForm::FormShow() {
  // With plot IDs the range frame is hidden, because the graves are already chosen: one ID reads
  // "Using 1 Selected Grave", three read "Using 3 Selected Graves". IDs set after the form is
  // shown would not update this label.
  if (FPlotIDs.empty()) return;
  FUi->frameCem->hide();
  const std::string count = std::to_string(FPlotIDs.size());
  FUi->lblGraves->setText(Q(zin::FormatMessageText(
      FPlotIDs.size() == 1 ? "Using %1 Selected Grave" : "Using %1 Selected Graves", {count})));
}

void TQVMGWMassEditToolForm::SetUIControls() { FormUpdateUIActionExecute(); }

// Derives the button texts and states from the page, the blank boxes, FWorking and FRefused.
// Nothing here watches those flags, so code that changes one must call this afterwards for the
// buttons to follow.
void TQVMGWMassEditToolForm::FormUpdateUIActionExecute() {
  TZinNoGraphicWizardForm::FormUpdateUIActionExecute();
  QWidget* page = ActivePage();
  btnNext->setText(page == FUi->tbsSelectGraves ? "Commi&t" : "&Next>");
  btnFinish->setText(page == FUi->tbsFinished ? "&Close" : "&Finish");
  struct DataControl {
    QWidget* control;
    QCheckBox* blank;
  };
  // Pairs a value control with the box that blanks it. The status has no such box, so it can be
  // replaced but not emptied.
  const DataControl controls[] = {{FUi->cbGraveType, FUi->ckbSetGraveTypeBlank},
                                  {FUi->cbStatuscode, nullptr},
                                  {FUi->edtDateofstatusStr, FUi->ckbSetDateBlank},
                                  {FUi->ckbDateofstatusestBool, FUi->ckbSetEstBlank},
                                  {FUi->edtPurchasePrice, FUi->ckbSetPurchasePriceBlank}};
  for (const DataControl& item : controls) {
    const bool blanked = item.blank != nullptr && item.blank->isChecked();
    if (auto* edit = qobject_cast<QLineEdit*>(item.control)) {
      edit->setReadOnly(blanked);
      // The typed value is dropped as well as locked, so a field is never both given a value and
      // set blank. Unticking the box does not bring the old text back.
      if (blanked) edit->clear();
    } else if (auto* box = qobject_cast<QCheckBox*>(item.control)) {
      box->setEnabled(!blanked);
      if (blanked) box->setChecked(false);
    }
  }
  // Once Finish is available the changes are committed, so there is no way back to the earlier
  // pages.
  if (btnFinish->isEnabled()) btnBack->setEnabled(false);
  // This comes last so that it overrides the states set above. During a job Cancel is off too; a
  // refused form keeps Cancel as its way out.
  if (FWorking || FRefused) {
    btnBack->setEnabled(false);
    btnNext->setEnabled(false);
    btnCancel->setEnabled(FRefused);
  } else {
    btnCancel->setEnabled(page != FUi->tbsFinished);
  }
}

// Acts on the pair of old and new page, so the same page can mean different work by direction:
// tbsPreparingRecords prepares when reached from the backup but returns to the first page when
// reached by Back from the review. The jumps back made after a failure match no pair here and so
// start no job.
void TQVMGWMassEditToolForm::AfterPageChange(QWidget* old_page, QWidget* new_page) {
  if (FExec == nullptr) return;
  if (old_page == FUi->tbsMain && new_page == FUi->tbsBackup) {
    ShowLastBackupDate();
  } else if (old_page == FUi->tbsBackup && new_page == FUi->tbsBackingUp) {
    // Without a backup the page is passed straight through, and that step in turn reaches the
    // branch that calls PrepareFromMain.
    if (FUi->ckbBackupData->isChecked())
      StartBackup();
    else
      actNextExecute();
  } else if (old_page == FUi->tbsBackingUp && new_page == FUi->tbsPreparingRecords) {
    PrepareFromMain();
  } else if (old_page == FUi->tbsSelectGraves && new_page == FUi->tbsSavingData) {
    // SaveRecords reports progress through ShowProgress, which processes events, so the buttons
    // must be off before it starts or a second click could enter the save again.
    FWorking = true;
    FormUpdateUIActionExecute();
    try {
      FExec->SaveRecords();
    } catch (...) {
      // Graves committed before the failure stay changed: the workspace must reload.
      FChanged = FExec->ChangedCount() > 0;
      // The flag is cleared before the rethrow; otherwise the person would be left on the review
      // page with Back, Next and Cancel disabled.
      FWorking = false;
      SetActivePage(FUi->tbsSelectGraves);
      FormUpdateUIActionExecute();
      throw;
    }
    FChanged = true;
    FWorking = false;
    FUi->lblRecordsChanged->setText(Q(FExec->NbrofRecordsChanged()));
    if (!FExec->ConflictReport().empty()) zin::ShowWarningDialog(FExec->ConflictReport());
    actNextExecute();
  } else if (old_page == FUi->tbsSelectGraves && new_page == FUi->tbsPreparingRecords) {
    SetActivePage(FUi->tbsMain);
    FormUpdateUIActionExecute();
  }
}

void TQVMGWMassEditToolForm::ShowLastBackupDate() {
  IQVMassEditBackup* service = FHost != nullptr ? FHost->ToolHostBackup() : nullptr;
  const std::string alias = FHost != nullptr ? FHost->ToolHostAliasName() : std::string();
  FUi->lblLastBackupDate->setText(
      Q(service != nullptr ? service->LastBackupText(alias) : "<Never>"));
}

// Only starts the backup. When BackupData gives no error this returns with FWorking still true,
// and BackupDone clears it later. An error on starting is undone here, returning to the backup
// page before the exception is thrown.
void TQVMGWMassEditToolForm::StartBackup() {
  IQVMassEditBackup* service = FHost != nullptr ? FHost->ToolHostBackup() : nullptr;
  const std::string alias = FHost != nullptr ? FHost->ToolHostAliasName() : std::string();
  FWorking = true;
  FormUpdateUIActionExecute();
  const std::string comment =
      zin::FormatMessageText("Backed up on %1", {rtl::DateTimeToStr(rtl::Now())});
  FUi->edtBackupComment->setText(Q(comment));
  FUi->lblAliasBackup->setText(Q("A backup of '" + alias + "' at:"));
  std::string file;
  if (service != nullptr) {
    FUi->lblFileLocation->setText(Q(service->AliasPath(alias)));
    file = service->DefaultBackupFile(alias);
  }
  FUi->memBackupLocation->setText(Q(file));
  // The alias and the file must be handed over before BackupData is called. Without a backup
  // service the file stays an empty string.
  FExec->SetCurrentOpenedAliasName(alias);
  FExec->SetBackupFileLocation(file);
  std::string error;
  FExec->BackupData(comment, error);
  if (!error.empty()) {
    FWorking = false;
    SetActivePage(FUi->tbsBackup);
    FormUpdateUIActionExecute();
    throw zin::TZinBackupRestoreException(error);
  }
}

void TQVMGWMassEditToolForm::BackupDone() {
  FWorking = false;
  FormUpdateUIActionExecute();
  std::string error;
  // The callback means only that the backup ended; BackupOK tells whether it succeeded. On an
  // error the wizard goes back to the backup page, so no records are prepared after a failed
  // backup.
  FExec->BackupOK(error);
  if (!error.empty()) {
    zin::ShowWarningDialog(error);
    SetActivePage(FUi->tbsBackup);
    FormUpdateUIActionExecute();
    return;
  }
  // Moving on runs PrepareFromMain, which rethrows its errors. This is a callback and not a
  // guarded button slot, so the guard is put around the step here.
  zin::GuardedSlot([this] { actNextExecute(); })();
}

// Copies the first page into FExec's fields. The price reader can throw after the first four
// fields are set; that leaves no lasting mix, since the next attempt writes all of them again.
void TQVMGWMassEditToolForm::FillValueHolder() {
  TQVMassEditFields& fields = FExec->QVMassEditFields();
  fields.SetNewGraveType(FUi->cbGraveType->text().trimmed().toStdString());
  fields.SetNewStatus(FUi->cbStatuscode->text().trimmed().toStdString());
  fields.SetNewStatusDate(FUi->edtDateofstatusStr->text().trimmed().toStdString());
  fields.SetNewStatusDateEst(FUi->ckbDateofstatusestBool->isChecked());
  // Read from the text as typed: an amount the currency cannot hold is
  // refused, never taken for 0 ("unchanged").
  fields.SetNewPurchasePrice(
      ReadMassEditPrice("Purchase Price", FUi->edtPurchasePrice->text().toStdString()));
  fields.SetSetGraveTypetoBlank(FUi->ckbSetGraveTypeBlank->isChecked());
  fields.SetSetStatusDateToBlank(FUi->ckbSetDateBlank->isChecked());
  fields.SetSetStatusDateEstToBlank(FUi->ckbSetEstBlank->isChecked());
  fields.SetSetPurchasePricetoblank(FUi->ckbSetPurchasePriceBlank->isChecked());
}

// Checks run from cheap to costly: the fields, then the person's consent, then the count of
// matching graves, and only then the loading. Every way out clears FWorking and leaves the
// preparing page.
void TQVMGWMassEditToolForm::PrepareFromMain() {
  FWorking = true;
  FormUpdateUIActionExecute();
  std::string range;
  FUi->frameCem->GetSQL("p.", range);
  FExec->SetCemRangeSQL(range);
  FExec->SetCemName(FUi->frameCem->CemName());
  FExec->PlotIDs() = FPlotIDs;
  bool go = true;
  try {
    // A typed value that cannot be read goes back to the first page with the reason.
    FillValueHolder();
    if (!FExec->CanContinue()) {
      // The first page is restored before the message opens, so the person sees the fields it
      // speaks of.
      FWorking = false;
      SetActivePage(FUi->tbsMain);
      FormUpdateUIActionExecute();
      Inform(FPlotIDs.empty() ? "You must enter a cemetery range for one cemetery and at least one "
                                "data field to change to continue."
                              : "You must enter at least one data field to change to continue.");
      return;
    }
    // Asked only for a range: picked plot IDs already limit the change, while a cemetery without a
    // grave address can take in all its graves.
    if (FPlotIDs.empty() && !FUi->frameCem->GraveAddressEntered()) {
      go = zin::ShowMessageDialog(
               "Not entering a grave address could affect a large number of records.  Do you "
               "wish to continue?",
               zin::TMsgDlgType::mtConfirmation,
               zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}) == zin::mrYes;
    }
    // A No above skips the count, so declining costs no query and shows no second message.
    if (go && FExec->NbrofRecordsInFilter() == 0) {
      Inform("No records were found that match the specified criteria.");
      go = false;
    }
    if (go) {
      FExec->PrepareRecords();
      FExec->SelectAllRecords();
      SetReviewColumns();
    }
  } catch (...) {
    FWorking = false;
    SetActivePage(FUi->tbsMain);
    FormUpdateUIActionExecute();
    throw;
  }
  // Cleared before moving on, because the review page needs its Commit button enabled.
  FWorking = false;
  if (go) {
    actNextExecute();
  } else {
    SetActivePage(FUi->tbsMain);
    FormUpdateUIActionExecute();
  }
}

void TQVMGWMassEditToolForm::SetReviewColumns() {
  const TQVMassEditFields& fields = FExec->QVMassEditFields();
  // A column pair is shown when its field gets a new value or is blanked. With only a status
  // entered, just the old and new status columns appear. A price of 0 counts as unchanged, so
  // emptying prices takes the blank box.
  const std::pair<int, bool> pairs[] = {
      {Grid::cxgvOldGraveType, !fields.NewGraveType().empty() || fields.SetGraveTypetoBlank()},
      {Grid::cxgvOldStatus, !fields.NewStatus().empty()},
      {Grid::cxgvOldDateofStatus, !fields.NewStatusDate().empty() || fields.SetStatusDateToBlank()},
      {Grid::cxgvOldEst, fields.NewStatusDateEst() || fields.SetStatusDateEstToBlank()},
      {Grid::cxgvOldPurchasePrice,
       fields.NewPurchasePrice().Raw() != 0 || fields.SetPurchasePricetoblank()}};
  for (const auto& [old_column, shown] : pairs) {
    FUi->cxgvGraves->setColumnHidden(old_column, !shown);
    // Relies on the model placing each new-value column directly after its old one; reordering the
    // column numbers would hide the wrong columns.
    FUi->cxgvGraves->setColumnHidden(old_column + 1, !shown);
  }
  // Done after PrepareRecords has filled the grid, so the widths fit the loaded rows.
  FUi->cxgvGraves->resizeColumnsToContents();
}

void TQVMGWMassEditToolForm::ShowProgress(bool saving, int current, int total) {
  QProgressBar* bar = saving ? FUi->pbSaving : FUi->pbPreparing;
  QLabel* counter = saving ? FUi->lblSavingRecordNbr : FUi->lblPreparingRecordNbr;
  // The maximum goes first because a progress bar ignores a value outside its range. For record 3
  // of 10 the label, read back from the bar, says "3 of 10".
  bar->setMaximum(total);
  bar->setValue(current);
  counter->setText(QString("%1 of %2").arg(bar->value()).arg(bar->maximum()));
  repaint();
  // The job runs on the UI thread, so the window would not refresh without this. It also delivers
  // clicks, which is why callers set FWorking beforehand.
  QApplication::processEvents();
}

void TQVMGWMassEditToolForm::PositionOnFirstChangedGrave() {
  // An empty cemetery code means there is no grave to go to, and the workspace keeps its place.
  if (FHost == nullptr || FExec->CemCode().empty()) return;
  const TCemPlotPKInfo pk(FExec->CemCode(), FExec->Level1(), FExec->Level2(), FExec->Level3(),
                          FExec->Level4(), FExec->Level5());
  TQVGravesAdjustFilter().Execute(FHost->ToolHostActiveForm(), pk);
}

void TQVMGWMassEditToolForm::btnFinishClick() {
  if (FChanged) {
    // The host's filter is adjusted to the grave before the reload is asked for, and both happen
    // before accept closes the dialog.
    PositionOnFirstChangedGrave();
    if (FHost != nullptr) FHost->ToolHostReload(true);
  }
  accept();
}

void RegisterMassToolForms() {
  zin::RegisterFormClass<TQVMassDataEntryForm>(TQVMassDataEntryForm::kClassName);
  zin::TFormClass mass_edit =
      zin::FormClassOf<TQVMGWMassEditToolForm>(TQVMGWMassEditToolForm::kClassName);
  mass_edit.permits = [] { return TQVMGWMassEditToolForm::Permits(); };
  zin::RegisterFormClass(std::move(mass_edit));
}

}  // namespace cem

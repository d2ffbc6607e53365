/*
 * Runs a database backup or restore from a dialog while the work itself happens in the background.
 * Each dialog reads its choices from the widgets, disables them, sets FRunning and passes plain
 * copies to RunInBackground; BackupDone or RestoreDone then clears the flag, reports the outcome,
 * keeps it in FResult and closes the dialog. The alias and archive services are shared objects
 * with a current server, so SetServerName has to come before questions about databases and
 * archives. While FRunning is set, reject does nothing, so the person cannot close the dialog
 * under its worker.
 */
#include "commons/admin/ZinKestalMetadataBackupFrm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <filesystem>
#include <optional>

#include "commons/admin/ZinMaintenanceQuestions.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/ui/ZinBackgroundWork.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinLockWindow.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "ui_ZinKestalMetadataBackupFrm.h"
#include "ui_ZinKestalMetadataRestoreFrm.h"

namespace zin {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Refreshes the archive list first, then compares alias and path exactly. When several rows match,
// the last one wins, as the loop does not stop early. The result is null without a match, and the
// caller does not own it.
const meta::TZinDbArchive* FindRecordedArchive(const std::string& alias_name,
                                               const std::string& file) {
  auto& archives = meta::DbArchiveService();
  archives.RefreshServer();
  const meta::TZinDbArchive* found = nullptr;
  for (int i = 0; i < archives.Archives().Count(); ++i) {
    const meta::TZinDbArchive* archive = archives.Archives().Items(i);
    if (archive->AliasName == alias_name && archive->ArchivePath == file) found = archive;
  }
  return found;
}

TZinKestalMetadataBackupForm::TZinKestalMetadataBackupForm(QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::ZinKestalMetadataBackupForm>()) {
  FUi->setupUi(this);
  FUi->BackupCommentEdit->setText(Q("Backed up on " + rtl::DateTimeToStr(rtl::Now())));
  connect(FUi->OKButton, &QPushButton::clicked, this, GuardedSlot([this] { OKButtonClick(); }));
  connect(FUi->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TZinKestalMetadataBackupForm::~TZinKestalMetadataBackupForm() = default;

// Only the first show starts the work; hiding and showing again does not repeat it. The queued
// call lets the show event finish before the services are asked and, with AutoStart, before the
// backup begins. ServerName, AliasName and AutoStart must be set by then.
void TZinKestalMetadataBackupForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (FStarted) return;
  FStarted = true;
  QMetaObject::invokeMethod(this, GuardedSlot([this] {
                              FormStartup();
                              if (AutoStart) OKButtonClick();
                            }),
                            Qt::QueuedConnection);
}

// Both services are switched to ServerName before they are asked for paths. OKButtonClick later
// hands the alias service's server to the archive service, so the choice made here also steers the
// backup.
void TZinKestalMetadataBackupForm::FormStartup() {
  meta::DbAliasService().SetServerName(ServerName);
  meta::DbArchiveService().SetServerName(ServerName);
  FUi->AliasBackupLabel->setText(Q("A backup of '" + AliasName + "' at:"));
  FUi->FileLocationLabel->setText(Q(meta::DbAliasService().AliasPath(AliasName)));
  FUi->BackupLocationEdit->setText(Q(meta::DbArchiveService().DefaultBackupFile(AliasName, "")));
}

void TZinKestalMetadataBackupForm::OKButtonClick() {
  // AutoStart and the button both lead here; the flag stops a second backup while one runs.
  if (FRunning) return;
  HourglassCursor hourglass;
  for (QWidget* w : std::initializer_list<QWidget*>{
           FUi->OKButton, FUi->CancelButton, FUi->BackupCommentEdit, FUi->BackupLocationEdit})
    w->setEnabled(false);
  meta::DbArchiveService().SetServerName(meta::DbAliasService().ServerName());
  FUi->ProgressGradient->show();
  FRunning = true;
  // The worker gets its own copies, since widgets may be used only on the UI thread. BackupDone
  // reads the path from the box again and finds the same text, because the box was disabled above.
  const std::string alias = AliasName;
  const std::string comment = FUi->BackupCommentEdit->text().toStdString();
  const std::string file = FUi->BackupLocationEdit->text().toStdString();
  RunInBackground(
      this, [alias, comment, file] { meta::DbArchiveService().BackupAlias(alias, comment, file); },
      [this](std::exception_ptr error) { BackupDone(error); });
}

// The dialog closes through accept after a failure too, so its result code does not tell success
// from failure; the text in FResult does.
void TZinKestalMetadataBackupForm::BackupDone(std::exception_ptr error) {
  FRunning = false;
  FUi->ProgressGradient->hide();
  ZinLockWindow().ForceUnlock();
  // Finished means the server reported success and the archive row exists.
  const bool recorded =
      !error && FindRecordedArchive(AliasName, FUi->BackupLocationEdit->text().toStdString());
  if (recorded) {
    const std::string file = FUi->BackupLocationEdit->text().toStdString();
    std::optional<std::uintmax_t> size;
    std::error_code size_error;
    // The path is one on the server's machine, so the size is read only when the server is local.
    // This overload of file_size reports a failure through size_error instead of throwing, and
    // `size` then stays empty.
    if (meta::IsLocalServer(meta::DbArchiveService().StoredServerName()))
      if (const auto bytes = std::filesystem::file_size(file, size_error); !size_error)
        size = bytes;
    FResult = "The backup for the selected database has been finished.\n\n" +
              BackupWrittenText(file, size);
    ShowMessageDialog(FResult, TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
  } else {
    FResult =
        "Unable to backup the database.  Please make sure that you have rights to the backup "
        "directory and check "
        "the backup path in preferences, or call technical support.";
    // A backup that threw nothing but left no archive row also ends here, and then there is no
    // detail to add.
    if (error) FResult += "\n\n" + ErrorMessage(error);
    ShowWarningDialog(FResult);
  }
  accept();
}

void TZinKestalMetadataBackupForm::reject() {
  if (!FRunning) QDialog::reject();  // the worker still runs; its end closes the dialog
}

TZinKestalMetadataRestoreForm::TZinKestalMetadataRestoreForm(QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::ZinKestalMetadataRestoreForm>()) {
  FUi->setupUi(this);

  connect(FUi->OKButton, &QPushButton::clicked, this, GuardedSlot([this] { OKButtonClick(); }));
  connect(FUi->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // activated fires only for a choice by the person, even when the same server is chosen again, so
  // picking it once more reads its databases anew.
  connect(FUi->ServersComboBox, QOverload<int>::of(&QComboBox::activated), this,
          GuardedSlot([this] { RefreshDatabases(true); }));
  connect(FUi->IbGdbListBox, &QListWidget::itemClicked, this,
          GuardedSlot([this] { IbGdbListBoxClick(); }));
  connect(FUi->IbArchivesListBox, &QListWidget::itemSelectionChanged, this, [this] {
    ShowComment();
    UpdateUI();
  });

  rtl::TStringList servers;
  const int index = meta::DbAliasService().LoadServerList(servers);
  for (int i = 0; i < servers.Count(); ++i) FUi->ServersComboBox->addItem(Q(servers[i]));
  if (index >= 0 && index < servers.Count()) FUi->ServersComboBox->setCurrentIndex(index);
  // A server that fails is only logged, so the dialog still opens and another one can be picked.
  // RefreshDatabases is called directly because setCurrentIndex does not emit activated, and it
  // comes after Refresh because ListArchives reads the list the service already holds.
  try {
    meta::DbArchiveService().SetServerName(FUi->ServersComboBox->currentText().toStdString());
    meta::DbArchiveService().Refresh();
    RefreshDatabases(true);
  } catch (const std::exception& e) {
    LogException(e, "While listing the databases to restore");
  }
  UpdateUI();
}

TZinKestalMetadataRestoreForm::~TZinKestalMetadataRestoreForm() = default;

std::string TZinKestalMetadataRestoreForm::SelectedAlias() const {
  QListWidgetItem* item = FUi->IbGdbListBox->currentItem();
  return item ? item->text().toStdString() : std::string();
}

// 0 stands for no archive chosen. An item can stay current after it is deselected, so isSelected
// is tested too; otherwise OK would be enabled for a line that is not highlighted.
rtl::TDateTime TZinKestalMetadataRestoreForm::SelectedStamp() const {
  QListWidgetItem* item = FUi->IbArchivesListBox->currentItem();
  if (!item || !item->isSelected()) return 0;
  return item->data(Qt::UserRole).toDouble();
}

void TZinKestalMetadataRestoreForm::RefreshDatabases(bool force) {
  auto& aliases = meta::DbAliasService();
  const std::string server = FUi->ServersComboBox->currentText().toStdString();
  if (force || aliases.ServerName() != server) {
    HourglassCursor hourglass;
    // Emptied before the new server is asked: if that throws, no databases of the previous server
    // remain beside the new name.
    FUi->IbGdbListBox->clear();
    aliases.SetServerName(server);
    rtl::TStringList names;
    aliases.AssignAliasNamesTo(names);
    for (int i = 0; i < names.Count(); ++i) FUi->IbGdbListBox->addItem(Q(names[i]));
    meta::DbArchiveService().SetServerName(server);
    const int remembered = aliases.LoadServerSelectedAlias(server, names);
    // The remembered index counts only if it fits this list: with 3 names, 0 to 2 are taken, while
    // -1 or 3 selects nothing. setCurrentRow emits no itemClicked, so the archives are listed by
    // the call below.
    if (remembered >= 0 && remembered < names.Count()) FUi->IbGdbListBox->setCurrentRow(remembered);
    ListArchives();
    ShowComment();
  }
  UpdateUI();
}

// Shows the archives of the service's suite that belong to the chosen database and selects the
// first. Callers follow with ShowComment and UpdateUI, so a database without archives also clears
// the old comment and disables OK.
void TZinKestalMetadataRestoreForm::ListArchives() {
  FUi->IbArchivesListBox->clear();
  // Each line keeps its archive's exact stamp: the text drops the fraction of a second.
  auto& archives = meta::DbArchiveService();
  const std::string alias = SelectedAlias();
  for (int i = 0; i < archives.Archives().Count(); ++i) {
    const meta::TZinDbArchive* archive = archives.Archives().Items(i);
    if (archive->Suite != archives.Suite() || archive->AliasName != alias) continue;
    auto* item =
        new QListWidgetItem(Q(rtl::DateTimeToStr(archive->ArchiveStamp)), FUi->IbArchivesListBox);
    // Stamps count in days: 45000.5 and 45000.500005 are 0.432 seconds apart and both read
    // 12:00:00, yet SelectedStamp still tells them apart.
    item->setData(Qt::UserRole, archive->ArchiveStamp);
  }
  if (FUi->IbArchivesListBox->count() > 0) FUi->IbArchivesListBox->setCurrentRow(0);
}

// With nothing chosen the lookup gets stamp 0; a null result empties the label.
void TZinKestalMetadataRestoreForm::ShowComment() {
  const meta::TZinDbArchive* archive =
      meta::DbArchiveService().Archives().FindAliasNameArchiveStamp(SelectedAlias(),
                                                                    SelectedStamp());
  FUi->CommentLabel->setText(archive ? Q(archive->ArchiveComment) : QString());
}

void TZinKestalMetadataRestoreForm::IbGdbListBoxClick() {
  rtl::TStringList names;
  // The names are collected in box order, so that currentRow is a matching index into them.
  for (int i = 0; i < FUi->IbGdbListBox->count(); ++i)
    names.Add(FUi->IbGdbListBox->item(i)->text().toStdString());
  auto& aliases = meta::DbAliasService();
  aliases.SaveServerSelectedAlias(aliases.ServerName(), names, FUi->IbGdbListBox->currentRow());
  ListArchives();
  ShowComment();
  UpdateUI();
}

// Has to follow each change of the archive selection, since OK depends on it.
void TZinKestalMetadataRestoreForm::UpdateUI() {
  FUi->OKButton->setEnabled(!FRunning && SelectedStamp() != 0);
}

// No widget is disabled until the person has agreed and nobody is connected, so declining leaves
// the dialog ready for another choice. The server list is remembered even then.
void TZinKestalMetadataRestoreForm::OKButtonClick() {
  if (FRunning || SelectedStamp() == 0) return;
  rtl::TStringList servers;
  for (int i = 0; i < FUi->ServersComboBox->count(); ++i)
    servers.Add(FUi->ServersComboBox->itemText(i).toStdString());
  auto& aliases = meta::DbAliasService();
  aliases.SaveServerList(servers, FUi->ServersComboBox->currentIndex());
  meta::DbArchiveService().SetServerName(FUi->ServersComboBox->currentText().toStdString());
  const std::string alias = SelectedAlias();
  const rtl::TDateTime stamp = SelectedStamp();
  // Looked up only for the path shown in the question; the restore itself goes by alias and stamp.
  const meta::TZinDbArchive* archive =
      meta::DbArchiveService().Archives().FindAliasNameArchiveStamp(alias, stamp);
  if (!AskReplaceDatabase(alias, rtl::DateTimeToStr(stamp), archive ? archive->ArchivePath : ""))
    return;
  // The hook runs after the person has agreed and before the attachments are counted, so a
  // connection it closes is not counted as a user.
  if (FBeforeRestore) FBeforeRestore(aliases.StoredServerName(), alias);
  const int attached = aliases.NoOfAttachments(alias);
  if (attached > 0) {
    // Nobody is shut out: the people attached are told to leave first.
    ShowWarningDialog(
        "There are users connected to this database.  Please have them disconnect and try "
        "again.\n\n" +
        std::to_string(attached) + (attached == 1 ? " user is" : " users are") + " connected.");
    return;
  }
  HourglassCursor hourglass;
  FRunning = true;
  for (QWidget* w :
       std::initializer_list<QWidget*>{FUi->OKButton, FUi->CancelButton, FUi->ServersComboBox,
                                       FUi->IbGdbListBox, FUi->IbArchivesListBox})
    w->setEnabled(false);
  FUi->ProgressGradient->show();
  RunInBackground(
      this, [alias, stamp] { meta::DbArchiveService().RestoreBackup(alias, stamp); },
      [this](std::exception_ptr error) { RestoreDone(error); });
}

void TZinKestalMetadataRestoreForm::RestoreDone(std::exception_ptr error) {
  FRunning = false;
  FUi->ProgressGradient->hide();
  ZinLockWindow().ForceUnlock();
  // The worker's failure arrives as an exception_ptr, and rethrowing it gives
  // HandleApplicationException the std::exception it takes.
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      HandleApplicationException(e);
    }
    FResult = "The restore of the selected database did not finish: " + ErrorMessage(error);
  } else {
    FResult = "Your restore for the selected database has been finished.";
    ShowMessageDialog(FResult, TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
  }
  accept();
}

// Cancel is disabled during a restore, but Escape and the window's close button also lead to
// reject, so the flag is tested here as well.
void TZinKestalMetadataRestoreForm::reject() {
  if (!FRunning) QDialog::reject();
}

}  // namespace zin

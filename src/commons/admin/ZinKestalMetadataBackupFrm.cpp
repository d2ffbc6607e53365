#include "commons/admin/ZinKestalMetadataBackupFrm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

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

namespace zin {

namespace {

QProgressBar* RunningBar(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName("ProgressGradient");
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->hide();
  return bar;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

const meta::TZinDbArchive* FindRecordedArchive(const std::string& alias_name, const std::string& file) {
  auto& archives = meta::DbArchiveService();
  archives.RefreshServer();
  const meta::TZinDbArchive* found = nullptr;
  for (int i = 0; i < archives.Archives().Count(); ++i) {
    const meta::TZinDbArchive* archive = archives.Archives().Items(i);
    if (archive->AliasName == alias_name && archive->ArchivePath == file) found = archive;
  }
  return found;
}

TZinKestalMetadataBackupForm::TZinKestalMetadataBackupForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TZinKestalMetadataBackupForm");
  setWindowTitle("Backup");
  BackupCommentEdit = new QLineEdit(this);
  BackupCommentEdit->setObjectName("BackupCommentEdit");
  BackupCommentEdit->setText(Q("Backed up on " + rtl::DateTimeToStr(rtl::Now())));
  AliasBackupLabel = new QLabel(this);
  AliasBackupLabel->setObjectName("AliasBackupLabel");
  FileLocationLabel = new QLabel(this);
  FileLocationLabel->setObjectName("FileLocationLabel");
  BackupLocationEdit = new QLineEdit(this);
  BackupLocationEdit->setObjectName("BackupLocationEdit");
  ProgressGradient = RunningBar(this);
  OKButton = new QPushButton("OK", this);
  OKButton->setObjectName("OKButton");
  OKButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(AliasBackupLabel);
  layout->addWidget(FileLocationLabel);
  layout->addWidget(new QLabel("Described as:", this));
  layout->addWidget(BackupCommentEdit);
  layout->addWidget(new QLabel("Will be created as follows:", this));
  layout->addWidget(BackupLocationEdit);
  layout->addWidget(ProgressGradient);
  layout->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);
  resize(480, 260);
  connect(OKButton, &QPushButton::clicked, this, GuardedSlot([this] { OKButtonClick(); }));
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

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

void TZinKestalMetadataBackupForm::FormStartup() {
  meta::DbAliasService().SetServerName(ServerName);
  meta::DbArchiveService().SetServerName(ServerName);
  AliasBackupLabel->setText(Q("A backup of '" + AliasName + "' at:"));
  FileLocationLabel->setText(Q(meta::DbAliasService().AliasPath(AliasName)));
  BackupLocationEdit->setText(Q(meta::DbArchiveService().DefaultBackupFile(AliasName, "")));
}

void TZinKestalMetadataBackupForm::OKButtonClick() {
  if (FRunning) return;
  HourglassCursor hourglass;
  for (QWidget* w : std::initializer_list<QWidget*>{OKButton, CancelButton, BackupCommentEdit, BackupLocationEdit})
    w->setEnabled(false);
  meta::DbArchiveService().SetServerName(meta::DbAliasService().ServerName());
  ProgressGradient->show();
  FRunning = true;
  const std::string alias = AliasName;
  const std::string comment = BackupCommentEdit->text().toStdString();
  const std::string file = BackupLocationEdit->text().toStdString();
  RunInBackground(
      this, [alias, comment, file] { meta::DbArchiveService().BackupAlias(alias, comment, file); },
      [this](std::exception_ptr error) { BackupDone(error); });
}

void TZinKestalMetadataBackupForm::BackupDone(std::exception_ptr error) {
  FRunning = false;
  ProgressGradient->hide();
  ZinLockWindow().ForceUnlock();
  // Finished means the server reported success and the archive row exists.
  const bool recorded = !error && FindRecordedArchive(AliasName, BackupLocationEdit->text().toStdString());
  if (recorded) {
    FResult = "The backup for the selected database has been finished.";
    ShowMessageDialog(FResult, TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
  } else {
    FResult =
        "Unable to backup the database.  Please make sure that you have rights to the backup directory and check "
        "the backup path in preferences, or call technical support.";
    if (error) FResult += "\n\n" + ErrorMessage(error);
    ShowWarningDialog(FResult);
  }
  accept();
}

void TZinKestalMetadataBackupForm::reject() {
  if (!FRunning) QDialog::reject();  // the worker still runs; its end closes the dialog
}

TZinKestalMetadataRestoreForm::TZinKestalMetadataRestoreForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TZinKestalMetadataRestoreForm");
  setWindowTitle("Restore");
  ServersComboBox = new QComboBox(this);
  ServersComboBox->setObjectName("ServersComboBox");
  ServersComboBox->setEditable(true);
  IbGdbListBox = new QListWidget(this);
  IbGdbListBox->setObjectName("IbGdbListBox");
  IbArchivesListBox = new QListWidget(this);
  IbArchivesListBox->setObjectName("IbArchivesListBox");
  CommentLabel = new QLabel(this);
  CommentLabel->setObjectName("CommentLabel");
  CommentLabel->setAlignment(Qt::AlignCenter);
  auto* warning = new QLabel(
      "WARNING: All users must be out of the database you are restoring in order for the restore to work "
      "correctly.",
      this);
  warning->setObjectName("Label3");
  warning->setWordWrap(true);
  ProgressGradient = RunningBar(this);
  OKButton = new QPushButton("OK", this);
  OKButton->setObjectName("OKButton");
  OKButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  auto* form = new QFormLayout;
  form->addRow("&Server", ServersComboBox);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(new QLabel("Database to be restored:", this));
  layout->addWidget(IbGdbListBox, 1);
  layout->addWidget(new QLabel("Available backup files for the selected database:", this));
  layout->addWidget(IbArchivesListBox, 1);
  layout->addWidget(CommentLabel);
  layout->addWidget(warning);
  layout->addWidget(ProgressGradient);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);
  resize(460, 480);

  connect(OKButton, &QPushButton::clicked, this, GuardedSlot([this] { OKButtonClick(); }));
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(ServersComboBox, QOverload<int>::of(&QComboBox::activated), this, GuardedSlot([this] { RefreshDatabases(true); }));
  connect(IbGdbListBox, &QListWidget::itemClicked, this, GuardedSlot([this] { IbGdbListBoxClick(); }));
  connect(IbArchivesListBox, &QListWidget::itemSelectionChanged, this, [this] {
    ShowComment();
    UpdateUI();
  });

  rtl::TStringList servers;
  const int index = meta::DbAliasService().LoadServerList(servers);
  for (int i = 0; i < servers.Count(); ++i) ServersComboBox->addItem(Q(servers[i]));
  if (index >= 0 && index < servers.Count()) ServersComboBox->setCurrentIndex(index);
  try {
    meta::DbArchiveService().SetServerName(ServersComboBox->currentText().toStdString());
    meta::DbArchiveService().Refresh();
    RefreshDatabases(true);
  } catch (const std::exception& e) {
    LogException(e, "While listing the databases to restore");
  }
  UpdateUI();
}

std::string TZinKestalMetadataRestoreForm::SelectedAlias() const {
  QListWidgetItem* item = IbGdbListBox->currentItem();
  return item ? item->text().toStdString() : std::string();
}

rtl::TDateTime TZinKestalMetadataRestoreForm::SelectedStamp() const {
  QListWidgetItem* item = IbArchivesListBox->currentItem();
  if (!item || !item->isSelected()) return 0;
  return item->data(Qt::UserRole).toDouble();
}

void TZinKestalMetadataRestoreForm::RefreshDatabases(bool force) {
  auto& aliases = meta::DbAliasService();
  const std::string server = ServersComboBox->currentText().toStdString();
  if (force || aliases.ServerName() != server) {
    HourglassCursor hourglass;
    IbGdbListBox->clear();
    aliases.SetServerName(server);
    rtl::TStringList names;
    aliases.AssignAliasNamesTo(names);
    for (int i = 0; i < names.Count(); ++i) IbGdbListBox->addItem(Q(names[i]));
    meta::DbArchiveService().SetServerName(server);
    const int remembered = aliases.LoadServerSelectedAlias(server, names);
    if (remembered >= 0 && remembered < names.Count()) IbGdbListBox->setCurrentRow(remembered);
    ListArchives();
    ShowComment();
  }
  UpdateUI();
}

void TZinKestalMetadataRestoreForm::ListArchives() {
  IbArchivesListBox->clear();
  // Each line keeps its archive's exact stamp: the text drops the fraction of a second.
  auto& archives = meta::DbArchiveService();
  const std::string alias = SelectedAlias();
  for (int i = 0; i < archives.Archives().Count(); ++i) {
    const meta::TZinDbArchive* archive = archives.Archives().Items(i);
    if (archive->Suite != archives.Suite() || archive->AliasName != alias) continue;
    auto* item = new QListWidgetItem(Q(rtl::DateTimeToStr(archive->ArchiveStamp)), IbArchivesListBox);
    item->setData(Qt::UserRole, archive->ArchiveStamp);
  }
  if (IbArchivesListBox->count() > 0) IbArchivesListBox->setCurrentRow(0);
}

void TZinKestalMetadataRestoreForm::ShowComment() {
  const meta::TZinDbArchive* archive =
      meta::DbArchiveService().Archives().FindAliasNameArchiveStamp(SelectedAlias(), SelectedStamp());
  CommentLabel->setText(archive ? Q(archive->ArchiveComment) : QString());
}

void TZinKestalMetadataRestoreForm::IbGdbListBoxClick() {
  rtl::TStringList names;
  for (int i = 0; i < IbGdbListBox->count(); ++i) names.Add(IbGdbListBox->item(i)->text().toStdString());
  auto& aliases = meta::DbAliasService();
  aliases.SaveServerSelectedAlias(aliases.ServerName(), names, IbGdbListBox->currentRow());
  ListArchives();
  ShowComment();
  UpdateUI();
}

void TZinKestalMetadataRestoreForm::UpdateUI() {
  OKButton->setEnabled(!FRunning && SelectedStamp() != 0);
}

void TZinKestalMetadataRestoreForm::OKButtonClick() {
  if (FRunning || SelectedStamp() == 0) return;
  rtl::TStringList servers;
  for (int i = 0; i < ServersComboBox->count(); ++i) servers.Add(ServersComboBox->itemText(i).toStdString());
  auto& aliases = meta::DbAliasService();
  aliases.SaveServerList(servers, ServersComboBox->currentIndex());
  meta::DbArchiveService().SetServerName(ServersComboBox->currentText().toStdString());
  const std::string alias = SelectedAlias();
  const int attached = aliases.NoOfAttachments(alias);
  if (attached > 0) {
    // Nobody is shut out: the people attached are told to leave first.
    ShowWarningDialog("There are users connected to this database.  Please have them disconnect and try again.\n\n" +
                      std::to_string(attached) + (attached == 1 ? " user is" : " users are") + " connected.");
    return;
  }
  HourglassCursor hourglass;
  FRunning = true;
  for (QWidget* w : std::initializer_list<QWidget*>{OKButton, CancelButton, ServersComboBox, IbGdbListBox,
                                                    IbArchivesListBox})
    w->setEnabled(false);
  ProgressGradient->show();
  const rtl::TDateTime stamp = SelectedStamp();
  RunInBackground(
      this, [alias, stamp] { meta::DbArchiveService().RestoreBackup(alias, stamp); },
      [this](std::exception_ptr error) { RestoreDone(error); });
}

void TZinKestalMetadataRestoreForm::RestoreDone(std::exception_ptr error) {
  FRunning = false;
  ProgressGradient->hide();
  ZinLockWindow().ForceUnlock();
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

void TZinKestalMetadataRestoreForm::reject() {
  if (!FRunning) QDialog::reject();
}

}  // namespace zin

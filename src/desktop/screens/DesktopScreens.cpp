// Renders the desktop program's windows and dialogs to PNG files, filled with
// sample data, so that a person can check them without a display:
// qv_desktop_screens <output folder>. Every folder the program would touch is
// pointed into a temporary folder, and every question is answered by the
// recording dialog service, so nothing modal opens.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdio>
#include <fstream>

#include "commons/admin/ZinEventEntriesReport.h"
#include "commons/admin/ZinIbxBackupRestoreWizardFrm.h"
#include "commons/admin/ZinIbxConnectFrm.h"
#include "commons/admin/ZinIbxUserFrme.h"
#include "commons/admin/ZinKestalMetadataBackupFrm.h"
#include "commons/admin/ZinNewDatabaseFrm.h"
#include "commons/admin/ZinPatchFinderWizardFrm.h"
#include "commons/admin/ZinRunSQLScriptWizardFrm.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZINDualListBoxFrame.h"
#include "commons/ui/ZinAboutFrm.h"
#include "commons/ui/ZinAlertDlg.h"
#include "commons/ui/ZinExceptionDlg.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinPictureWizardFrm.h"
#include "commons/ui/ZinProgressFrm.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/ui/ZinWelcome3Frm.h"
#include "commons/ui/gallery/ScreenshotFile.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinOptions.h"
#include "desktop/QVMainFrm.h"
#include "desktop/screens/MainWindowScreens.h"
#include "desktop/screens/ReportPreferenceScreens.h"

namespace {

using namespace zin;

// The form's control of that name; the program stops when the form has none,
// so that a renamed control cannot leave a screenshot silently unfilled.
template <class T>
T& Control(QObject& form, const char* name) {
  // Searches the whole tree below the form, and both type and object name must match. A control of
  // the right name but another type therefore stops the program as well.
  T* control = form.findChild<T*>(QString::fromUtf8(name));
  if (!control) qFatal("%s has no control %s", qPrintable(form.objectName()), name);
  return *control;
}

// Saves every page of the wizard, page i under names[i].
template <std::size_t N>
bool SaveEachPage(TZinNoGraphicWizardForm& wizard, const QString& folder,
                  const char* const (&names)[N]) {
  // Saves with `&=`, which does not short-circuit: after one failed file the remaining pages are
  // still tried, and the result is false.
  bool ok = true;
  // Stops at the shorter of the two counts, so extra pages go unsaved and extra names unused.
  // Names must follow the wizard's page order.
  for (int i = 0; i < wizard.PageCount() && i < static_cast<int>(N); ++i) {
    wizard.SetActivePage(wizard.Page(i));
    // Run by hand after each page change, because main never enters the event loop that would
    // otherwise drive such updates.
    wizard.FormUpdateUIActionExecute();
    ok &= zin::screens::SaveWidget(wizard, folder, names[i]);
  }
  return ok;
}

}  // namespace

// Sets up the sandbox, then builds the dialogs one block at a time. Each block frees its forms at
// its end, so a later one starts without them. `ok` gathers the results and becomes the exit code.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // A fixed style keeps the pictures from following the desktop theme of the machine that renders
  // them.
  QApplication::setStyle("Fusion");
  QApplication::setApplicationName("QVDesktop");
  QApplication::setApplicationDisplayName("Cemetery Records");
  // Without an argument the pictures go to "screens" under the current working directory.
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screens");
  QDir().mkpath(folder);

  // Deletes its folder when main returns. Declared ahead of the dialogs and option files that use
  // the paths, it outlives them.
  QTemporaryDir sandbox;
  const std::string root = sandbox.path().toStdString();
  for (const char* sub : {"/common", "/config", "/machine", "/docs", "/tmp"})
    QDir().mkpath(sandbox.path() + sub);
  PlatformOverrides overrides;
  overrides.common_app_data = root + "/common";
  overrides.user_app_data = root + "/config";
  overrides.machine_folder = root + "/machine";
  overrides.common_documents = root + "/docs";
  overrides.temp_folder = root + "/tmp";
  // Has to come before InitializeOptionFiles below, or the option files would be looked for in the
  // user's real folders.
  PlatformEnvironment::SetOverrides(overrides);
  SetLogFileName(root + "/QVDesktop.log");
  {
    // The block closes the stream, so the lines are on disk before the log viewer is built further
    // down.
    std::ofstream log(root + "/QVDesktop.log");
    log << "12/15/2026,9:14:02 AM,Opened demo-cemetery as sysdba\n"
           "12/15/2026,9:20:45 AM,EIBInterBaseError - violation of FOREIGN KEY constraint "
           "\"CEMOCC_FK\"\n"
           "12/15/2026,9:21:10 AM,Backup of demo-cemetery written to "
           "demo-cemetery-20261215-092110.fbk\n";
  }
  InitializeOptionFiles();
  // Lives until main returns and so covers every form built below.
  ScopedRecordingDialogs dialogs;
  bool ok = true;

  // The call stands to the right of `&=`, so it runs whatever came before: one failed picture does
  // not keep the others from being made.
  ok &= zin::screens::SaveMainWindowScreens(folder);
  ok &= zin::screens::SaveReportPreferenceScreens(folder);
  {
    TZinIbxConnectForm connect;
    connect.PrepareForm(true);
    Control<QLineEdit>(connect, "UsernameEdit").setText("bob");
    // Emptied first, so that the picture holds just the sample rows, whatever the form has listed
    // by itself.
    Control<QComboBox>(connect, "ServersComboBox").clear();
    Control<QComboBox>(connect, "ServersComboBox").addItems({"<local>", "srv"});
    Control<QListWidget>(connect, "IbGdbListBox").clear();
    Control<QListWidget>(connect, "IbGdbListBox").addItems({"demo-cemetery", "oak", "riverside"});
    // Rows count from 0, so 1 selects "oak", which agrees with the file path. The path is set
    // after the selection, so no reaction to the selection can replace it.
    Control<QListWidget>(connect, "IbGdbListBox").setCurrentRow(1);
    Control<QLineEdit>(connect, "FdbServerLocationEdit")
        .setText("/var/lib/kestal/firebird/oak.fdb");
    ok &= zin::screens::SaveWidget(connect, folder, "connect-dialog");
  }
  {
    TZINExceptionDialogForm error;
    ExceptionDialogInput input;
    input.friendly_text = "This grave still has occupants; remove them before deleting the grave.";
    input.system_error = "violation of FOREIGN KEY constraint \"CEMOCC_FK\" on table \"CEMOCC\"";
    error.Fill(input);
    ok &= zin::screens::SaveWidget(error, folder, "exception-dialog");
    // The same form is saved twice, first folded and then with its details open, so both pictures
    // show the same error.
    error.ShowDetails(true);
    ok &= zin::screens::SaveWidget(error, folder, "exception-dialog-details");
  }
  {
    TZinProgressForm progress;
    progress.InitStatus(2, 7);
    progress.UpdateStatus();
    progress.SetSubMsg("25%");
    ok &= zin::screens::SaveWidget(progress, folder, "progress");
    TZinReportProgressForm report;
    report.SetNbrofRecords(40);
    // Twelve steps against 40 records stand for a report 30 percent done, so the bar is neither
    // empty nor full.
    for (int i = 0; i < 12; ++i) report.IncrementBar();
    ok &= zin::screens::SaveWidget(report, folder, "report-progress");
  }
  {
    // The maker's details as a build that carries them shows them.
    TZinAboutForm::SetVersionValues([](const std::string& name) -> std::string {
      if (name == "CompanyName") return "Cemetery Records Developers";
      if (name == "CompanyAddress") return "12 Chapel Lane";
      if (name == "CompanyCityStateZip") return "Millbrook, VT 05401";
      if (name == "CompanyPhone") return "802-555-0142";
      if (name == "CompanyFax") return "802-555-0143";
      if (name == "CompanyMailto") return "mailto:support@records.example";
      if (name == "CompanyWebsite") return "https://records.example";
      // Names not listed above get an empty text.
      return {};
    });
    // The form must be built between the two SetVersionValues calls: the lookup is static, not the
    // form's own, and the next line clears it so that no later form finds the sample details.
    TZinAboutForm about;
    TZinAboutForm::SetVersionValues({});
    ok &= zin::screens::SaveWidget(about, folder, "about");
    TZinLogForm log;
    ok &= zin::screens::SaveWidget(log, folder, "log-viewer");
  }
  {
    // Used by both the script wizard and the event report, so it is declared first and destroyed
    // last. No database is opened on it here.
    TZinIbxDataModule connection;
    TZinRunSQLScriptWizardForm wizard(connection);
    const std::string script = root + "/add-columns.sqlpatch";
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // when SetSQLFile gets its path. It holds two statements, each ending in "#".
    std::ofstream(script) << "alter table CEMOCC add VETERAN_BRANCH varchar(40)#\n"
                             "update CEMOCC set VETERAN_BRANCH = 'Navy' where VETERAN = 'Y'#\n";
    wizard.SetSQLFile(script);
    // From here on the controls are filled by hand, since this block runs neither a backup nor the
    // script.
    Control<QLabel>(wizard, "lblDateLastBackedUpVal").setText("12/14/2026 6:00:00 PM");
    Control<QLabel>(wizard, "lblBackupAlias").setText("A backup of 'demo-cemetery' at:");
    Control<QPlainTextEdit>(wizard, "memBackupLocation")
        .setPlainText(QString::fromStdString(root + "/archives/demo-cemetery-20261215-093000.fbk"));
    Control<QLineEdit>(wizard, "edtBackupComment").setText("Backed up on 12/15/2026 9:30:00 AM");
    Control<QPlainTextEdit>(wizard, "memError")
        .setPlainText(
            "update CEMOCC set VETERAN_BRANCH = 'Navy' where VETERAN = 'Y'\n"
            "Error:Column unknown VETERAN_BRANCH");
    // The two count texts differ on purpose of the sample: 1 ran and 1 failed here, 2 ran and 0
    // failed below. Both speak of the script's two statements, but neither comes from a run.
    Control<QLabel>(wizard, "lblRunCounts").setText("2 statements: 1 ran, 1 failed.");
    Control<QLabel>(wizard, "lblFinished")
        .setText("SQL Script has been run. 2 statements: 2 ran, 0 failed.");
    // Name i belongs to page i, so a page inserted or moved in the wizard needs the same change
    // here.
    const char* names[] = {"sql-1-file",    "sql-2-backup", "sql-3-backing-up",
                           "sql-4-running", "sql-5-errors", "sql-6-finished"};
    ok &= SaveEachPage(wizard, folder, names);
    TZINEventEntriesReportForm events(connection);
    events.cbCategory->AddItemValuePair("Backup", "Backup");
    events.cbCategory->AddItemValuePair("Export", "Export");
    events.edtEndDate->setText("03/05/2024");
    events.edtNumberOfEntries->setText("128");
    ok &= zin::screens::SaveWidget(events, folder, "event-entries");
  }
  {
    // Declared before the page and the user dialog, which are handed these tables: the frame gets
    // their address, so they must outlive it.
    UserTables tables;
    tables.users.push_back({"ANN", "Ann", "Baker"});
    tables.users.push_back({"BOB", "Robert", "Smith"});
    tables.users.push_back({"CLERK1", "Office", "Clerk"});
    tables.memberships.emplace_back("ANN", "QVDESKTOP_ADMINS");
    tables.memberships.emplace_back("ANN", "QVDESKTOP_STAFF");
    QDialog page;
    page.setWindowTitle("User Setup");
    // The page is its parent and frees it. The frame needs this host because it is a part of a
    // dialog and not a window with a title.
    auto* frame = new TZinIbxUserFrame(&page);
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(frame);
    frame->SetTables(&tables);
    page.resize(480, 320);
    ok &= zin::screens::SaveWidget(page, folder, "users-frame");
    TZinIbxAuthUserForm user(false, tables);
    // The sample matches the BOB row put into the tables above, as if that user had been picked
    // for editing.
    Control<QLineEdit>(user, "UserNameEditBox").setText("BOB");
    Control<QLineEdit>(user, "FirstNameEditBox").setText("Robert");
    Control<QLineEdit>(user, "LastNameEditBox").setText("Smith");
    ok &= zin::screens::SaveWidget(user, folder, "user-dialog");
    TZINDualListBoxFrame assign;
    rtl::TStringList all;
    // The full list holds name=value lines, while the chosen list below holds the bare group name.
    for (const char* g : {"QVDESKTOP_ADMINS=N", "QVDESKTOP_PUBLIC=N", "QVDESKTOP_STAFF=N"})
      all.Add(g);
    assign.SetAllItems(all);
    rtl::TStringList chosen;
    chosen.Add("QVDESKTOP_STAFF");
    assign.SetThisRecordItems(chosen);
    assign.SetAllCodesCaption("All Groups");
    assign.SetThisRecordCaption("This Users Groups");
    assign.resize(420, 240);
    ok &= zin::screens::SaveWidget(assign, folder, "assign-groups");
  }
  {
    TZinKestalMetadataBackupForm backup;
    // The alias and the texts below all name the same sample database, so the picture is
    // consistent without any archive being written.
    backup.AliasName = "demo-cemetery";
    Control<QLabel>(backup, "AliasBackupLabel").setText("A backup of 'demo-cemetery' at:");
    Control<QLabel>(backup, "FileLocationLabel")
        .setText("/var/lib/kestal/firebird/demo-cemetery.fdb");
    Control<QLineEdit>(backup, "BackupLocationEdit")
        .setText("/var/lib/kestal/firebird/archives/demo-cemetery-20261215-093000.fbk");
    ok &= zin::screens::SaveWidget(backup, folder, "backup");
    TZinKestalMetadataRestoreForm restore;
    Control<QComboBox>(restore, "ServersComboBox").clear();
    Control<QComboBox>(restore, "ServersComboBox").addItem("<local>");
    Control<QListWidget>(restore, "IbGdbListBox").clear();
    Control<QListWidget>(restore, "IbGdbListBox").addItems({"demo-cemetery", "oak"});
    Control<QListWidget>(restore, "IbGdbListBox").setCurrentRow(0);
    // Added after the database row is selected, so a refill caused by that selection cannot wipe
    // them out.
    Control<QListWidget>(restore, "IbArchivesListBox")
        .addItems({"12/15/2026 9:30:00 AM", "12/1/2026 6:00:00 PM"});
    // Row 0 is the archive of 9:30:00 AM, the one the comment label describes.
    Control<QListWidget>(restore, "IbArchivesListBox").setCurrentRow(0);
    Control<QLabel>(restore, "CommentLabel").setText("Backed up on 12/15/2026 9:30:00 AM");
    ok &= zin::screens::SaveWidget(restore, folder, "restore");
    TFormOptions options;
    options.BackupAlias = "demo-cemetery";
    options.FromMenu = true;
    options.BackupFile = "/var/lib/kestal/firebird/archives/demo-cemetery-20261215-093000.fbk";
    // The options are complete before this line because the wizard receives them in its
    // constructor.
    TZinIbxBackupRestoreWizardForm optimise(options);
    Control<QPlainTextEdit>(optimise, "memFinished")
        .setPlainText("The database has been optimized.");
    const char* names[] = {"optimise-1", "optimise-2-backing-up", "optimise-3-restore",
                           "optimise-4-restoring", "optimise-5-finished"};
    ok &= SaveEachPage(optimise, folder, names);
  }
  {
    // The server's users come from the sample, not from a security database.
    SetServerUserLister([](const std::string&) {
      // The server name passed in is ignored: whichever server is asked, the answer is this one
      // user.
      ibx::TUserInfo ann;
      ann.UserName = "ANN";
      ann.FirstName = "Ann";
      ann.LastName = "Baker";
      return std::vector<ibx::TUserInfo>{ann};
    });
    // Built after the lister is installed, so whenever the wizard asks for users it meets the
    // sample.
    TZINNewDatabaseForm wizard(nullptr, "QVDesktop");
    Control<QComboBox>(wizard, "ServersComboBox").clear();
    Control<QComboBox>(wizard, "ServersComboBox").addItems({"<local>", "srv"});
    Control<QLineEdit>(wizard, "edtDataBaseName").setText("Oak Hill");
    Control<QLineEdit>(wizard, "edtOrganization").setText("Oak Hill Cemetery Association");
    ok &= zin::screens::SaveWidget(wizard, folder, "new-database-1");
    // ANN is the user the lister returns. The membership goes straight into the wizard's tables,
    // behind the frame's back, hence the reload on the next line.
    wizard.Data().Tables().memberships.emplace_back("ANN", "QVDESKTOP_ADMINS");
    Control<TZinIbxUserFrame>(wizard, "frameUsers").ReloadUserListView();
    // Jumps to the page by its object name instead of stepping there; the refresh that follows
    // brings the wizard's controls in line with it.
    wizard.SetActivePage(&Control<QWidget>(wizard, "UserTabSheet"));
    wizard.FormUpdateUIActionExecute();
    ok &= zin::screens::SaveWidget(wizard, folder, "new-database-2-users");
    // The lister is shared by the whole process, so it is cleared once the pictures are taken.
    SetServerUserLister({});
  }
  {
    // As if logged in as the upgrade user: the wizard starts on its first page.
    struct UpgradeWizard : TZinPatchFinderWizardForm {
      bool CanDownloadUpdate() const override { return true; }
    } upgrade;
    // These texts are samples covering all pages at once; each page shows its own share when
    // SaveEachPage reaches it.
    Control<QLabel>(upgrade, "lblCheckStatus")
        .setText("Checking https://updates.kestal.invalid/updates/qvdesktop/");
    Control<QLabel>(upgrade, "lblVersions").setText("1.4.2.310 to 1.5.0.12");
    Control<QLabel>(upgrade, "lblPasswordPrompt")
        .setText(
            "Please enter the password provided for QVDESKTOP Build 1.5.0.12 and click next to "
            "download the update.");
    Control<QLabel>(upgrade, "lblDownloadStatus")
        .setText("Downloading patch... 3,276,800 of 8,912,896 bytes downloaded.");
    Control<QLabel>(upgrade, "lblPercentDone").setText("36 Percent done.");
    // 3,276,800 of 8,912,896 bytes is 36.8 percent, cut to 36. Bar, label and byte counts must be
    // changed together to keep agreeing.
    Control<QProgressBar>(upgrade, "pbDownload").setValue(36);
    Control<QLabel>(upgrade, "lblNoUpdate").setText("Your program does not need any upgrades.");
    const char* names[] = {"upgrade-1-information", "upgrade-2-check", "upgrade-3-password",
                           "upgrade-4-download", "upgrade-5-no-update"};
    ok &= SaveEachPage(upgrade, folder, names);
  }
  {
    TZinAlertDialogForm alert;
    rtl::TStringList alerts;
    // Two alerts, so that the picture shows a list and not a single line.
    alerts.Add("Date of Death is blank.");
    alerts.Add("Section of the grave is blank.");
    alert.Fill(alerts);
    ok &= zin::screens::SaveWidget(alert, folder, "alert");
    // The base wizard itself, given one page made here, shows the picture layout without any
    // particular wizard's contents.
    TZinWizardForm wizard;
    wizard.SetDesignCaption("Sample Wizard");
    QWidget* page = wizard.AddPage("TabSheet", "Sample Wizard");
    auto* page_layout = new QVBoxLayout(page);
    auto* text = new QLabel("Each page of a wizard with a picture stands beside it.", page);
    text->setWordWrap(true);
    page_layout->addWidget(text);
    // Takes up the spare height, so the text stays at the top of the page.
    page_layout->addStretch(1);
    wizard.FormUpdateUIActionExecute();
    ok &= zin::screens::SaveWidget(wizard, folder, "wizard-with-picture");
  }
  {
    TZinWelcome3Form welcome;
    // The form is not shown yet, so this opens no window; it only marks the box as visible for the
    // picture.
    welcome.findChild<QCheckBox*>("ShowAtStartupCheckBox")->show();
    ok &= zin::screens::SaveWidget(welcome, folder, "welcome");
  }
  // Closes what InitializeOptionFiles opened, while the temporary folder still exists: that goes
  // when main returns.
  FinalizeOptionFiles();
  // One picture that could not be saved is enough for exit code 1, so a calling script notices it.
  return ok ? 0 : 1;
}

// The administrator's road over TCP, on a database server the test starts
// with a security database of its own (so that user names and passwords are
// checked for real): a database made through the new database wizard, a
// log-in as the user the wizard set up (which gives the database the
// cemetery schema from the script the build ships), a backup, a restore from
// the maintenance menu (refused while another desk is attached, then done,
// the user staying logged in throughout), a script run and its record in the
// event log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <utility>

#include "commons/admin/MainFormTestSupport.h"
#include "commons/admin/ZinEventEntriesReport.h"
#include "commons/admin/ZinIbxUserFrme.h"
#include "commons/admin/ZinKestalMetadataBackupFrm.h"
#include "commons/admin/ZinNewDatabaseFrm.h"
#include "commons/admin/ZinRunSQLScriptExecUnit.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/metadata/MetadataTestSupport.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinOptions.h"
#include "rtl/SysUtils.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"
#include "support/TestServer.h"

namespace zin {
namespace {

using uitest::Child;

constexpr const char* kAdminPassword = "Fb-Admin-1";
constexpr const char* kMetadataPassword = "Meta-Pass-1";

class NewDatabaseEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_root_ = sandbox_.Root() / "server";
    std::filesystem::create_directories(server_root_ + "/data/archives");
    std::filesystem::copy_file(ZIN_TEST_METADATA_TEMPLATE, server_root_ + "/kestal_metadata.fdb");
    const std::string why =
        server_.Start(server_root_, kAdminPassword, {{"kestal_metadata", kMetadataPassword}});
    if (!why.empty()) GTEST_FAIL() << "no database server could be started: " << why;
    server_name_ = server_.Server();
    const std::string data = server_root_ + "/data/";
    metatest::ExecOn(server_name_ + ":" + server_root_ + "/kestal_metadata.fdb",
                     "update DB_FOLDERS set DEFAULT_ALIAS_FOLDER = '" + data +
                         "', DEFAULT_ARCHIVES_FOLDER = '" + data +
                         "archives/', UPDATES_FOLDER = '" + data + "updates/', REPORTS_FOLDER = '" +
                         data + "reports/'",
                     "SYSDBA", kAdminPassword);
    // This desk knows neither password yet: the wizard's fields give them.
    meta::MetadataSettings settings;
    settings.admin_password_file = sandbox_.Root() / "config/admin.password";
    settings.metadata_password_file = sandbox_.Root() / "config/metadata.password";
    meta::SetMetadataSettings(settings);
    InitializeOptionFiles();
    folder_ = sandbox_.Root() / "bin/";
    SetLogFileName(folder_ + "desktop.log");
    // The schema script the build ships beside the program.
    std::filesystem::copy_file(ZIN_TEST_SCHEMA_SCRIPT, folder_ + "cem.sql");
  }
  void TearDown() override {
    SetNewDatabaseWizardRunner({});
    SetUserDialogRunner({});
    meta::KmdStorage().Close();
    // The global services go back to this machine (whose metadata database
    // the sandbox lacks: reloading there may fail, which is no concern here).
    for (meta::TZinMetadataService* service : std::initializer_list<meta::TZinMetadataService*>{
             &meta::DbAliasService(), &meta::OsOptionsService(), &meta::DbArchiveService()}) {
      try {
        service->SetServerName("<local>");
      } catch (const std::exception&) {
      }
    }
    FinalizeOptionFiles();
    meta::SetMetadataSettings({});
    SetLogFileName("");
  }

  rtl::TStringList Login(const std::string& user, const std::string& password) const {
    rtl::TStringList params;
    params.Add("USERNAME=" + user);
    params.Add("PASSWORD=" + password);
    params.Add("ALIASHOSTNAME=" + server_name_ + ":Oak");
    params.Add("ALIASHOST=" + server_name_);
    params.Add("ALIASNAME=Oak");
    params.Add("DATABASENAME=" + server_name_ + ":" + server_root_ + "/data/Oak.fdb");
    return params;
  }

  // The wizard as a person fills it: this server, its administrator's and
  // metadata passwords, the name "Oak", the default user replaced by ANN (an
  // administrator) and the operator's password.
  static bool FillWizard(TZINNewDatabaseForm& wizard, const std::string& server) {
    Child<QComboBox>(wizard, "ServersComboBox").insertItem(0, QString::fromStdString(server));
    Child<QComboBox>(wizard, "ServersComboBox").setCurrentIndex(0);
    wizard.LoadServerUsers();
    Child<QLineEdit>(wizard, "edtAdminPassword").setText(kAdminPassword);
    Child<QLineEdit>(wizard, "edtMetadataPassword").setText(kMetadataPassword);
    Child<QLineEdit>(wizard, "edtDataBaseName").setText("Oak");
    wizard.actNextExecute();
    UserTables& tables = wizard.Data().Tables();
    EXPECT_EQ(tables.users.size(), 1u);
    EXPECT_EQ(tables.users.front().UserCode, "KESTAL") << "the new server has no application users";
    tables.users.clear();
    tables.memberships.clear();
    SetUserDialogRunner([](QDialog& dialog) {
      auto& form = static_cast<TZinIbxAuthUserForm&>(dialog);
      Child<QLineEdit>(form, "UserNameEditBox").setText("ANN");
      Child<QLineEdit>(form, "PasswordEditBox").setText("Ann-Secret-1");
      Child<QLineEdit>(form, "ConfirmPasswordEditBox").setText("Ann-Secret-1");
      Child<QLineEdit>(form, "FirstNameEditBox").setText("Ann");
      return true;
    });
    Child<TZinIbxUserFrame>(wizard, "frameUsers").actInsertUserExecute();
    tables.memberships.emplace_back("ANN", wizard.Data().ProgramName() + "_ADMINS");
    Child<QLineEdit>(wizard, "edtOperatorPassword").setText("Operator-1");
    Child<QLineEdit>(wizard, "edtOperatorConfirm").setText("Operator-1");
    wizard.FormUpdateUIActionExecute();
    EXPECT_TRUE(Child<QPushButton>(wizard, "btnFinish").isEnabled());
    Child<QPushButton>(wizard, "btnFinish").click();
    return wizard.result() == QDialog::Accepted;
  }

  // The test's own process also runs the embedded engine, which opens the
  // default security database; log-in tests in parallel processes then fail.
  testsupport::SecurityDatabaseLock lock_;
  testing::PlatformSandbox sandbox_;
  testsupport::TcpServer server_;
  std::string server_root_;
  std::string server_name_;
  std::string folder_;
  ScopedRecordingDialogs dialogs_;
};

TEST_F(NewDatabaseEndToEndTest, CreateLogInBackUpRestoreAndRunAScript) {
  TestMainForm form(folder_);
  form.AppSchemaID = "cem";
  const std::string server = server_name_;
  SetNewDatabaseWizardRunner(
      [server](TZINNewDatabaseForm& wizard) { return FillWizard(wizard, server); });
  // After the wizard: a wrong password first, then ANN's own.
  form.answers.push_back(Login("ANN", "wrong"));
  form.answers.push_back(Login("ANN", "Ann-Secret-1"));
  form.FileNewActionExecute();
  ASSERT_TRUE(form.IsDatabaseConnected()) << dialogs_->LastText();
  EXPECT_EQ(rtl::UpperCase(form.DataModule()->CurrentUser()), "ANN");
  EXPECT_EQ(dialogs_->Count(), 1) << "the wrong password was refused once: "
                                  << dialogs_->LastText();
  // The passwords typed in the wizard are kept owner-only, and never logged.
  for (const auto& [file, password] :
       {std::pair{std::string("config/admin.password"), kAdminPassword},
        std::pair{std::string("config/metadata.password"), kMetadataPassword}}) {
    SCOPED_TRACE(file);
    struct stat info {};
    ASSERT_EQ(::stat((sandbox_.Root() / file).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(testsupport::ReadFile(sandbox_.Root() / file), std::string(password) + "\n");
    EXPECT_EQ(testsupport::ReadFileOrEmpty(folder_ + "desktop.log").find(password),
              std::string::npos);
  }

  // Back up (the archive is recorded on the server's metadata database).
  meta::DbArchiveService().SetServerName(server_name_);
  TZinKestalMetadataBackupForm backup;
  backup.AliasName = "Oak";
  backup.ServerName = server_name_;
  backup.FormStartup();
  backup.OKButtonClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !backup.Running(); }, 60000));
  EXPECT_EQ(backup.ResultMessage().rfind(
                "The backup for the selected database has been finished.\n\nThe backup was "
                "written to ",
                0),
            0u)
      << backup.ResultMessage();

  // A change after the backup, which the restore takes back.
  const std::string oak = server_name_ + ":" + server_root_ + "/data/Oak.fdb";
  metatest::ExecOn(oak, "create table AFTER_BACKUP (N integer)", "SYSDBA", kAdminPassword);

  // ANN restores from the maintenance menu: first while another desk is
  // attached, which refuses the restore and leaves ANN logged in, then once
  // nobody is. The server's files are taken as out of reach of this
  // computer, as in an office whose server is another machine.
  QAction* restore_action = form.findChild<QAction*>("FileMaintRestoreAction");
  ASSERT_NE(restore_action, nullptr);
  ASSERT_TRUE(restore_action->isEnabled());
  const std::size_t logins = form.logins_for_updates.size();
  enum class Then { kCancel, kWait };
  // Opens the restore dialog from the menu and works it once it shows: this
  // server, Oak, its archive, OK (answering the question with Yes), then
  // Cancel, or waits until the restore closes the dialog.
  const auto restore_from_menu = [&](Then then) {
    QTimer watcher;
    watcher.setInterval(20);
    bool worked = false;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      auto* restore =
          qobject_cast<TZinKestalMetadataRestoreForm*>(QApplication::activeModalWidget());
      if (restore == nullptr || worked) return;
      worked = true;
      Child<QComboBox>(*restore, "ServersComboBox")
          .setCurrentText(QString::fromStdString(server_name_));
      restore->RefreshDatabases(true);
      const auto found =
          Child<QListWidget>(*restore, "IbGdbListBox").findItems("Oak", Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      Child<QListWidget>(*restore, "IbGdbListBox").setCurrentItem(found.first());
      restore->IbGdbListBoxClick();
      ASSERT_EQ(Child<QListWidget>(*restore, "IbArchivesListBox").count(), 1);
      dialogs_->Answer(mrYes);
      Child<QPushButton>(*restore, "OKButton").click();
      if (then == Then::kCancel) Child<QPushButton>(*restore, "CancelButton").click();
    });
    watcher.start();
    restore_action->trigger();
    EXPECT_TRUE(worked) << "the restore dialog did not show";
  };
  {
    ibx::TIBDatabase other_desk;
    other_desk.SetDatabaseName(oak);
    other_desk.Params().Add("user_name=ANN");
    other_desk.Params().Add("password=Ann-Secret-1");
    other_desk.Open();
    restore_from_menu(Then::kCancel);
    EXPECT_NE(dialogs_->LastText().find("There are users connected to this database."),
              std::string::npos)
        << dialogs_->LastText();
    other_desk.Close();
  }
  EXPECT_TRUE(form.IsDatabaseConnected()) << "the refused restore logged ANN out";
  EXPECT_EQ(form.logins_for_updates.size(), logins) << "ANN was asked to log in again";
  meta::SetRestoreRenamesHere(false);
  restore_from_menu(Then::kWait);
  meta::SetRestoreRenamesHere(true);
  EXPECT_EQ(dialogs_->LastText(), "Your restore for the selected database has been finished.");
  ASSERT_TRUE(form.IsDatabaseConnected()) << dialogs_->LastText();
  EXPECT_EQ(rtl::UpperCase(form.DataModule()->CurrentUser()), "ANN");
  EXPECT_EQ(form.logins_for_updates.size(), logins) << "ANN was asked to log in again";
  // The database every program names is the archive's, under its own name.
  EXPECT_EQ(meta::DbAliasService().AliasPath("Oak"), server_root_ + "/data/Oak.fdb");
  {
    ibx::TIBQuery query(&form.DataModule()->IBDatabase());
    ibx::TIBTransaction transaction(&form.DataModule()->IBDatabase());
    query.SetTransaction(&transaction);
    query.SQL().Add("select count(*) from rdb$relations where rdb$relation_name = 'AFTER_BACKUP'");
    transaction.StartTransaction();
    query.Open();
    EXPECT_EQ(query.Fields(0).AsInteger(), 0) << "the change after the backup is still there";
    query.Close();
    transaction.Commit();
  }

  // A script run by ANN, recorded and seen in the event log.
  const std::string script = folder_ + "notes.sqlpatch";
  std::ofstream(script) << "update QV_OPTIONS set WEBEXPORTPATH = WEBEXPORTPATH#\n";
  TZinRunSQLScriptExec run(*form.DataModule());
  run.SQLFileName = script;
  run.Execute();
  run.RecordRun();
  EXPECT_FALSE(run.GetAnySQLErrors());
  const auto read = [&](const std::string& sql) {
    ibx::TIBQuery query(&form.DataModule()->IBDatabase());
    ibx::TIBTransaction transaction(&form.DataModule()->IBDatabase());
    query.SetTransaction(&transaction);
    query.SQL().Add(sql);
    transaction.StartTransaction();
    std::string rows;
    for (query.Open(); !query.Eof(); query.Next()) rows += query.Fields(0).AsString() + ";";
    query.Close();
    transaction.Commit();
    return rows;
  };
  EXPECT_EQ(read("select SQL_SUCCESSFUL_YN || ' ' || SQL_RUN_USER from sy_sql_scripts"), "y ANN;");
  // The wizard's database got the whole cemetery schema at the first log-in.
  std::ifstream count(ZIN_TEST_SCHEMA_SCRIPT_COUNT);
  std::string revision;
  count >> revision;
  EXPECT_EQ(read("select revision_value from sy_sch_revisions where revision_name = 'cem'"),
            revision + ";");
  EXPECT_EQ(read("select count(*) from rdb$relations where rdb$relation_name in ('CEMPLOT', "
                 "'CEMOCC', 'QV_CONTACTS')"),
            "3;");
  // The wizard's groups, each with its share of the rights.
  EXPECT_EQ(
      read("select trim(g.group_code) || ' ' || (select count(*) from sy_ath_groups_rights r where "
           "r.group_code = g.group_code) || ' ' || (select count(*) from sy_ath_groups_rights r "
           "where "
           "r.group_code = g.group_code and r.right_code = 'sy_admin_auth') from sy_ath_groups g "
           "where g.group_code <> 'sy_admins' order by 1"),
      "QVWEBEXP_ADMINS 14 1;QVWEBEXP_PUBLIC 5 0;QVWEBEXP_STAFF 13 0;VKR_ADMINS 14 1;");
  EXPECT_EQ(read("select trim(group_code) from sy_ath_groups_users where user_code = 'ANN'"),
            "QVWEBEXP_ADMINS;");
  TZINEventEntriesReportForm events(*form.DataModule());
  events.ckbErrors->setChecked(false);
  EXPECT_EQ(events.CountEntries(), 1) << "the run, as information";
  form.FileCloseActionExecute();

  // The operator account was made on the server with the password typed.
  ibx::TIBDatabase as_operator;
  as_operator.SetDatabaseName(server_name_ + ":" + server_root_ + "/data/Oak.fdb");
  as_operator.Params().Add("user_name=kestal_operator");
  as_operator.Params().Add("password=Operator-1");
  EXPECT_NO_THROW(as_operator.Open());
  as_operator.Close();
}

}  // namespace
}  // namespace zin

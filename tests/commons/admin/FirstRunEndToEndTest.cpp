// The desktop's first run on a fresh machine: an empty common data folder, no
// metadata database, and a fresh cemetery database opened by its file path
// (as the desktop opens the one named on its command line). Backup, restore,
// optimise and a new database then work from the main window, and the
// questions that guard the open database leave it alone when answered No.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "commons/admin/MainFormTestSupport.h"
#include "commons/admin/ZinIbxBackupRestoreWizardFrm.h"
#include "commons/admin/ZinKestalMetadataBackupFrm.h"
#include "commons/admin/ZinMaintenanceQuestions.h"
#include "commons/admin/ZinNewDatabaseDM.h"
#include "commons/admin/ZinNewDatabaseFrm.h"
#include "commons/metadata/KMDDao.h"
#include "commons/metadata/MetadataTestSupport.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinOptions.h"
#include "support/TestDatabase.h"

namespace zin {
namespace {

using uitest::Child;

// The main window with its maintenance handlers in reach.
class FirstRunMainForm : public TestMainForm {
 public:
  using TestMainForm::TestMainForm;
  using TZINMainForm::MaintenanceBackup;
  using TZINMainForm::MaintenanceOptimize;
  using TZINMainForm::MaintenanceRestore;
};

// Answers the modal dialogs the action under test opens, as a person would:
// `step` sees the active modal dialog on every tick until it answers true.
class ModalDriver {
 public:
  explicit ModalDriver(std::function<bool(QWidget&)> step) : step_(std::move(step)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal != nullptr && step_(*modal)) {
        timer_.stop();
      } else if (modal != nullptr && clock_.hasExpired(kPatienceMs)) {
        // A dialog the step never accepts would hold the run (and the
        // security database's lock) for good: close it and fail instead.
        timer_.stop();
        modal->close();
      }
    });
    clock_.start();
    timer_.start();
  }
  bool Done() const { return !timer_.isActive(); }

 private:
  static constexpr qint64 kPatienceMs = 60000;
  std::function<bool(QWidget&)> step_;
  QElapsedTimer clock_;
  QTimer timer_;
};

ibx::TUserInfo ServerUser(const std::string& name) {
  ibx::TUserInfo info;
  info.UserName = name;
  return info;
}

class FirstRunEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    meta::MetadataSettings settings;
    settings.admin_password_file = sandbox_.Root() / "config/admin.password";
    meta::SetMetadataSettings(settings);
    InitializeOptionFiles();
    folder_ = sandbox_.Root() / "bin/";
    SetLogFileName(folder_ + "desktop.log");
    // The schema script the build ships beside the program, for the new database.
    std::filesystem::copy_file(ZIN_TEST_SCHEMA_SCRIPT, folder_ + "cem.sql");
    previous_lister_ = SetServerUserLister([](const std::string&) {
      return std::vector{ServerUser("SYSDBA"), ServerUser("kestal_operator"), ServerUser("ANN")};
    });
    form_ = std::make_unique<FirstRunMainForm>(folder_);
    form_->AppSchemaID = "cem";
    form_->skip_schema_manager = true;
  }
  void TearDown() override {
    form_.reset();
    SetNewDatabaseWizardRunner({});
    SetServerUserLister(previous_lister_);
    meta::KmdStorage().Close();
    // The global services keep rows of this sandbox's metadata database.
    meta::DbAliasService().DbAliases().Clear();
    meta::DbArchiveService().Archives().Clear();
    FinalizeOptionFiles();
    meta::SetMetadataSettings({});
    SetLogFileName("");
  }

  std::string Root(const std::string& name) const { return sandbox_.Root() / name; }
  std::string ArchivesFolder() const { return Root("common/kestal/firebird/archives/"); }

  // The parameters the log-in gives for the database named on the command line.
  rtl::TStringList DemoLogin() const {
    rtl::TStringList params;
    params.Add("USERNAME=sysdba");
    params.Add("PASSWORD=x");
    params.Add("ALIASHOSTNAME=<local>:demo");
    params.Add("ALIASHOST=<local>");
    params.Add("ALIASNAME=demo");
    params.Add("DATABASENAME=" + demo_.Path());
    return params;
  }
  void OpenDemo() {
    ASSERT_FALSE(std::filesystem::exists(Root("common/kestal/kestal_metadata.fdb")))
        << "a machine's first run";
    form_->answers.push_back(DemoLogin());
    form_->FileOpenActionExecute();
    ASSERT_TRUE(form_->IsDatabaseConnected()) << dialogs_->LastText();
  }
  // File > Maintenance > Backup, the backup started as soon as it shows.
  void BackUp() {
    ModalDriver driver([](QWidget& modal) {
      auto* backup = qobject_cast<TZinKestalMetadataBackupForm*>(&modal);
      if (backup == nullptr || Child<QLineEdit>(*backup, "BackupLocationEdit").text().isEmpty())
        return false;
      backup->OKButtonClick();
      return true;
    });
    form_->MaintenanceBackup();
    ASSERT_TRUE(driver.Done());
  }
  // File > Maintenance > Restore of the demo's newest archive.
  ModalDriver RestoreDriver(bool close_after_question) {
    return ModalDriver([close_after_question](QWidget& modal) {
      auto* restore = qobject_cast<TZinKestalMetadataRestoreForm*>(&modal);
      if (restore == nullptr) return false;
      auto& list = Child<QListWidget>(*restore, "IbGdbListBox");
      const auto found = list.findItems("demo", Qt::MatchExactly);
      if (found.size() != 1) return false;
      list.setCurrentItem(found.first());
      restore->IbGdbListBoxClick();
      restore->OKButtonClick();
      if (close_after_question) static_cast<QDialog*>(restore)->reject();
      return true;
    });
  }

  // The log-ins read the server's users from its security database, which
  // another test process's embedded engine may hold.
  testsupport::SecurityDatabaseLock lock_;
  testing::PlatformSandbox sandbox_;
  testsupport::TestDatabase demo_;
  std::string folder_;
  ServerUserLister previous_lister_;
  ScopedRecordingDialogs dialogs_;
  std::unique_ptr<FirstRunMainForm> form_;
};

TEST_F(FirstRunEndToEndTest, BackUpRestoreOptimiseAndANewDatabaseFromAnEmptyMachine) {
  ASSERT_NO_FATAL_FAILURE(OpenDemo());

  ASSERT_NO_FATAL_FAILURE(BackUp());
  std::vector<std::filesystem::path> archives;
  for (const auto& entry : std::filesystem::directory_iterator(ArchivesFolder()))
    archives.push_back(entry.path());
  ASSERT_EQ(archives.size(), 1u) << dialogs_->LastText();
  EXPECT_EQ(archives[0].filename().string().rfind("demo-", 0), 0u);
  EXPECT_EQ(dialogs_->LastText(),
            "The backup for the selected database has been finished.\n\n" +
                BackupWrittenText(archives[0].string(), std::filesystem::file_size(archives[0])));
  EXPECT_EQ(meta::DbAliasService().AliasPath("demo"), demo_.Path())
      << "the database opened by its path became an alias";

  // A trial restore over the open database: asked, closed, restored, opened again.
  dialogs_->Answer(mrYes);
  form_->answers.push_back(DemoLogin());
  {
    ModalDriver driver = RestoreDriver(false);
    form_->MaintenanceRestore();
    ASSERT_TRUE(driver.Done());
  }
  ASSERT_GE(dialogs_->Count(), 2);
  const auto& records = dialogs_->Records();
  const auto asked = std::find_if(records.begin(), records.end(), [](const auto& r) {
    return r.message.text.rfind("Replace the database demo with the backup of ", 0) == 0;
  });
  ASSERT_NE(asked, records.end());
  EXPECT_NE(asked->message.text.find(archives[0].string()), std::string::npos);
  EXPECT_EQ(asked->message.default_button, TMsgDlgBtn::mbNo);
  EXPECT_EQ(dialogs_->LastText(), "Your restore for the selected database has been finished.");
  ASSERT_TRUE(form_->IsDatabaseConnected()) << "opened again after the restore";

  // Optimise: asked, then backed up and restored by the wizard.
  dialogs_->Answer(mrYes);
  form_->answers.push_back(DemoLogin());
  std::string optimised;
  {
    int stage = 0;
    ModalDriver driver([&](QWidget& modal) {
      auto* wizard = qobject_cast<TZinIbxBackupRestoreWizardForm*>(&modal);
      if (wizard == nullptr || wizard->Working()) return false;
      auto& next = Child<QPushButton>(*wizard, "btnNext");
      auto& finish = Child<QPushButton>(*wizard, "btnFinish");
      if (stage < 2 && next.isEnabled()) {
        ++stage;
        next.click();
      } else if (stage == 2 && finish.isEnabled()) {
        optimised = Child<QPlainTextEdit>(*wizard, "memFinished").toPlainText().toStdString();
        finish.click();
        return true;
      }
      return false;
    });
    form_->MaintenanceOptimize();
    ASSERT_TRUE(driver.Done());
  }
  EXPECT_EQ(optimised, "The database has been optimized.");
  ASSERT_TRUE(form_->IsDatabaseConnected());

  // A new database through the wizard, then back to the demo.
  dialogs_->Answer(mrYes);
  form_->answers.push_back(DemoLogin());
  SetNewDatabaseWizardRunner([](TZINNewDatabaseForm& wizard) {
    Child<QLineEdit>(wizard, "edtDataBaseName").setText("Elm");
    wizard.actNextExecute();
    // ANN, a user the server has already: nobody is added to this machine's
    // security database.
    UserTables& tables = wizard.Data().Tables();
    EXPECT_EQ(tables.users.size(), 1u);
    for (const TAuthUser& user : tables.users)
      tables.memberships.emplace_back(user.UserCode, wizard.Data().ProgramName() + "_ADMINS");
    wizard.FormUpdateUIActionExecute();
    EXPECT_TRUE(Child<QPushButton>(wizard, "btnFinish").isEnabled());
    Child<QPushButton>(wizard, "btnFinish").click();
    return wizard.result() == QDialog::Accepted;
  });
  form_->FileNewActionExecute();
  const std::string elm = Root("common/kestal/firebird/Elm.fdb");
  EXPECT_TRUE(std::filesystem::exists(elm)) << dialogs_->LastText();
  EXPECT_EQ(testsupport::ScalarOn(elm,
                                  "select count(*) from rdb$relations where "
                                  "rdb$relation_name in ('CEMPLOT', 'QV_CONTACTS')"),
            2)
      << "the new database got the cemetery schema when it was first opened";
  EXPECT_TRUE(form_->IsDatabaseConnected());
  EXPECT_EQ(form_->ParamsList().Values("ALIASNAME"), "demo");
}

TEST_F(FirstRunEndToEndTest, AnsweringNoLeavesTheOpenDatabaseAsItWas) {
  ASSERT_NO_FATAL_FAILURE(OpenDemo());
  ASSERT_NO_FATAL_FAILURE(BackUp());
  // A row stored after the backup: a restore from that backup, or a new
  // database in the same place, would not have it. Read on a connection of
  // its own, so what the engine keeps in memory counts, not the file's bytes.
  demo_.RunSql(
      "insert into SY_EVT_ENTRIES (ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, ENTRY_DESCRIPTION)"
      " values ('I', 'test', 'after backup', 'kept');");
  const auto kept = [this] {
    return testsupport::ScalarOn(demo_.Path(),
                                 "select count(*) from SY_EVT_ENTRIES where"
                                 " ENTRY_CATEGORY = 'after backup'");
  };

  dialogs_->Answer(mrNo);
  {
    ModalDriver driver = RestoreDriver(true);
    form_->MaintenanceRestore();
    ASSERT_TRUE(driver.Done());
  }
  EXPECT_EQ(dialogs_->LastText().rfind("Replace the database demo with the backup of ", 0), 0u)
      << dialogs_->LastText();
  EXPECT_EQ(dialogs_->Records().back().message.default_button, TMsgDlgBtn::mbNo);
  EXPECT_TRUE(form_->IsDatabaseConnected());
  EXPECT_EQ(kept(), 1);

  struct Case {
    const char* action;
    std::function<void()> run;
  };
  bool wizard_shown = false;
  SetNewDatabaseWizardRunner([&](TZINNewDatabaseForm&) { return wizard_shown = true; });
  const Case cases[] = {
      {"optimise it", [this] { form_->MaintenanceOptimize(); }},
      {"create a new database", [this] { form_->FileNewActionExecute(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    dialogs_->Answer(mrNo);
    c.run();
    EXPECT_EQ(dialogs_->LastText(),
              std::string("The database demo is open. Close it to ") + c.action + "?");
    EXPECT_EQ(dialogs_->Records().back().message.default_button, TMsgDlgBtn::mbNo);
    EXPECT_TRUE(form_->IsDatabaseConnected());
  }
  EXPECT_FALSE(wizard_shown);
  EXPECT_EQ(kept(), 1);
}

}  // namespace
}  // namespace zin

/*
 * Drives the new-database wizard as a user would, by filling widgets found by object name and
 * triggering Next and Finish, then checks the page shown, the enabled buttons, the recorded
 * dialogs and the database file on disk. The fixture swaps the function that lists a server's
 * users for one that reads `server_users_`, so a test decides who exists on the server. The form
 * is built on first use and shared by the test body through `Form()`. Users, memberships and
 * passwords are reached directly through the form's data tables, which means the button states
 * have to be refreshed by hand after such an edit.
 */
#include "commons/admin/ZinNewDatabaseFrm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "commons/metadata/MetadataTestSupport.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace zin {
namespace {

using uitest::Child;

// The check returns its message instead of throwing, and an empty string means the name is
// accepted. The accented letter, two UTF-8 bytes above the ASCII range, is refused like the hyphen
// and the dot. The empty name passes here; it is the disabled Next button that holds it back in
// the wizard.
TEST(ZinNewDatabaseFrmTest, DatabaseNamesTakeOnlyLettersDigitsBlanksAndUnderscores) {
  const std::string refused =
      "You may only use letters, numbers, spaces or underscores in your database name.";
  const struct {
    const char* name;
    bool accepted;
  } cases[] = {{"my-db", false},
               {"oak.hill", false},
               {"caf\xc3\xa9", false},
               {"Oak Hill_2", true},
               {"lower case", true},
               {"  padded  ", true},
               {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckDatabaseName(c.name), c.accepted ? "" : refused);
  }
}

// Leaves the last name unset, which the test of missing names relies on.
ibx::TUserInfo User(const std::string& name, const std::string& first = {}) {
  ibx::TUserInfo info;
  info.UserName = name;
  info.FirstName = first;
  return info;
}

// The wizard on the local server of a sandboxed metadata database, its
// server's users given by the test.
class ZinNewDatabaseWizardTest : public metatest::MetadataTest {
 protected:
  // The lister captures `this` and reads `server_users_` at the time of the call, so a list
  // replaced later in a test is what the next load sees.
  void SetUp() override {
    MetadataTest::SetUp();
    previous_ = SetServerUserLister([this](const std::string&) { return server_users_; });
  }
  // The form goes first, while the lister and the sandbox it may use are still there. The lister
  // must be put back because it is global and its lambda points into this fixture.
  void TearDown() override {
    form_.reset();
    SetServerUserLister(previous_);
    MetadataTest::TearDown();
  }
  // Built lazily so that a test can set `server_users_` before the wizard exists. Later calls
  // return the same form, with what was typed in it.
  TZINNewDatabaseForm& Form() {
    if (!form_) form_ = std::make_unique<TZINNewDatabaseForm>(nullptr, "qvdesk");
    return *form_;
  }
  // A failed ASSERT leaves only this helper, not the calling test, which then goes on from the
  // wrong page.
  void ToUserPage() {
    Child<QLineEdit>(Form(), "edtDataBaseName").setText("Oak Hill");
    Form().actNextExecute();
    ASSERT_EQ(Form().ActivePage(), &Child<QWidget>(Form(), "UserTabSheet"));
  }

  // Saving the wizard's users keeps the server's users in step, in its
  // security database.
  testsupport::SecurityDatabaseLock lock_;
  // Neither name counts as an application user: the first is the database administrator, the
  // second the operator account. With this default list the wizard offers its own administrator
  // and asks for no operator password.
  std::vector<ibx::TUserInfo> server_users_{User("SYSDBA"), User("kestal_operator")};
  ServerUserLister previous_;
  std::unique_ptr<TZINNewDatabaseForm> form_;
  ScopedRecordingDialogs dialogs_;
};

TEST_F(ZinNewDatabaseWizardTest, NextNeedsANameAndRefusesAForbiddenOne) {
  EXPECT_FALSE(Child<QPushButton>(Form(), "btnNext").isEnabled());
  Child<QLineEdit>(Form(), "edtDataBaseName").setText("my-db");
  // Any text enables Next; the characters are judged only when Next runs, which then stays on the
  // page and shows the message.
  EXPECT_TRUE(Child<QPushButton>(Form(), "btnNext").isEnabled());
  Form().actNextExecute();
  EXPECT_EQ(Form().ActivePage(), &Child<QWidget>(Form(), "tbsDatabase"));
  EXPECT_EQ(dialogs_->LastText(),
            "You may only use letters, numbers, spaces or underscores in your database name.");
  ToUserPage();
  EXPECT_EQ(Form().windowTitle().toStdString(), "Create a New Database");
}

TEST_F(ZinNewDatabaseWizardTest,
       AServerWithoutApplicationUsersOffersTheDefaultAdministratorWithoutAPassword) {
  ToUserPage();
  UserTables& tables = Form().Data().Tables();
  // Two server users yield one row, and that row is the built-in default, not either of them.
  ASSERT_EQ(tables.users.size(), 1u);
  EXPECT_EQ(tables.users[0].UserCode, "KESTAL");
  EXPECT_EQ(tables.memberships, (std::vector<std::pair<std::string, std::string>>{
                                    {"KESTAL", "VKR_ADMINS"}, {"KESTAL", "QVDESK_ADMINS"}}));
  // Both groups KESTAL belongs to stand at N here as well, so this list gives the groups on offer
  // while the memberships above tell who is in them.
  EXPECT_EQ(Child<TZinIbxUserFrame>(Form(), "frameUsers").AllGroupsSH.CommaText(),
            "QVDESK_ADMINS=N,QVDESK_PUBLIC=N,QVDESK_STAFF=N,VKR_ADMINS=N");
  EXPECT_TRUE(tables.passwords.Values("KESTAL").empty()) << "no password is built in";
  EXPECT_FALSE(Child<QPushButton>(Form(), "btnFinish").isEnabled());
  EXPECT_NE(Child<QLabel>(Form(), "lblPasswordsNeeded").text().toStdString().find("KESTAL"),
            std::string::npos);

  // Writing to the table bypasses the widgets, so the update action is run by hand before the
  // buttons are read.
  tables.passwords.SetValues("KESTAL", "Typed-1");
  Form().FormUpdateUIActionExecute();
  EXPECT_TRUE(Child<QPushButton>(Form(), "btnFinish").isEnabled())
      << "the operator account is on the server already";
  EXPECT_TRUE(Child<QLabel>(Form(), "lblPasswordsNeeded").text().isEmpty());
}

TEST_F(ZinNewDatabaseWizardTest, ServerUsersNeedNoPasswordButANewOperatorAccountDoes) {
  server_users_ = {User("SYSDBA"), User("ANN", "Ann")};
  ToUserPage();
  UserTables& tables = Form().Data().Tables();
  ASSERT_EQ(tables.users.size(), 1u);
  EXPECT_EQ(tables.users[0].FirstName, "Ann");
  // ANN came with a first name only, so the gap in the last name is filled with the code.
  EXPECT_EQ(tables.users[0].LastName, "ANN") << "a missing name becomes the user code";
  // ANN now has a group and needs no password, yet Finish stays disabled until the operator
  // password is typed below.
  tables.memberships.emplace_back("ANN", "QVDESK_STAFF");
  Form().FormUpdateUIActionExecute();
  EXPECT_FALSE(Child<QPushButton>(Form(), "btnFinish").isEnabled());

  Child<QLineEdit>(Form(), "edtOperatorPassword").setText("Op-1");
  Child<QLineEdit>(Form(), "edtOperatorConfirm").setText("Op-2");
  // Differing passwords do not disable Finish; they are compared on the click, which then clears
  // the password field so that it has to be typed again.
  EXPECT_TRUE(Child<QPushButton>(Form(), "btnFinish").isEnabled());
  Child<QPushButton>(Form(), "btnFinish").click();
  EXPECT_EQ(dialogs_->LastText(), "Password and Confirm passwords do not match. Please try again");
  // Rejected is also a dialog's initial result, so this shows that the wizard was not accepted,
  // not that it was closed.
  EXPECT_EQ(Form().result(), QDialog::Rejected);
  EXPECT_TRUE(Child<QLineEdit>(Form(), "edtOperatorPassword").text().isEmpty());

  Child<QLineEdit>(Form(), "edtOperatorPassword").setText("Op-1");
  Child<QLineEdit>(Form(), "edtOperatorConfirm").setText("Op-1");
  Child<QPushButton>(Form(), "btnFinish").click();
  EXPECT_EQ(Form().result(), QDialog::Accepted);
  EXPECT_EQ(Form().Data().OperatorPassword, "Op-1");
}

TEST_F(ZinNewDatabaseWizardTest, AFailedCreationKeepsTheWizardOnItsPageWithWhatWasTyped) {
  // A stray file where the new database would go makes the creation fail.
  const std::string stray = Root("common/kestal/firebird/Oak Hill.fdb");
  // The folder has to exist before the stream can create the file. The temporary stream closes at
  // the end of its statement, so the file is complete before Finish is clicked.
  std::filesystem::create_directories(std::filesystem::path(stray).parent_path());
  std::ofstream(stray) << "not a database";
  server_users_ = {User("SYSDBA"), User("ANN", "Ann")};
  Child<QLineEdit>(Form(), "edtOrganization").setText("Oak Hill Cemetery");
  ToUserPage();
  Form().Data().Tables().memberships.emplace_back("ANN", "QVDESK_STAFF");
  Child<QLineEdit>(Form(), "edtOperatorPassword").setText("Op-1");
  Child<QLineEdit>(Form(), "edtOperatorConfirm").setText("Op-1");
  Child<QPushButton>(Form(), "btnFinish").click();

  EXPECT_EQ(Form().result(), QDialog::Rejected);
  EXPECT_EQ(dialogs_->Count(), 1) << "the error is shown";
  EXPECT_EQ(Form().ActivePage(), &Child<QWidget>(Form(), "UserTabSheet"));
  EXPECT_EQ(Child<QLineEdit>(Form(), "edtDataBaseName").text(), "Oak Hill");
  EXPECT_EQ(Child<QLineEdit>(Form(), "edtOrganization").text(), "Oak Hill Cemetery");
  EXPECT_EQ(Child<QLineEdit>(Form(), "edtOperatorPassword").text(), "Op-1");
  EXPECT_EQ(Form().Data().Tables().memberships.size(), 1u);
  // The name field sits on an earlier page, so controls beyond the current page must be usable
  // again too.
  for (const char* control : {"edtDataBaseName", "btnFinish", "btnCancel"}) {
    SCOPED_TRACE(control);
    EXPECT_TRUE(Child<QWidget>(Form(), control).isEnabled());
  }

  // Mended, the same Finish creates the database the main window then opens.
  std::filesystem::remove(stray);
  // Nothing is retyped between the two clicks, which proves that the kept input is enough to
  // succeed.
  Child<QPushButton>(Form(), "btnFinish").click();
  EXPECT_EQ(Form().result(), QDialog::Accepted);
  rtl::TStringList params;
  EXPECT_EQ(Form().OpenData(params), 1);
  EXPECT_EQ(params.Values("DATABASENAME"), stray);
  EXPECT_EQ(testsupport::ScalarOn(stray, "select MON$PAGE_SIZE from MON$DATABASE"), 8192);
}

TEST_F(ZinNewDatabaseWizardTest, UsersGoneFromTheServerLeaveTheListWithTheirGroups) {
  server_users_ = {User("ANN"), User("BOB")};
  // The reference is taken before the reload and read after it, so the reload has to change these
  // tables in place.
  UserTables& tables = Form().Data().Tables();
  tables.memberships.emplace_back("BOB", "QVDESK_STAFF");
  server_users_ = {User("ANN")};
  Form().LoadServerUsers();
  ASSERT_EQ(tables.users.size(), 1u);
  EXPECT_EQ(tables.users[0].UserCode, "ANN");
  EXPECT_TRUE(tables.memberships.empty());
}

TEST_F(ZinNewDatabaseWizardTest, OpenDataCreatesTheDatabaseAndGivesItsParameters) {
  // The blanks around the name are dropped: " Oak " gives the file Oak.fdb and the alias Oak. No
  // page is walked through here, so `OpenData` itself creates the database.
  Child<QLineEdit>(Form(), "edtDataBaseName").setText(" Oak ");
  rtl::TStringList params;
  EXPECT_EQ(Form().OpenData(params), 1);
  const std::string path = params.Values("DATABASENAME");
  EXPECT_EQ(path, Root("common/kestal/firebird/Oak.fdb"))
      << "a local database is opened by its path";
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(testsupport::ScalarOn(path, "select MON$PAGE_SIZE from MON$DATABASE"), 8192)
      << "the page size the cemetery schema's indexes need";
  EXPECT_EQ(params.Values("USERNAME"), "sysdba");
  EXPECT_EQ(params.Values("ALIASNAME"), "Oak");
  EXPECT_EQ(params.Values("ALIASHOSTNAME"), "<local>:Oak");
  // Once the database exists there is nothing left to cancel.
  EXPECT_FALSE(Child<QPushButton>(Form(), "btnCancel").isEnabled());
}

}  // namespace
}  // namespace zin

/*
 * Checks how the connect dialog turns typed fields into log-in parameters. The tests fill the form
 * through Log, click OK where its checks or the remembered user matter, and read the outcome from
 * BuildParamList. An upgrade log-in takes a further step there: a replaceable check decides
 * whether it is exchanged for the administrator's.
 */
#include "commons/admin/ZinIbxConnectFrm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "commons/metadata/MetadataTestSupport.h"
#include "commons/metadata/ZinINetHttp.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/metadata/ZinPatchFinder.h"
#include "commons/ui/UITestSupport.h"

namespace zin {
namespace {

using uitest::Child;

// A dialog over a fresh metadata database that registers the database "oak"
// on the local server.
class ZinIbxConnectFrmTest : public metatest::MetadataTest {
 protected:
  // The alias row is filed under the suite "cem", so the service must be set to the same suite for
  // the dialog to list "oak".
  void SetUp() override {
    MetadataTest::SetUp();
    oak_path_ = Root("common/oak.fdb");
    Exec("insert into DB_ALIASES values ('cem', 'oak', '" + oak_path_ + "')");
    meta::DbAliasService().SetSuite("cem");
    meta::DbAliasService().SetServerName("<local>");
  }
  // The upgrade check is static and the alias service is shared, so both would otherwise carry
  // over into the next test.
  void TearDown() override {
    TZinIbxConnectForm::SetUpgradeLoginCheck({});
    meta::DbAliasService().SetSuite("");
    MetadataTest::TearDown();
  }

  // PrepareForm runs first because it empties the password box; called later, it would wipe what
  // was typed. Without choose_oak the current row becomes -1, which is no selection.
  void Log(TZinIbxConnectForm& form, const char* user, const char* password, bool choose_oak) {
    form.PrepareForm(true);
    Child<QLineEdit>(form, "UsernameEdit").setText(user);
    Child<QLineEdit>(form, "PasswordEdit").setText(password);
    auto& databases = Child<QListWidget>(form, "IbGdbListBox");
    if (choose_oak) {
      auto found = databases.findItems("oak", Qt::MatchExactly);
      // A fatal assertion in a helper ends only the helper, and the calling test still goes on.
      ASSERT_EQ(found.size(), 1);
      databases.setCurrentItem(found.first());
    } else {
      databases.setCurrentRow(-1);
    }
  }

  std::string oak_path_;
};

// The name is typed as "Bob" and comes back as "bob", both in the parameters and as the user
// remembered for the next log-in.
TEST_F(ZinIbxConnectFrmTest, OkReturnsTheLoginInLowerCaseAndTheChosenDatabase) {
  TZinIbxConnectForm form;
  Log(form, "Bob", "x", true);
  form.OkButtonClick();
  rtl::TStringList params;
  form.BuildParamList(params);
  EXPECT_EQ(params.Values("USERNAME"), "bob");
  EXPECT_EQ(params.Values("PASSWORD"), "x");
  EXPECT_EQ(params.Values("ALIASHOSTNAME"), "localhost:oak");
  EXPECT_EQ(params.Values("ALIASHOST"), "<local>");
  EXPECT_EQ(params.Values("ALIASNAME"), "oak");
  // Local databases open in this process: the bare path.
  EXPECT_EQ(params.Values("DATABASENAME"), oak_path_);
  EXPECT_EQ(UsrIni().ReadString("IbxLogin", "USERNAME", ""), "bob");
  EXPECT_FALSE(form.LoginAsFirebirdSysdba);
}

TEST_F(ZinIbxConnectFrmTest, WithoutADatabaseOnlyTheLoginIsReturned) {
  TZinIbxConnectForm form;
  Log(form, "bob", "x", false);
  rtl::TStringList params;
  form.BuildParamList(params);
  // These are the user name and the password. The alias and database lines appear only when a
  // database is chosen.
  EXPECT_EQ(params.Count(), 2);
}

// A password of blanks counts as none, so OK throws for SYSDBA until a real one is typed. The
// administrator's name is not remembered, which leaves "bob" in the user's settings.
TEST_F(ZinIbxConnectFrmTest, AdministratorNeedsAPasswordAndKeepsTheRememberedUser) {
  UsrIni().WriteString("IbxLogin", "USERNAME", "bob");
  TZinIbxConnectForm form;
  Log(form, "SYSDBA", "  ", true);
  try {
    form.OkButtonClick();
    FAIL() << "an empty administrator password was accepted";
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(), "You must enter the SYSDBA password before continuing.");
  }
  Child<QLineEdit>(form, "PasswordEdit").setText("secret");
  form.OkButtonClick();
  rtl::TStringList params;
  form.BuildParamList(params);
  EXPECT_EQ(params.Values("USERNAME"), "sysdba");
  EXPECT_EQ(params.Values("PASSWORD"), "secret");
  EXPECT_TRUE(form.LoginAsFirebirdSysdba);
  EXPECT_EQ(UsrIni().ReadString("IbxLogin", "USERNAME", ""), "bob");
}

// Neither the configured fallback password nor text left in the box from before may show up once
// the form is prepared. Passing false selects the mode titled "Create".
TEST_F(ZinIbxConnectFrmTest, NoPasswordIsOfferedInEitherMode) {
  meta::MetadataSettings settings = meta::GetMetadataSettings();
  settings.fallback_admin_password = "masterkey";
  meta::SetMetadataSettings(settings);
  TZinIbxConnectForm form;
  Child<QLineEdit>(form, "PasswordEdit").setText("left over");
  form.PrepareForm(false);
  EXPECT_EQ(form.windowTitle(), "Create");
  EXPECT_TRUE(Child<QLineEdit>(form, "PasswordEdit").text().isEmpty());
}

// Goes through the three outcomes of the check. A refusal throws, a failed download throws the
// same type with its own advice, and a pass replaces the typed log-in by sysdba with the fallback
// password.
TEST_F(ZinIbxConnectFrmTest, UpgradeLoginIsCheckedBeforeItBecomesTheAdministrator) {
  TZinIbxConnectForm form;
  Log(form, "upgrade", "wrong", true);
  rtl::TStringList params;
  TZinIbxConnectForm::SetUpgradeLoginCheck(
      [](const std::string&, const std::string&) { return false; });
  EXPECT_THROW(form.BuildParamList(params), meta::EZinUpdatePasswordException);
  // The list is filled only after the check has passed, so the same one can be used for the next
  // attempts.
  EXPECT_EQ(params.Count(), 0);

  // The return type has to be written out, as a body that only throws would be deduced as void and
  // not convert to a check returning bool.
  TZinIbxConnectForm::SetUpgradeLoginCheck([](const std::string&, const std::string&) -> bool {
    throw meta::EINetDownloadError("Not Found (404)", 404);
  });
  try {
    form.BuildParamList(params);
    FAIL() << "a build without validation data took the upgrade login";
  } catch (const meta::EZinUpdatePasswordException& e) {
    EXPECT_STREQ(e.what(),
                 "The UPGRADE user is only available for deployed versions, please retry using the "
                 "SYSDBA login");
  }

  TZinIbxConnectForm::SetUpgradeLoginCheck(
      [](const std::string&, const std::string&) { return true; });
  form.BuildParamList(params);
  EXPECT_TRUE(form.LoginAsSchemaUpdates);
  EXPECT_EQ(params.Values("USERNAME"), "sysdba");
  EXPECT_EQ(params.Values("PASSWORD"), meta::GetMetadataSettings().fallback_admin_password);
}

}  // namespace
}  // namespace zin

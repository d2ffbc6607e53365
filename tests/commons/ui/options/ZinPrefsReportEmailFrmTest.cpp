/*
 * Drives the report e-mail settings panel as a user would and checks what it leaves behind in the
 * user's options section and in a separate password file. A test fills the widgets by object name,
 * calls ValidateUpdates and then ApplyUpdates, and reads the result through Stored and
 * EmailPasswordFileText. The options service is shared, so the fixture selects user "meg" before a
 * test and clears the name afterwards. Further tests cover refused input, reloading on show, and
 * moving a password from the options to the file.
 */
#include "commons/admin/ZinPrefsReportEmailFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commons/metadata/MetadataTestSupport.h"
#include "commons/metadata/ZinMetadataINIFiles.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZINTestCurrencyEditv3.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinStringsScramble.h"
#include "commons/utils/ZinSysUtils.h"

namespace zin {
namespace {

using uitest::Child;
namespace fs = std::filesystem;

// Reads the bytes unchanged, so a trailing newline counts in comparisons. A file that cannot be
// opened gives an empty string, not an exception.
std::string EmailPasswordFileText(const std::string& file_name) {
  std::ifstream file(file_name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The report e-mail settings of user "meg" in a fresh metadata database.
class ZinPrefsReportEmailFrmTest : public metatest::MetadataTest {
 protected:
  void SetUp() override {
    MetadataTest::SetUp();
    meta::UserINIOptionsService().SetUserName("meg");
  }
  void TearDown() override {
    // The service outlives the test, so the user is dropped and the data reloaded before the base
    // class tears its part down; otherwise the next test could start with meg's values.
    meta::UserINIOptionsService().SetUserName("");
    meta::UserINIOptionsService().ReloadData();
    MetadataTest::TearDown();
  }
  // The user's stored section, read back from the database.
  static std::vector<std::string> Stored() {
    // Going through the empty name makes the service leave meg and select her again, so the lines
    // come from storage and not from values still held in memory.
    meta::UserINIOptionsService().SetUserName("");
    meta::UserINIOptionsService().SetUserName("meg");
    rtl::TStringList lines;
    meta::UserINIOptionsService().INI().ReadSectionValues("RTMEmailSettings", lines);
    std::vector<std::string> sorted = lines.ToVector();
    // Sorting makes the expected lists independent of the order in which the panel writes its
    // keys.
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }
  static void Type(TZinPrefsReportEmailFrame& frame, const char* name, const char* text) {
    Child<QLineEdit>(frame, name).setText(text);
  }
  // Takes the two passwords separately so that a test can make them differ. The account is fixed,
  // and the TLS, copy-to-self and certificate fields keep what the panel loaded.
  static void Fill(TZinPrefsReportEmailFrame& frame, const char* server, int port,
                   const char* password1, const char* password2) {
    Type(frame, "edtSmtpServer", server);
    Type(frame, "edtSmtpUser", "meg@example.org");
    Type(frame, "edtSmtpPassword1", password1);
    Type(frame, "edtSmtpPassword2", password2);
    Child<TZINTestCurrencyEditv3>(frame, "edtPortNumberInt").SetIntegerValue(port);
  }
};

TEST_F(ZinPrefsReportEmailFrmTest, KeepsThePasswordInAnOwnerOnlyFileAndShowsItNextTime) {
  ScopedRecordingDialogs dialogs;
  {
    TZinPrefsReportEmailForm panel;
    panel.show();
    TZinPrefsReportEmailFrame& frame = *panel.frameReportEmail();
    Fill(frame, "mail.example.org", 587, "s3cret pass", "s3cret pass");
    Child<QCheckBox>(frame, "ckbUseTLSYnBool").setChecked(true);
    // The certificate authority comes from the file chooser; a cancelled
    // choice keeps it.
    dialogs->Answer(mrOk, false, "/srv/site/mail-ca.pem");
    // click() runs the handler before it returns, so the dialog's answer has to be queued
    // beforehand.
    Child<QToolButton>(frame, "btnCAFile").click();
    dialogs->Answer(mrCancel);
    Child<QToolButton>(frame, "btnCAFile").click();
    EXPECT_EQ(Child<QLineEdit>(frame, "edtCAFile").text().toStdString(), "/srv/site/mail-ca.pem");
    ASSERT_TRUE(panel.ValidateUpdates());
    panel.ApplyUpdates();
  }
  // The first panel is destroyed by now, so these values can only come from storage. The list is
  // complete: it has no password entry, and the check boxes are stored as 1 and 0.
  const std::vector<std::string> stored = Stored();
  EXPECT_EQ(stored, (std::vector<std::string>{"CAFile=/srv/site/mail-ca.pem", "CCToSelf=0",
                                              "HostServer=mail.example.org", "PortNumber=587",
                                              "UseTLS=1", "Username=meg@example.org"}));
  const std::string file = UserDataFolder() + "report-email-meg.password";
  EXPECT_EQ(EmailPasswordFileText(file), "s3cret pass\n");
  // The mask leaves the nine read, write and execute bits, so the comparison also fails if group
  // or others have any access.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  TZinPrefsReportEmailForm again;
  again.show();
  TZinPrefsReportEmailFrame& frame = *again.frameReportEmail();
  // The newline that ends the password file must not show up in the field. Both fields are filled,
  // so an unchanged panel passes the check for equal passwords.
  EXPECT_EQ(Child<QLineEdit>(frame, "edtSmtpPassword1").text().toStdString(), "s3cret pass");
  EXPECT_EQ(Child<QLineEdit>(frame, "edtSmtpPassword2").text().toStdString(), "s3cret pass");
  EXPECT_EQ(Child<QLineEdit>(frame, "edtSmtpPassword1").echoMode(), QLineEdit::Password);
  EXPECT_EQ(Child<TZINTestCurrencyEditv3>(frame, "edtPortNumberInt").IntegerValue(), 587);
  EXPECT_TRUE(Child<QCheckBox>(frame, "ckbUseTLSYnBool").isChecked());
  EXPECT_FALSE(Child<QCheckBox>(frame, "ckbCCToSelf").isChecked());
  EXPECT_EQ(Child<QLineEdit>(frame, "edtCAFile").text().toStdString(), "/srv/site/mail-ca.pem");
  EXPECT_EQ(again.frameReportEmail()->Settings().CAFile(), "/srv/site/mail-ca.pem");
  // Only a change of the server brings the restart notice.
  dialogs->Clear();
  // The list was cleared first because the two file choosers above were recorded too; a count of 0
  // now means that validating unchanged settings shows nothing.
  EXPECT_TRUE(again.ValidateUpdates());
  EXPECT_EQ(dialogs->Count(), 0);
  Type(frame, "edtSmtpServer", "smtp.example.org");
  EXPECT_TRUE(again.ValidateUpdates());
  EXPECT_EQ(dialogs->LastText(),
            "Changing the SMTP Outgoing Server Name will require you to close the application and "
            "reopen it.");
}

TEST_F(ZinPrefsReportEmailFrmTest, RefusesAServerWithoutPortAndUnequalPasswords) {
  ScopedRecordingDialogs dialogs;
  // The first password is "pw" in all cases, so password2 alone decides whether the two match.
  struct Case {
    const char* server;
    int port;
    const char* password2;
    std::string error;  // empty: accepted
  };
  const std::string no_port = "You must enter a port number other than zero.";
  const std::string mismatch =
      "The passwords for the smtp server do not match, please retype passwords.";
  // An empty server name makes port 0 acceptable, as the first case shows. The last case breaks
  // both rules and expects both messages in one exception, the port first, joined by a line break.
  for (const Case& c : {Case{"", 0, "pw", ""}, Case{"mail.example.org", 0, "pw", no_port},
                        Case{"mail.example.org", 25, "other", mismatch},
                        Case{"mail.example.org", 0, "other", no_port + "\n" + mismatch}}) {
    TZinPrefsReportEmailForm panel;
    panel.show();
    Fill(*panel.frameReportEmail(), c.server, c.port, "pw", c.password2);
    if (c.error.empty()) {
      EXPECT_TRUE(panel.ValidateUpdates()) << c.server;
      continue;
    }
    try {
      panel.ValidateUpdates();
      // Reached only when ValidateUpdates returns instead of throwing, which would otherwise let a
      // refused case pass unnoticed.
      ADD_FAILURE() << "accepted " << c.server << " " << c.port;
    } catch (const EZinDetailedException& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
  // Validation alone must store nothing, not even for the accepted case, since ApplyUpdates is not
  // called here.
  EXPECT_TRUE(Stored().empty());
}

TEST_F(ZinPrefsReportEmailFrmTest, ShowingThePanelAgainDropsUnsavedEdits) {
  TZinPrefsReportEmailForm panel;
  panel.show();
  Type(*panel.frameReportEmail(), "edtSmtpServer", "typed.example.org");
  panel.hide();
  panel.show();
  // Nothing was saved for meg, so loading again on the second show brings back an empty server
  // name.
  EXPECT_EQ(Child<QLineEdit>(*panel.frameReportEmail(), "edtSmtpServer").text().toStdString(), "");
  // Without a rights module nobody is offered the panel.
  SetReportEmailPrefsAllowed(true);
  EXPECT_FALSE(TZinPrefsReportEmailForm::Permits());
  // The switch is not tied to the panel's lifetime, so it is put back for the tests that follow.
  SetReportEmailPrefsAllowed(false);
}

TEST_F(ZinPrefsReportEmailFrmTest, MovesAScrambledPasswordOutOfTheOptionsAtTheNextSave) {
  ScopedRecordingDialogs dialogs;
  // Plants a password in the options in scrambled form; UpdateFile stores it before the panel is
  // built and loads it.
  meta::UserINIOptionsService().INI().WriteString("RTMEmailSettings", "Password",
                                                  ScrambleSetting("old pass"));
  meta::UserINIOptionsService().INI().UpdateFile();
  {
    TZinPrefsReportEmailForm panel;
    panel.show();
    TZinPrefsReportEmailFrame& frame = *panel.frameReportEmail();
    EXPECT_EQ(Child<QLineEdit>(frame, "edtSmtpPassword1").text().toStdString(), "old pass");
    ASSERT_TRUE(panel.ValidateUpdates());
    panel.ApplyUpdates();
  }
  // rfind with position 0 matches only at the start of the line: it gives 0 for "Password=..." and
  // npos for a line such as "Username=...".
  for (const std::string& line : Stored()) EXPECT_NE(line.rfind("Password=", 0), 0u) << line;
  EXPECT_EQ(EmailPasswordFileText(UserDataFolder() + "report-email-meg.password"), "old pass\n");
  // A user name cannot lead the file elsewhere.
  meta::WriteReportEmailPassword("../x y", "pw");
  // The slash becomes %2F and the space %20 while the dots stay, so "../x y" remains one file name
  // inside the user data folder. Writing an empty password removes the file.
  EXPECT_EQ(meta::ReadReportEmailPassword("../x y"), "pw");
  EXPECT_TRUE(fs::exists(UserDataFolder() + "report-email-..%2Fx%20y.password"));
  meta::WriteReportEmailPassword("../x y", "");
  EXPECT_FALSE(fs::exists(UserDataFolder() + "report-email-..%2Fx%20y.password"));
}

}  // namespace
}  // namespace zin

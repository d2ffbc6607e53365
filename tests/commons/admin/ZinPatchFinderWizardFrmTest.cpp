/*
 * Walks the update wizard against a local HTTP server that serves a revision list and a patch,
 * from the first check through the upgrade password to the saved file. The fixture points the user
 * settings at that server before a wizard is made, and the `Wizard` subclass fixes the installed
 * build and the right to download. Checking and downloading run in the background, so the tests
 * wait for the wizard to be idle before they read a page.
 */
#include "commons/admin/ZinPatchFinderWizardFrm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commons/metadata/MetadataTestSupport.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/metadata/ZinPatchFinder.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/SysUtils.h"
#include "support/TestHttpServer.h"

namespace zin {
namespace {

using uitest::Child;

// The wizard with the right to download given or not, as the test says.
class Wizard : public TZinPatchFinderWizardForm {
 public:
  explicit Wizard(bool may_download) : may_download_(may_download) {
    Module().SetCurrentBuild("1.0.0.0");
  }

 protected:
  bool CanDownloadUpdate() const override { return may_download_; }

 private:
  bool may_download_;
};

// An update server offering build 2.0.0.1 to build 1.0.0.0, its upgrade
// password "right" and its patch with the published digest.
class ZinPatchFinderWizardFrmTest : public metatest::MetadataTest {
 protected:
  void SetUp() override {
    MetadataTest::SetUp();
    UsrIni().WriteString("Internet", "UpdatesServerAddress", server_.Url("/srv"));
    // The list maps the installed build to the patch address, while both hash sections are keyed
    // by the build being offered. The password is published only as its SHA-1 and the patch as its
    // SHA-256.
    server_.Set(
        "/srv/" + LowerExeBaseName() + "revs.ini",
        testsupport::Route{200, "OK",
                           "[REVISIONS]\nLatestRevision=2.0.0.1\n1.0.0.0=" + server_.Url("/patch") +
                               "\n[upgradehash]\n2.0.0.1=" + Sha1Hex("right") +
                               "\n[patchhash]\n2.0.0.1=" + metatest::Sha256Hex(patch_) + "\n"});
    server_.Set("/patch", testsupport::Route{200, "OK", patch_});
    meta::DbFolderService().SetServerName("<local>");
  }
  // Waiting this way keeps the event loop running, which the background work needs to report back.
  // It gives false after 30 seconds, so callers assert the result.
  static bool WaitWhileBusy(const Wizard& wizard) {
    return QTest::qWaitFor([&] { return !wizard.Busy(); }, 30000);
  }

  // 200,003 bytes with a tail of its own, so a download cut short would not compare equal.
  const std::string patch_ = std::string(200000, 'p') + "end";
  testsupport::TestHttpServer server_;
  ScopedRecordingDialogs dialogs_;
};

TEST_F(ZinPatchFinderWizardFrmTest, ChecksTakesTheUpgradePasswordDownloadsAndShowsWhereThePatchIs) {
  Wizard wizard(true);
  wizard.FormActivate();
  ASSERT_EQ(wizard.ActivePage(), &Child<QWidget>(wizard, "tbsInformation"));
  EXPECT_FALSE(Child<QPushButton>(wizard, "btnBack").isEnabled());
  wizard.actNextExecute();
  ASSERT_TRUE(WaitWhileBusy(wizard));
  ASSERT_EQ(wizard.ActivePage(), &Child<QWidget>(wizard, "tbsPassword"))
      << Child<QLabel>(wizard, "lblCheckStatus").text().toStdString();
  EXPECT_EQ(Child<QLabel>(wizard, "lblVersions").text().toStdString(), "1.0.0.0 to 2.0.0.1");
  EXPECT_EQ(Child<QLabel>(wizard, "lblPasswordPrompt").text().toStdString(),
            "Please enter the password provided for " + rtl::UpperCase(LowerExeBaseName()) +
                " Build 2.0.0.1 and click next to download the update.");

  // Blanks alone count as no password and get a different message from a wrong one.
  const struct {
    const char* password;
    const char* refusal;
  } refused[] = {{"  ", "You must enter the password before continuing."},
                 {"wrong", "You have entered an invalid password.  Please try again."}};
  for (const auto& r : refused) {
    Child<QLineEdit>(wizard, "edtPassword").setText(r.password);
    // The action is called directly, so a refusal arrives here as an exception. Without one the
    // failure is noted and the loop carries on.
    try {
      wizard.actNextExecute();
      ADD_FAILURE() << "the password \"" << r.password << "\" was taken";
    } catch (const meta::EZinUpdatePasswordException& e) {
      EXPECT_EQ(e.Message(), r.refusal);
    }
    EXPECT_EQ(wizard.ActivePage(), &Child<QWidget>(wizard, "tbsPassword"));
  }
  EXPECT_TRUE(Child<QLineEdit>(wizard, "edtPassword").text().isEmpty())
      << "a wrong password is cleared";

  Child<QLineEdit>(wizard, "edtPassword").setText("right");
  wizard.actNextExecute();
  ASSERT_EQ(wizard.ActivePage(), &Child<QWidget>(wizard, "tbsDownload"));
  ASSERT_TRUE(WaitWhileBusy(wizard));
  // The name is built from the upper-case program name and the offered build, not from the
  // `/patch` address it was fetched from.
  const std::string saved =
      Root("common/kestal/updates/" + rtl::UpperCase(LowerExeBaseName()) + "-2.0.0.1.EXE");
  EXPECT_EQ(wizard.SavedPatchFile(), saved);
  // The file is read back whole; had it not been saved, the text would be empty and the comparison
  // would fail.
  std::stringstream bytes;
  bytes << std::ifstream(saved).rdbuf();
  EXPECT_EQ(bytes.str(), patch_);
  EXPECT_NE(Child<QLabel>(wizard, "lblDownloadStatus").text().toStdString().find(saved),
            std::string::npos)
      << "the page says where the patch was saved";
  EXPECT_TRUE(Child<QPushButton>(wizard, "btnFinish").isEnabled());
  // After the download only Finish is left, as the patch is already on disk.
  EXPECT_FALSE(Child<QPushButton>(wizard, "btnCancel").isEnabled());
}

TEST_F(ZinPatchFinderWizardFrmTest, WhoMayNotDownloadIsToldWhyOnTheNoUpdatePage) {
  // No wait is needed here: without the right to download, activation alone settles the outcome
  // and goes straight to the last page.
  Wizard wizard(false);
  wizard.FormActivate();
  ASSERT_EQ(wizard.ActivePage(), &Child<QWidget>(wizard, "tbsNoUpdate"));
  EXPECT_EQ(
      Child<QLabel>(wizard, "lblNoUpdate").text().toStdString(),
      "There is an update available, please log in as UPGRADE to download and install the update.");
  EXPECT_FALSE(Child<QPushButton>(wizard, "btnCancel").isEnabled());
  EXPECT_TRUE(Child<QPushButton>(wizard, "btnFinish").isEnabled());

  // The served list now names the installed build as the latest. A second wizard is needed to read
  // it, and it gets the other message although it has no right to download either.
  server_.Set("/srv/" + LowerExeBaseName() + "revs.ini",
              testsupport::Route{200, "OK", "[REVISIONS]\nLatestRevision=1.0.0.0\n0.9.0.0=old\n"});
  Wizard current(false);
  current.FormActivate();
  EXPECT_EQ(Child<QLabel>(current, "lblNoUpdate").text().toStdString(),
            "Your program does not need any upgrades.");
}

}  // namespace
}  // namespace zin

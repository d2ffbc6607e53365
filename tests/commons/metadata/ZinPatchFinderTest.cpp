/*
 * These tests follow an update from the list of revisions, through the download of a patch, to its
 * checked copy in the updates folder. The list is an INI file, patch.ini in the version folder,
 * which a test writes itself or has fetched from a small HTTP server in the fixture. Its
 * LatestRevision names the newest build and is also the key under which the digests for patches
 * and for the upgrade login are found. The last test covers where addresses come from and which
 * download component is made.
 */
#include "commons/metadata/ZinPatchFinder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "commons/metadata/MetadataTestSupport.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/utils/ZinSysUtils.h"
#include "support/TestHttpServer.h"

namespace meta {
namespace {

using testsupport::Route;
using zin::testing::ReadFile;

class ZinPatchFinderTest : public metatest::MetadataTest {
 protected:
  // Opening the stream empties an older file, so a test can call this repeatedly to change the
  // revisions.
  void WritePatchIni(const std::string& text) {
    std::filesystem::create_directories(TZINPatchFinderDataModule::VersionFolder());
    std::ofstream(TZINPatchFinderDataModule::VersionFolder() + "patch.ini") << text;
  }
  // A downloaded patch holding "patch bytes"; returns its path.
  std::string WriteDownloadedPatch() {
    std::filesystem::create_directories(Root("dl"));
    const std::string patch = Root("dl/patch.exe");
    std::ofstream(patch) << "patch bytes";
    return patch;
  }
  testsupport::TestHttpServer server_;
};

TEST_F(ZinPatchFinderTest, RevisionsFileDecidesWhichPatchIfAnyUpdatesThisBuild) {
  struct Case {
    const char* revisions;
    bool update;
    const char* url;    // the patch address when there is an update
    const char* error;  // the message raised, when one is
  };
  // The build is 1.2.3.4. With entries for .4 and .5, the later one, u2, is taken; with .4 alone
  // it is u1. An entry for .3 is too old to help, which is an error while .6 is out, but no error
  // when .4 is itself the latest. A latest revision that is not a build number has its own
  // message.
  const Case cases[] = {
      {"LatestRevision=1.2.3.6\n1.2.3.4=u1\n1.2.3.5=u2\n", true, "u2", ""},
      {"LatestRevision=1.2.3.6\n1.2.3.4=u1\n", true, "u1", ""},
      {"LatestRevision=1.2.3.6\n1.2.3.3=u0\n", false, "", "There are no updates available."},
      {"LatestRevision=1.2.3.4\n1.2.3.3=u0\n", false, "", ""},
      {"LatestRevision=new\n1.2.3.3=u0\n", false, "",
       "The version information was not found for your program, cannot update."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.revisions);
    WritePatchIni(std::string("[REVISIONS]\n") + c.revisions);
    TZINPatchFinderDataModule module;
    module.SetCurrentBuild("1.2.3.4");
    try {
      EXPECT_EQ(module.CheckRevisions(false), c.update);
      EXPECT_EQ(module.PatchURL, c.url);
      // This is reached when nothing was raised, so it fails a case that expected a message.
      EXPECT_STREQ(c.error, "");
    } catch (const ENoDownloadAvailable& error) {
      EXPECT_EQ(error.Message(), c.error);
    }
  }
  // These are the entries of the third case with LatestRevision moved to the end. The order of
  // lines matters: now the check ends in a conversion error.
  WritePatchIni("[REVISIONS]\n1.2.3.3=u0\nLatestRevision=1.2.3.6\n");
  TZINPatchFinderDataModule module;
  module.SetCurrentBuild("1.2.3.4");
  EXPECT_THROW(module.CheckRevisions(false), rtl::EConvertError);
  // Each part takes three decimal digits: 1 * 1000000000 + 2 * 1000000 + 3 * 1000 + 4. Builds
  // therefore compare as numbers as long as the later parts stay below 1000.
  EXPECT_EQ(BuildNumber("1.2.3.4"), 1002003004);
}

TEST_F(ZinPatchFinderTest, RevisionsAreDownloadedAndAMissingFileIsReportedInDetail) {
  server_.Set("/updates/qvwebexprevs.ini",
              Route{200, "OK", "[REVISIONS]\nLatestRevision=2.0.0.1\n1.0.0.0=p1\n"});
  TZINPatchFinderDataModule module;
  module.SetCurrentBuild("1.0.0.0");
  // PatchURL serves twice: it goes in as the address of the revisions file and comes out as the
  // address of the patch, p1.
  module.PatchURL = server_.Url("/updates/qvwebexprevs.ini");
  bool update = false;
  std::string current, latest;
  module.NeedToUpdate(update, current, latest);
  EXPECT_TRUE(update);
  EXPECT_EQ(current, "1.0.0.0");
  EXPECT_EQ(latest, "2.0.0.1");
  EXPECT_EQ(module.PatchURL, "p1");
  module.PatchURL = server_.Url("/gone");
  try {
    module.DownloadPatchInfo();
    ADD_FAILURE() << "a missing revisions file passed";
  } catch (const zin::EZinSimpleOrDetailException& error) {
    // The short text is for the user, and the HTTP status is kept for the detailed one.
    EXPECT_EQ(error.SimpleMessage(), "Patch information not found.");
    EXPECT_NE(error.DetailedMessage().find("Not Found (404)"), std::string::npos);
  }
}

TEST_F(ZinPatchFinderTest, CutDownloadResumesToTheWholeFileAndAlwaysCutOneIsRefused) {
  // The body is 300004 bytes long, and its distinct ending shows that the last part arrived and
  // was joined in the right place.
  const std::string body = std::string(300000, 'p') + "tail";
  // The last two values cut the answer after 100000 bytes, once; the -1 further down cuts it each
  // time.
  server_.Set("/patch", Route{200, "OK", body, 100000, 1});
  TZINPatchFinderIndyDataModule module;
  module.PatchURL = server_.Url("/patch");
  module.DownloadThePatch("", Root("dl/patch.exe"));
  EXPECT_EQ(ReadFile(Root("dl/patch.exe")), body);
  // The last tenth is fetched again, so the second part has to be written from byte 90000 and not
  // appended at 100000.
  EXPECT_EQ(server_.LastRange(), "90000-");  // resumed from 90% of what arrived

  server_.Set("/always", Route{200, "OK", body, 1000, -1});
  TZINPatchFinderIndyDataModule refused;
  refused.PatchURL = server_.Url("/always");
  // With no handler set, the retries come to an end by themselves and the download is reported as
  // incomplete.
  EXPECT_THROW(refused.DownloadThePatch("", Root("dl/always.exe")), EINetIncompleteDownload);
  TZINPatchFinderIndyDataModule asked;
  int questions = 0;
  // With a handler, the decision is the caller's: a no stops the download after one question, as
  // an abort and not as an incomplete download.
  asked.SetOnResumeContinue([&](bool& go_on) {
    ++questions;
    go_on = false;
  });
  asked.PatchURL = server_.Url("/always");
  EXPECT_THROW(asked.DownloadThePatch("", Root("dl/asked.exe")), rtl::EAbort);
  EXPECT_EQ(questions, 1);
}

TEST_F(ZinPatchFinderTest, UpgradeLoginIsCheckedAgainstThePublishedDigest) {
  // The setting holds a folder, and the name of the revisions file is added to it, which gives the
  // /srv route served below.
  zin::UsrIni().WriteString("Internet", "UpdatesServerAddress", server_.Url("/srv"));
  TZINPatchFinderDataModule module;
  module.SetCurrentBuild("1.0.0.0");
  // Another user name passes without a digest; the upgrade user is refused as long as none has
  // been published.
  EXPECT_TRUE(module.CheckUpgradeLogin("sysdba", "", true));
  EXPECT_FALSE(module.CheckUpgradeLogin("Upgrade", "pw", true));
  // The digest stands under the latest revision, 2.0.0.0. Section names are in lower case here and
  // are still found.
  const std::string revisions =
      "[revisions]\nLatestRevision=2.0.0.0\n[upgradehash]\n2.0.0.0=" + zin::Sha1Hex("right") + "\n";
  server_.Set("/srv/qvwebexprevs.ini", Route{200, "OK", revisions});
  EXPECT_TRUE(
      module.CheckUpgradeLogin("upgrade", "right", true));  // fetched once, then read locally
  EXPECT_FALSE(module.CheckUpgradeLogin("upgrade", "wrong", true));
  EXPECT_EQ(server_.Requests(), 1);
  try {
    module.CheckUpgradeLogin("upgrade", "right",
                             false);  // no digest for this build, here or on the server
    ADD_FAILURE() << "a build without a digest admitted the upgrade user";
  } catch (const EZinUpdatePasswordException& error) {
    EXPECT_EQ(error.Message(),
              "This application is not setup to allow logins with the upgrade user name. Please "
              "use SYSDBA "
              "instead. ");
  }
}

TEST_F(ZinPatchFinderTest, SavedPatchMustMatchItsPublishedDigest) {
  const std::string patch = WriteDownloadedPatch();
  WritePatchIni("[REVISIONS]\nLatestRevision=2.0.0.1\n[patchhash]\n2.0.0.1=" +
                metatest::Sha256Hex("patch bytes") + "\n");
  // The updates folder comes from the shared folder service, so it has to be on the local server
  // first.
  DbFolderService().SetServerName("<local>");
  TZINPatchFinderDataModule module;
  const std::string saved = module.SavePatchFile(patch);
  // The name is built from the latest revision and put into upper case, extension included.
  EXPECT_EQ(saved, Root("common/kestal/updates/QVWEBEXP-2.0.0.1.EXE"));
  EXPECT_EQ(ReadFile(saved), "patch bytes");

  // The same module is used again, so the revisions must be read anew for each save: the digest
  // now expected is that of other contents.
  WritePatchIni("[REVISIONS]\nLatestRevision=2.0.0.2\n[patchhash]\n2.0.0.2=" +
                metatest::Sha256Hex("other") + "\n");
  EXPECT_THROW(module.SavePatchFile(patch), EPatchFinerError);
  EXPECT_FALSE(std::filesystem::exists(patch));  // a patch that fails its digest is not kept
}

TEST_F(ZinPatchFinderTest, PatchNameFromLatestRevisionMustNotLeaveTheUpdatesFolder) {
  const std::string patch = WriteDownloadedPatch();
  DbFolderService().SetServerName("<local>");
  TZINPatchFinderDataModule module;
  // The revision becomes part of a file name, so an empty one, separators of either kind, doubled
  // dots and control characters are refused.
  for (const std::string latest :
       {"", "../../escape", "sub/2.0.0.1", "a\\b", "2.0..1", "2.0\x01.0.1", "2.0\x7f.0.1"}) {
    SCOPED_TRACE(latest);
    // The digest matches the patch in each round, so a refusal must come from the name and not
    // from the contents.
    WritePatchIni("[REVISIONS]\nLatestRevision=" + latest + "\n[patchhash]\n" + latest + "=" +
                  metatest::Sha256Hex("patch bytes") + "\n");
    EXPECT_THROW(module.SavePatchFile(patch), EPatchFinerError);
  }
  // Saved names are in upper case, so that is the spelling to look for outside the folder.
  EXPECT_FALSE(std::filesystem::exists(Root("common/kestal/ESCAPE.EXE")));
  EXPECT_FALSE(std::filesystem::exists(Root("common/kestal/updates/SUB")));
}

TEST_F(ZinPatchFinderTest, SavedPatchReplacesALinkAtItsNameWithoutFollowingIt) {
  const std::string patch = WriteDownloadedPatch();
  WritePatchIni("[REVISIONS]\nLatestRevision=2.0.0.1\n[patchhash]\n2.0.0.1=" +
                metatest::Sha256Hex("patch bytes") + "\n");
  DbFolderService().SetServerName("<local>");
  const std::string victim = Root("victim.txt");
  std::ofstream(victim) << "keep me";
  std::filesystem::create_directories(Root("common/kestal/updates"));
  // The link has exactly the name that the patch will be saved under, so the save must replace the
  // link itself.
  std::filesystem::create_symlink(victim, Root("common/kestal/updates/QVWEBEXP-2.0.0.1.EXE"));
  TZINPatchFinderDataModule module;
  const std::string saved = module.SavePatchFile(patch);
  EXPECT_FALSE(std::filesystem::is_symlink(saved));
  EXPECT_EQ(ReadFile(saved), "patch bytes");
  EXPECT_EQ(ReadFile(victim), "keep me");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Root("common/kestal/updates")),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left beside it
}

}  // namespace
}  // namespace meta

namespace meta {
namespace {

TEST_F(ZinPatchFinderTest, ServerAddressesFollowTheSettingsAndTheFactoryTheComponent) {
  zin::AppIni().WriteString("Internet", "DefaultUpdatesServerURL", "http://host/my updates");
  // The blank becomes an underscore and a closing slash is added, so file names can be put
  // straight after the address.
  EXPECT_EQ(TZINPatchFinderDataModule::DefaultServerAddress(), "http://host/my_updates/");
  EXPECT_EQ(TZINPatchFinderDataModule::ServerAddress(), "http://host/my_updates/");
  // The user's address takes precedence over the application's default and gets the same closing
  // slash.
  zin::UsrIni().WriteString("Internet", "UpdatesServerAddress", "http://mirror/x");
  EXPECT_EQ(TZINPatchFinderDataModule::ServerAddress(), "http://mirror/x/");
  // A user address equal to the web site root counts as not set, so the default applies again.
  zin::UsrIni().WriteString("Internet", "UpdatesServerAddress",
                            GetPatchFinderSettings().web_site_root);
  EXPECT_EQ(TZINPatchFinderDataModule::ServerAddress(), "http://host/my_updates/");

  // Without a setting the factory makes the Indy variant; "inet" selects another. The temporary
  // owner lives to the end of the statement, so the cast works on a live object.
  EXPECT_NE(dynamic_cast<TZINPatchFinderIndyDataModule*>(CreatePatchFinderDataModule().get()),
            nullptr);
  zin::AppIni().WriteString("Internet", "DownloadComponent", "inet");
  EXPECT_EQ(dynamic_cast<TZINPatchFinderIndyDataModule*>(CreatePatchFinderDataModule().get()),
            nullptr);
}

}  // namespace
}  // namespace meta

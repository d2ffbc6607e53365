/*
 * These tests check how the metadata settings are loaded and how the two passwords are kept in
 * files of their own. Settings are one shared value, so the fixture saves them, points the
 * password file into a scratch folder and puts the old ones back. A write replaces the password
 * file as a whole, and the tests look at the contents, the permissions and what else lies in the
 * folder.
 */
#include "commons/metadata/ZinMetadataSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformSandbox.h"
#include "rtl/Exceptions.h"

namespace meta {
namespace {

using zin::testing::ReadFile;

class ZinMetadataSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MetadataSettings settings = saved_;
    settings.admin_password_file = PasswordFile();
    SetMetadataSettings(settings);
  }
  void TearDown() override { SetMetadataSettings(saved_); }
  std::string PasswordFile() const { return folder_ / "config/admin.password"; }
  // The iterator throws when the folder does not exist, so this is for use after a password has
  // been written.
  long FilesInFolder() const {
    const std::filesystem::path dir = std::filesystem::path(PasswordFile()).parent_path();
    return std::distance(std::filesystem::directory_iterator(dir),
                         std::filesystem::directory_iterator());
  }

  // The copy is made while the fixture is constructed, before SetUp changes the settings.
  MetadataSettings saved_ = GetMetadataSettings();
  zin::testing::ScratchFolder folder_;
};

// The metadata password reaches the settings from its owner-only file, never
// from an option file; the other keys come from the option file.
TEST_F(ZinMetadataSettingsTest, MetadataPasswordIsLoadedFromItsOwnerOnlyFile) {
  const std::string file = folder_ / "config/metadata.password";
  zin::TIniFile ini(folder_ / "machine.ini");
  ini.WriteString("Metadata", "MetadataUser", "office_meta");
  // This key is a decoy: its value must not reach the settings.
  ini.WriteString("Metadata", "MetadataPassword", "in the clear");
  ini.WriteString("Metadata", "MetadataPasswordFile", file);
  // Loading comes before the first write because it tells the settings which file the password
  // belongs in.
  LoadMetadataSettings(ini);
  EXPECT_EQ(GetMetadataSettings().metadata_user, "office_meta");
  EXPECT_EQ(GetMetadataSettings().metadata_password, "") << "no file yet, and none from the INI";

  WriteMetadataPassword("Meta-Secret");
  // Writing updates the settings in memory as well, with no reload between.
  EXPECT_EQ(GetMetadataSettings().metadata_password, "Meta-Secret");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The password is blanked in memory so that the next load has to fetch it from the file.
  MetadataSettings cleared = GetMetadataSettings();
  cleared.metadata_password.clear();
  SetMetadataSettings(cleared);
  LoadMetadataSettings(ini);
  EXPECT_EQ(GetMetadataSettings().metadata_password, "Meta-Secret");
  EXPECT_EQ(ReadMetadataPassword(), "Meta-Secret");
}

TEST_F(ZinMetadataSettingsTest, AdminPasswordReplacesTheFileWholeAndKeepsItOwnerOnly) {
  // The first password is much longer than the second, so writing over the old file without
  // shortening it would leave a tail of 'o'.
  WriteAdminPassword(std::string(300, 'o'));
  ::chmod(PasswordFile().c_str(), 0644);
  // The old file has just been opened to other users with mode 0644; its replacement must get 0600
  // and not inherit that.
  WriteAdminPassword("new secret");
  // The file ends with a line break that reading takes off again.
  EXPECT_EQ(ReadFile(PasswordFile()), "new secret\n");
  EXPECT_EQ(ReadAdminPassword(), "new secret");
  struct stat info {};
  ASSERT_EQ(::stat(PasswordFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(FilesInFolder(), 1);  // no temporary file left beside it
}

TEST_F(ZinMetadataSettingsTest, AdminPasswordFileReplacesALinkWithoutWritingThroughIt) {
  const std::string victim = folder_ / "victim.txt";
  std::ofstream(victim) << "keep me";
  std::filesystem::create_directories(std::filesystem::path(PasswordFile()).parent_path());
  // The link stands where the password file belongs. Writing has to put a new file in its place,
  // since opening the name would write into the target.
  std::filesystem::create_symlink(victim, PasswordFile());
  WriteAdminPassword("secret");
  EXPECT_FALSE(std::filesystem::is_symlink(PasswordFile()));
  EXPECT_EQ(ReadAdminPassword(), "secret");
  EXPECT_EQ(ReadFile(victim), "keep me");
}

TEST_F(ZinMetadataSettingsTest, AdminPasswordWithLineBreakIsRefusedAndTheOldOneKept) {
  WriteAdminPassword("old");
  // The password is one line of the file, so a break within it or at its end could not be read
  // back unchanged.
  for (const std::string password : {"a\nb", "a\rb", "trailing\n"}) {
    SCOPED_TRACE(password);
    try {
      WriteAdminPassword(password);
      ADD_FAILURE() << "a password with a line break was stored";
    } catch (const rtl::Exception& error) {
      EXPECT_NE(error.Message().find("line break"), std::string::npos);
      // The message names the reason but must not repeat the password, as messages may end up on
      // screen or in a log.
      EXPECT_EQ(error.Message().find(password), std::string::npos);
    }
  }
  EXPECT_EQ(ReadAdminPassword(), "old");
}

}  // namespace
}  // namespace meta

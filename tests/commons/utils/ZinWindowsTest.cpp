/*
 * Checks the helpers that talk to the platform: error texts, screen size, common folders, opening
 * documents and links, and the registry file. PlatformSandbox gives some tests their own folders
 * and records the commands they start. Two launcher tests go without it and steer the real
 * launcher through PATH, which they put back before they check the results.
 */
#include "commons/utils/ZinWindows.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinOptions.h"
#include "rtl/Exceptions.h"

namespace zin {
namespace {

using testing::PlatformSandbox;
using testing::ReadFile;
using testing::ScratchFolder;

TEST(ZinWindowsTest, LastErrorTextNamesTheCode) {
  errno = 0;
  EXPECT_EQ(LastErrorText(), "");
  // The failed open sets errno to 2, which the next call reads, so nothing that could change errno
  // may come between them.
  ASSERT_EQ(std::fopen("/no/such/file", "r"), nullptr);
  EXPECT_EQ(LastErrorText(), "No such file or directory[2]");
  EXPECT_EQ(LastErrorText(0), "");
  EXPECT_EQ(LastErrorText(99999), "");
}

TEST(ZinWindowsTest, CheckVideoResolutionRaisesBelowTheMinimum) {
  // The arguments are minimum and actual width, then minimum and actual height; a size equal to
  // the minimum passes.
  EXPECT_NO_THROW(CheckVideoResolution(1024, 1024, 740, 740));
  try {
    CheckVideoResolution(1024, 1023, 740, 900);
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(),
              "This program requires a minimum video resolution of 1024 by 740 pixels.\r\r"
              "You can use the Control Panel Display applet to increase your video resolution.");
  }
  EXPECT_THROW(CheckVideoResolution(1024, 2000, 740, 739), rtl::Exception);
}

TEST(ZinWindowsTest, ShellFoldersComeFromThePlatformFolders) {
  PlatformSandbox sandbox;
  EXPECT_EQ(MachineShellFolder("common documents"), sandbox.Root() / "documents/");
  EXPECT_EQ(MachineShellFolder("Common AppData"), sandbox.Root() / "common/");
  EXPECT_EQ(MachineShellFolder("Personal"), "");
  EXPECT_EQ(CommonDocumentsFolder(), sandbox.Root() / "documents/");
  EXPECT_EQ(CommonAppDataFolder(), sandbox.Root() / "common");
  EXPECT_FALSE(GetWindowsUserName().empty());
  EXPECT_FALSE(GetOSName().empty());
  EXPECT_FALSE(NeedsVistaRepaintFix());
  EXPECT_EQ(FileBaseName("/a/b.c/Report.final.pdf"), "Report.final");
}

TEST(ZinWindowsTest, OpenStartsXdgOpenWithTheTarget) {
  PlatformSandbox sandbox;
  EXPECT_TRUE(OpenDocument("/tmp/a b.eml"));
  // A leading dash would be read as an option, so the name is passed on as ./-rf.
  EXPECT_TRUE(OpenDocument("-rf"));
  OpenInBrowser("http://example.org/?a=1&b=2");
  const std::vector<std::vector<std::string>> expected = {
      {"xdg-open", "/tmp/a b.eml"},
      {"xdg-open", "./-rf"},
      {"xdg-open", "http://example.org/?a=1&b=2"}};
  EXPECT_EQ(sandbox.Started(), expected);

  sandbox.SetExitCode(3);
  // A non-zero exit code is a false result here but an exception from OpenInBrowser.
  EXPECT_FALSE(OpenDocument("/tmp/x"));
  try {
    OpenInBrowser("http://x");
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Unable to start your web browser. \rxdg-open ended with exit code 3");
  }
}

// The real launcher, with a stand-in xdg-open first in PATH that records its
// arguments one per line: the target reaches it as one argument, unparsed by any shell.
TEST(ZinWindowsTest, LauncherPassesAnArgumentVectorWithoutShell) {
  ScratchFolder folder;
  const std::string log = folder / "args.txt";
  const std::string opener =
      folder.Write("xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log +
                                   "'; done\nexit 0\n");
  ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
  // Copied, as setenv may change the text getenv points to; an unset PATH becomes empty because a
  // string cannot be built from null.
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (folder.Path() + ":" + old_path).c_str(), 1);
  // A shell would split this at the semicolon and create the file pwned; its absence and the
  // single logged line show that none parsed it.
  const std::string target = "/tmp/x; touch " + folder / "pwned" + " $(id)";
  const bool opened = OpenDocument(target);
  ::setenv("PATH", old_path.c_str(), 1);
  EXPECT_TRUE(opened);
  EXPECT_EQ(ReadFile(log), target + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

TEST(ZinWindowsTest, MissingLauncherIsAFailure) {
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // PATH holds just this empty folder, so xdg-open cannot be found.
  ScratchFolder empty;
  ::setenv("PATH", empty.Path().c_str(), 1);
  const bool opened = OpenDocument("/tmp/x");
  bool raised = false;
  try {
    OpenInBrowser("http://x");
  } catch (const rtl::Exception& e) {
    // Searching backwards from position 0 is a prefix test, which leaves the reason after it open.
    raised =
        e.Message().rfind("Unable to start your web browser. \rUnable to start xdg-open", 0) == 0;
  }
  ::setenv("PATH", old_path.c_str(), 1);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(raised);
}

TEST(ZinWindowsTest, RegisterInstallDirWritesTheUserRegistryFile) {
  PlatformSandbox sandbox;
  EXPECT_EQ(RegistryFileName(), sandbox.Root() / "config/kestal/registry.ini");
  sandbox.Root().Write("config/kestal/registry.ini",
                       "[Software\\Kestal]\nQVWebExp.bin=old\nOther=1\n");
  RegisterInstallDir("/opt/qv/bin/QVWebExp.bin");
  TIniFile registry(RegistryFileName());
  // The default comes back because the old value directly under Kestal is removed, while its
  // neighbour Other stays.
  EXPECT_EQ(registry.ReadString("Software\\Kestal", "QVWebExp.bin", "gone"), "gone");
  EXPECT_EQ(registry.ReadString("Software\\Kestal", "Other", ""), "1");
  // The file name without its extension names the section.
  EXPECT_EQ(registry.ReadString("Software\\Kestal\\QVWebExp", "InstallDir", ""), "/opt/qv/bin");
}

}  // namespace
}  // namespace zin

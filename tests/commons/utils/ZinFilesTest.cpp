/*
 * Checks the file helpers: version details of a program, changes to paths and names, existence
 * checks, temporary files, forced deletion and reading the last line. File system tests work in a
 * scratch folder or a sandboxed platform, so they leave the real folders alone. Version texts are
 * compared with the build constants, which keeps the tests valid when the version changes.
 */
#include "commons/utils/ZinFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "commons/utils/PlatformSandbox.h"
#include "rtl/BuildVersion.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

namespace zin {
namespace {

using testing::PlatformSandbox;
using testing::ScratchFolder;

// Joins the first parts of the four version numbers: 1, 2, 3, 4 with "_" and 3 parts would give
// "1_2_3". The argument must not exceed 4, the size of the array.
std::string BuildVersion(const char* separator, int parts) {
  const int numbers[] = {rtl::build::kVersionMajor, rtl::build::kVersionMinor,
                         rtl::build::kVersionRelease, rtl::build::kVersionBuild};
  std::string text;
  for (int i = 0; i < parts; ++i) text += (i ? separator : "") + std::to_string(numbers[i]);
  return text;
}

TEST(ZinFilesTest, VersionInformationBelongsToTheRunningProgram) {
  const std::string program = PlatformEnvironment::ProgramPath();
  EXPECT_EQ(GetFileVersionStr(program, '.', 4), BuildVersion(".", 4));
  EXPECT_EQ(GetFileVersionStr(program, '_', 3), BuildVersion("_", 3));
  // The number of parts is brought into the range 1 to 4: 9 acts as 4, and 0 below acts as 1.
  EXPECT_EQ(GetFileVersionStr(program, '.', 9), BuildVersion(".", 4));
  EXPECT_EQ(GetFileVersionStr(program, '.', 0), BuildVersion(".", 1));
  EXPECT_EQ(GetFileDescription(program), rtl::build::kFileDescription);
  // The value's name is found regardless of case, and a name without a value gives an empty text.
  EXPECT_EQ(GetFileVersionValue(program, "legalcopyright"), rtl::build::kCopyright);
  EXPECT_EQ(GetFileVersionValue(program, "CompanyName"), "");

  // Another program's file yields fallback values, not an error.
  EXPECT_EQ(GetFileVersionStr("/bin/sh", '.', 4), "0.0.0.0");
  EXPECT_EQ(GetFileDescription("/bin/sh"), "<No description available>");
  EXPECT_EQ(GetFileVersionValue("/bin/sh", "FileVersion"), "");
}

TEST(ZinFilesTest, PathDecoration) {
  struct Case {
    std::string before, backslash, slash, no_leading;
  };
  // An empty path becomes "/", and a path that already ends in a slash does not get a second one.
  const Case kCases[] = {
      {"", "/", "/", ""},
      {"/data/", "/data/", "/data/", "data/"},
      {"data", "data/", "data/", "data"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.before);
    std::string a = c.before, b = c.before, d = c.before;
    AddTrailingBackslash(a);
    AddTrailingSlash(b);
    RemoveLeadingSlash(d);
    EXPECT_EQ(a, c.backslash);
    EXPECT_EQ(b, c.slash);
    EXPECT_EQ(d, c.no_leading);
  }
  EXPECT_EQ(AddVersionToFileName("/out/Report.pdf"),
            "/out/Report-" + BuildVersion("_", 3) + ".pdf");
  const rtl::TDateTime time = rtl::EncodeDateTime(2014, 12, 31, 9, 5, 7);
  EXPECT_EQ(AddTimeStampToFileName("/b/Backup.fbk", time), "/b/Backup-20141231-090507.fbk");
  EXPECT_EQ(AddTimeStampToFileName("NoExt", time), "NoExt-20141231-090507");
  // Time 0 is 30 December 1899 as a date, but here it must not be stamped as such.
  EXPECT_NE(AddTimeStampToFileName("x.f", 0), "x-18991230-000000.f");
}

TEST(ZinFilesTest, ExistenceChecks) {
  ScratchFolder folder;
  const std::string file = folder.Write("f.txt", "x");
  EXPECT_TRUE(IsDirectory(folder.Path()));
  EXPECT_FALSE(IsDirectory(file));
  EXPECT_TRUE(PathExists(file));
  EXPECT_FALSE(PathExists(folder / "none"));
  EXPECT_NO_THROW(CheckDirectoryExists(folder.Path()));
  EXPECT_NO_THROW(CheckFileExists(file));
  try {
    // The path exists but is a regular file, which counts as a missing directory.
    CheckDirectoryExists(file);
    FAIL();
  } catch (const rtl::Exception& e) {
    // Describe puts the class name before the message, while Message below gives the text alone.
    EXPECT_EQ(e.Describe(), "Exception: Unable to find directory \"" + file + "\"");
  }
  try {
    CheckFileExists(folder / "none");
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Unable to find \"" + folder / "none" + "\"");
  }
  EXPECT_TRUE(ForceDirectoryPath(folder / "a/b/c"));
  EXPECT_TRUE(IsDirectory(folder / "a/b/c"));
  // A folder cannot be made beneath a regular file, and that is answered with false, not an
  // exception.
  EXPECT_FALSE(ForceDirectoryPath(file + "/sub"));
}

TEST(ZinFilesTest, TemporaryFilesAreMadeInTheTemporaryFolder) {
  PlatformSandbox sandbox;
  EXPECT_EQ(GetTempFolder(), sandbox.Root() / "tmp/");
  EXPECT_EQ(GetWindowsFolder(), sandbox.Root() / "machine/");
  std::string kept;
  {
    // The file exists, empty, as soon as the object is built and is deleted when the block ends.
    // The path is copied out so that this can be checked afterwards.
    TempFile temp;
    kept = temp.Path();
    EXPECT_EQ(kept.rfind(sandbox.Root() / "tmp/___", 0), 0u) << kept;
    EXPECT_TRUE(std::filesystem::is_regular_file(kept));
    EXPECT_EQ(std::filesystem::file_size(kept), 0u);
    EXPECT_NE(NewTempFileName(), kept);
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(ZinFilesTest, NewTempFileNameRaisesWithoutTemporaryFolder) {
  PlatformSandbox sandbox;
  // This call removes a folder only when it is empty, so nothing may be put in tmp before it.
  std::filesystem::remove(sandbox.Root() / "tmp");
  try {
    NewTempFileName();
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message().rfind("Unable to get temporary path.\r", 0), 0u) << e.Message();
  }
}

TEST(ZinFilesTest, ForceDeleteFileDeletesReadOnlyFiles) {
  ScratchFolder folder;
  const std::string file = folder.Write("ro.txt", "x");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  EXPECT_TRUE(ForceDeleteFile(file));
  EXPECT_FALSE(PathExists(file));
  // The file is already gone, and deleting a missing file counts as failure.
  EXPECT_FALSE(ForceDeleteFile(file));
}

TEST(ZinFilesTest, ReadLastLineGivesLastCompleteLine) {
  struct Case {
    std::string text, expected;
  };
  // A line counts once its break is there: "a\nb\nc" gives "b", and without a break the result is
  // empty. Empty lines at the end are skipped. Only the end of the stream is considered, so from a
  // line of 3000 characters the last 2045 come back.
  const Case kCases[] = {
      {"first\r\nT\r\n", "T"},
      {"a\nb\nc", "b"},
      {"a\n\n\n", "a"},
      {"no break", ""},
      {"", ""},
      {std::string(3000, 'x') + "\nlast\n", "last"},
      {std::string(3000, 'x') + "\n", std::string(2045, 'x')},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    std::istringstream in(c.text);
    EXPECT_EQ(ReadLastLine(in), c.expected);
  }
}

}  // namespace
}  // namespace zin

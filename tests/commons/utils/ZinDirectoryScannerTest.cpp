/*
 * Runs the folder scanner and the FindFiles shortcut over a small tree made afresh for each test.
 * The scanner reports folders and files through callbacks and, unless caching is off, also
 * collects the file names. The tests pin down the order of the results, the matching of masks and
 * attributes, and what is passed over.
 */
#include "commons/utils/ZinDirectoryScanner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "commons/utils/AsOrdinaryUser.h"
#include "commons/utils/PlatformSandbox.h"

namespace zin {
namespace {

using testing::AsOrdinaryUser;
using testing::ScratchFolder;

class ZinDirectoryScannerTest : public ::testing::Test {
 protected:
  // The tree holds traps besides the plain files: a hidden file, a hidden folder, a name without
  // extension, and a link back to the data folder that would make a scan following it go round
  // forever.
  void SetUp() override {
    for (const char* name : {"b.txt", "a.CSV", "c.txt", "notes", ".hidden.txt", "sub/d.txt",
                             "sub/e.csv", "sub/deeper/f.txt", ".git/g.txt"}) {
      data_.Write("data/" + std::string(name), "x");
    }
    std::filesystem::create_symlink(data_ / "data", data_ / "data/loop");
  }
  std::string Data() const { return data_ / "data"; }
  ScratchFolder data_;
};

TEST_F(ZinDirectoryScannerTest, ListsMaskByMaskThenDescends) {
  TZinDirectoryScanner scanner;
  scanner.SetSearchPaths(rtl::TStringList{Data()});
  scanner.SetFileSearchMasks(rtl::TStringList{"*.txt", "*.csv"});
  // Without the hidden attribute neither .hidden.txt nor the .git folder is reported.
  scanner.SetFileSearchAttributes(rfaReadOnly | rfaArchive);
  std::vector<std::string> events;
  scanner.OnDirectory = [&](TZinDirectoryScanner&, const std::string& folder) {
    events.push_back("dir " + folder);
  };
  scanner.OnFileName = [&](TZinDirectoryScanner&, const std::string& file, TZinFileAttributes) {
    events.push_back(file);
  };
  scanner.Execute();
  const std::string d = Data() + "/";
  // Within a folder the first mask is worked off before the second, so c.txt precedes a.CSV, which
  // matches "*.csv" despite its case. Subfolders come after the files.
  const std::vector<std::string> expected = {"dir " + d,
                                             d + "b.txt",
                                             d + "c.txt",
                                             d + "a.CSV",
                                             "dir " + d + "sub/",
                                             d + "sub/d.txt",
                                             d + "sub/e.csv",
                                             "dir " + d + "sub/deeper/",
                                             d + "sub/deeper/f.txt"};
  EXPECT_EQ(events, expected);
  std::vector<std::string> files;
  // The cached results contain files but no folders, so the folder events are filtered out.
  for (const auto& e : expected) {
    if (e.rfind("dir ", 0) != 0) files.push_back(e);
  }
  EXPECT_EQ(scanner.ScanResults().ToVector(), files);
}

TEST_F(ZinDirectoryScannerTest, HiddenFilesNeedTheHiddenAttribute) {
  rtl::TStringList found;
  FindFiles(Data(), "*.txt", kAllZinFileAttributes, false, found);
  EXPECT_EQ(found.ToVector(), (std::vector<std::string>{Data() + "/.hidden.txt", Data() + "/b.txt",
                                                        Data() + "/c.txt"}));
  // Semicolons separate several folders and several masks. The list is replaced, not extended: the
  // three names of the first call are gone.
  FindFiles(Data() + ";" + Data() + "/sub", "b*;d*", rfaArchive, false, found);
  EXPECT_EQ(found.ToVector(), (std::vector<std::string>{Data() + "/b.txt", Data() + "/sub/d.txt"}));
}

// As an ordinary user, for whom a folder of mode 0 is unreadable (root reads
// it, so the scan runs in a child that is not root).
TEST_F(ZinDirectoryScannerTest, ReportsReadOnlyAndSkipsUnreadableFolders) {
  ASSERT_EQ(::chmod((Data() + "/c.txt").c_str(), 0444), 0);
  ASSERT_EQ(::chmod((Data() + "/sub").c_str(), 0), 0);
  const std::string failed = AsOrdinaryUser({data_.Path()}, [&]() -> std::string {
    if (::access((Data() + "/sub").c_str(), R_OK) == 0) return "the folder of mode 0 is readable";
    TZinDirectoryScanner scanner;
    // The second path does not exist, and the scan must pass over it just as it does over the
    // unreadable folder.
    scanner.SetSearchPaths(rtl::TStringList{Data(), data_ / "missing"});
    // With caching off the callback is the one way to receive the names, and the result list stays
    // empty.
    scanner.SetCacheScanResults(false);
    std::vector<std::string> read_only;
    scanner.OnFileName = [&](TZinDirectoryScanner&, const std::string& file, TZinFileAttributes a) {
      if (a & rfaReadOnly) read_only.push_back(file);
    };
    scanner.Execute();
    if (read_only != std::vector<std::string>{Data() + "/c.txt"})
      return "read-only files: " + std::to_string(read_only.size());
    if (scanner.ScanResults().Count() != 0) return "results were cached";
    return {};
  });
  ::chmod((Data() + "/sub").c_str(), 0755);
  EXPECT_EQ(failed, "");
}

TEST_F(ZinDirectoryScannerTest, RelativePathsStartFromTheCurrentFolder) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(Data());
  rtl::TStringList found;
  FindFiles("sub", "*.CSV", rfaArchive, true, found);
  // The current folder belongs to the whole process, so it is put back before the check. The
  // result is a full path although "sub" was given.
  std::filesystem::current_path(previous);
  EXPECT_EQ(found.ToVector(), std::vector<std::string>{Data() + "/sub/e.csv"});
}

}  // namespace
}  // namespace zin

// The file lock: exclusion within one process, the reason a lock is not
// taken, and names taken by something that is no lock file.
#include "commons/utils/FileLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace zin {
namespace {

namespace fs = std::filesystem;
using Kind = FileLockFailure::Kind;

// Gives each test a new folder of its own, so a lock file left by one test cannot make another one
// busy.
class FileLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string that
    // ends with them.
    std::string pattern = (fs::temp_directory_path() / "lockXXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
  std::string folder_;
};

TEST_F(FileLockTest, SecondHolderOfOneProcessIsBusyUntilTheFirstGoes) {
  const std::string path = PathOf("a.lock");
  {
    FileLock::Result first = FileLock::Take(path, FileLock::Wait::kNo);
    ASSERT_TRUE(first.Held());
    // The first holder lives in this same thread until the block ends, so the second attempt must
    // not wait for it.
    FileLock::Result second = FileLock::Take(path, FileLock::Wait::kNo);
    ASSERT_FALSE(second.Held());
    EXPECT_EQ(second.Failure().kind, Kind::kBusy);
    EXPECT_FALSE(second.Failure().Reason().empty());
    // A moved lock is still held; the moved-from object releases nothing.
    FileLock moved = std::move(first).Release();
    EXPECT_FALSE(FileLock::Take(path, FileLock::Wait::kNo).Held());
    EXPECT_TRUE(moved.LiesAt(path));
  }
  // The block's end has destroyed the moved lock, so waiting here has no holder to wait for.
  EXPECT_TRUE(FileLock::Take(path, FileLock::Wait::kYes).Held());
  EXPECT_TRUE(fs::exists(path)) << "releasing keeps the file";
}

TEST_F(FileLockTest, RemoveAndReleaseUnlinksTheFile) {
  const std::string path = PathOf("b.lock");
  FileLock::Result taken = FileLock::Take(path, FileLock::Wait::kNo);
  ASSERT_TRUE(taken.Held());
  std::move(taken.Lock()).RemoveAndRelease();
  EXPECT_FALSE(fs::exists(path));
  // The path can be locked again after its file was removed.
  EXPECT_TRUE(FileLock::Take(path, FileLock::Wait::kNo).Held());
}

TEST_F(FileLockTest, ReportsWhyNoLockWasTaken) {
  const std::string target = PathOf("target");
  std::ofstream(target) << "keep";
  fs::create_symlink(target, PathOf("link.lock"));
  fs::create_directory(PathOf("folder.lock"));
  struct Case {
    std::string path;
    Kind kind;
    int error;
  };
  // The link is refused although its target is an ordinary file, and a folder is refused as well.
  // A missing parent folder is a different kind, a failed open. The error number tells the cases
  // apart further, and Reason is its system text.
  const Case cases[] = {
      {PathOf("link.lock"), Kind::kRefused, ELOOP},
      {PathOf("folder.lock"), Kind::kRefused, EISDIR},
      {PathOf("missing/c.lock"), Kind::kCannotOpen, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // No other holder causes these failures, so the waiting mode has to report them too instead of
    // blocking.
    for (const FileLock::Wait wait : {FileLock::Wait::kNo, FileLock::Wait::kYes}) {
      FileLock::Result taken = FileLock::Take(c.path, wait);
      ASSERT_FALSE(taken.Held());
      EXPECT_EQ(taken.Failure().kind, c.kind);
      EXPECT_EQ(taken.Failure().error, c.error);
      EXPECT_EQ(taken.Failure().Reason(), std::strerror(c.error));
    }
  }
  // Reading the target back shows that the attempts through the link neither emptied nor changed
  // it.
  std::ifstream kept(target);
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "keep") << "the link's target is left alone";
}

}  // namespace
}  // namespace zin

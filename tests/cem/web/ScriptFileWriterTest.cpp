/*
 * Exercises a writer that collects script lines in a temporary file beside the final script and
 * swaps it into place when published. Each test works in its own scratch folder and judges the
 * result by the folder's sorted listing or the script's bytes. The last test instead asks the
 * static ownership check whether a given user could replace a script.
 */
#include "cem/web/ScriptFileWriter.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commons/utils/PlatformSandbox.h"

namespace cem {
namespace {

namespace fs = std::filesystem;

class ScriptFileWriterTest : public ::testing::Test {
 protected:
  std::string Final() const { return scratch_ / "QVUPDATE.WEB"; }

  // Sorted, because directory iteration has no fixed order and the tests compare whole lists.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Must stay declared before folder_, whose initializer calls Path() on it.
  zin::testing::ScratchFolder scratch_;
  fs::path folder_ = scratch_.Path();
};

TEST_F(ScriptFileWriterTest, PublishReplacesTheScriptInOneStep) {
  std::ofstream(Final()) << "old";
  {
    ScriptFileWriter writer(Final());
    writer.WriteLine("one");
    writer.WriteLine("two");
    // The two entries are the old script and the writer's temporary file: nothing is replaced
    // before Publish().
    EXPECT_EQ(Entries().size(), 2u);
    writer.Publish();
  }
  std::ifstream in(Final(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "one\r\ntwo\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"QVUPDATE.WEB"});
}

// Two exports at once: the second removes stale files only, never the
// temporary file a running export still writes.
TEST_F(ScriptFileWriterTest, StaleTemporariesGoButThoseOfRunningExportsStay) {
  ScriptFileWriter running(Final());
  std::ofstream((folder_ / "QVUPDATE.WEB.a1B2c3").string()) << "killed run";
  // Near misses of the stale pattern: a suffix of five characters, one of seven, one with a
  // hyphen, another script's name, and the script itself.
  for (const char* kept : {"QVUPDATE.WEB.a1B2c", "QVUPDATE.WEB.a1B2c3d", "QVUPDATE.WEB.a1-2c3",
                           "OTHER.WEB.a1B2c3", "QVUPDATE.WEB"}) {
    std::ofstream((folder_ / kept).string()) << "kept";
  }
  // The suffix fits with six characters, but this is a directory and has to survive.
  fs::create_directory(folder_ / "QVUPDATE.WEB.d1r3ct");
  // Taken after the first writer opened, so the list includes its temporary file.
  const std::vector<std::string> before = Entries();

  ScriptFileWriter second(Final());
  std::vector<std::string> expected = before;
  std::erase(expected, "QVUPDATE.WEB.a1B2c3");
  expected.push_back(fs::path(second.TemporaryPath()).filename().string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
  EXPECT_TRUE(fs::exists(running.TemporaryPath()));
}

// Giving files to other users normally needs root, so without that right the first ASSERT ends the
// test. In a sticky folder only the file's owner, the folder's owner or root may replace a file.
TEST_F(ScriptFileWriterTest, StickyFolderBlocksReplacingAnotherUsersScript) {
  constexpr uid_t kOwner = 40001;
  constexpr uid_t kOther = 40002;
  std::ofstream(Final()) << "old";
  ASSERT_EQ(::chown(Final().c_str(), kOwner, kOwner), 0);
  EXPECT_FALSE(ScriptFileWriter::ReplaceBlocker(Final(), kOther));  // not sticky yet

  ASSERT_EQ(::chmod(folder_.c_str(), 01777), 0);
  EXPECT_TRUE(ScriptFileWriter::ReplaceBlocker(Final(), kOther));
  EXPECT_FALSE(ScriptFileWriter::ReplaceBlocker(Final(), kOwner));
  EXPECT_FALSE(ScriptFileWriter::ReplaceBlocker(Final(), 0));
  EXPECT_FALSE(ScriptFileWriter::ReplaceBlocker(Final() + ".missing", kOther));
  ASSERT_EQ(::chown(folder_.c_str(), kOther, kOther), 0);
  EXPECT_FALSE(ScriptFileWriter::ReplaceBlocker(Final(), kOther));  // the folder's owner
}

}  // namespace
}  // namespace cem

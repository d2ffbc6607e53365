// scripts/make-database: options it does not know are refused, and a run
// killed halfway leaves no half-made database under the name asked for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "commons/utils/PlatformSandbox.h"
#include "support/TestDatabase.h"

namespace {

namespace fs = std::filesystem;

class MakeDatabaseTest : public ::testing::Test {
 protected:
  zin::testing::ScratchFolder scratch_;
  fs::path folder_ = scratch_.Path();
};

TEST_F(MakeDatabaseTest, UnknownOptionsAreRefusedWherever) {
  const std::string path = (folder_ / "x.fdb").string();
  const std::vector<std::vector<std::string>> cases = {
      {path, "--bogus"}, {"--bogus", path}, {path, "-d"}, {path, "--demo", "--"}};
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(arguments[0] + " " + arguments[1]);
    std::vector<std::string> argv{testsupport::MakeDatabasePath()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const testsupport::ProcessResult result = testsupport::RunProcess(argv);
    EXPECT_EQ(result.exit_code, 2) << result.output;
    EXPECT_NE(result.output.find("unknown option"), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(ZIN_TEST_BUILD_DIR "/--bogus"));
  }
}

// The schema run is killed with the script (kill -9: no clean-up runs). The
// name asked for stays free, and the next run makes the database.
TEST_F(MakeDatabaseTest, KilledRunLeavesNoDatabaseUnderTheFinalName) {
  const fs::path stub = folder_ / "killing-isql";
  std::ofstream(stub) << "#!/bin/bash\n"
                         "# Starts the database the script asks for, then kills the script.\n"
                         "input=${@: -1}\n"
                         "path=$(sed -n \"s/^create database '\\(.*\\)' page_size.*/\\1/p\" "
                         "\"$input\")\n"
                         "printf 'half-made' > \"$path\"\n"
                         "kill -9 $PPID\n";
  fs::permissions(stub, fs::perms::owner_all);
  const std::string path = (folder_ / "cemetery.fdb").string();
  // The variable goes to the script only: env execs it, so the stub's
  // parent is still the script.
  const testsupport::ProcessResult killed =
      testsupport::RunProcess({"/usr/bin/env", "ZIN_ISQL=" + stub.string(),
                               testsupport::MakeDatabasePath(), path, ZIN_TEST_BUILD_DIR});
  EXPECT_NE(killed.exit_code, 0) << killed.output;
  EXPECT_FALSE(fs::exists(path));

  const testsupport::ProcessResult made =
      testsupport::RunProcess({testsupport::MakeDatabasePath(), path, ZIN_TEST_BUILD_DIR});
  EXPECT_EQ(made.exit_code, 0) << made.output;
  EXPECT_GT(fs::file_size(path), 100000u);
}

}  // namespace

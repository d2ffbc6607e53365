// scripts/run on a demo database that a killed make-database left
// incomplete: it makes the database again and exports. The script runs from
// a copy of the scripts folder whose package and build steps do nothing, so
// the test installs and builds nothing; the program and the schema script
// come from this build.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "commons/utils/PlatformSandbox.h"
#include "support/TestDatabase.h"

namespace {

namespace fs = std::filesystem;

class RunScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path scripts = folder_ / "root" / "scripts";
    fs::create_directories(scripts);
    fs::copy_file(ZIN_E2E_SCRIPTS_DIR "/run", scripts / "run");
    fs::copy_file(ZIN_E2E_SCRIPTS_DIR "/ensure-demo-database", scripts / "ensure-demo-database");
    WriteScript(scripts / "install-deps", "exit 0\n");
    WriteScript(scripts / "build", "exit 0\n");
    WriteScript(scripts / "make-database",
                std::string("exec ") + testsupport::MakeDatabasePath() + " \"$@\"\n");
    fs::create_directories(folder_ / "demo");
  }

  static void WriteScript(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/usr/bin/env bash\n" << body;
    fs::permissions(path, fs::perms::owner_all);
  }

  // The script's variables go to the script only, not to this process.
  testsupport::ProcessResult Run() const {
    return testsupport::RunProcess({"/usr/bin/env", "DEMO_DATABASE=" + Demo(),
                                    std::string("BUILD_DIR=") + ZIN_TEST_BUILD_DIR,
                                    (folder_ / "root" / "scripts" / "run").string()});
  }

  std::string Demo() const { return (folder_ / "demo" / "demo-cemetery.fdb").string(); }

  zin::testing::ScratchFolder scratch_;
  fs::path folder_ = scratch_.Path();
};

TEST_F(RunScriptTest, IncompleteDemoDatabaseIsMadeAgain) {
  // A database file without the schema, as a killed schema run leaves it.
  const testsupport::ProcessResult bare =
      testsupport::RunProcess({"/bin/sh", "-c",
                               "echo \"create database '" + Demo() + "'; commit;\" | " +
                                   testsupport::IsqlPath() + " -q -user SYSDBA"});
  ASSERT_EQ(bare.exit_code, 0) << bare.output;
  ASSERT_TRUE(fs::exists(Demo()));

  const testsupport::ProcessResult run = Run();
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("is not complete; making it again"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::exists(folder_ / "demo" / "export" / "QVUPDATE.WEB")) << run.output;

  // A complete one is kept: the second run is an incremental export.
  const testsupport::ProcessResult again = Run();
  EXPECT_EQ(again.exit_code, 0) << again.output;
  EXPECT_EQ(again.output.find("making it again"), std::string::npos) << again.output;
  EXPECT_NE(again.output.find("an incremental export"), std::string::npos) << again.output;
}

}  // namespace

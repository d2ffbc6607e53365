/*
 * Checks the folders, arguments and program starts that PlatformEnvironment reports. The tests
 * steer it in two ways: ScopedEnv changes environment variables, and ScopedPlatformOverrides
 * supplies values directly. Both last for a scope, so inner blocks try one setting before the next
 * is made. The folder answers follow the settings in force at the call, so a test can change a
 * setting and ask again.
 */
#include "commons/utils/PlatformEnvironment.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "commons/utils/PlatformSandbox.h"
#include "rtl/Exceptions.h"

namespace zin {
namespace {

using testing::ScratchFolder;

// Sets an environment variable for its lifetime.
class ScopedEnv {
 public:
  // A null value removes the variable. The old value is copied first, because the pointer from
  // getenv may not survive the change.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // An empty old_ means the variable was not set, so it is removed again rather than set to an
    // empty string.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PlatformEnvironmentTest, ProgramAndArgumentsComeFromProc) {
  char buffer[4096] = {};
  // readlink writes no terminating zero. The zeroed buffer and the size reduced by one make sure
  // that there is one.
  ASSERT_GT(::readlink("/proc/self/exe", buffer, sizeof buffer - 1), 0);
  EXPECT_EQ(PlatformEnvironment::ProgramPath(), buffer);
  // gtest_discover_tests runs each test with a --gtest_filter argument.
  const auto arguments = PlatformEnvironment::Arguments();
  for (const auto& a : arguments) EXPECT_NE(a, PlatformEnvironment::ProgramPath());
}

TEST(PlatformEnvironmentTest, UserFoldersFollowXdg) {
  ScratchFolder home;
  ScopedEnv home_env("HOME", home.Path().c_str());
  {
    // The trailing slash is there on purpose: the answer comes without it. The temporary string
    // may die after this line because setenv copies the value.
    ScopedEnv config("XDG_CONFIG_HOME", (home / "cfg/").c_str());
    ScopedEnv data("XDG_DATA_HOME", (home / "share").c_str());
    ScopedEnv state("XDG_STATE_HOME", (home / "st").c_str());
    EXPECT_EQ(PlatformEnvironment::UserAppData(), home / "cfg");
    EXPECT_EQ(PlatformEnvironment::CommonDocuments(), home / "share");
    EXPECT_EQ(PlatformEnvironment::UserState(), home / "st");
  }
  // A relative path is ignored, so this gives the same default under HOME as an unset variable.
  ScopedEnv config("XDG_CONFIG_HOME", "relative/ignored");
  ScopedEnv data("XDG_DATA_HOME", nullptr);
  ScopedEnv state("XDG_STATE_HOME", nullptr);
  EXPECT_EQ(PlatformEnvironment::UserAppData(), home / ".config");
  EXPECT_EQ(PlatformEnvironment::CommonDocuments(), home / ".local/share");
  EXPECT_EQ(PlatformEnvironment::UserState(), home / ".local/state");
}

// Every folder the program writes is the running user's, root's included
// (the tests run as root in CI): nothing goes to /var/lib or /etc.
TEST(PlatformEnvironmentTest, DataAndMachineFoldersAreTheUsersOwn) {
  ScratchFolder home;
  ScopedEnv config("XDG_CONFIG_HOME", (home / "cfg").c_str());
  ScopedEnv data("XDG_DATA_HOME", (home / "share").c_str());
  // CommonAppData follows the data folder variable, and MachineFolder lies below the configuration
  // folder.
  EXPECT_EQ(PlatformEnvironment::CommonAppData(), home / "share");
  EXPECT_EQ(PlatformEnvironment::MachineFolder(), home / "cfg/kestal/machine");
}

// Installed as <prefix>/bin/<program>, the shipped files are read from
// <prefix>/share/kestal; anywhere else (the build tree) from beside the program.
TEST(PlatformEnvironmentTest, ProgramDataFolderFollowsTheInstalledLayout) {
  ScratchFolder prefix;
  std::filesystem::create_directories(prefix / "bin");
  std::filesystem::create_directories(prefix / "build/src/desktop");
  PlatformOverrides overrides;
  // Only the folders are created, not the program, so the answer depends on the path and not on an
  // existing program file.
  overrides.program_path = prefix / "bin/QVDesktop";
  {
    ScopedPlatformOverrides guard(overrides);
    EXPECT_EQ(PlatformEnvironment::ProgramDataFolder(), prefix / "bin");
    // Creating the shared folder is enough to change the next answer, which therefore cannot be
    // cached.
    std::filesystem::create_directories(prefix / "share/kestal");
    EXPECT_EQ(PlatformEnvironment::ProgramDataFolder(), prefix / "share/kestal");
  }
  // The shared folder still exists, but this program does not lie in a "bin" folder, so its own
  // folder is used.
  overrides.program_path = prefix / "build/src/desktop/QVDesktop";
  {
    ScopedPlatformOverrides guard(overrides);
    EXPECT_EQ(PlatformEnvironment::ProgramDataFolder(), prefix / "build/src/desktop");
  }
  // An explicit data folder wins over the layout, and its trailing slash is dropped.
  overrides.program_data = "/opt/data/";
  ScopedPlatformOverrides guard(overrides);
  EXPECT_EQ(PlatformEnvironment::ProgramDataFolder(), "/opt/data");
}

TEST(PlatformEnvironmentTest, TempFolderFollowsTmpdir) {
  ScratchFolder folder;
  {
    ScopedEnv tmp("TMPDIR", folder.Path().c_str());
    EXPECT_EQ(PlatformEnvironment::TempFolder(), folder.Path());
  }
  // A TMPDIR that names a missing folder is passed over in favour of /tmp.
  ScopedEnv tmp("TMPDIR", (folder / "missing").c_str());
  EXPECT_EQ(PlatformEnvironment::TempFolder(), "/tmp");
}

TEST(PlatformEnvironmentTest, OverridesAreScoped) {
  {
    PlatformOverrides overrides;
    overrides.temp_folder = "/scratch/";
    overrides.program_path = "/opt/x/QVWebExp";
    ScopedPlatformOverrides guard(overrides);
    EXPECT_EQ(PlatformEnvironment::TempFolder(), "/scratch");
    EXPECT_EQ(PlatformEnvironment::ProgramPath(), "/opt/x/QVWebExp");
  }
  // The guard is gone, so the real program path is reported again.
  EXPECT_NE(PlatformEnvironment::ProgramPath(), "/opt/x/QVWebExp");
}

TEST(PlatformEnvironmentTest, RunProgramReportsExitCodeAndStartFailure) {
  EXPECT_EQ(PlatformEnvironment::RunProgram({"sh", "-c", "exit 5"}), 5);
  EXPECT_EQ(PlatformEnvironment::RunProgram({"true"}), 0);
  // A program that cannot be started raises instead of returning a number, so the failure cannot
  // be mistaken for an exit code. An empty argument list names no program and fails the same way.
  EXPECT_THROW(PlatformEnvironment::RunProgram({"/no/such/program"}), rtl::EOSError);
  EXPECT_THROW(PlatformEnvironment::RunProgram({}), rtl::EOSError);
}

}  // namespace
}  // namespace zin

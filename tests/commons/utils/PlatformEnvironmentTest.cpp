#include "commons/utils/PlatformEnvironment.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>

#include "commons/utils/AsOrdinaryUser.h"
#include "commons/utils/PlatformSandbox.h"
#include "rtl/Exceptions.h"

namespace zin {
namespace {

using testing::AsOrdinaryUser;
using testing::ScratchFolder;

// Sets an environment variable for its lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PlatformEnvironmentTest, ProgramAndArgumentsComeFromProc) {
  char buffer[4096] = {};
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
    ScopedEnv config("XDG_CONFIG_HOME", (home / "cfg/").c_str());
    ScopedEnv data("XDG_DATA_HOME", (home / "share").c_str());
    ScopedEnv state("XDG_STATE_HOME", (home / "st").c_str());
    EXPECT_EQ(PlatformEnvironment::UserAppData(), home / "cfg");
    EXPECT_EQ(PlatformEnvironment::CommonDocuments(), home / "share");
    EXPECT_EQ(PlatformEnvironment::UserState(), home / "st");
  }
  ScopedEnv config("XDG_CONFIG_HOME", "relative/ignored");
  ScopedEnv data("XDG_DATA_HOME", nullptr);
  ScopedEnv state("XDG_STATE_HOME", nullptr);
  EXPECT_EQ(PlatformEnvironment::UserAppData(), home / ".config");
  EXPECT_EQ(PlatformEnvironment::CommonDocuments(), home / ".local/share");
  EXPECT_EQ(PlatformEnvironment::UserState(), home / ".local/state");
}

// As an ordinary user, for whom /var/lib and /etc are not writable (root
// writes them, so the check runs in a child that is not root).
TEST(PlatformEnvironmentTest, SystemFoldersFallBackToUserFoldersWhenNotWritable) {
  ScratchFolder home;
  ScopedEnv config("XDG_CONFIG_HOME", (home / "cfg").c_str());
  ScopedEnv data("XDG_DATA_HOME", (home / "share").c_str());
  const std::string failed = AsOrdinaryUser({home.Path()}, [&]() -> std::string {
    if (::access("/var/lib", W_OK) == 0 || ::access("/etc", W_OK) == 0)
      return "system folders are writable for an ordinary user";
    if (::access("/var/lib/kestal", W_OK) != 0 &&
        PlatformEnvironment::CommonAppData() != home / "share")
      return "common data: " + PlatformEnvironment::CommonAppData();
    if (::access("/etc/kestal", W_OK) != 0 &&
        PlatformEnvironment::MachineFolder() != home / "cfg/kestal/machine")
      return "machine folder: " + PlatformEnvironment::MachineFolder();
    return {};
  });
  EXPECT_EQ(failed, "");
}

TEST(PlatformEnvironmentTest, TempFolderFollowsTmpdir) {
  ScratchFolder folder;
  {
    ScopedEnv tmp("TMPDIR", folder.Path().c_str());
    EXPECT_EQ(PlatformEnvironment::TempFolder(), folder.Path());
  }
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
  EXPECT_NE(PlatformEnvironment::ProgramPath(), "/opt/x/QVWebExp");
}

TEST(PlatformEnvironmentTest, RunProgramReportsExitCodeAndStartFailure) {
  EXPECT_EQ(PlatformEnvironment::RunProgram({"sh", "-c", "exit 5"}), 5);
  EXPECT_EQ(PlatformEnvironment::RunProgram({"true"}), 0);
  EXPECT_THROW(PlatformEnvironment::RunProgram({"/no/such/program"}), rtl::EOSError);
  EXPECT_THROW(PlatformEnvironment::RunProgram({}), rtl::EOSError);
}

}  // namespace
}  // namespace zin

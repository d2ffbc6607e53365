/*
 * Proves that a test which leaves process-wide state changed is reported as failed, by running
 * this same program again and reading its output. The parent run sets a variable for the child;
 * there a static initializer registers three extra tests, two that leave state changed and one
 * that restores it. The parent then looks for the expected lines in the child's gtest output. A
 * separate test checks the names of the registered state checks.
 */
#include "support/state/StateChecks.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "rtl/FormatSettings.h"

namespace {

// The program runs itself with this variable set to watch its listener judge
// tests that leak; only then are the leaking tests below registered.
constexpr char kChildVariable[] = "ZIN_STATE_CHECKS_CHILD";

// The change is made before the suite's first test and the body is empty, so the test itself
// passes and only the check around the whole suite can notice.
class LeavesSuiteStateChanged : public ::testing::Test {
 public:
  static void SetUpTestSuite() { setenv("ZIN_STATE_CHECKS_LEAK", "1", 1); }
  void TestBody() override {}
};

class LeaksDecimalSeparator : public ::testing::Test {
 public:
  void TestBody() override { rtl::FormatSettings().DecimalSeparator = ','; }
};

class RestoresDecimalSeparator : public ::testing::Test {
 public:
  void TestBody() override {
    // The guard puts the settings back when the body returns, which is before the test is judged.
    rtl::FormatSettingsGuard guard;
    rtl::FormatSettings().DecimalSeparator = ',';
  }
};

// The factory returns Test* and not the gtest base class, because RegisterTest takes the fixture
// type from it and finds SetUpTestSuite through that type.
template <class Test>
void Register(const char* suite, const char* name) {
  ::testing::RegisterTest(suite, name, nullptr, nullptr, __FILE__, __LINE__,
                          []() -> Test* { return new Test; });
}

// Runs during static initialization, since gtest needs its tests registered before RUN_ALL_TESTS.
// Each class gets a suite name of its own because gtest demands one fixture class per suite.
const bool kChildTestsRegistered = [] {
  if (getenv(kChildVariable) == nullptr) return false;
  Register<LeaksDecimalSeparator>("StateChecksChildLeak", "DecimalSeparator");
  Register<RestoresDecimalSeparator>("StateChecksChildRestore", "DecimalSeparator");
  Register<LeavesSuiteStateChanged>("StateChecksChildSuite", "Runs");
  return true;
}();

struct ChildRun {
  // Holds -1 when the child could not be started or did not exit normally.
  int exit_code;
  std::string output;
};

ChildRun RunChild() {
  // The link is resolved here because inside the shell that popen starts it would name the shell.
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  // The quotes keep a path with spaces in one piece. The filter leaves out the StateChecksTest
  // suite, so the child does not start a child of its own.
  const std::string command =
      std::string(kChildVariable) + "=1 '" + program + "' --gtest_filter='StateChecksChild*' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "popen failed"};
  ChildRun run{0, ""};
  char buffer[4096];
  // The buffer has no terminating zero, so each piece is appended with its length.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(StateChecksTest, ATestThatLeavesStateChangedFailsNamedAfterTheState) {
  // Should the child be run without the filter, this stops it from starting itself over and over.
  if (kChildTestsRegistered) GTEST_SKIP() << "the child run itself";
  const ChildRun run = RunChild();
  SCOPED_TRACE(run.output);

  EXPECT_NE(run.exit_code, 0);
  EXPECT_TRUE(Contains(run.output, "[  FAILED  ] StateChecksChildLeak.DecimalSeparator"));
  EXPECT_TRUE(
      Contains(run.output, "The test left process-wide state \"rtl format settings\" changed."));
  EXPECT_TRUE(Contains(run.output, "[       OK ] StateChecksChildRestore.DecimalSeparator"));
  // What SetUpTestSuite leaves behind fails the suite, though its test passed.
  EXPECT_TRUE(Contains(run.output, "[       OK ] StateChecksChildSuite.Runs"));
  EXPECT_TRUE(Contains(run.output, "left process-wide state \"environment variables\" changed"));
  // The line breaks on both sides require the whole line to match, not just a part of it.
  EXPECT_TRUE(Contains(run.output, "\n  + ZIN_STATE_CHECKS_LEAK=1\n"));
}

// The layers' checks register from object files of their own, which a static
// library would have let the linker drop.
TEST(StateChecksTest, TheLinkedLayersRegisterTheirChecks) {
  // Only presence is tested, so a layer may add checks without a change here.
  const std::vector<std::string> names = testsupport::StateCheckNames();
  for (const char* name : {"rtl format settings", "environment variables", "working directory",
                           "platform overrides", "trace sink", "ibx statement monitoring"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

}  // namespace

// Process-wide state that every test must leave as it found it.
//
// Tests of one program share a process (and run shuffled), so a test that
// changes a process-wide value (installed hooks, a counter, format settings,
// an environment variable) and does not restore it changes what later tests
// see. A check names one such value and describes it as text; the listener
// that InstallStateChecks adds describes every check before each test and
// each test suite and again after it, and a different text fails that test
// (or, for what SetUpTestSuite or TearDownTestSuite left behind, the suite)
// with the check's name and both texts.
//
// Each library layer registers the checks of the state it owns, so that a
// program registers exactly what it links. A registration made at static
// initialisation (StateCheckRegistration) must live in an object file linked
// into the program itself (an object library or a source of the program):
// the linker drops an unreferenced object of a static library, and its
// registration with it.
//
// Registration is not thread-safe: register before RUN_ALL_TESTS.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Describes the current state; two equal texts mean an unchanged state. The
// listener describes every check once before the first test, so a describer
// that makes lazily made state exist (by asking for it) makes it then. A
// set of items is best described one item a line: a failure then shows only
// the lines that went and came. An exception it throws is described as such
// and compared like any text.
using StateDescriber = std::function<std::string()>;

// Registers a check. A second check of the same name is ignored, so that an
// object linked twice registers once.
void RegisterStateCheck(std::string name, StateDescriber describe);

// Registers a check while the program's static objects are made.
class StateCheckRegistration {
 public:
  StateCheckRegistration(std::string name, StateDescriber describe) {
    RegisterStateCheck(std::move(name), std::move(describe));
  }
  StateCheckRegistration(const StateCheckRegistration&) = delete;
  StateCheckRegistration& operator=(const StateCheckRegistration&) = delete;
};

// The names of the registered checks, in registration order.
std::vector<std::string> StateCheckNames();

// The check's description now; throws std::out_of_range for an unknown name.
std::string DescribeState(const std::string& name);

// Registers the checks every program has (the run-time library's format
// settings, the environment, the working directory) and appends the listener
// to GoogleTest's listeners. Call once, after InitGoogleTest.
void InstallStateChecks();

}  // namespace testsupport

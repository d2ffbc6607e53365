#include "support/state/StateChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "rtl/FormatSettings.h"

extern char** environ;

namespace testsupport {
namespace {

struct StateCheck {
  std::string name;
  StateDescriber describe;
};

std::vector<StateCheck>& Checks() {
  static std::vector<StateCheck> checks;
  return checks;
}

std::string Describe(const StateCheck& check) {
  try {
    return check.describe();
  } catch (const std::exception& e) {
    return std::string("<the description threw: ") + e.what() + ">";
  }
}

using Snapshot = std::vector<std::string>;  // one description per check, in order

Snapshot TakeSnapshot() {
  Snapshot snapshot;
  for (const StateCheck& check : Checks()) snapshot.push_back(Describe(check));
  return snapshot;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A description of several lines (one per item of a set) is shown as the
// lines that went and came, so that one changed item is not lost in the rest.
std::string Difference(const std::string& before, const std::string& after) {
  if (before.find('\n') == std::string::npos && after.find('\n') == std::string::npos) {
    return "\n  before: " + before + "\n  after:  " + after;
  }
  const std::vector<std::string> old_lines = Lines(before);
  const std::vector<std::string> new_lines = Lines(after);
  const auto has = [](const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  std::string text;
  for (const std::string& line : old_lines) {
    if (!has(new_lines, line)) text += "\n  - " + line;
  }
  for (const std::string& line : new_lines) {
    if (!has(old_lines, line)) text += "\n  + " + line;
  }
  return text.empty() ? "\n  (the same lines in another order)" : text;
}

// Reports each check whose description differs from `before` as a failure of
// the running test or, between tests, of the running suite, unless `skip`
// holds its index; adds the indexes it reports to `reported`.
void CompareWith(const Snapshot& before, const char* what, const std::set<std::size_t>& skip,
                 std::set<std::size_t>& reported) {
  const std::vector<StateCheck>& checks = Checks();
  for (std::size_t i = 0; i < checks.size() && i < before.size(); ++i) {
    if (skip.count(i) != 0) continue;
    const std::string after = Describe(checks[i]);
    if (after == before[i]) continue;
    reported.insert(i);
    ADD_FAILURE() << what << " left process-wide state \"" << checks[i].name << "\" changed."
                  << Difference(before[i], after);
  }
}

// A suite is judged on what its tests did not already fail for, so that a
// leak is reported once, by the test that made it.
class StateListener : public ::testing::EmptyTestEventListener {
 public:
  // Some state is made on first use; a describer that asks for such state
  // makes it here, before the first snapshot, and not in the first test.
  void OnTestProgramStart(const ::testing::UnitTest&) override { TakeSnapshot(); }
  void OnTestSuiteStart(const ::testing::TestSuite&) override {
    suite_ = TakeSnapshot();
    reported_in_suite_.clear();
  }
  void OnTestSuiteEnd(const ::testing::TestSuite&) override {
    std::set<std::size_t> reported;
    CompareWith(suite_, "The test suite (its SetUpTestSuite or TearDownTestSuite)",
                reported_in_suite_, reported);
  }
  void OnTestStart(const ::testing::TestInfo&) override { test_ = TakeSnapshot(); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    CompareWith(test_, "The test", {}, reported_in_suite_);
  }

 private:
  Snapshot suite_;
  Snapshot test_;
  std::set<std::size_t> reported_in_suite_;
};

template <typename Container>
std::string Joined(const Container& items) {
  std::string text = "{";
  for (const auto& item : items) {
    if (text.size() > 1) text += ", ";
    text += item;
  }
  return text + "}";
}

std::string DescribeFormatSettings() {
  const rtl::TFormatSettings& s = rtl::FormatSettings();
  std::ostringstream out;
  out << "date '" << s.DateSeparator << "' " << s.ShortDateFormat << " | " << s.LongDateFormat
      << "; time '" << s.TimeSeparator << "' " << s.ShortTimeFormat << " | " << s.LongTimeFormat
      << ' ' << s.TimeAMString << '/' << s.TimePMString << "; numbers '" << s.DecimalSeparator
      << "' '" << s.ThousandSeparator << "' list '" << s.ListSeparator << "'; currency "
      << s.CurrencyString << ' ' << s.CurrencyFormat << ' ' << s.NegCurrFormat << ' '
      << s.CurrencyDecimals << "; century window " << s.TwoDigitYearCenturyWindow << "; months "
      << Joined(s.ShortMonthNames) << ' ' << Joined(s.LongMonthNames) << "; days "
      << Joined(s.ShortDayNames) << ' ' << Joined(s.LongDayNames);
  return out.str();
}

std::string DescribeEnvironment() {
  std::vector<std::string> variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    variables.emplace_back(*entry);
  }
  std::sort(variables.begin(), variables.end());
  std::string text;
  for (const std::string& variable : variables) text += variable + "\n";
  return text;
}

std::string DescribeWorkingDirectory() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::current_path(error);
  return error ? "<none: " + error.message() + ">" : path.string();
}

}  // namespace

void RegisterStateCheck(std::string name, StateDescriber describe) {
  std::vector<StateCheck>& checks = Checks();
  const bool known = std::any_of(checks.begin(), checks.end(),
                                 [&](const StateCheck& check) { return check.name == name; });
  if (!known) checks.push_back(StateCheck{std::move(name), std::move(describe)});
}

std::vector<std::string> StateCheckNames() {
  std::vector<std::string> names;
  for (const StateCheck& check : Checks()) names.push_back(check.name);
  return names;
}

std::string DescribeState(const std::string& name) {
  for (const StateCheck& check : Checks()) {
    if (check.name == name) return Describe(check);
  }
  throw std::out_of_range("No state check named " + name);
}

void InstallStateChecks() {
  RegisterStateCheck("rtl format settings", DescribeFormatSettings);
  RegisterStateCheck("environment variables", DescribeEnvironment);
  RegisterStateCheck("working directory", DescribeWorkingDirectory);
  ::testing::UnitTest::GetInstance()->listeners().Append(new StateListener);
}

}  // namespace testsupport

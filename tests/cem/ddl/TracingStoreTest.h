// A store on a fresh database whose SQL can be watched: after
// `CaptureTraces` the test keeps the SELECT texts of the enumerators
// (trace category 7) and the statements of the mutators (category 8).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cem/ddl/StoreDatabaseTest.h"
#include "cem/ddl/TableModel.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/StringList.h"

namespace cem {

class TracingStoreTest : public StoreDatabaseTest {
 protected:
  static constexpr int kQueryTraceCategory = 7;
  static constexpr int kStatementTraceCategory = 8;

  void TearDown() override {
    if (capturing_) zin::SetTraceSink(std::move(previous_sink_));
    StoreDatabaseTest::TearDown();
  }

  void CaptureTraces() {
    capturing_ = true;
    previous_sink_ = zin::SetTraceSink([this](int category, std::string_view text) {
      if (category == kQueryTraceCategory) queries_.emplace_back(text);
      if (category == kStatementTraceCategory) statements_.emplace_back(text);
    });
  }

  // The lines of a row's Validate, in order.
  static Lines ValidateLines(TableModel& row) {
    rtl::TStringList results;
    row.Validate(&results);
    Lines lines;
    for (int i = 0; i < results.Count(); ++i) lines.push_back(results[i]);
    return lines;
  }

  // The not-blank message of each property, in order.
  static Lines BlankLines(const Lines& properties) {
    Lines lines;
    for (const std::string& p : properties) {
      lines.push_back(p + " may not be blank. Please enter a " + p + ".");
    }
    return lines;
  }

  Lines queries_;
  Lines statements_;

 private:
  bool capturing_ = false;
  zin::TraceSink previous_sink_;
};

}  // namespace cem

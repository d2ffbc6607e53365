// A store on a fresh database whose SQL can be watched. From SetUp to
// TearDown the test records what the store sends to the trace: the SELECT
// texts of the enumerators (category 7, one text per statement, each line
// ended by CR LF) in `selects_`, the statements of the mutators (category 8)
// in `statements_`, the unit of work's transaction steps (category 6) in
// `unit_traces_` and the general lines (category 0: errors, cache dumps) in
// `general_traces_`. `ClearTraces` forgets what was recorded so far, so that
// the record holds only what the step under test sends; `TakeSelects` and
// `TakeStatements` hand over the record and forget it in one call. The record
// is written on the thread that traces, which in these tests is the test's own.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cem/ddl/CEMUnitOfWork.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/StoreDatabaseTest.h"
#include "commons/ddl/TableModel.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/utils/ZinDebug.h"

namespace cem {

class TracingStoreTest : public StoreDatabaseTest {
 protected:
  static constexpr int kSelectTraceCategory = 7;
  static constexpr int kStatementTraceCategory = 8;

  void SetUp() override {
    StoreDatabaseTest::SetUp();
    previous_sink_ = zin::SetTraceSink([this](int category, std::string_view text) {
      if (category == kSelectTraceCategory) selects_.emplace_back(text);
      if (category == kStatementTraceCategory) statements_.emplace_back(text);
      if (category == UnitOfWork::kTraceCategory) unit_traces_.emplace_back(text);
      if (category == 0) general_traces_.emplace_back(text);
    });
  }
  void TearDown() override {
    zin::SetTraceSink(std::move(previous_sink_));
    StoreDatabaseTest::TearDown();
  }

  // Forgets everything recorded so far.
  void ClearTraces() {
    selects_.clear();
    statements_.clear();
    unit_traces_.clear();
    general_traces_.clear();
  }
  // The SELECT texts sent since the last take or clear, in order; forgets them.
  Lines TakeSelects() { return std::exchange(selects_, {}); }
  // The statements written since the last take or clear, in order; forgets them.
  Lines TakeStatements() { return std::exchange(statements_, {}); }

  // The SELECT text of the given lines, as the enumerators trace it.
  static std::string SelectText(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }

  // The lines of a traced SELECT text (its lines joined by line breaks).
  static Lines LinesOf(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  // Both caches of every table of the store are empty.
  void ExpectCachesEmpty() {
    for (int i = 0; i < store_->TableCount(); ++i) {
      const TableDescriptor& table = store_->TableAt(i);
      SCOPED_TRACE(table.name);
      EXPECT_EQ(store_->Working(table)->Count(), 0);
      EXPECT_EQ(store_->Pristine(table)->Count(), 0);
    }
  }

  // The value the generator holds now, read without drawing one.
  std::string GeneratorValue(std::string_view generator) {
    return Committed("select gen_id(" + std::string(generator) + ", 0) from rdb$database").at(0);
  }

  Lines selects_;
  Lines statements_;
  Lines unit_traces_;
  Lines general_traces_;

 private:
  zin::TraceSink previous_sink_;
};

}  // namespace cem

// A store on a fresh database that keeps the statements (trace category 8)
// and SELECT texts (category 7) the store sends while a test captures them.
// Used by the tests of the cemetery setup and options tables.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// StoreDatabaseTest.h uses the database class without including it.
#include "commons/ibx/IBDatabase.h"

#include "cem/ddl/StoreDatabaseTest.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinDebug.h"

namespace cem {

class SetupTablesTest : public StoreDatabaseTest {
 protected:
  static constexpr int kSelectTraceCategory = 7;
  static constexpr int kStatementTraceCategory = 8;

  void TearDown() override {
    if (capturing_) zin::SetTraceSink(std::move(previous_sink_));
    StoreDatabaseTest::TearDown();
  }

  // From now on keeps the written statements and the SELECT texts.
  void CaptureTraces() {
    if (!capturing_) {
      previous_sink_ = zin::SetTraceSink([this](int category, std::string_view text) {
        if (category == kStatementTraceCategory) statements_.emplace_back(text);
        if (category == kSelectTraceCategory) selects_.emplace_back(text);
      });
    }
    capturing_ = true;
    statements_.clear();
    selects_.clear();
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

  Lines statements_;
  Lines selects_;

 private:
  bool capturing_ = false;
  zin::TraceSink previous_sink_;
};

}  // namespace cem

// A test on a fresh database with the real cemetery store opened on it, that
// also records the SELECT texts (trace category 7) and the written statements
// (trace category 8) the store sends, so that a test can check the exact texts
// and that nothing else was sent.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cem/ddl/StoreDatabaseTest.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/utils/ZinDebug.h"

namespace cem {

class StatementTraceStoreTest : public StoreDatabaseTest {
 protected:
  static constexpr int kSelectCategory = 7;
  static constexpr int kStatementCategory = 8;

  void SetUp() override {
    StoreDatabaseTest::SetUp();
    previous_sink_ = zin::SetTraceSink([this](int category, std::string_view text) {
      if (category == kSelectCategory) selects_.emplace_back(text);
      if (category == kStatementCategory) statements_.emplace_back(text);
    });
  }
  void TearDown() override {
    zin::SetTraceSink(std::move(previous_sink_));
    StoreDatabaseTest::TearDown();
  }

  // The statements written since the last call, in order; forgets them.
  Lines TakeStatements() { return std::exchange(statements_, {}); }
  // The SELECT texts sent since the last call, in order; forgets them.
  Lines TakeSelects() { return std::exchange(selects_, {}); }

 private:
  zin::TraceSink previous_sink_;
  Lines selects_;
  Lines statements_;
};

}  // namespace cem

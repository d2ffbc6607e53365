// A store test of the contact tables that keeps the statements the store
// sends to the trace: the enumerators' SELECTs (category 7, one text per
// statement, each line ended by CR LF) and the mutators' writes (category 8).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commons/ibx/IBDatabase.h"
#include "commons/utils/ZinDebug.h"
// After the access layer, whose classes the fixture uses inline.
#include "cem/ddl/StoreDatabaseTest.h"

namespace cem {

class ContactStoreTest : public StoreDatabaseTest {
 protected:
  static constexpr int kSelectTraceCategory = 7;
  static constexpr int kStatementTraceCategory = 8;

  void TearDown() override {
    if (capturing_) zin::SetTraceSink(std::move(previous_sink_));
    StoreDatabaseTest::TearDown();
  }

  // From now on keeps the SELECTs and the written statements; earlier ones
  // are dropped.
  void CaptureStatements() {
    selects_.clear();
    statements_.clear();
    if (capturing_) return;
    capturing_ = true;
    previous_sink_ = zin::SetTraceSink([this](int category, std::string_view text) {
      if (category == kSelectTraceCategory) selects_.emplace_back(text);
      if (category == kStatementTraceCategory) statements_.emplace_back(text);
    });
  }

  // The SELECT text of the given lines, as the enumerators trace it.
  static std::string SelectText(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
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

 private:
  bool capturing_ = false;
  zin::TraceSink previous_sink_;
};

}  // namespace cem

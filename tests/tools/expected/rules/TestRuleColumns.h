// Generated from schema/tables/cemtest_rules.table by tools/rulegen.py; do not edit.
//
// The column properties that TTestRule publishes over CEMTEST_RULES, as
// the table file's rules section names them: the decorated columns'
// accessors and the ordered property table. TTestRule derives from this
// class. One thread, the store's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cem/ddl/CemtestRulesModels.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TestRuleColumns : public TCustomCemtestRules {
 public:
  std::string GetNotesStr() const;
  void SetNotesStr(const std::string& value);
  bool GetActiveBool() const;
  void SetActiveBool(bool value);
  bool GetFlagBool() const;
  void SetFlagBool(bool value);
  std::string GetStartStr() const;
  void SetStartStr(const std::string& value);
  std::int32_t GetNbrInt() const;
  void SetNbrInt(std::int32_t value);
  std::string GetNotesNOCR() const;
  std::string GetZipStr() const;
  void SetZipStr(const std::string& value);
  std::string GetCodeText() const;

  // TTestRule's published properties in the rules section's order, with
  // `logic`, the properties the class computes, at its logic places in the
  // order given. Raises EAssertionFailed when their names differ.
  static std::vector<rtl::PropInfo> RuleProps(std::vector<rtl::PropInfo> logic);
};

}  // namespace cem

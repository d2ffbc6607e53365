// Generated from schema/tables/cemtest_rules.table by tools/rulegen.py; do not edit.
#include "cem/rules/TestRuleColumns.h"

#include <utility>

#include "cem/ddl/CEMDomains.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVUtils.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinSysUtils.h"

namespace cem {

std::string TestRuleColumns::GetNotesStr() const {
  return zin::NAToEmpty(GetNotes());
}
void TestRuleColumns::SetNotesStr(const std::string& value) {
  SetNotes(zin::EmptyToNA(value));
}
bool TestRuleColumns::GetActiveBool() const {
  return YNFlag(GetActiveYn(), YNLetters::kLower);
}
void TestRuleColumns::SetActiveBool(bool value) {
  SetActiveYn(YNText(value, YNLetters::kLower));
}
bool TestRuleColumns::GetFlagBool() const {
  return YNFlag(GetFlag(), YNLetters::kEither);
}
void TestRuleColumns::SetFlagBool(bool value) {
  SetFlag(YNText(value, YNLetters::kEither));
}
std::string TestRuleColumns::GetStartStr() const {
  return zin::DateToTextBlank(GetStart());
}
void TestRuleColumns::SetStartStr(const std::string& value) {
  SetStart(zin::StrToDateBlank(value));
}
std::int32_t TestRuleColumns::GetNbrInt() const {
  return GetNbr() == NullInteger ? 0 : GetNbr();
}
void TestRuleColumns::SetNbrInt(std::int32_t value) {
  SetNbr(value == 0 ? NullInteger : value);
}
std::string TestRuleColumns::GetNotesNOCR() const {
  return zin::StrNoCR(GetNotes(), false);
}
std::string TestRuleColumns::GetZipStr() const {
  return ZipForDisplay(GetZip());
}
void TestRuleColumns::SetZipStr(const std::string& value) {
  SetZip(zin::EmptyToNA(value));
}
std::string TestRuleColumns::GetCodeText() const {
  return GetCode();
}

std::vector<rtl::PropInfo> TestRuleColumns::RuleProps(std::vector<rtl::PropInfo> logic) {
  using C = TestRuleColumns;
  const rtl::ClassInfo& columns = TDefaultCemtestRules::StaticClassInfo();
  RulePropTable table(std::move(logic));
  table
      .Columns(columns, {"Code", "Notes"})
      .Logic({"Computed"})
      .Add(rtl::Prop("NotesStr", &C::GetNotesStr, &C::SetNotesStr, "TQvAllNamesDomain"))
      .Add(rtl::Prop("ActiveBool", &C::GetActiveBool, &C::SetActiveBool, "Boolean"))
      .Add(rtl::Prop("FlagBool", &C::GetFlagBool, &C::SetFlagBool, "Boolean"))
      .Add(rtl::Prop("StartStr", &C::GetStartStr, &C::SetStartStr, "string"))
      .Add(rtl::Prop("NbrInt", &C::GetNbrInt, &C::SetNbrInt, "Integer"))
      .Add(rtl::ReadOnlyProp("NotesNOCR", &C::GetNotesNOCR, "string"))
      .Add(rtl::Prop("ZipStr", &C::GetZipStr, &C::SetZipStr, "string"))
      .Add(rtl::ReadOnlyProp("CodeText", &C::GetCodeText, "string"));
  return table.Take();
}

}  // namespace cem

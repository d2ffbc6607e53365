/*
 * The readings fetch their lines through Value and answer either printable text or an empty string
 * for a criterion left out. Blank judges trimmed text, so a value of spaces counts as left out.
 * LocationRange and Cemetery test the same two location lines with opposite outcomes, so for a
 * given list at most one of them answers text.
 */
#include "cem/reports/RptFilterReadings.h"

#include "rtl/SysUtils.h"

namespace cem::reports::filter_readings {

namespace {

bool Blank(std::string_view text) { return rtl::Trim(text).empty(); }

}  // namespace

std::string Value(const rtl::TStringList& list, std::string_view name) { return list.Values(name); }

std::string Range(std::string_view begin, std::string_view end) {
  // One blank side still prints the separator: "5" and "" give "5 to ".
  if (Blank(begin) && Blank(end)) return {};
  return rtl::Trim(begin) + " to " + rtl::Trim(end);
}

std::string RangeOf(const rtl::TStringList& list, std::string_view begin_name,
                    std::string_view end_name) {
  return Range(Value(list, begin_name), Value(list, end_name));
}

std::string Flag(const rtl::TStringList& list, std::string_view name) {
  return Value(list, name) == "TRUE" ? "Yes" : "";
}

std::string YesNo(const rtl::TStringList& list, std::string_view yes_name,
                  std::string_view no_name) {
  std::string result;
  if (Value(list, yes_name) == "TRUE") result = "Yes";
  if (Value(list, no_name) == "TRUE") result = "No";
  return result;
}

std::string Words(const rtl::TStringList& list, std::string_view button_name) {
  return Value(list, button_name) == "TRUE" ? Value(list, "NOTETEXTVALS") : "";
}

std::string LocationRange(const rtl::TStringList& list) {
  const std::string begin = Value(list, "BEGINLOCATION");
  const std::string end = Value(list, "ENDLOCATION");
  // This test must come before the level name is joined on: "Garden-" is not blank, so Range could
  // no longer tell that both ends are missing.
  if (Blank(begin) && Blank(end)) return {};
  const std::string level1 = Value(list, "LEVEL1NAME");
  return Range(level1 + "-" + rtl::UpperCase(begin), level1 + "-" + rtl::UpperCase(end));
}

std::string Cemetery(const rtl::TStringList& list) {
  if (!Blank(Value(list, "BEGINLOCATION")) || !Blank(Value(list, "ENDLOCATION"))) return {};
  return rtl::Trim(Value(list, "CEMNAME"));
}

std::string Match(const rtl::TStringList& list, std::string_view name) {
  const std::string text = Value(list, name);
  if (Blank(text)) return {};
  // The blank test trims, but the text is printed as typed, with its outer spaces.
  return (Value(list, "RBCONTAINS") == "TRUE" ? "Contains " : "Starts With ") + text;
}

void CopyLines(const rtl::TStringList& source, rtl::TStringList& dest) {
  // Clearing comes first, so source and dest must be different lists.
  dest.Clear();
  dest.SetCaseSensitive(false);
  for (int i = 0; i < source.Count(); ++i) dest.Add(source[i]);
}

}  // namespace cem::reports::filter_readings

// What tests compare about rows: lines of text (a result list, a trace, a
// script), the lines of a row's Validate and the messages it gives for blank
// texts, and the text of an unused grave level. Header only; nothing here
// keeps state, so any thread may use it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "commons/ddl/ZinCustomModels.h"
#include "rtl/StringList.h"

namespace testsupport {

// Lines of text in order, as tests compare them.
using Lines = std::vector<std::string>;

// A grave level that is not used: thirteen zeros, as the schema stores it.
inline const std::string kZeroLevel = "0000000000000";

// The lines of a row's Validate, in order.
inline Lines ValidateLines(zin::TCustomModel& row) {
  rtl::TStringList results;
  row.Validate(&results);
  return results.ToVector();
}

// The message Validate gives for a blank text property.
inline std::string Blank(std::string_view property) {
  const std::string name(property);
  return name + " may not be blank. Please enter a " + name + ".";
}

// The blank-text message of each property, in order.
template <typename Properties>
Lines BlankLines(const Properties& properties) {
  Lines lines;
  for (const auto& property : properties) lines.push_back(Blank(property));
  return lines;
}
inline Lines BlankLines(std::initializer_list<std::string_view> properties) {
  return BlankLines<std::initializer_list<std::string_view>>(properties);
}

}  // namespace testsupport

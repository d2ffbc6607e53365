// Readings of a filter dialog's screen-contents lines shared by the report
// filter descriptions: each turns the values of a few lines (an upper-cased
// control name, "=", the control's value) into the text printed for one
// criterion, empty when the user left the criterion out. Names are found
// without regard to case; every reading is a pure function of the list.
#pragma once

#include <string>
#include <string_view>

#include "rtl/StringList.h"

namespace cem::reports::filter_readings {

// The value of the first line named `name` (any case); empty without one.
std::string Value(const rtl::TStringList& list, std::string_view name);
// Trimmed begin + " to " + trimmed end; empty when both are blank.
std::string Range(std::string_view begin, std::string_view end);
// Range over the values of two lines.
std::string RangeOf(const rtl::TStringList& list, std::string_view begin_name,
                    std::string_view end_name);
// "Yes" when the line's value is exactly "TRUE".
std::string Flag(const rtl::TStringList& list, std::string_view name);
// "Yes" or "No" from a three-button panel; "No" wins when both are set and
// the third button ("Both") gives empty.
std::string YesNo(const rtl::TStringList& list, std::string_view yes_name,
                  std::string_view no_name);
// The note words when the given match button is set.
std::string Words(const rtl::TStringList& list, std::string_view button_name);
// The level-1 name with the upper-cased begin and end locations as a range.
std::string LocationRange(const rtl::TStringList& list);
// The cemetery name, but only when no location range names it already.
std::string Cemetery(const rtl::TStringList& list);
// "Starts With <text>" or, with the contains button set, "Contains <text>".
std::string Match(const rtl::TStringList& list, std::string_view name);
// A case-insensitive copy of `source`, which keeps its own order and values.
void CopyLines(const rtl::TStringList& source, rtl::TStringList& dest);

}  // namespace cem::reports::filter_readings

// String, date-format and platform-version routines of the framework's own
// controls, kept apart so that the controls need only this unit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace zin::ComponentCommonUtils {

// Clears `strings` and fills it with the parts of `text` split at any
// character of `separators`; a part in double quotes may hold separators.
void SplitQuoted(std::string_view text, std::string_view separators, rtl::TStringList& strings);
std::string JoinStrings(const rtl::TStringList& strings, std::string_view separator);
// The template with %1, %2 ... replaced by the arguments.
std::string FormatMessageText(std::string_view message_template,
                              const std::vector<std::string>& arguments);
std::string StrReplaceAll(std::string_view text, std::string_view old_text,
                          std::string_view new_text);
// The text as a date in the short date format; `default_value` when it does not parse.
rtl::TDateTime StrToDateDefault(std::string_view text, rtl::TDateTime default_value);
// The text before the first `sub`; the whole text when `sub` does not occur.
std::string StrLeftOf(std::string_view text, std::string_view sub);
// The first `count` characters; a negative count gives all but the last -count.
std::string StrLeftChars(std::string_view text, int count);

// The platform-version tests that switch painting. This system never runs on
// the old platforms they tell apart, so they answer as a current system does:
// no old version detected (-1, number 0), modern look (XP and Vista or later true).
int DetectWindowsVersion();
int WindowsVersionNumber();
bool IsWinXPOrLater();
bool IsVistaOrLater();

// The short date format with one-letter month and day parts widened to two.
std::string TwoDigitShortDateFormat();

}  // namespace zin::ComponentCommonUtils

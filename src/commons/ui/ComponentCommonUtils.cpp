/*
 * Gives the controls a small set of helpers, most of which hand their arguments straight to the
 * function in the outer namespace. The date helpers rely on the run-time library's format
 * settings, and the version queries return constants.
 */
#include "commons/ui/ComponentCommonUtils.h"

#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsLists.h"
#include "rtl/FormatSettings.h"

namespace zin::ComponentCommonUtils {

void SplitQuoted(std::string_view text, std::string_view separators, rtl::TStringList& strings) {
  // The zin:: prefix matters here and in the forwards below: without it the name would find this
  // very function and recurse.
  zin::SplitQuoted(text, separators, strings);
}

std::string JoinStrings(const rtl::TStringList& strings, std::string_view separator) {
  return zin::JoinStrings(strings, separator);
}

std::string FormatMessageText(std::string_view message_template,
                              const std::vector<std::string>& arguments) {
  return zin::FormatMessageText(message_template, arguments);
}

std::string StrReplaceAll(std::string_view text, std::string_view old_text,
                          std::string_view new_text) {
  return zin::StrReplaceAll(text, old_text, new_text);
}

rtl::TDateTime StrToDateDefault(std::string_view text, rtl::TDateTime default_value) {
  rtl::TDateTime value = 0;
  // The default is chosen by the parse result, not by what value holds, so a date equal to 0 still
  // counts as parsed.
  return rtl::TryStrToDate(text, value) ? value : default_value;
}

std::string StrLeftOf(std::string_view text, std::string_view sub) {
  return zin::StrLeftOf(text, sub);
}

std::string StrLeftChars(std::string_view text, int count) { return zin::StrLeft(text, count); }

int DetectWindowsVersion() { return -1; }

int WindowsVersionNumber() { return DetectWindowsVersion() + 1; }

bool IsWinXPOrLater() { return true; }

bool IsVistaOrLater() { return true; }

// Splits the format at the date separator and rejoins it: with '/', "M/d/yyyy" becomes
// "MM/dd/yyyy". Longer parts such as "MMM" stay as they are.
std::string TwoDigitShortDateFormat() {
  const auto& fs = rtl::FormatSettings();
  const std::string separator(1, fs.DateSeparator);
  std::string result;
  std::string_view rest = fs.ShortDateFormat;
  bool first = true;
  while (true) {
    const auto pos = rest.find(fs.DateSeparator);
    // At the last part pos is npos, and substr then takes all that is left.
    std::string part(rest.substr(0, pos));
    if (part == "M") part = "MM";
    if (part == "d") part = "dd";
    if (!first) result += separator;
    result += part;
    first = false;
    if (pos == std::string_view::npos) break;
    rest.remove_prefix(pos + 1);
  }
  return result;
}

}  // namespace zin::ComponentCommonUtils

#include "commons/utils/ZinStringsSql.h"

#include <cmath>
#include <cstdio>

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

std::string SqlQuote(std::string_view text) { return rtl::QuotedStr(text); }

std::string SqlLikePattern(std::string_view before, std::string_view text, std::string_view after) {
  constexpr char kEscape = '\\';
  std::string pattern(before);
  bool escaped = false;
  for (const char c : text) {
    if (c == '%' || c == '_' || c == kEscape) {
      pattern += kEscape;
      escaped = true;
    }
    pattern += c;
  }
  pattern += after;
  if (!escaped) return SqlQuote(pattern);
  return SqlQuote(pattern) + " ESCAPE " + SqlQuote(std::string(1, kEscape));
}

std::string SqlInt(std::int32_t value) { return std::to_string(value); }

std::string SqlInt64(std::int64_t value) { return std::to_string(value); }

std::string SqlFloat(double value) {
  if (!std::isfinite(value)) {
    throw rtl::EConvertError("The value " + rtl::FloatToStr(value) +
                             " cannot be written as an SQL number");
  }
  // The invariant settings write "." whatever the process uses, so that the
  // statement reads the same in every format.
  return rtl::FloatToStr(value, rtl::TFormatSettings::Invariant());
}

std::string SqlFloat(rtl::Currency value) {
  // Written from the count itself: going through a double would lose the
  // last digits of large amounts.
  return value.ToString();
}

std::string SqlTimeStamp(rtl::TDateTime value) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  rtl::DecodeDateTime(value, year, month, day, hour, minute, second, msec);
  char text[40];
  std::snprintf(text, sizeof text, "'%04d-%02d-%02d %02d:%02d:%02d'", year, month, day, hour,
                minute, second);
  return text;
}

std::string SqlDate(rtl::TDateTime value) { return SqlQuote(rtl::DateToStr(value)); }

}  // namespace zin

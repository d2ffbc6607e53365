// Process-wide format settings and the text conversions that read them.
//
// One `TFormatSettings` object holds the date, time and number formats of the
// whole process. It starts with United States values and is never read from
// the operating system, so output does not change with the machine's locale.
// Start-up code or a test may change it; `FormatSettingsGuard` puts back the
// values it found. Changing it while other threads convert is not safe;
// reading it from many threads is. Every conversion has an overload that
// takes explicit settings (for example "." as decimal separator whatever the
// process uses).
//
// Date format codes (letters in any case): d dd ddd dddd ddddd dddddd,
// m mm mmm mmmm (minutes right after an h), yy yyyy, h hh, n nn, s ss,
// z zzz, t tt, c, am/pm a/p ampm, '/' and ':' for the separators, and
// "..." or '...' for literal text. Number format codes: 0 # . , E+ E- and
// up to three sections (positive;negative;zero).
// Conversion errors raise EConvertError with the platform's wording, for
// example "'abc' is not a valid integer value".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/DateTime.h"

namespace rtl {

struct TFormatSettings {
  char DateSeparator = '/';
  char TimeSeparator = ':';
  std::string ShortDateFormat = "M/d/yyyy";
  std::string LongDateFormat = "dddd, MMMM d, yyyy";
  std::string ShortTimeFormat = "h:nn AM/PM";
  std::string LongTimeFormat = "h:nn:ss AM/PM";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  char ListSeparator = ',';
  std::string CurrencyString = "$";
  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
  int CurrencyFormat = 0;
  // 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-",
  // 8 "-1 $", 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)".
  int NegCurrFormat = 0;
  int CurrencyDecimals = 2;
  // Two-digit years read within this many years before the current year.
  int TwoDigitYearCenturyWindow = 50;
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
  // Sunday first.
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};

  // The United States defaults (what a default-constructed object holds).
  static TFormatSettings UnitedStates() { return {}; }
  // The defaults with "." as decimal separator and no thousands separator.
  static TFormatSettings Invariant();
};

// The process-wide settings.
TFormatSettings& FormatSettings();

// Restores the process-wide settings on scope exit.
class FormatSettingsGuard {
 public:
  FormatSettingsGuard() : saved_(FormatSettings()) {}
  explicit FormatSettingsGuard(const TFormatSettings& replacement) : saved_(FormatSettings()) {
    FormatSettings() = replacement;
  }
  ~FormatSettingsGuard() { FormatSettings() = saved_; }
  FormatSettingsGuard(const FormatSettingsGuard&) = delete;
  FormatSettingsGuard& operator=(const FormatSettingsGuard&) = delete;

 private:
  TFormatSettings saved_;
};

// Dates and times. An empty format means "c".
std::string FormatDateTime(std::string_view format, TDateTime value);
std::string FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& fs);
std::string DateToStr(TDateTime value);  // short date format
std::string DateToStr(TDateTime value, const TFormatSettings& fs);
std::string TimeToStr(TDateTime value);  // long time format
std::string TimeToStr(TDateTime value, const TFormatSettings& fs);
std::string DateTimeToStr(TDateTime value);  // "c"
std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs);

// Reads numbers separated by the date separator in the short date format's
// order (day, month, year); two numbers mean the current year; a year of one or
// two digits falls in the century window. Blanks around the text are allowed.
bool TryStrToDate(std::string_view s, TDateTime& value);
bool TryStrToDate(std::string_view s, TDateTime& value, const TFormatSettings& fs);
TDateTime StrToDate(std::string_view s);  // "'x' is not a valid date"
TDateTime StrToDate(std::string_view s, const TFormatSettings& fs);
// h[:n[:s[.z]]] with an optional AM/PM before or after.
bool TryStrToTime(std::string_view s, TDateTime& value);
bool TryStrToTime(std::string_view s, TDateTime& value, const TFormatSettings& fs);
TDateTime StrToTime(std::string_view s);  // "'x' is not a valid time"
TDateTime StrToTime(std::string_view s, const TFormatSettings& fs);
// A date, a time, or a date followed by a time.
bool TryStrToDateTime(std::string_view s, TDateTime& value);
bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& fs);
TDateTime StrToDateTime(std::string_view s);  // "'x' is not a valid date and time"
TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs);

// Numbers.
enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The shortest general form with up to 15 significant digits: fixed notation
// from 0.0001 up to 15 digits before the point, else "1E-5", "1.5E20".
std::string FloatToStr(double value);
std::string FloatToStr(double value, const TFormatSettings& fs);
// ffGeneral: `precision` significant digits, exponent digits at least `digits`;
// ffExponent: d.ddd E+dddd; ffFixed: `digits` decimals; ffNumber: ffFixed with
// thousands separators; ffCurrency: ffNumber in the currency formats.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& fs);
std::string FormatFloat(std::string_view format, double value);
std::string FormatFloat(std::string_view format, double value, const TFormatSettings& fs);

// Optional sign, digits, one decimal separator, optional exponent; blanks
// around it allowed; no thousands separators.
bool TryStrToFloat(std::string_view s, double& value);
bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& fs);
double StrToFloat(std::string_view s);  // "'x' is not a valid floating point value"
double StrToFloat(std::string_view s, const TFormatSettings& fs);
double StrToFloatDef(std::string_view s, double default_value);

std::string IntToStr(std::int64_t value);
std::string IntToHex(std::int64_t value, int digits);
// Leading blanks, a sign, decimal digits or "$"/"0x" and hexadecimal digits;
// the value must fit the type.
bool TryStrToInt(std::string_view s, int& value);
bool TryStrToInt64(std::string_view s, std::int64_t& value);
int StrToInt(std::string_view s);  // "'x' is not a valid integer value"
std::int64_t StrToInt64(std::string_view s);
int StrToIntDef(std::string_view s, int default_value);
std::int64_t StrToInt64Def(std::string_view s, std::int64_t default_value);

// Raises EConvertError "'<text>' is not a valid <what>", the wording every
// conversion above uses ("integer value", "date", ...).
[[noreturn]] void RaiseNotValid(std::string_view text, std::string_view what);

}  // namespace rtl

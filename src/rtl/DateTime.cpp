/*
 * Converts between calendar fields, clock instants, Unix seconds and a double that counts days,
 * with the time of day as its fraction. Encoding checks the fields, turns the date into a day
 * number and attaches the time on the side away from zero. Decoding goes through SplitDateTime,
 * which rounds to whole milliseconds before it separates day and time, so the date and time parts
 * of one value agree. JoinDateTime reverses that split and carries the same sign rule for the
 * functions that shift or build values.
 */
#include "rtl/DateTime.h"

#include <cmath>

#include "rtl/Exceptions.h"

namespace rtl {
namespace {

// Days from 1 January 0001 to 30 December 1899.
constexpr std::int64_t kDateDelta = 693594;

// Days since 1 January 0001 (day 0) of a valid Gregorian date.
std::int64_t DaysFromCivil(int year, int month, int day) {
  // Days before each month in a common year, indexed by month - 1, so the caller must pass a month
  // from 1 to 12.
  static constexpr int kCumulative[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const std::int64_t y = year - 1;
  std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + kCumulative[month - 1] + day - 1;
  // The table has no leap day, so dates from March on add it here.
  if (month > 2 && IsLeapYear(year)) ++days;
  return days;
}

}  // namespace

// 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Tested before the table lookup, where month - 1 is the index.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month)) {
    return false;
  }
  // DaysFromCivil starts at 0 while kDateDelta counts 1 January 0001 as day 1, hence the + 1. For
  // 30 December 1899: 693593 + 1 - 693594 = 0.
  date = static_cast<double>(DaysFromCivil(year, month, day) + 1 - kDateDelta);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime date = 0;
  if (!TryEncodeDate(year, month, day, date))
    throw EConvertError("Invalid argument to date encode");
  return date;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time) {
  if (hour < 0 || hour >= 24 || min < 0 || min >= 60 || sec < 0 || sec >= 60 || msec < 0 ||
      msec >= 1000) {
    return false;
  }
  // 60LL moves the sum to 64 bits. 06:00 is 21600000 ms, and divided by 86400000 gives 0.25.
  time = static_cast<double>(((hour * 60LL + min) * 60 + sec) * 1000 + msec) /
         static_cast<double>(kMSecsPerDay);
  return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime time = 0;
  if (!TryEncodeTime(hour, min, sec, msec, time))
    throw EConvertError("Invalid argument to time encode");
  return time;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec,
                       TDateTime& value) {
  TDateTime date = 0, time = 0;
  if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, min, sec, msec, time))
    return false;
  // 29 December 1899 at 06:00 has date -1 and time 0.25 and becomes -1.25. Adding instead would
  // give -0.75, which decodes as another day. On failure value stays unchanged.
  value = date < 0 ? date - time : date + time;
  return true;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
  TDateTime date = EncodeDate(year, month, day);
  TDateTime time = EncodeTime(hour, min, sec, msec);
  return date < 0 ? date - time : date + time;
}

DayAndTime SplitDateTime(TDateTime value) {
  // Rounding to the millisecond is ties-to-even, as the division below expects whole numbers.
  const auto total =
      static_cast<std::int64_t>(std::nearbyint(value * static_cast<double>(kMSecsPerDay)));
  // -1.25 gives total -108000000, so days is -1 and msecs is 21600000 (06:00). -0.25 and 0.25
  // split alike, to day 0 at 06:00.
  const std::int64_t days = total / kMSecsPerDay;  // truncates toward zero
  const std::int64_t msecs = (total < 0 ? -total : total) % kMSecsPerDay;
  return {days, msecs};
}

TDateTime JoinDateTime(std::int64_t days, std::int64_t msecs) {
  const double time = static_cast<double>(msecs) / static_cast<double>(kMSecsPerDay);
  return days < 0 ? static_cast<double>(days) - time : static_cast<double>(days) + time;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  year = month = day = 0;
  // NaN and infinity have no integer form, so they must leave before the split, with the fields at
  // 0.
  if (!std::isfinite(value)) return;
  const std::int64_t n = SplitDateTime(value).days + kDateDelta - 1;  // 1/1/0001 is day 0
  if (n < 0 || n > DaysFromCivil(9999, 12, 31)) return;
  // Civil-from-days over 400-year cycles (146097 days each).
  std::int64_t rest = n;
  std::int64_t y = 1 + 400 * (rest / 146097);
  rest %= 146097;
  std::int64_t centuries = rest / 36524;
  // For 31 December 0400 rest is 146096, and dividing by 36524 gives 4. Capped at 3, the steps
  // below find 96 and 3 more years and leave day 365, the last of a leap year.
  if (centuries == 4) centuries = 3;  // the last day of a 400-year cycle
  y += 100 * centuries;
  rest -= centuries * 36524;
  y += 4 * (rest / 1461);
  rest %= 1461;
  std::int64_t years = rest / 365;
  if (years == 4) years = 3;  // the last day of a leap cycle
  y += years;
  rest -= years * 365;
  year = static_cast<int>(y);
  // rest is now the zero-based day of the year. In a common year 59 loses 31 and 28 and leaves 0,
  // which is 1 March.
  month = 1;
  while (rest >= DaysInMonth(year, month)) rest -= DaysInMonth(year, month++);
  day = static_cast<int>(rest) + 1;
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec) {
  hour = min = sec = msec = 0;
  if (!std::isfinite(value)) return;
  std::int64_t ms = SplitDateTime(value).msecs;
  msec = static_cast<int>(ms % 1000);
  ms /= 1000;
  sec = static_cast<int>(ms % 60);
  ms /= 60;
  min = static_cast<int>(ms % 60);
  hour = static_cast<int>(ms / 60);
}

// A date outside the calendar gives zeros for year, month and day, while the time of a finite
// value is still decoded.
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec,
                    int& msec) {
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, min, sec, msec);
}

int YearOf(TDateTime value) {
  int y, m, d;
  DecodeDate(value, y, m, d);
  return y;
}

int MonthOf(TDateTime value) {
  int y, m, d;
  DecodeDate(value, y, m, d);
  return m;
}

int DayOf(TDateTime value) {
  int y, m, d;
  DecodeDate(value, y, m, d);
  return d;
}

int DayOfWeek(TDateTime value) {
  // 1 January 0001 (day number 1 here) was a Monday.
  const std::int64_t n = SplitDateTime(value).days + kDateDelta;
  // The remainder of a negative n is negative; adding 7 and reducing again brings it to 0..6. For
  // n = 1 the result is 2, Monday.
  return static_cast<int>(((n % 7) + 7) % 7) + 1;
}

TDateTime DateOf(TDateTime value) { return static_cast<double>(SplitDateTime(value).days); }

TDateTime TimeOf(TDateTime value) {
  return static_cast<double>(SplitDateTime(value).msecs) / static_cast<double>(kMSecsPerDay);
}

TDateTime IncDay(TDateTime value, int days) {
  const DayAndTime parts = SplitDateTime(value);
  // Plain addition fails across day 0: -1.25 + 2 is 0.75, or 18:00. Moving the day part alone
  // gives 1.25, still 06:00.
  return JoinDateTime(parts.days + days, parts.msecs);
}

TDateTime SystemClockToDateTime(std::chrono::system_clock::time_point instant) {
  using namespace std::chrono;
  const auto ms_since_epoch = duration_cast<milliseconds>(instant.time_since_epoch()).count();
  std::int64_t secs = ms_since_epoch / 1000;
  std::int64_t ms = ms_since_epoch % 1000;
  // Division truncates toward zero, so instants before 1970 borrow a second: -1 ms becomes second
  // -1 plus 999 ms.
  if (ms < 0) {
    ms += 1000;
    --secs;
  }
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm local{};
  localtime_r(&t, &local);
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec, static_cast<int>(ms));
}

std::chrono::system_clock::time_point DateTimeToSystemClock(TDateTime value) {
  int y, mo, d, h, mi, s, ms;
  DecodeDateTime(value, y, mo, d, h, mi, s, ms);
  std::tm local{};
  local.tm_year = y - 1900;
  local.tm_mon = mo - 1;
  local.tm_mday = d;
  local.tm_hour = h;
  local.tm_min = mi;
  local.tm_sec = s;
  local.tm_isdst = -1;  // let the time zone rules decide
  const std::time_t t = mktime(&local);
  // std::tm holds whole seconds only, so the milliseconds are added afterwards.
  return std::chrono::system_clock::from_time_t(t) + std::chrono::milliseconds(ms);
}

std::int64_t DateTimeToUnix(TDateTime value) {
  const DayAndTime parts = SplitDateTime(value);
  const std::int64_t days = parts.days - static_cast<std::int64_t>(kUnixDateDelta);
  // Before 1899 the time still runs forward within its day.
  return days * 86400 + parts.msecs / 1000;
}

TDateTime UnixToDateTime(std::int64_t seconds) {
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // Brings the rest into 0..86399, as JoinDateTime takes a time that is not negative. Second -1
  // becomes day -1 with 86399, the last second of 31 December 1969.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  return JoinDateTime(days + static_cast<std::int64_t>(kUnixDateDelta), rest * 1000);
}

TDateTime Now() { return SystemClockToDateTime(std::chrono::system_clock::now()); }

// Date() and Time() each read the clock, so a pair of calls can straddle midnight. Call Now() once
// when both parts must match.
TDateTime Date() { return DateOf(Now()); }

TDateTime Time() { return TimeOf(Now()); }

}  // namespace rtl

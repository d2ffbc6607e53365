// Date and time as days since 30 December 1899.
//
// The integral part counts days from 30 December 1899, the fraction is the
// time of day. Negative values before that date keep the time as a positive
// fraction of the absolute value (so the blank date 01/01/0100 is -657434.0,
// and -1.25 is 29 December 1899 at 06:00). Whole-day truncation is toward
// zero, which keeps such values exact. Decoding first rounds to the nearest
// millisecond, so a value a hair below midnight decodes as the next day.
// The calendar is the proleptic Gregorian one, years 1 to 9999. The values are
// plain doubles; every function here is stateless and thread-safe.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

namespace rtl {

using TDateTime = double;
using TDate = double;
using TTime = double;

inline constexpr double kHoursPerDay = 24;
inline constexpr double kMinsPerDay = 24 * 60;
inline constexpr double kSecsPerDay = 24 * 60 * 60;
inline constexpr std::int64_t kMSecsPerDay = 24LL * 60 * 60 * 1000;
// Days from 1 January 1970 to 30 December 1899 as a date value.
inline constexpr double kUnixDateDelta = 25569.0;

bool IsLeapYear(int year);
// Days of the month; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// Raises EConvertError "Invalid argument to date encode" for a date outside
// 1/1/1 .. 12/31/9999 or a day the month does not have.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// Raises EConvertError "Invalid argument to time encode" unless hour < 24,
// min < 60, sec < 60 and msec < 1000.
TDateTime EncodeTime(int hour, int min, int sec, int msec = 0);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time);
// The date with the time added on the side away from zero (negative rule).
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec = 0);
bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec,
                       TDateTime& value);

// Year, month and day are 0 for values before 1 January 0001 or after 9999.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec,
                    int& msec);

int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int DayOf(TDateTime value);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime value);

// The whole day, truncated toward zero.
TDateTime DateOf(TDateTime value);
// The time of day as a fraction 0 <= t < 1, also for negative values.
TDateTime TimeOf(TDateTime value);
// The same time of day, days later (or earlier); crosses 30 December 1899 correctly.
TDateTime IncDay(TDateTime value, int days = 1);

// The local clock.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Local date and time of a clock instant, and back (the value read as local time).
TDateTime SystemClockToDateTime(std::chrono::system_clock::time_point instant);
std::chrono::system_clock::time_point DateTimeToSystemClock(TDateTime value);
// Seconds since 1 January 1970, the value read as UTC (no time zone applied).
std::int64_t DateTimeToUnix(TDateTime value);
TDateTime UnixToDateTime(std::int64_t seconds);

// Splits a value into whole days since 30 December 1899 (truncated toward
// zero) and milliseconds of the day, after rounding to the nearest millisecond.
struct DayAndTime {
  std::int64_t days;
  std::int64_t msecs;
};
DayAndTime SplitDateTime(TDateTime value);
// The inverse: the day with the time on the side away from zero.
TDateTime JoinDateTime(std::int64_t days, std::int64_t msecs);

}  // namespace rtl

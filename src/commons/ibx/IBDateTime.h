// Conversions between date-time values and the server's date and time words.
//
// The server counts dates in days since 17 November 1858 (so day 15018 is
// 30 December 1899, date-time 0) and times of day in ten-thousandths of a
// second. Date-time values before 30 December 1899 keep the time of day as a
// positive fraction of their absolute value, so -1.25 is 29 December 1899 at
// 06:00 and the blank date 01/01/0100 is -657434.0. All functions are pure and
// thread-safe.
#pragma once

#include <cstdint>

#include "rtl/DateTime.h"

namespace ibx {

inline constexpr std::int32_t kIscDateDelta = 15018;
inline constexpr std::uint32_t kIscTimeTicksPerDay = 864000000;

struct IscTimestamp {
  std::int32_t date = 0;
  std::uint32_t time = 0;
};

// Rounds to the nearest ten-thousandth of a second; a time that rounds up to
// midnight moves to the next day.
IscTimestamp DateTimeToIscTimestamp(rtl::TDateTime value);
rtl::TDateTime IscTimestampToDateTime(IscTimestamp value);
rtl::TDateTime IscDateToDateTime(std::int32_t date);
// The time of day only (0 <= result < 1).
rtl::TDateTime IscTimeToDateTime(std::uint32_t time);

}  // namespace ibx

#include "commons/ibx/IBDateTime.h"

#include <cmath>

namespace ibx {

IscTimestamp DateTimeToIscTimestamp(rtl::TDateTime value) {
  double days = std::trunc(value);
  std::int64_t ticks = std::llround(std::fabs(value - days) * kIscTimeTicksPerDay);
  if (ticks >= kIscTimeTicksPerDay) {
    // Rounded up to midnight: the next calendar day, which is one day later
    // whatever the sign of the value.
    ticks -= kIscTimeTicksPerDay;
    days += 1;
  }
  return {static_cast<std::int32_t>(days) + kIscDateDelta, static_cast<std::uint32_t>(ticks)};
}

rtl::TDateTime IscDateToDateTime(std::int32_t date) {
  return static_cast<double>(date - kIscDateDelta);
}

rtl::TDateTime IscTimeToDateTime(std::uint32_t time) {
  return static_cast<double>(time % kIscTimeTicksPerDay) / kIscTimeTicksPerDay;
}

rtl::TDateTime IscTimestampToDateTime(IscTimestamp value) {
  const double days = IscDateToDateTime(value.date);
  const double fraction = IscTimeToDateTime(value.time);
  return days < 0 ? days - fraction : days + fraction;
}

}  // namespace ibx

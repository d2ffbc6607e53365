// The blank date: 01/01/0100 (the date value -657434.0), which stands for a
// date that was not entered, since models never hold a missing date as NULL.
//
// `TZinBlankDate` gives the value, its parts and its text form; one instance
// lives for the whole run behind `GlobalBlankDate()` and every user reads the
// blank date through it. The parts are set by the constructor and never
// changed by the system; the derived values are recomputed on every read.
// Reading from many threads is safe; changing the parts is not.
#pragma once

#include <cstdint>
#include <string>

#include "rtl/DateTime.h"

namespace zin {

class TZinBlankDate {
 public:
  // Day 1, month 1, year 100.
  TZinBlankDate();
  TZinBlankDate(const TZinBlankDate&) = delete;
  TZinBlankDate& operator=(const TZinBlankDate&) = delete;

  std::uint16_t BlankDay() const { return FBlankDay; }
  void SetBlankDay(std::uint16_t value) { FBlankDay = value; }
  std::uint16_t BlankMonth() const { return FBlankMonth; }
  void SetBlankMonth(std::uint16_t value) { FBlankMonth = value; }
  std::uint16_t BlankYear() const { return FBlankYear; }
  void SetBlankYear(std::uint16_t value) { FBlankYear = value; }

  // The date of the three parts (-657434.0 for the defaults). Raises
  // rtl::EConvertError when the parts were changed to no valid date.
  rtl::TDate BlankDateAsDate() const;
  // The same number.
  double BlankDateAsDouble() const;
  // The blank date through the blank-aware date text: the empty text.
  std::string BlankDateAsString() const;

  // The empty text when date equals BlankDateAsDate exactly; otherwise the
  // date in the process-wide short date format.
  std::string DateToStr(rtl::TDate date) const;

 private:
  std::uint16_t FBlankDay;
  std::uint16_t FBlankMonth;
  std::uint16_t FBlankYear;
};

// The one instance of the run, created on first use and kept to the end.
TZinBlankDate& GlobalBlankDate();

}  // namespace zin

/*
 * Computes the blank date from its three stored parts on every call, so the derived forms and the
 * comparison in DateToStr follow a changed part at once.
 */
#include "commons/ddl/ZinBlankDate.h"

#include "commons/utils/ZinSysUtils.h"
#include "rtl/FormatSettings.h"

namespace zin {

TZinBlankDate::TZinBlankDate() : FBlankDay(1), FBlankMonth(1), FBlankYear(100) {}

rtl::TDate TZinBlankDate::BlankDateAsDate() const {
  return rtl::EncodeDate(FBlankYear, FBlankMonth, FBlankDay);
}

double TZinBlankDate::BlankDateAsDouble() const { return BlankDateAsDate(); }

std::string TZinBlankDate::BlankDateAsString() const { return DateToTextBlank(BlankDateAsDate()); }

std::string TZinBlankDate::DateToStr(rtl::TDate date) const {
  // The whole value is compared, so the blank day with a time fraction is formatted normally.
  if (date == BlankDateAsDate()) return std::string();
  return rtl::DateToStr(date);
}

TZinBlankDate& GlobalBlankDate() {
  static TZinBlankDate instance;
  return instance;
}

}  // namespace zin

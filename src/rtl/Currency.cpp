/*
 * Does the arithmetic, rounding and text conversion for four-decimal fixed-point amounts.
 * Operators compute in a 128-bit intermediate, divide through one shared rounding helper where a
 * scale has to be removed, and narrow back to 64 bits through one range check that throws. Parsing
 * builds the same raw count digit by digit and reports failure by its return value, except that
 * text with an exponent takes the route through a double. Formatting works on the raw count alone,
 * so it adds no rounding.
 */
#include "rtl/Currency.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

#include <fmt/format.h>

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

namespace rtl {
namespace {

using Wide = __int128;

constexpr Wide kMaxRaw = std::numeric_limits<std::int64_t>::max();
constexpr Wide kMinRaw = std::numeric_limits<std::int64_t>::min();

std::int64_t Checked(Wide raw) {
  if (raw > kMaxRaw || raw < kMinRaw) throw EOverflow("Floating point overflow");
  return static_cast<std::int64_t>(raw);
}

// numerator / denominator rounded to the nearest integer, halves away from zero.
Wide DivideRounded(Wide numerator, Wide denominator) {
  if (denominator == 0) throw EZeroDivide("Floating point division by zero");
  const bool negative = (numerator < 0) != (denominator < 0);
  const Wide n = numerator < 0 ? -numerator : numerator;
  const Wide d = denominator < 0 ? -denominator : denominator;
  Wide q = n / d;
  // Works on magnitudes, so halves move away from zero on both sides: -5 / 2 leaves remainder 1,
  // and 1 * 2 >= 2 turns 2 into 3, giving -3.
  if ((n % d) * 2 >= d) ++q;
  return negative ? -q : q;
}

std::string Format(std::int64_t raw, char decimal_separator) {
  const bool negative = raw < 0;
  // Negated as unsigned, because the lowest raw value has no positive counterpart in 64 signed
  // bits.
  const auto magnitude = negative ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(raw)
                                  : static_cast<std::uint64_t>(raw);
  // Written with to_chars: amounts are formatted for every row that carries one.
  char text[32];
  char* to = text;
  if (negative) *to++ = '-';
  to = std::to_chars(to, std::end(text), magnitude / Currency::kScale).ptr;
  // The four decimals, their trailing zeros left out: written after a leading
  // 1 that keeps their own leading zeros.
  const std::uint64_t fraction = magnitude % Currency::kScale;
  // Raw 125000 has fraction 5000: 15000 is written, trimmed to "15", and copied without its 1,
  // giving "12.5". A nonzero fraction guarantees that the trimming stops at a nonzero digit.
  if (fraction != 0) {
    char decimals[8];
    char* end =
        std::to_chars(std::begin(decimals), std::end(decimals), fraction + Currency::kScale).ptr;
    while (end[-1] == '0') --end;
    *to++ = decimal_separator;
    to = std::copy(decimals + 1, end, to);
  }
  return std::string(text, to);
}

}  // namespace

std::int64_t Currency::RawFromDouble(double value) {
  if (!std::isfinite(value)) throw EOverflow("Floating point overflow");
  if (value == 0) return 0;
  // Fifteen significant digits are the decimal the double stands for.
  const std::string text = fmt::format("{:.14e}", std::fabs(value));
  const auto e = text.find('e');
  std::string digits;
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') digits += text[i];
  }
  const int exponent = std::stoi(text.substr(e + 1));  // value = d.ddd * 10^exponent
  // Also bounds the loop below to 20 digits, which fit in Wide; values of exponent 15 are left to
  // Checked.
  if (exponent > 15) throw EOverflow("Floating point overflow");
  // The count of ten-thousandths is the digits up to position exponent + 4.
  const int keep = exponent + 5;
  // Below 0.00001 even the first digit lies past the rounding position. With keep == 0, as for
  // 0.00005, that first digit still decides the rounding.
  if (keep < 0) return 0;
  Wide raw = 0;
  for (int i = 0; i < keep; ++i)
    raw = raw * 10 + (i < static_cast<int>(digits.size()) ? digits[i] - '0' : 0);
  if (keep < static_cast<int>(digits.size()) && digits[keep] >= '5') ++raw;
  return Checked(value < 0 ? -raw : raw);
}

std::string Currency::ToString() const { return Format(raw_, '.'); }

// Negative decimals act as 0, and 4 or more return the amount unchanged. With one decimal, 1.25 is
// raw 12500 and unit 1000, so 12.5 rounds to 13 and gives 1.3. Rounding up near the end of the
// range can throw EOverflow.
Currency Currency::RoundTo(int decimals) const {
  if (decimals >= 4) return *this;
  Wide unit = 1;
  for (int i = std::max(decimals, 0); i < 4; ++i) unit *= 10;
  return FromRaw(Checked(DivideRounded(raw_, unit) * unit));
}

Currency Currency::operator+(Currency other) const {
  return FromRaw(Checked(Wide(raw_) + other.raw_));
}
Currency Currency::operator-(Currency other) const {
  return FromRaw(Checked(Wide(raw_) - other.raw_));
}

Currency Currency::operator*(Currency other) const {
  // The raw product carries the scale twice, so one is divided out: 1.5 * 2.5 is 15000 * 25000 /
  // 10000 = 37500, or 3.75.
  return FromRaw(Checked(DivideRounded(Wide(raw_) * other.raw_, kScale)));
}

Currency Currency::operator/(Currency other) const {
  // Scaled up before dividing, since the two scales would otherwise cancel and lose the decimals.
  return FromRaw(Checked(DivideRounded(Wide(raw_) * kScale, other.raw_)));
}

Currency Currency::operator*(std::int64_t factor) const {
  return FromRaw(Checked(Wide(raw_) * factor));
}

Currency Currency::operator/(std::int64_t divisor) const {
  return FromRaw(Checked(DivideRounded(raw_, divisor)));
}

std::string CurrToStr(Currency value, const TFormatSettings& fs) {
  return Format(value.Raw(), fs.DecimalSeparator);
}
std::string CurrToStr(Currency value) { return CurrToStr(value, FormatSettings()); }

// Leaves value untouched when it returns false.
bool TryStrToCurr(std::string_view s, Currency& value, const TFormatSettings& fs) {
  size_t p = 0, end = s.size();
  while (p < end && s[p] == ' ') ++p;
  while (end > p && s[end - 1] == ' ') --end;
  const std::string_view text = s.substr(p, end - p);
  if (text.find_first_of("eE") != std::string_view::npos) {
    double d = 0;
    if (!TryStrToFloat(text, d, fs)) return false;
    try {
      value = Currency(d);
    } catch (const EOverflow&) {
      return false;
    }
    return true;
  }
  size_t q = 0;
  bool negative = false;
  if (q < text.size() && (text[q] == '+' || text[q] == '-')) negative = text[q++] == '-';
  Wide raw = 0;
  int digits = 0, decimals = 0;
  bool point = false, round_up = false;
  for (; q < text.size(); ++q) {
    const char c = text[q];
    if (c >= '0' && c <= '9') {
      ++digits;
      if (!point) {
        raw = raw * 10 + (c - '0');
      } else if (decimals < 4) {
        raw = raw * 10 + (c - '0');
        ++decimals;
      } else if (decimals == 4) {
        // Only the fifth decimal decides the rounding; later ones are checked to be digits but
        // otherwise ignored.
        round_up = c >= '5';
        ++decimals;
      }
      if (raw > (Wide(1) << 80)) return false;  // far beyond the range; stops the count growing
    } else if (c == fs.DecimalSeparator && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  // Brings the count to ten-thousandths: "12.5" has raw 125 and one decimal, so three steps give
  // 125000.
  for (int i = std::min(decimals, 4); i < 4; ++i) raw *= 10;
  if (round_up) ++raw;
  // The sign comes after rounding, so halves go away from zero, and before the range check, so the
  // lowest amount, one step larger in magnitude than the highest, is accepted.
  if (negative) raw = -raw;
  if (raw > kMaxRaw || raw < kMinRaw) return false;
  value = Currency::FromRaw(static_cast<std::int64_t>(raw));
  return true;
}

bool TryStrToCurr(std::string_view s, Currency& value) {
  return TryStrToCurr(s, value, FormatSettings());
}

Currency StrToCurr(std::string_view s, const TFormatSettings& fs) {
  Currency value;
  if (!TryStrToCurr(s, value, fs)) RaiseNotValid(s, "floating point value");
  return value;
}

Currency StrToCurr(std::string_view s) { return StrToCurr(s, FormatSettings()); }

}  // namespace rtl

// Currency: an exact fixed-point amount with four decimal places.
//
// The value is a signed 64-bit count of ten-thousandths, so sums and
// differences are exact and two amounts compare exactly. Conversion from a
// double, and the results of multiplication and division, are rounded to four
// places with halves away from zero (read at 15 significant digits first, so
// 0.00005 becomes 0.0001). Results outside the range +-922337203685477.5807
// raise EOverflow; division by zero raises EZeroDivide. A plain value type,
// safe to share between threads.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

struct TFormatSettings;

class Currency {
 public:
  static constexpr std::int64_t kScale = 10000;

  constexpr Currency() = default;
  // Whole amounts convert implicitly: Currency price = 5;
  // (precondition: |whole| <= 922337203685477).
  template <std::integral T>
  requires(!std::same_as<T, bool>) constexpr Currency(T whole)
      : raw_(static_cast<std::int64_t>(whole) * kScale) {}
  explicit Currency(double value) : raw_(RawFromDouble(value)) {}

  static constexpr Currency FromRaw(std::int64_t raw) {
    Currency c;
    c.raw_ = raw;
    return c;
  }
  static Currency FromDouble(double value) { return Currency(value); }

  constexpr std::int64_t Raw() const { return raw_; }
  double ToDouble() const { return static_cast<double>(raw_) / kScale; }
  explicit operator double() const { return ToDouble(); }

  // The shortest form with "." as decimal separator: "0", "12.5", "-0.0001".
  std::string ToString() const;

  // Rounded to the given number of decimals (0..4), halves away from zero.
  Currency RoundTo(int decimals) const;

  constexpr Currency operator-() const { return FromRaw(-raw_); }
  Currency operator+(Currency other) const;
  Currency operator-(Currency other) const;
  Currency operator*(Currency other) const;
  Currency operator/(Currency other) const;
  Currency operator*(std::int64_t factor) const;
  Currency operator/(std::int64_t divisor) const;
  Currency& operator+=(Currency other) { return *this = *this + other; }
  Currency& operator-=(Currency other) { return *this = *this - other; }
  Currency& operator*=(Currency other) { return *this = *this * other; }
  Currency& operator/=(Currency other) { return *this = *this / other; }

  constexpr auto operator<=>(const Currency&) const = default;
  constexpr bool operator==(const Currency&) const = default;

 private:
  static std::int64_t RawFromDouble(double value);

  std::int64_t raw_ = 0;
};

inline Currency operator*(std::int64_t factor, Currency value) { return value * factor; }

// The shortest form with the settings' decimal separator.
std::string CurrToStr(Currency value);
std::string CurrToStr(Currency value, const TFormatSettings& fs);
// Reads an optional sign, digits and decimals (the settings' separator) exactly,
// rounding beyond four places; an exponent is read through a double.
bool TryStrToCurr(std::string_view s, Currency& value);
bool TryStrToCurr(std::string_view s, Currency& value, const TFormatSettings& fs);
Currency StrToCurr(std::string_view s);  // "'x' is not a valid floating point value"
Currency StrToCurr(std::string_view s, const TFormatSettings& fs);

}  // namespace rtl

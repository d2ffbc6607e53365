// Number conversions of FormatSettings.h: floats to and from text, integers.
#include "rtl/FormatSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "rtl/Exceptions.h"

namespace rtl {
namespace {

// A decimal form of |value|: value = 0.d1d2d3... * 10^exponent; no digits means 0.
struct Decimal {
  bool negative = false;
  // Holds no leading or trailing zeros once StripTrailingZeros has run: 2.675 is "2675" with
  // exponent 1, and 0.00123 is "123" with exponent -2.
  std::string digits;
  int exponent = 0;
  bool IsZero() const { return digits.empty(); }
};

// Gives each value one form, which the size comparisons in FractionPart and RoundToDecimals build
// on. If all digits vanish, the exponent goes back to 0 as well.
void StripTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exponent = 0;
}

void RoundToDecimals(Decimal& d, int decimals);

// Rounds |value| to `precision` significant digits (1..17). The value is first
// read at 15 digits, the decimal form people wrote, and that form is rounded
// with halves away from zero (so 2.675 to two decimals gives 2.68).
Decimal ToDecimal(double value, int precision) {
  Decimal d;
  d.negative = std::signbit(value);
  if (value == 0) return d;
  precision = std::clamp(precision, 1, 17);
  // One digit stands before the point, so 14 decimals make 15 digits: 2.675 is written
  // "2.67500000000000e+00". Precisions of 16 and 17 are left to fmt's own rounding.
  const std::string text = fmt::format("{:.{}e}", std::fabs(value), std::max(precision, 15) - 1);
  const auto e = text.find('e');
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') d.digits += text[i];
  }
  // The text has its point after the first digit and Decimal has it before, hence the extra one:
  // "e+00" becomes exponent 1.
  d.exponent = std::stoi(text.substr(e + 1)) + 1;
  StripTrailingZeros(d);
  // This difference makes RoundToDecimals keep exactly `precision` digits wherever the point
  // stands; for large values it is negative.
  if (precision < 15) RoundToDecimals(d, precision - d.exponent);
  return d;
}

// Rounds to `decimals` places after the point, halves away from zero.
void RoundToDecimals(Decimal& d, int decimals) {
  // The number of leading digits that survive. For 2.675 at two decimals it is 1 + 2 = 3, so the
  // digit at index 3, the 5, decides and "267" becomes "268".
  const int keep = d.exponent + decimals;
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The first digit lies more than one place below the last place kept, as with 0.004 at one
  // decimal (-2 + 1 = -1), so the result is 0. With `keep` at 0 the first digit still decides:
  // 0.06 becomes 0.1.
  if (keep < 0) {
    d.digits.clear();
    d.exponent = 0;
    return;
  }
  const bool round_up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (round_up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      // All kept digits were nines, or none was kept, so the carry needs a new leading digit: 9.99
      // at one decimal becomes "00", then "100" with exponent 2, which is 10.
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  StripTrailingZeros(d);
}

// Returns an empty string, not "0", for values below 1, so callers add the zero where their format
// needs one. Missing digits become zeros: "12345" with exponent 7 gives "1234500".
std::string IntegerPart(const Decimal& d) {
  if (d.exponent <= 0) return {};
  std::string s = d.digits.substr(0, std::min<size_t>(d.exponent, d.digits.size()));
  s.append(d.exponent - s.size(), '0');
  return s;
}

// The result has no trailing zeros; callers pad it to their width. A negative exponent stands for
// zeros right after the point: "123" with exponent -2 gives "00123".
std::string FractionPart(const Decimal& d) {
  if (d.IsZero()) return {};
  if (d.exponent >= static_cast<int>(d.digits.size())) return {};
  if (d.exponent >= 0) return d.digits.substr(d.exponent);
  return std::string(-d.exponent, '0') + d.digits;
}

// A separator goes wherever the count of digits still to come is a multiple of three, so `integer`
// must not contain a sign. A zero separator turns grouping off.
std::string Group(const std::string& integer, char separator) {
  if (separator == '\0') return integer;
  std::string out;
  for (size_t i = 0; i < integer.size(); ++i) {
    if (i > 0 && (integer.size() - i) % 3 == 0) out += separator;
    out += integer[i];
  }
  return out;
}

// NaN has to be tested first: NaN < 0 is false, so it would otherwise come out as "INF".
std::string Special(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// `min_digits` is a lower bound: 5 with three digits and a forced sign gives "+005", while a
// longer exponent is written in full.
std::string Exponent(int exponent, int min_digits, bool always_sign) {
  std::string s = exponent < 0 ? "-" : (always_sign ? "+" : "");
  s += fmt::format("{:0{}d}", std::abs(exponent), std::max(min_digits, 1));
  return s;
}

std::string General(double value, int precision, int digits, const TFormatSettings& fs) {
  // ToDecimal needs a finite value, because the text of an infinity or NaN has no 'e' to split at.
  if (!std::isfinite(value)) return Special(value);
  precision = std::clamp(precision, 1, 17);
  const Decimal d = ToDecimal(value, precision);
  if (d.IsZero()) return "0";
  std::string out = d.negative ? "-" : "";
  // Plain form lasts while the integer digits fit the precision and at most three zeros follow the
  // point. At 15 digits 1E14 is written out and 1E15 is not; 0.0001 has exponent -3 and stays
  // plain, 0.00001 becomes "1E-5".
  if (d.exponent > precision || d.exponent < -3) {
    out += d.digits[0];
    if (d.digits.size() > 1) {
      out += fs.DecimalSeparator;
      out += d.digits.substr(1);
    }
    out += 'E';
    out += Exponent(d.exponent - 1, digits, false);
    return out;
  }
  const std::string integer = IntegerPart(d);
  out += integer.empty() ? "0" : integer;
  const std::string fraction = FractionPart(d);
  if (!fraction.empty()) {
    out += fs.DecimalSeparator;
    out += fraction;
  }
  return out;
}

// `number` is the magnitude without a sign; the pattern places the minus or the parentheses.
// Settings without a case of their own take the default, "$1.50" or "($1.50)" for "$" and "1.50".
std::string CurrencyForm(const std::string& number, bool negative, const TFormatSettings& fs) {
  const std::string& c = fs.CurrencyString;
  if (!negative) {
    switch (fs.CurrencyFormat) {
      case 1:
        return number + c;
      case 2:
        return c + " " + number;
      case 3:
        return number + " " + c;
      default:
        return c + number;
    }
  }
  switch (fs.NegCurrFormat) {
    case 1:
      return "-" + c + number;
    case 2:
      return c + "-" + number;
    case 3:
      return c + number + "-";
    case 4:
      return "(" + number + c + ")";
    case 5:
      return "-" + number + c;
    case 6:
      return number + "-" + c;
    case 7:
      return number + c + "-";
    case 8:
      return "-" + number + " " + c;
    case 9:
      return "-" + c + " " + number;
    case 10:
      return number + " " + c + "-";
    case 11:
      return c + " " + number + "-";
    case 12:
      return c + " -" + number;
    case 13:
      return number + "- " + c;
    case 14:
      return "(" + c + " " + number + ")";
    case 15:
      return "(" + number + " " + c + ")";
    default:
      return "(" + c + number + ")";
  }
}

// One section of a FormatFloat format, read once.
struct Section {
  std::string_view text;
  int integer_places = 0;  // '0' and '#' before the point
  int min_integer = 0;     // places from the first '0' before the point
  int min_decimals = 0;    // up to the last '0' after the point
  int max_decimals = 0;    // all places after the point
  bool thousands = false;
  bool scientific = false;
  bool exponent_sign = false;  // "E+" rather than "E-"
  int exponent_digits = 0;
};

// Counts the places first, because ApplySection needs the widths before it writes. Both functions
// must agree on what is quoted text, a place, a point or an exponent. "#,##0.0#" gives 4 integer
// places, 1 required digit, 1 to 2 decimals and grouping.
Section ReadSection(std::string_view text) {
  Section s;
  s.text = text;
  bool after_point = false;
  int first_zero = -1;
  for (size_t p = 0; p < text.size(); ++p) {
    const char c = text[p];
    if (c == '"' || c == '\'') {
      const auto end = text.find(c, p + 1);
      p = end == std::string_view::npos ? text.size() : end;
    } else if (c == '0' || c == '#') {
      if (s.scientific) continue;
      if (after_point) {
        ++s.max_decimals;
        // The last '0' decides, so a '#' in front of it is required too: "0.#0" asks for two
        // decimals.
        if (c == '0') s.min_decimals = s.max_decimals;
      } else {
        if (c == '0' && first_zero < 0) first_zero = s.integer_places;
        ++s.integer_places;
      }
    } else if (c == '.') {
      after_point = true;
    } else if (c == ',') {
      s.thousands = true;
    } else if ((c == 'E' || c == 'e') && p + 1 < text.size() &&
               (text[p + 1] == '+' || text[p + 1] == '-')) {
      if (s.scientific) continue;
      s.scientific = true;
      s.exponent_sign = text[p + 1] == '+';
      size_t q = p + 2;
      while (q < text.size() && text[q] == '0' && s.exponent_digits < 4) ++s.exponent_digits, ++q;
      p = q - 1;
    }
  }
  if (first_zero >= 0) s.min_integer = s.integer_places - first_zero;
  return s;
}

// Returns one to three views into `format`, so the first section exists even without a semicolon.
// Semicolons in quotes do not split, and any after the second stay in the third section.
std::vector<std::string_view> SplitSections(std::string_view format) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  for (size_t p = 0; p < format.size(); ++p) {
    const char c = format[p];
    if (c == '"' || c == '\'') {
      const auto end = format.find(c, p + 1);
      p = end == std::string_view::npos ? format.size() - 1 : end;
    } else if (c == ';' && sections.size() < 2) {
      sections.push_back(format.substr(start, p - start));
      start = p + 1;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

// Writes |value| (already rounded into `d`) through one section.
std::string ApplySection(const Section& s, const Decimal& d, bool minus,
                         const TFormatSettings& fs) {
  std::string integer, fraction, exponent;
  if (s.scientific) {
    // 12345 through "0.00E+00" arrives as "123" with exponent 5; one place before the point gives
    // "1", "23" and 5 - 1 = 4, written "1.23E+04".
    const int places = std::max(s.integer_places, 1);
    integer =
        d.IsZero() ? std::string() : d.digits.substr(0, std::min<size_t>(places, d.digits.size()));
    // The exponent assumes that all integer places hold digits, so missing ones are filled on the
    // right: 1200 with three places is 120 times 10^1.
    if (!d.IsZero()) integer.append(places - integer.size(), '0');
    fraction =
        d.digits.size() > static_cast<size_t>(places) ? d.digits.substr(places) : std::string();
    exponent = Exponent(d.IsZero() ? 0 : d.exponent - places, s.exponent_digits, s.exponent_sign);
  } else {
    integer = IntegerPart(d);
    fraction = FractionPart(d);
  }
  if (static_cast<int>(integer.size()) < s.min_integer) {
    integer.insert(0, s.min_integer - integer.size(), '0');
  }
  if (static_cast<int>(fraction.size()) < s.min_decimals)
    fraction.append(s.min_decimals - fraction.size(), '0');

  // The sign goes before the whole section, literal text included: -5 through "$0" gives "-$5".
  std::string out = minus ? "-" : "";
  int integer_seen = 0, decimal_seen = 0;
  bool after_point = false, in_exponent = false;
  const int n = static_cast<int>(integer.size());
  const auto emit_digit = [&](int position) {  // position from the left in `integer`
    out += integer[position];
    const int right = n - position - 1;
    if (s.thousands && !s.scientific && right > 0 && right % 3 == 0 &&
        fs.ThousandSeparator != '\0') {
      out += fs.ThousandSeparator;
    }
  };
  for (size_t p = 0; p < s.text.size(); ++p) {
    const char c = s.text[p];
    if (c == '"' || c == '\'') {
      const auto end = s.text.find(c, p + 1);
      const size_t stop = end == std::string_view::npos ? s.text.size() : end;
      out.append(s.text.substr(p + 1, stop - p - 1));
      p = stop;
    } else if ((c == '0' || c == '#') && !in_exponent) {
      if (!after_point) {
        // The first place also writes the digits that have no place of their own.
        const int first = integer_seen == 0 ? 0 : n - (s.integer_places - integer_seen);
        const int last = n - (s.integer_places - integer_seen);
        for (int i = std::max(first, 0); i <= last && i < n; ++i) {
          if (i >= 0) emit_digit(i);
        }
        ++integer_seen;
      } else {
        if (decimal_seen < static_cast<int>(fraction.size())) out += fraction[decimal_seen];
        ++decimal_seen;
      }
    } else if (c == '.') {
      // Without integer places the integer digits stand before the point.
      if (!after_point && s.integer_places == 0) {
        for (int i = 0; i < n; ++i) emit_digit(i);
      }
      // Left out when there are no decimals, so 5 through "0.##" gives "5" without a bare
      // separator.
      if (!after_point && !fraction.empty()) out += fs.DecimalSeparator;
      after_point = true;
    } else if (c == ',') {
      // Grouping is switched on for the whole section; the comma itself is not written.
    } else if ((c == 'E' || c == 'e') && p + 1 < s.text.size() &&
               (s.text[p + 1] == '+' || s.text[p + 1] == '-') && !in_exponent) {
      out += c;
      out += exponent;
      in_exponent = true;
      p += 1;
      while (p + 1 < s.text.size() && s.text[p + 1] == '0') ++p;
    } else {
      out += c;
    }
  }
  return out;
}

// Leading blanks are skipped but trailing ones make the text fail, since the digits must reach its
// end. `value` is written only on success.
bool ParseInt64(std::string_view s, std::int64_t& value) {
  size_t p = 0;
  while (p < s.size() && s[p] == ' ') ++p;
  bool negative = false;
  if (p < s.size() && (s[p] == '-' || s[p] == '+')) negative = s[p++] == '-';
  int base = 10;
  if (p < s.size() && s[p] == '$') {
    base = 16, ++p;
  } else if (p + 1 < s.size() && s[p] == '0' && (s[p + 1] == 'x' || s[p + 1] == 'X')) {
    base = 16, p += 2;
  }
  if (p >= s.size()) return false;
  // Read unsigned, because 9223372036854775808, the magnitude of the lowest Int64, does not fit
  // the signed type. For an unsigned target from_chars takes no minus, so "--5" fails as well.
  std::uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(s.data() + p, s.data() + s.size(), magnitude, base);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  const std::uint64_t limit =
      negative ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1
               : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (magnitude > limit) return false;
  value =
      negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

}  // namespace

// Fifteen digits hide the noise of binary fractions, so 0.1 + 0.2 gives "0.3"; the text may
// therefore not read back as the identical double.
std::string FloatToStr(double value, const TFormatSettings& fs) {
  return General(value, 15, 0, fs);
}
std::string FloatToStr(double value) { return FloatToStr(value, FormatSettings()); }

// `precision` counts significant digits. `digits` means decimals in the fixed, number and currency
// forms, but the least exponent width in the general and exponent forms.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& fs) {
  if (!std::isfinite(value)) return Special(value);
  precision = std::clamp(precision, 1, 17);
  switch (format) {
    case TFloatFormat::ffGeneral:
      return General(value, precision, digits, fs);
    case TFloatFormat::ffExponent: {
      Decimal d = ToDecimal(value, precision);
      std::string mantissa = d.IsZero() ? std::string(precision, '0') : d.digits;
      mantissa.append(precision - mantissa.size(), '0');
      std::string out = (!d.IsZero() && d.negative) ? "-" : "";
      out += mantissa[0];
      if (precision > 1) out += fs.DecimalSeparator + mantissa.substr(1);
      return out + "E" + Exponent(d.IsZero() ? 0 : d.exponent - 1, std::clamp(digits, 0, 4), true);
    }
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
      digits = std::clamp(digits, 0, 18);
      // Digits past the fifteenth are noise of the double; rounding to decimals starts from 15.
      Decimal d = ToDecimal(value, std::min(precision, 15));
      // There are more integer digits than the precision covers: 1234567 at 5 leaves through
      // General as "1.2346E6". Currency stays plain and shows zeros for the lost digits, 1234600
      // before grouping.
      if (d.exponent > precision && format != TFloatFormat::ffCurrency)
        return General(value, precision, 0, fs);
      RoundToDecimals(d, digits);
      std::string integer = IntegerPart(d);
      if (integer.empty()) integer = "0";
      if (format != TFloatFormat::ffFixed) integer = Group(integer, fs.ThousandSeparator);
      std::string fraction = FractionPart(d);
      // RoundToDecimals has left at most `digits` decimals, so this subtraction cannot wrap below
      // zero.
      fraction.append(digits - fraction.size(), '0');
      std::string number = integer;
      if (digits > 0) number += fs.DecimalSeparator + fraction;
      // Tested after rounding, so -0.001 at two decimals gives "0.00" without a sign.
      const bool negative = d.negative && !d.IsZero();
      if (format == TFloatFormat::ffCurrency) return CurrencyForm(number, negative, fs);
      return negative ? "-" + number : number;
    }
  }
  return General(value, precision, digits, fs);
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, FormatSettings());
}

std::string FormatFloat(std::string_view format, double value, const TFormatSettings& fs) {
  if (format.empty()) return FloatToStr(value, fs);
  if (!std::isfinite(value)) return Special(value);
  const std::vector<std::string_view> sections = SplitSections(format);
  // An empty or absent section falls back to the first, so "0.0;;-" writes -5 as "-5.0".
  const auto has = [&](size_t i) { return sections.size() > i && !sections[i].empty(); };
  size_t index = 0;
  if (value < 0 && has(1)) {
    index = 1;
  } else if (value == 0 && has(2)) {
    index = 2;
  }
  const Section section = ReadSection(sections[index]);
  Decimal d;
  if (section.scientific) {
    d = ToDecimal(value, std::max(section.integer_places, 1) + section.max_decimals);
  } else {
    d = ToDecimal(value, 15);
    RoundToDecimals(d, section.max_decimals);
  }
  // A value may become zero only through rounding: 0.001 through "0.00;;none" gives "none".
  if (d.IsZero() && index != 2 && has(2))
    return ApplySection(ReadSection(sections[2]), d, false, fs);
  // Only the first section writes the minus sign; a negative section writes its own text.
  const bool minus = value < 0 && index == 0 && !d.IsZero();
  return ApplySection(section, d, minus, fs);
}

std::string FormatFloat(std::string_view format, double value) {
  return FormatFloat(format, value, FormatSettings());
}

// Rebuilds the number with '.' as its point and without a leading plus, since from_chars reads no
// other form, and then converts it. `value` stays unchanged on failure.
bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& fs) {
  size_t p = 0, end = s.size();
  while (p < end && s[p] == ' ') ++p;
  while (end > p && s[end - 1] == ' ') --end;
  std::string text;
  size_t q = p;
  if (q < end && (s[q] == '+' || s[q] == '-')) {
    if (s[q] == '-') text += '-';
    ++q;
  }
  int mantissa_digits = 0;
  bool point = false;
  for (; q < end; ++q) {
    const char c = s[q];
    if (c >= '0' && c <= '9') {
      text += c;
      ++mantissa_digits;
    } else if (c == fs.DecimalSeparator && !point) {
      text += '.';
      point = true;
    } else {
      break;
    }
  }
  // Lets ".5" and "5." through but not a lone sign or separator; "INF" and "NAN", as Special
  // writes them, fail here too.
  if (mantissa_digits == 0) return false;
  if (q < end && (s[q] == 'e' || s[q] == 'E')) {
    text += 'e';
    ++q;
    if (q < end && (s[q] == '+' || s[q] == '-')) text += s[q++];
    int exponent_digits = 0;
    while (q < end && s[q] >= '0' && s[q] <= '9') text += s[q++], ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  if (q != end) return false;
  double result = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  value = result;
  return true;
}

bool TryStrToFloat(std::string_view s, double& value) {
  return TryStrToFloat(s, value, FormatSettings());
}

double StrToFloat(std::string_view s, const TFormatSettings& fs) {
  double value = 0;
  if (!TryStrToFloat(s, value, fs)) RaiseNotValid(s, "floating point value");
  return value;
}

double StrToFloat(std::string_view s) { return StrToFloat(s, FormatSettings()); }

double StrToFloatDef(std::string_view s, double default_value) {
  double value = 0;
  return TryStrToFloat(s, value) ? value : default_value;
}

std::string IntToStr(std::int64_t value) { return fmt::format("{}", value); }

// `digits` is a least width: 10 with 4 gives "000A". Negative values appear as 64-bit two's
// complement, so -1 with 4 gives sixteen F's.
std::string IntToHex(std::int64_t value, int digits) {
  return fmt::format("{:0{}X}", static_cast<std::uint64_t>(value), std::max(digits, 1));
}

bool TryStrToInt64(std::string_view s, std::int64_t& value) { return ParseInt64(s, value); }

bool TryStrToInt(std::string_view s, int& value) {
  std::int64_t wide = 0;
  if (!ParseInt64(s, wide)) return false;
  // Hexadecimal texts of up to eight digits wrap into the negative range, as 32-bit values do.
  const auto first = s.find_first_not_of(' ');
  const bool hex =
      first != std::string_view::npos &&
      (s.substr(first, 1) == "$" || s.substr(first, 2) == "0x" || s.substr(first, 2) == "0X");
  // "$FFFFFFFF" gives -1 and "$80000000" the lowest int, while the decimal text "4294967295" goes
  // on to fail the range check.
  if (hex && wide > std::numeric_limits<int>::max() && wide <= 0xFFFFFFFFLL) {
    value = static_cast<int>(static_cast<std::uint32_t>(wide));
    return true;
  }
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
    return false;
  value = static_cast<int>(wide);
  return true;
}

int StrToInt(std::string_view s) {
  int value = 0;
  if (!TryStrToInt(s, value)) RaiseNotValid(s, "integer value");
  return value;
}

std::int64_t StrToInt64(std::string_view s) {
  std::int64_t value = 0;
  if (!TryStrToInt64(s, value)) RaiseNotValid(s, "integer value");
  return value;
}

int StrToIntDef(std::string_view s, int default_value) {
  int value = 0;
  return TryStrToInt(s, value) ? value : default_value;
}

std::int64_t StrToInt64Def(std::string_view s, std::int64_t default_value) {
  std::int64_t value = 0;
  return TryStrToInt64(s, value) ? value : default_value;
}

// Never returns; the StrTo functions rely on this when they return `value` after a failed-read
// check.
void RaiseNotValid(std::string_view text, std::string_view what) {
  throw EConvertError(fmt::format("'{}' is not a valid {}", text, what));
}

}  // namespace rtl

/*
 * Turns money, numbers, dates and file names into texts, reads some of them back, and builds
 * exceptions that pair a short message with a longer one. Amounts are worded and rounded on their
 * raw integer count, so no binary fraction enters; a double appears only where digits are printed.
 * Wording runs downwards: NumberToWords and AmountToWords settle sign and range, WordsOfWhole
 * splits off the millions, WordsBelowMillion the thousands, and WordsBelowThousand reads the word
 * tables. The date functions share kBlankDate: parsing falls back to it, and the text functions
 * turn it into an empty text.
 */
#include "commons/utils/ZinSysUtils.h"

#include <openssl/evp.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <limits>

#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "rtl/BuildVersion.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

constexpr const char* kCrLf = "\r\n";
// The code below relies on four decimals per unit: AmountToWords divides the remainder by 100 to
// get cents, and RoundCurrency builds its steps from the same 4.
constexpr std::int64_t kCountPerUnit = rtl::Currency::kScale;

std::int64_t CountOf(rtl::Currency value) { return value.Raw(); }
rtl::Currency CurrencyOfCount(std::int64_t count) { return rtl::Currency::FromRaw(count); }

// The magnitude of a signed count; exact for the most negative value too.
std::uint64_t Magnitude(std::int64_t value) {
  // Negating in unsigned arithmetic avoids the signed overflow that -value would cause for the
  // most negative value.
  return value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
}

// Words.

constexpr std::array<const char*, 20> kUnitWords = {
    "",         "ONE",     "TWO",     "THREE",     "FOUR",     "FIVE",    "SIX",
    "SEVEN",    "EIGHT",   "NINE",    "TEN",       "ELEVEN",   "TWELVE",  "THIRTEEN",
    "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
// Indexed by the tens digit; 0 and 1 stay blank because numbers below 20 come from kUnitWords.
constexpr std::array<const char*, 10> kTensWords = {
    "", "", "TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};

// Joins two word groups with a blank, skipping an empty one.
std::string JoinWords(const std::string& left, const std::string& right) {
  if (left.empty()) return right;
  if (right.empty()) return left;
  return left + " " + right;
}

// 1 .. 999; empty for 0.
std::string WordsBelowThousand(std::uint64_t n) {
  std::string hundreds;
  if (n >= 100) hundreds = std::string(kUnitWords[n / 100]) + " HUNDRED";
  const std::uint64_t rest = n % 100;
  std::string rest_words;
  // From 20 on the tens and units are worded apart, so 45 gives FORTY FIVE without a hyphen, while
  // 40 skips the units. 1 to 19 are single table entries.
  if (rest >= 20) {
    rest_words = kTensWords[rest / 10];
    if (rest % 10 != 0) rest_words = JoinWords(rest_words, kUnitWords[rest % 10]);
  } else if (rest > 0) {
    rest_words = kUnitWords[rest];
  }
  if (!hundreds.empty() && !rest_words.empty()) return hundreds + " AND " + rest_words;
  return JoinWords(hundreds, rest_words);
}

// 1 .. 999,999; empty for 0.
std::string WordsBelowMillion(std::uint64_t n) {
  std::string thousands;
  if (n >= 1000) thousands = WordsBelowThousand(n / 1000) + " THOUSAND";
  const std::uint64_t rest = n % 1000;
  const std::string rest_words = WordsBelowThousand(rest);
  if (!thousands.empty() && !rest_words.empty()) {
    // A rest of exactly 100 still takes AND: 1,100 gives ONE THOUSAND AND ONE HUNDRED, but 1,101
    // gives ONE THOUSAND ONE HUNDRED AND ONE, where the inner AND comes from WordsBelowThousand.
    return thousands + (rest <= 100 ? " AND " : " ") + rest_words;
  }
  return JoinWords(thousands, rest_words);
}

// Any value below 10^12: the millions, AND when the rest is 1 to 99, the
// rest; ZERO for 0.
std::string WordsOfWhole(std::uint64_t n) {
  std::string millions;
  // The limit of 10^12 comes from here: n / 1000000 must stay below a million, or
  // WordsBelowThousand would receive 1000 or more and could index kUnitWords past its end.
  if (n > 999999) millions = WordsBelowMillion(n / 1000000) + " MILLION";
  const std::uint64_t rest = n % 1000000;
  std::string rest_words = WordsBelowMillion(rest);
  if (millions.empty() && rest_words.empty()) return "ZERO";
  if (!millions.empty() && rest >= 1 && rest <= 99) return millions + " AND " + rest_words;
  return JoinWords(millions, rest_words);
}

// The amount in the general form with 15 significant digits, the process
// decimal separator and a "-" for negative amounts.
std::string AmountInDigits(std::int64_t count) {
  return rtl::FloatToStr(static_cast<double>(count) / static_cast<double>(kCountPerUnit));
}

}  // namespace

// Exceptions.

EZinDetailedException::EZinDetailedException(std::string message)
    : rtl::Exception(std::move(message)) {}

// The base is initialised before the members, so the full message is built from both texts before
// they are moved into the fields.
EZinDetailedException::EZinDetailedException(std::string simple_message,
                                             std::string detailed_message)
    : rtl::Exception(simple_message + kCrLf + kCrLf + detailed_message),
      FSimpleMessage(std::move(simple_message)),
      FDetailedMessage(std::move(detailed_message)) {}

EZinSimpleOrDetailException::EZinSimpleOrDetailException(const std::string& simple_error_msg,
                                                         const rtl::TStringList& error_list) {
  // The base starts with an empty message, and SetMessage fills it once the number of lines is
  // known; an empty list leaves everything blank, even when simple_error_msg has text.
  if (error_list.Count() == 0) return;
  // A single error speaks for itself: simple_error_msg is ignored, and the detail and first-error
  // texts stay empty.
  if (error_list.Count() == 1) {
    FSimpleMessage = error_list.Text();
    SetMessage(FSimpleMessage);
    return;
  }
  FSimpleMessage = rtl::Trim(simple_error_msg).empty()
                       ? "One or more fields are not filled out correctly."
                       : simple_error_msg;
  FDetailedMessage = error_list.Text();
  FFirstErrorMessageOnly = error_list[0];
  SetMessage(FSimpleMessage + kCrLf + kCrLf + FDetailedMessage);
}

bool EZinSimpleOrDetailException::AllowMultipleErrors() {
  try {
    const std::shared_ptr<TZinINIOptionsService> service = UserINIOptionsService();
    if (!service) return false;
    return service->GetINI().ReadBool("Errors", "Multiple", false);
  } catch (...) {
    // The option is a display preference: any failure to read it means "absent".
    return false;
  }
}

void EZinSimpleOrDetailException::SetAllowMultipleErrors(bool value) {
  try {
    // The local shared pointer keeps the service alive while the reference from GetINI is in use.
    const std::shared_ptr<TZinINIOptionsService> service = UserINIOptionsService();
    if (!service) return;
    TCustomIniFile& ini = service->GetINI();
    ini.WriteBool("Errors", "Multiple", value);
    ini.UpdateFile();
  } catch (...) {
    // A preference that cannot be saved is not worth interrupting the user for.
  }
}

std::string EZinRTMOutofMemoryError::SimpleMessage() const {
  return "You do not have enough memory to complete this task.  Please change the filter for the "
         "report for fewer records or print the file to PDF.";
}

// Money, numbers and dates.

std::string NumberToWords(std::int32_t value) {
  if (value > 999999999) return std::to_string(value);
  const std::int64_t wide = value;
  // The sign is worded here and only the magnitude passed on, so the lowest 32-bit value is worded
  // as well.
  if (wide < 0) return "MINUS " + WordsOfWhole(Magnitude(wide));
  return WordsOfWhole(static_cast<std::uint64_t>(wide));
}

// Works on the count throughout: 1,234.5678 is 12,345,678, which gives 1,234 dollars, and the
// remainder 5,678 divided by 100 gives 56 cents. The cents are written in digits, the dollars in
// words.
std::string AmountToWords(rtl::Currency amount) {
  const std::int64_t count = CountOf(amount);
  // The comparison is on the count, so the fraction matters: 999,999,999.00 is still worded,
  // 999,999,999.01 is not. Negative amounts pass this test and meet the wider limit below.
  if (count > 999999999 * kCountPerUnit) return AmountInDigits(count);
  const std::uint64_t magnitude = Magnitude(count);
  const std::uint64_t dollars = magnitude / kCountPerUnit;
  const std::uint64_t cents = magnitude % kCountPerUnit / 100;
  // Millions are worded up to 999,999 of them; a larger negative amount has
  // no words and keeps its digits.
  if (dollars > 999999999999ULL) return AmountInDigits(count);
  std::string result = count < 0 ? "MINUS " : "";
  result += WordsOfWhole(dollars);
  result += dollars == 1 ? " DOLLAR" : " DOLLARS";
  result += " AND " + std::to_string(cents) + (cents == 1 ? " CENT" : " CENTS");
  return result;
}

// With decimals at -2, 1,250.00 has the count 12,500,000 and the step 1,000,000. The quotient is
// 12 and the remainder 500,000 reaches half a step, so the result is 1,300.00. The sign is put
// back last, which makes halves move away from zero on both sides.
rtl::Currency RoundCurrency(int decimals, rtl::Currency value) {
  if (decimals >= 4) return value;
  if (decimals >= 0) return value.RoundTo(decimals);
  // Rounding to tens or more: 10^(4 - decimals) counts make one step, done on
  // the exact count.
  std::uint64_t step = 1;
  for (int i = decimals; i < 4; ++i) {
    // Reached when decimals is -16 or lower. Half of such a step is larger than the magnitude of
    // any 64-bit count, so zero is the correctly rounded result.
    if (step > std::numeric_limits<std::uint64_t>::max() / 10) return CurrencyOfCount(0);
    step *= 10;
  }
  const std::int64_t count = CountOf(value);
  const std::uint64_t magnitude = Magnitude(count);
  const std::uint64_t rounded = magnitude / step + (magnitude % step >= (step + 1) / 2 ? 1 : 0);
  // A step beyond the range of the type cannot be held; keep the last one that can.
  const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // Comparing with limit / step before multiplying prevents an overflow when rounding up near the
  // end of the range. The result then never exceeds the signed maximum, so the cast and the
  // negation below are valid.
  const std::uint64_t result = rounded <= limit / step ? rounded * step : (limit / step) * step;
  const auto signed_result = static_cast<std::int64_t>(result);
  return CurrencyOfCount(count < 0 ? -signed_result : signed_result);
}

std::string CurrToText(rtl::Currency value) {
  // The display form only: two decimals of a double are exact below 10^13.
  return rtl::FloatToStrF(value.ToDouble(), rtl::TFloatFormat::ffCurrency, 18, 2);
}

// "(1,234.50)" is cleaned to "1234.50" and then negated. The parentheses are looked up in the
// original text, since cleaning removes them; one alone is dropped without changing the sign.
// Unreadable text counts as 0, which also passes the assertion.
rtl::Currency CurrencyTextToCurr(std::string_view text) {
  std::string cleaned;
  cleaned.reserve(text.size());
  for (char c : text) {
    if (c != '$' && c != ',' && c != '(' && c != ')') cleaned += c;
  }
  rtl::Currency amount;
  if (!rtl::TryStrToCurr(cleaned, amount)) amount = rtl::Currency();
  std::int64_t count = CountOf(amount);
  const bool parenthesised =
      text.find('(') != std::string_view::npos && text.find(')') != std::string_view::npos;
  if (parenthesised) {
    count = -count;
    ZIN_ASSERT(count <= 0, "A currency text in parentheses gave a positive amount");
  }
  return CurrencyOfCount(count);
}

std::string DateToTextBlank(rtl::TDateTime value) {
  // An exact comparison works because kBlankDate is a whole number, which a double holds exactly.
  if (value == kBlankDate) return std::string();
  return rtl::DateToStr(value);
}

std::string DateTimeToTextBlank(rtl::TDateTime value) {
  if (value == kBlankDate) return std::string();
  std::string result = rtl::DateToStr(value);
  // Midnight cannot be told from a missing time of day, so it is left out of the text.
  if (rtl::SplitDateTime(value).msecs != 0) result += " " + rtl::TimeToStr(value);
  return result;
}

rtl::TDateTime StrToDateBlank(std::string_view text) { return StrToDateDefault(text, kBlankDate); }

rtl::TDateTime StrToDateDefault(std::string_view text, rtl::TDateTime default_date) {
  rtl::TDateTime value = 0;
  return rtl::TryStrToDate(text, value) ? value : default_date;
}

std::string TwoDigitShortDateFormat() {
  const rtl::TFormatSettings& settings = rtl::FormatSettings();
  const std::string& format = settings.ShortDateFormat;
  auto is_separator = [&settings](char c) { return c == '/' || c == settings.DateSeparator; };
  std::string result;
  std::size_t start = 0;
  // The bound includes format.size() so that an empty part after a trailing separator is handled
  // too; after the last part start becomes size + 1 and the loop ends.
  while (start <= format.size()) {
    std::size_t end = start;
    while (end < format.size() && !is_separator(format[end])) ++end;
    const std::string_view part = std::string_view(format).substr(start, end - start);
    // Only a part that is exactly one letter is widened; "MM", "MMM" or "yyyy" are copied as they
    // are, and so is each separator.
    if (part == "M") {
      result += "MM";
    } else if (part == "d") {
      result += "dd";
    } else {
      result += part;
    }
    if (end < format.size()) result += format[end];
    start = end + 1;
  }
  return result;
}

// Files and texts.

const std::vector<std::string>& InvalidFileNameChars() {
  // Built once on first use; initialisation of a local static is thread-safe, and callers share
  // the same list by reference.
  static const std::vector<std::string> chars = [] {
    std::vector<std::string> list = {"<", ">", ":", "\"", "/", "\\", "|", "?", "*"};
    // The count-and-character constructor is needed for code 0: it gives a text of length one,
    // where a C string would give an empty one.
    for (char c = 0; c < 32; ++c) list.emplace_back(1, c);
    return list;
  }();
  return chars;
}

std::string ReplaceInvalidFileNameChars(std::string_view text, std::string_view replacement) {
  std::string result(text);
  // One left-to-right pass per entry: a replacement that holds the entry's
  // own character is not replaced again (which would never end).
  for (const std::string& invalid : InvalidFileNameChars()) {
    result = rtl::StringReplace(result, invalid, replacement, rtl::rfReplaceAll);
  }
  return result;
}

std::string LowerExeBaseName() {
  const std::filesystem::path program(PlatformEnvironment::ProgramPath());
  // stem() removes only the last extension, so a program named "Tool.Admin.exe" gives
  // "tool.admin".
  return rtl::LowerCase(rtl::Trim(program.stem().string()));
}

std::string Sha1Hex(std::string_view text) {
  // The buffer has room for the largest digest OpenSSL produces; length receives the real size, 20
  // bytes for SHA-1.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr) != 1) {
    throw rtl::Exception("The SHA-1 digest could not be computed");
  }
  std::string result;
  result.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) rtl::AppendHexByte(result, digest[i]);
  return result;
}

std::string CopyrightText() { return rtl::build::kCopyright; }

}  // namespace zin

// The detailed exception family and helpers for texts of money, dates and
// file names.
//
// `EZinDetailedException` carries a short message for users beside a
// technical detail; `EZinSimpleOrDetailException` carries a list of
// validation errors; the errors of the schema manager, the backup runner, the
// map opener and the hosted-service client derive from them. The free
// functions word numbers and amounts for cheques and certificates, convert
// currency and dates with the blank date in mind, clean file names and
// digest texts. Exceptions are values, safe to share once thrown; the
// functions are stateless (the date texts read the process-wide format
// settings) and may be called from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

namespace zin {

// The date that stands for a missing date: 01/01/0100.
inline constexpr rtl::TDateTime kBlankDate = -657434.0;

// A message for users with a technical detail beside it. The exception's
// message is SimpleMessage, CR LF, CR LF, DetailedMessage (the two line
// breaks stay when the detail is empty).
class EZinDetailedException : public rtl::Exception {
 public:
  // A plain message with neither text set, for derived errors raised that way.
  explicit EZinDetailedException(std::string message = {});
  // Keeps both texts (CreateDetailed).
  EZinDetailedException(std::string simple_message, std::string detailed_message);

  const char* ClassName() const noexcept override { return "EZinDetailedException"; }

  const std::string& SimpleMessage() const noexcept { return FSimpleMessage; }
  const std::string& DetailedMessage() const noexcept { return FDetailedMessage; }

 private:
  std::string FSimpleMessage;
  std::string FDetailedMessage;
};

// A list of error lines ("Property=message", a leading "?" marking a soft
// error) behind one message (CreateDetailed):
// - no lines: the message and all three texts are empty;
// - one line: SimpleMessage and the message are that line followed by CR LF;
// - several lines: SimpleMessage is simple_error_msg, or "One or more fields
//   are not filled out correctly." when that is blank; DetailedMessage is
//   every line followed by CR LF; the message is SimpleMessage, CR LF, CR LF,
//   DetailedMessage; FirstErrorMessageOnly is the first line.
class EZinSimpleOrDetailException : public rtl::Exception {
 public:
  EZinSimpleOrDetailException(const std::string& simple_error_msg,
                              const rtl::TStringList& error_list);

  const char* ClassName() const noexcept override { return "EZinSimpleOrDetailException"; }

  const std::string& SimpleMessage() const noexcept { return FSimpleMessage; }
  const std::string& DetailedMessage() const noexcept { return FDetailedMessage; }
  const std::string& FirstErrorMessageOnly() const noexcept { return FFirstErrorMessageOnly; }

  // The user's option "Multiple" of section "Errors": whether the error
  // dialog shows every error or only the first. False when no option service
  // is installed, when the option is missing, or when reading it raises.
  static bool AllowMultipleErrors();
  // Writes the option and saves the user's options; errors are swallowed.
  static void SetAllowMultipleErrors(bool value);

 private:
  std::string FSimpleMessage;
  std::string FDetailedMessage;
  std::string FFirstErrorMessageOnly;
};

// Raised by the report engine when a report runs out of memory; the message
// is whatever it was raised with, SimpleMessage is fixed.
class EZinRTMOutofMemoryError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;

  const char* ClassName() const noexcept override { return "EZinRTMOutofMemoryError"; }

  std::string SimpleMessage() const;
};

// Money, numbers and dates.

// The number in upper-case English words ("ONE MILLION AND FIVE", "MINUS
// TWO THOUSAND FIVE HUNDRED", "ZERO"); a value above 999,999,999 as digits.
std::string NumberToWords(std::int32_t value);
// The amount in words with DOLLARS and CENTS ("ONE MILLION AND ONE DOLLARS AND
// 1 CENT"); cents are cut, not rounded. An amount above 999,999,999 (or a
// negative one whose dollars pass 999,999,999,999) is written in digits with
// at most 15 significant digits and the process decimal separator.
std::string AmountToWords(rtl::Currency amount);
// The amount rounded to decimals places, halves away from zero; 4 or more
// places leave it unchanged.
rtl::Currency RoundCurrency(int decimals, rtl::Currency value);
// The amount in the process currency format with 2 decimals ("$1,234.50",
// "($1,234.50)").
std::string CurrToText(rtl::Currency value);
// The value of a currency text: "$", ",", "(" and ")" removed, then read as a
// number in the process format (0 when that fails); negated when the text
// holds both "(" and ")". Raises EAssertionFailed when a text in parentheses
// yields a positive value ("(-5)").
rtl::Currency CurrencyTextToCurr(std::string_view text);
// Empty for the blank date, else the date in the short date format.
std::string DateToTextBlank(rtl::TDateTime value);
// Empty for the blank date, else the short date, and a blank and the time in
// the long time format when the time of day is not midnight.
std::string DateTimeToTextBlank(rtl::TDateTime value);
// The date the text holds in the short date format; the blank date when none.
rtl::TDateTime StrToDateBlank(std::string_view text);
// The date the text holds; default_date when none.
rtl::TDateTime StrToDateDefault(std::string_view text, rtl::TDateTime default_date);
// The process short date format with every part that is exactly "M" widened
// to "MM" and every part exactly "d" to "dd" (M/d/yyyy gives MM/dd/yyyy).
std::string TwoDigitShortDateFormat();

// Files and texts.

// The characters that may not stand in a file name, in replacing order:
// < > : " / \ | ? * and the codes 0 to 31, one text each.
const std::vector<std::string>& InvalidFileNameChars();
// Every occurrence of each entry of InvalidFileNameChars, in list order,
// replaced by replacement.
std::string ReplaceInvalidFileNameChars(std::string_view text, std::string_view replacement);
// The program file's name without folder and extension, trimmed and lower-cased.
std::string LowerExeBaseName();
// The SHA-1 digest of the text's UTF-8 bytes as 40 upper-case hexadecimal
// digits (for ASCII texts the same as one byte per character).
std::string Sha1Hex(std::string_view text);
// The product notice line of banners and about boxes.
std::string CopyrightText();

}  // namespace zin

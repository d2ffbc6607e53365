#include "commons/utils/ZinStrings.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

constexpr std::string_view kNotApplicable = "n/a";

bool IsLowerAsciiLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpperAsciiLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Calls visit(code_point, byte_length) for each character of a UTF-8 text;
// a malformed sequence is reported as code point -1. Returns early when visit
// returns false.
template <typename Visit>
void ForEachCodePoint(std::string_view text, Visit visit) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t i = 0;
  while (i < length) {
    const std::int32_t start = i;
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (!visit(c, static_cast<std::size_t>(i - start))) return;
  }
}

// Unicode general category Cc: the C0 and C1 control codes and DEL.
bool IsControlCodePoint(UChar32 c) { return c >= 0 && (c < 0x20 || (c >= 0x7f && c <= 0x9f)); }

std::size_t CodePointCount(std::string_view text) {
  std::size_t count = 0;
  ForEachCodePoint(text, [&count](UChar32, std::size_t) {
    ++count;
    return true;
  });
  return count;
}

// Byte offset of the code point with the given index (the text's size when
// the index is at or past the end).
std::size_t CodePointOffset(std::string_view text, std::size_t index) {
  std::size_t offset = 0;
  std::size_t seen = 0;
  ForEachCodePoint(text, [&](UChar32, std::size_t length) {
    if (seen == index) return false;
    ++seen;
    offset += length;
    return true;
  });
  return offset;
}

}  // namespace

// Flags and markers.

std::string BoolToYN(bool value) { return value ? "Y" : "N"; }

std::string BoolToYNLower(bool value) { return value ? "y" : "n"; }

std::string BoolToTrueFalse(bool value) { return value ? "TRUE" : "FALSE"; }

bool YesNoToBool(std::string_view text) {
  if (text.size() == 1) return rtl::UpperCase(text) == "Y";
  return text.size() > 1 && rtl::UpperCase(text) == "YES";
}

bool YNToBool(std::string_view text) { return YesNoToBool(text); }

bool TrueFalseToBool(std::string_view text) {
  if (text.size() == 1) return rtl::UpperCase(text) == "T";
  return text.size() > 1 && rtl::UpperCase(text) == "TRUE";
}

std::string EmptyToNA(std::string_view text) {
  return text.empty() ? std::string(kNotApplicable) : std::string(text);
}

std::string NAToEmpty(std::string_view text) {
  return text == kNotApplicable ? std::string() : std::string(text);
}

std::string StrNoCR(std::string_view text, bool remove_dashes) {
  const std::string source = NAToEmpty(text);
  std::string result;
  result.reserve(source.size());
  for (char c : source) {
    if (c == '\r' || c == '\n' || c == '\t') continue;
    if (remove_dashes && c == '-') continue;
    result += c == '"' ? '\'' : c;
  }
  return result;
}

// Substrings.

std::string StrLeft(std::string_view text, int n) {
  const auto length = static_cast<int>(text.size());
  if (n >= 0) return std::string(text.substr(0, static_cast<std::size_t>(std::min(n, length))));
  const int keep = length + n;  // n < 0
  return keep <= 0 ? std::string() : std::string(text.substr(0, static_cast<std::size_t>(keep)));
}

std::string StrRight(std::string_view text, int n) {
  const auto length = static_cast<int>(text.size());
  if (n >= 0) {
    const int take = std::min(n, length);
    return std::string(text.substr(static_cast<std::size_t>(length - take)));
  }
  const long long drop = std::min(-static_cast<long long>(n), static_cast<long long>(length));
  return std::string(text.substr(static_cast<std::size_t>(drop)));
}

std::string StrLeftOfChar(std::string_view text, std::string_view ch) {
  return StrLeftOf(text, ch);
}

std::string StrRightOfLastChar(std::string_view text, std::string_view ch) {
  if (ch.empty()) return std::string(text);
  const std::size_t at = text.rfind(ch);
  if (at == std::string_view::npos) return std::string(text);
  return std::string(text.substr(at + ch.size()));
}

std::string StrUpToLastChar(std::string_view text, std::string_view ch) {
  if (ch.empty()) return std::string();
  const std::size_t at = text.rfind(ch);
  if (at == std::string_view::npos) return std::string();
  return std::string(text.substr(0, at + ch.size()));
}

std::string StrLeftOf(std::string_view text, std::string_view separator) {
  if (separator.empty()) return std::string(text);
  const std::size_t at = text.find(separator);
  if (at == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, at));
}

std::string StrRightOf(std::string_view text, std::string_view separator) {
  if (separator.empty()) return std::string();
  const std::size_t at = text.find(separator);
  if (at == std::string_view::npos) return std::string();
  return std::string(text.substr(at + separator.size()));
}

int LastPos(std::string_view sub, std::string_view text) {
  if (text.empty()) return 0;
  if (sub.empty()) return static_cast<int>(text.size());
  const std::size_t at = text.rfind(sub);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string ExtractLeft(std::string& text, int n) {
  std::string result = StrLeft(text, n);
  if (n > 0) text.erase(0, std::min(static_cast<std::size_t>(n), text.size()));
  return result;
}

std::string ExtractLeftOfChar(std::string& text, std::string_view ch) {
  const std::size_t at = ch.empty() ? std::string::npos : text.find(ch);
  if (at == std::string::npos) {
    std::string result = std::move(text);
    text.clear();
    return result;
  }
  std::string result = text.substr(0, at);
  text.erase(0, at + ch.size());
  return result;
}

void TruncateAtNull(std::string& text) {
  const std::size_t at = text.find('\0');
  if (at != std::string::npos) text.resize(at);
}

std::string RepeatChar(std::string_view ch, int count) {
  std::string result;
  if (count <= 0) return result;
  result.reserve(ch.size() * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) result += ch;
  return result;
}

std::string RemoveTrailingBackslash(std::string_view path) {
  // Paths here use '/', but texts kept from elsewhere may still end in '\'.
  // The root "/" keeps its delimiter: without it the path would name the
  // current folder instead.
  if (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) {
    return std::string(path.substr(0, path.size() - 1));
  }
  if (path.size() == 1 && path.back() == '\\') return std::string();
  return std::string(path);
}

std::string StripLowerCasePrefix(std::string_view control_name) {
  std::size_t run = 0;
  while (run < control_name.size() && IsLowerAsciiLetter(control_name[run])) ++run;
  if (run == 0 || run == control_name.size() || !IsUpperAsciiLetter(control_name[run])) {
    return std::string(control_name);
  }
  constexpr std::size_t kMaxNameLength = 999;
  return std::string(control_name.substr(run, kMaxNameLength));
}

// Replacing, joining and building.

std::string StrReplaceAll(std::string_view text, std::string_view old_text,
                          std::string_view new_text) {
  if (old_text.empty()) return std::string(text);
  // A replacement that contains the searched text would be found again at
  // once and the restart rule would never end: replace in one pass instead.
  if (new_text.find(old_text) != std::string_view::npos) {
    return rtl::StringReplace(text, old_text, new_text, rtl::rfReplaceAll);
  }
  std::string result(text);
  // Searching again from position 1 after each replacement finds the same
  // text as searching from len(old) - 1 characters before the replacement:
  // nothing before that changed, and it held no occurrence.
  const std::size_t back = old_text.size() - 1;
  // Restarting always ends in practice for such pairs; the bound guarantees it.
  const std::size_t max_rounds = (text.size() + 16) * (new_text.size() + 16) * 4;
  std::size_t from = 0;
  std::size_t rounds = 0;
  for (std::size_t at = result.find(old_text); at != std::string::npos;
       at = result.find(old_text, from)) {
    if (++rounds > max_rounds) {
      return result.substr(0, at) + rtl::StringReplace(std::string_view(result).substr(at),
                                                       old_text, new_text, rtl::rfReplaceAll);
    }
    result.replace(at, old_text.size(), new_text);
    from = at > back ? at - back : 0;
  }
  return result;
}

std::string JoinNonBlank(const std::vector<std::string>& items, std::string_view separator) {
  std::string result;
  for (const std::string& item : items) {
    if (item.size() == 1 && item[0] == '\0') continue;  // the NULL string
    const std::string trimmed = rtl::Trim(item);
    if (trimmed.empty()) continue;
    if (!result.empty()) result += separator;
    result += trimmed;
  }
  return result;
}

void AppendWithComma(std::string& text, std::string_view item) {
  if (text.empty()) {
    text = item;
  } else {
    text += ',';
    text += item;
  }
}

void AppendDelimited(std::string& text, std::string_view item, std::string_view separator,
                     std::string_view before, std::string_view after) {
  if (text.empty()) {
    text = item;
    return;
  }
  std::string result;
  result.reserve(before.size() + text.size() + separator.size() + item.size() + after.size());
  result += before;
  result += text;
  result += separator;
  result += item;
  result += after;
  text = std::move(result);
}

void AppendAnd(std::string& where_clause, std::string_view condition) {
  if (rtl::Trim(condition).empty()) return;
  AppendDelimited(where_clause, condition, " and ");
}

// The template language of the message formatter: "%1" .. "%99" insert an
// argument, optionally followed by a printf-style "!spec!" that is skipped
// (every argument is a text and is inserted as it is); "%0" ends the message;
// "%%" gives "%", "%n" CR LF, "%r" CR, "%t" TAB, "% " a blank, "%." a full
// stop and "%!" an exclamation mark; "%" before any other character gives
// that character. A missing argument, a lone "%" at the end or an unclosed
// "!spec!" make the formatter fail.
std::string FormatMessageText(std::string_view message_template,
                              const std::vector<std::string>& arguments) {
  std::string result;
  std::size_t i = 0;
  while (i < message_template.size()) {
    const char c = message_template[i++];
    if (c != '%') {
      result += c;
      continue;
    }
    if (i >= message_template.size()) return std::string();
    const char code = message_template[i++];
    if (code >= '1' && code <= '9') {
      std::size_t number = static_cast<std::size_t>(code - '0');
      if (i < message_template.size() && message_template[i] >= '0' && message_template[i] <= '9') {
        number = number * 10 + static_cast<std::size_t>(message_template[i++] - '0');
      }
      if (i < message_template.size() && message_template[i] == '!') {
        const std::size_t close = message_template.find('!', i + 1);
        if (close == std::string_view::npos) return std::string();
        i = close + 1;
      }
      if (number > arguments.size()) return std::string();
      result += arguments[number - 1];
      continue;
    }
    switch (code) {
      case '0':
        return result;
      case 'n':
        result += "\r\n";
        break;
      case 'r':
        result += '\r';
        break;
      case 't':
        result += '\t';
        break;
      default:
        result += code;
        break;
    }
  }
  return result;
}

std::string EscapeAmpersand(std::string_view text) {
  return rtl::StringReplace(text, "&", "&&", rtl::rfReplaceAll);
}

std::string CollapseWhitespace(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  bool in_run = false;
  std::size_t offset = 0;
  ForEachCodePoint(text, [&](UChar32 c, std::size_t length) {
    if (IsControlCodePoint(c)) {
      if (!in_run) result += ' ';
      in_run = true;
    } else {
      result.append(text.substr(offset, length));
      in_run = false;
    }
    offset += length;
    return true;
  });
  return rtl::Trim(result);
}

bool IsAllDigits(std::string_view text) {
  if (text.empty()) return false;
  bool all = true;
  ForEachCodePoint(text, [&all](UChar32 c, std::size_t) {
    if (c < 0) {
      all = false;
    } else {
      const auto type = static_cast<UCharCategory>(u_charType(c));
      all = type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
    }
    return all;
  });
  return all;
}

std::string ZeroPad(std::string_view text, int count) {
  if (!IsAllDigits(text)) return std::string(text);
  // Counts are in characters: a number may hold digits of other scripts,
  // which take more than one byte each.
  std::string padded = RepeatChar("0", count) + std::string(text);
  const std::size_t characters = CodePointCount(padded);
  std::string result;
  if (count >= 0 && characters >= static_cast<std::size_t>(count)) {
    result = padded.substr(CodePointOffset(padded, characters - static_cast<std::size_t>(count)));
  }
  ZIN_ASSERT(count >= 0 && CodePointCount(result) == static_cast<std::size_t>(count),
             "ZeroPad gave a text of the wrong length");
  return result;
}

std::string StripLeadingZeros(std::string_view text) {
  if (!IsAllDigits(text)) return std::string(text);
  const std::size_t first = text.find_first_not_of('0');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string StripLeadingZerosNA(std::string_view text) {
  return NAToEmpty(StripLeadingZeros(text));
}

namespace {

bool ContinuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += ContinuesCharacter(c) ? 0 : 1;
  return count;
}

std::string StrLeftChars(std::string_view text, std::size_t n) {
  std::size_t end = 0;
  for (std::size_t taken = 0; end < text.size() && taken < n; ++taken) {
    ++end;
    while (end < text.size() && ContinuesCharacter(text[end])) ++end;
  }
  return std::string(text.substr(0, end));
}

std::string CutForMessage(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return std::string(text);
  std::size_t end = max_bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + "...";
}

}  // namespace zin

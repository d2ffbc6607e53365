/*
 * Implements the text, hexadecimal and path helpers on two levels. The ASCII functions work byte
 * by byte, while the `Ansi` forms and case-blind replacement decode UTF-8 through one walker, map
 * each code point with ICU and encode it again. Malformed input travels through that walker under
 * marker values, so mapping keeps its bytes. Path functions are pure string work around the last
 * slash and dot; only the functions at the end touch the file system, and they report failed calls
 * as false.
 */
#include "rtl/SysUtils.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <filesystem>
#include <system_error>

#include "rtl/Exceptions.h"

namespace rtl {
namespace {

// The cast matters: where char is signed, the bytes of non-ASCII characters are negative and would
// otherwise count as blanks.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

// Walks the code points of UTF-8 text; an invalid byte is passed on as its own
// value above the Unicode range so that it survives unchanged.
class CodePoints {
 public:
  explicit CodePoints(std::string_view s) : s_(s) {}
  // Gives the next character both as a number and as its raw bytes, and returns false at the end
  // with both outputs untouched. ICU reports a malformed sequence as a negative value, which is
  // replaced by a marker built from its first byte.
  bool Next(UChar32& c, std::string_view& bytes) {
    if (pos_ >= static_cast<int32_t>(s_.size())) return false;
    const int32_t start = pos_;
    U8_NEXT(reinterpret_cast<const uint8_t*>(s_.data()), pos_, static_cast<int32_t>(s_.size()), c);
    if (c < 0) c = kInvalidBase + static_cast<unsigned char>(s_[start]);
    bytes = s_.substr(start, pos_ - start);
    return true;
  }
  // One above the highest code point, U+10FFFF, so a marker can never equal a real character.
  // Markers must not reach `AppendCodePoint` or the ICU case functions; callers test against this
  // value first.
  static constexpr UChar32 kInvalidBase = 0x110000;

 private:
  std::string_view s_;
  int32_t pos_ = 0;
};

void AppendCodePoint(std::string& out, UChar32 c) {
  char buffer[U8_MAX_LENGTH];
  int32_t length = 0;
  UBool error = false;
  U8_APPEND(reinterpret_cast<uint8_t*>(buffer), length, U8_MAX_LENGTH, c, error);
  (void)error;  // every code point handed in is valid and fits the buffer
  out.append(buffer, length);
}

// Maps one code point to exactly one other, so a letter whose upper case needs two, such as the
// German sharp s, stays as it is. The result can still differ from the input in byte length, so
// the reserved size is only a starting guess.
template <typename Map>
std::string MapCase(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  CodePoints walk(s);
  UChar32 c;
  std::string_view bytes;
  while (walk.Next(c, bytes)) {
    if (c >= CodePoints::kInvalidBase) {
      out.append(bytes);
    } else {
      AppendCodePoint(out, map(c));
    }
  }
  return out;
}

UChar32 Fold(UChar32 c) {
  return c >= CodePoints::kInvalidBase ? c : u_foldCase(c, U_FOLD_CASE_DEFAULT);
}

// Reduces a result of any magnitude to -1, 0 or 1, since `std::string_view::compare` promises only
// the sign.
int Sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Finds pattern in s from byte offset `from`, ignoring case under Unicode rules;
// returns the byte offset and sets `length` to the matched byte length.
std::string_view::size_type FindIgnoreCase(std::string_view s, std::string_view pattern,
                                           std::string_view::size_type from, size_t& length) {
  // Both sides are folded before comparing, so the pattern is folded once here and the text afresh
  // from each candidate start.
  const std::string folded_pattern = MapCase(pattern, Fold);
  for (auto start = from; start < s.size(); ++start) {
    // Only start at the first byte of a character.
    if ((static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) continue;
    CodePoints walk(s.substr(start));
    std::string folded;
    size_t consumed = 0;
    UChar32 c;
    std::string_view bytes;
    while (folded.size() < folded_pattern.size() && walk.Next(c, bytes)) {
      if (c >= CodePoints::kInvalidBase) {
        folded.append(bytes);
      } else {
        AppendCodePoint(folded, Fold(c));
      }
      // Counts bytes of the original text, not of the folded one, because folding can change the
      // length. The Kelvin sign takes three bytes but folds to a one-byte "k", so the pattern "k"
      // matches it with a length of 3.
      consumed += bytes.size();
    }
    if (folded == folded_pattern) {
      length = consumed;
      return start;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

std::string TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsTrimmed(s[i])) ++i;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsTrimmed(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  // Safe on UTF-8 because every byte of a multi-byte character is above 127 and so never falls in
  // a..z.
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::string AnsiUpperCase(std::string_view s) {
  return MapCase(s, [](UChar32 c) { return u_toupper(c); });
}

std::string AnsiLowerCase(std::string_view s) {
  return MapCase(s, [](UChar32 c) { return u_tolower(c); });
}

int CompareText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Bytes are compared as unsigned, so non-ASCII text sorts after ASCII. The result is a
    // difference, not just a sign: "abc" against "ABD" gives 67 - 68 = -1, and "ab" against "abcd"
    // gives -2 from the lengths.
    const int d =
        static_cast<unsigned char>(AsciiUpper(a[i])) - static_cast<unsigned char>(AsciiUpper(b[i]));
    if (d != 0) return d;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

int CompareStr(std::string_view a, std::string_view b) { return Sign(a.compare(b)); }

int AnsiCompareText(std::string_view a, std::string_view b) {
  CodePoints wa(a), wb(b);
  UChar32 ca, cb;
  std::string_view bytes;
  while (true) {
    // Both walkers advance before either result is tested, which keeps them in step. A text that
    // ends first sorts first.
    const bool has_a = wa.Next(ca, bytes);
    const bool has_b = wb.Next(cb, bytes);
    if (!has_a || !has_b) return has_a ? 1 : (has_b ? -1 : 0);
    const UChar32 fa = Fold(ca), fb = Fold(cb);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
}

bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }

int AnsiCompareStr(std::string_view a, std::string_view b) {
  if (const int r = AnsiCompareText(a, b); r != 0) return r;
  // Equal but for case: the first differing character decides, lower case first.
  CodePoints wa(a), wb(b);
  UChar32 ca, cb;
  std::string_view bytes;
  // The texts are equal after folding, so they have the same number of characters and the walkers
  // end together. If case does not separate a differing pair, the lower code point comes first.
  while (wa.Next(ca, bytes) && wb.Next(cb, bytes)) {
    if (ca == cb) continue;
    const bool lower_a = ca < CodePoints::kInvalidBase && u_islower(ca);
    const bool lower_b = cb < CodePoints::kInvalidBase && u_islower(cb);
    if (lower_a != lower_b) return lower_a ? -1 : 1;
    return ca < cb ? -1 : 1;
  }
  return 0;
}

int Pos(std::string_view sub, std::string_view s, int offset) {
  if (sub.empty() || offset < 1 || static_cast<size_t>(offset) > s.size()) return 0;
  // Converts between positions from 1 and offsets from 0: looking for "l" in "hello" from position
  // 4 searches from offset 3 and returns 4.
  const auto p = s.find(sub, static_cast<size_t>(offset - 1));
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string Copy(std::string_view s, int index, int count) {
  // Raising the index leaves count alone, so `Copy("hello", -2, 3)` gives "hel". A count past the
  // end is cut by substr.
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<size_t>(index) > s.size()) return {};
  return std::string(s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

std::string StringReplace(std::string_view s, std::string_view old_pattern,
                          std::string_view new_pattern, TReplaceFlags flags) {
  if (old_pattern.empty()) return std::string(s);
  std::string out;
  size_t from = 0;
  while (from <= s.size()) {
    size_t length = old_pattern.size();
    const auto at = (flags & rfIgnoreCase) ? FindIgnoreCase(s, old_pattern, from, length)
                                           : s.find(old_pattern, from);
    if (at == std::string_view::npos) break;
    out.append(s.substr(from, at - from));
    out.append(new_pattern);
    // Continues after the matched text, so a replacement containing the pattern cannot loop.
    // Replacing every "aa" in "aaa" by "b" matches at 0, resumes at 2 and yields "ba".
    from = at + length;
    if (!(flags & rfReplaceAll)) break;
  }
  if (from < s.size()) out.append(s.substr(from));
  return out;
}

std::string QuotedStr(std::string_view s) { return AnsiQuotedStr(s, '\''); }

std::string AnsiQuotedStr(std::string_view s, char quote) {
  std::string out;
  out.reserve(s.size() + 2);
  out += quote;
  for (char c : s) {
    out += c;
    if (c == quote) out += quote;
  }
  out += quote;
  return out;
}

std::string AnsiDequotedStr(std::string_view s, char quote) {
  if (s.empty() || s.front() != quote) return std::string(s);
  std::string out;
  size_t i = 1;
  while (i < s.size()) {
    if (s[i] == quote) {
      // Two quotes in a row stand for one and both are skipped. If no closing quote follows, the
      // text gathered so far is returned.
      if (i + 1 < s.size() && s[i + 1] == quote) {
        out += quote;
        i += 2;
        continue;
      }
      return out;  // the closing quote; anything after it is dropped
    }
    out += s[i++];
  }
  return out;
}

std::string CodePointToUtf8(std::int64_t code) {
  std::string text;
  // The range is checked on the 64-bit value, before the narrowing cast could turn a large number
  // into a valid code.
  if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return text;
  AppendCodePoint(text, static_cast<UChar32>(code));
  return text;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Characters after the second are ignored: "7Fx" gives 7 * 16 + 15 = 127.
int HexByteValue(std::string_view text) {
  if (text.size() < 2) return -1;
  const int high = HexDigitValue(text[0]);
  const int low = HexDigitValue(text[1]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

void AppendHexByte(std::string& out, unsigned char byte, bool lower_case) {
  const char* digits = lower_case ? "0123456789abcdef" : "0123456789ABCDEF";
  out += digits[byte >> 4];
  out += digits[byte & 0xF];
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  std::string out(path);
  if (out.empty() || out.back() != kPathDelim) out += kPathDelim;
  return out;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
  std::string out(path);
  if (!out.empty() && out.back() == kPathDelim) out.pop_back();
  return out;
}

std::string ExtractFileName(std::string_view path) {
  const auto p = path.rfind(kPathDelim);
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFilePath(std::string_view path) {
  const auto p = path.rfind(kPathDelim);
  return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string ExtractFileDir(std::string_view path) {
  const auto p = path.rfind(kPathDelim);
  if (p == std::string_view::npos) return {};
  // For "/etc" the slash is at 0 and is kept, giving "/"; for "/a/b" it is at 2, giving "/a".
  return std::string(path.substr(0, p == 0 ? 1 : p));
}

std::string ExtractFileExt(std::string_view path) {
  const auto slash = path.rfind(kPathDelim);
  const auto dot = path.rfind('.');
  // A dot before the last slash belongs to a folder name, so "a.b/c" has no extension. A leading
  // dot does count: ".profile" is returned whole.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  const auto slash = path.rfind(kPathDelim);
  auto dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    dot = path.size();
  return std::string(path.substr(0, dot)) + std::string(ext);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  // The error_code overload makes a failed query, such as a missing path, return false instead of
  // throwing.
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

bool ForceDirectories(const std::string& path) {
  if (path.empty()) throw EInOutError("Unable to create directory");
  const std::string dir = ExcludeTrailingPathDelimiter(path);
  // Only "/" becomes empty once its delimiter is removed, so the original path is checked instead.
  if (dir.empty()) return DirectoryExists(path);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The creation error is ignored on purpose: what counts is whether the folder exists now,
  // whoever created it.
  return DirectoryExists(dir);
}

bool DeleteFile(const std::string& path) {
  std::error_code ec;
  // The check keeps `remove` from deleting an empty folder, which it would otherwise accept.
  return FileExists(path) && std::filesystem::remove(path, ec);
}

}  // namespace rtl

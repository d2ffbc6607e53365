// Generic text and file-name helpers of the run-time library.
//
// Texts are UTF-8 `std::string`s. Positions count from 1 and are byte
// positions; a search that finds nothing gives 0. `UpperCase`, `LowerCase`,
// `SameText` and `CompareText` change or ignore the case of A..Z only; the
// `Ansi` forms follow Unicode case rules for every character. Trimming removes
// the characters with codes 0 to 32. Paths use '/' as the delimiter. All
// functions are stateless and safe to call from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

inline constexpr char kPathDelim = '/';

std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);

// Comparisons ignoring the case of A..Z: negative, 0 or positive.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
// Byte-wise comparison: negative, 0 or positive.
int CompareStr(std::string_view a, std::string_view b);
// Comparisons ignoring case under Unicode rules (characters compared by code
// point after case folding): -1, 0 or 1.
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
// Case-sensitive comparison in dictionary order: letters compare as in
// `AnsiCompareText` first, and only equal texts are then ordered by case with
// the lower-case letter first ("a" < "A" < "b"). -1, 0 or 1.
int AnsiCompareStr(std::string_view a, std::string_view b);

// Position of the first occurrence of sub in s at or after offset; 0 when
// absent, when sub is empty, or when offset is outside s.
int Pos(std::string_view sub, std::string_view s, int offset = 1);
// count bytes from position index (clamped to the text; index < 1 counts from 1).
std::string Copy(std::string_view s, int index, int count);
inline std::string Copy(std::string_view s, int index) { return Copy(s, index, 0x7fffffff); }

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = unsigned;
// Replaces the first (or with rfReplaceAll every) occurrence of old_pattern,
// scanning left to right without rescanning replaced text; rfIgnoreCase
// matches under Unicode case rules. An empty pattern changes nothing.
std::string StringReplace(std::string_view s, std::string_view old_pattern,
                          std::string_view new_pattern, TReplaceFlags flags = 0);

// s between single quotes with every single quote doubled.
std::string QuotedStr(std::string_view s);
// s between quote characters with every quote character doubled.
std::string AnsiQuotedStr(std::string_view s, char quote);
// The inverse of AnsiQuotedStr; a text that does not start with the quote is returned unchanged.
std::string AnsiDequotedStr(std::string_view s, char quote);

// The UTF-8 form of one Unicode code point; empty for a negative code, a
// surrogate or a code past U+10FFFF.
std::string CodePointToUtf8(std::int64_t code);

// The value 0..15 of a hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(char c);
// The byte 0..255 that the first two characters spell as hexadecimal digits;
// -1 when the text is shorter or either is not a digit.
int HexByteValue(std::string_view text);
// Appends `byte` as two hexadecimal digits, upper case unless `lower_case`.
void AppendHexByte(std::string& out, unsigned char byte, bool lower_case = false);

std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);
// The part after the last '/'.
std::string ExtractFileName(std::string_view path);
// The part up to and including the last '/'; empty when there is none.
std::string ExtractFilePath(std::string_view path);
// The folder without its trailing '/' (kept for the root "/").
std::string ExtractFileDir(std::string_view path);
// The extension with its dot, from the last '.' of the file name; empty when none.
std::string ExtractFileExt(std::string_view path);
// The path with its extension replaced (ext includes the dot, or is empty).
std::string ChangeFileExt(std::string_view path, std::string_view ext);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder and every missing parent; true when it exists afterwards.
// Raises EInOutError for an empty path.
bool ForceDirectories(const std::string& path);
bool DeleteFile(const std::string& path);

}  // namespace rtl

// Free functions over texts and string lists that every layer calls.
//
// Texts are UTF-8 `std::string`s; positions count from 1 and, like the rest
// of the run-time helpers, are byte positions; a search that finds nothing
// gives 0. Trimming removes the characters with codes 0 to 32. Functions
// return a new text and leave their input alone, except the few that take a
// `std::string&` and say "in place". The unit holds no state (the scrambling
// keys aside, see ZinStringsScramble.h), so every function may be called from
// any thread.
//
// The unit is split by concept: the SQL literal writers (ZinStringsSql.h),
// the string-list functions (ZinStringsLists.h), URL and colour conversions
// (ZinStringsUrl.h) and the option scrambling (ZinStringsScramble.h) are in
// headers of their own, all included here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commons/utils/ZinStringsLists.h"
#include "commons/utils/ZinStringsScramble.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinStringsUrl.h"

namespace zin {

// Flags and markers.

// "Y" or "N".
std::string BoolToYN(bool value);
// "y" or "n".
std::string BoolToYNLower(bool value);
// "TRUE" or "FALSE".
std::string BoolToTrueFalse(bool value);
// A one-character text is true when it upper-cases to "Y", a longer one when
// it upper-cases to "YES"; anything else (the empty text too) is false.
bool YesNoToBool(std::string_view text);
// The same result as YesNoToBool.
bool YNToBool(std::string_view text);
// A one-character text is true when it upper-cases to "T", a longer one when
// it upper-cases to "TRUE".
bool TrueFalseToBool(std::string_view text);
// The empty text gives "n/a"; any other text is returned unchanged.
std::string EmptyToNA(std::string_view text);
// Exactly "n/a" (case-sensitive) gives the empty text; anything else is unchanged.
std::string NAToEmpty(std::string_view text);
// NAToEmpty, then every CR, LF and TAB removed, every double quote replaced by
// a single quote and, when remove_dashes is set, every "-" removed.
std::string StrNoCR(std::string_view text, bool remove_dashes);

// Substrings. Character arguments are one-character texts.

// n >= 0: the first n characters (all when n exceeds the length); n < 0: the
// text without its last -n characters.
std::string StrLeft(std::string_view text, int n);
// n >= 0: the last n characters (all when n exceeds the length); n < 0: the
// text without its first -n characters.
std::string StrRight(std::string_view text, int n);
// The text before the first ch; the whole text when ch does not occur.
std::string StrLeftOfChar(std::string_view text, std::string_view ch);
// The text after the last ch; the whole text when ch does not occur.
std::string StrRightOfLastChar(std::string_view text, std::string_view ch);
// The text up to and including the last ch; empty when ch does not occur.
std::string StrUpToLastChar(std::string_view text, std::string_view ch);
// The text before the first occurrence of separator; the whole text when absent.
std::string StrLeftOf(std::string_view text, std::string_view separator);
// The text after the first occurrence of separator; empty when absent.
std::string StrRightOf(std::string_view text, std::string_view separator);
// Position of the last occurrence of sub in text; 0 when absent or when text
// is empty. An empty sub matches at the last character.
int LastPos(std::string_view sub, std::string_view text);
// Returns StrLeft(text, n) and deletes the first n characters from text (in place).
std::string ExtractLeft(std::string& text, int n);
// Returns StrLeftOfChar(text, ch) and deletes that part and the character
// after it from text (in place); when ch does not occur the whole text is
// returned and text becomes empty.
std::string ExtractLeftOfChar(std::string& text, std::string_view ch);
// Cuts text at its first character 0 (in place).
void TruncateAtNull(std::string& text);

// Characters, not bytes, of a UTF-8 text: what a person counts on the screen
// and what a column's declared length counts (the bytes that continue a
// character are not counted).
std::size_t CharCount(std::string_view text);
// The first n characters of a UTF-8 text (all of it when it has fewer); a
// character is never split.
std::string StrLeftChars(std::string_view text, std::size_t n);
// count copies of ch; empty for count <= 0.
std::string RepeatChar(std::string_view ch, int count);
// The path without its last character when that is a path delimiter ("\" or
// "/"); the root "/" and any other path are returned unchanged.
std::string RemoveTrailingBackslash(std::string_view path);
// The control name without its leading run of a..z when A..Z follows the run
// (edtLastName gives LastName; at most 999 characters remain). A name of
// lower-case letters only, a run followed by any other character, and the
// empty name are returned whole.
std::string StripLowerCasePrefix(std::string_view control_name);

// Replacing, joining and building.

// Replaces old_text by new_text, each time searching again from the start of
// the changed text, so an occurrence that a replacement creates together with
// the characters around it is replaced too ("abb", "ab" -> "a" gives "a").
// An empty old_text changes nothing. When new_text contains old_text that rule
// would never end; such a pair is replaced in one left-to-right pass instead.
std::string StrReplaceAll(std::string_view text, std::string_view old_text,
                          std::string_view new_text);
// The trimmed items that are neither blank nor the NULL string (the text of
// the single character 0), joined by separator.
std::string JoinNonBlank(const std::vector<std::string>& items, std::string_view separator);
// Appends "," and item when text is not empty, else sets text to item (in place).
void AppendWithComma(std::string& text, std::string_view item);
// text becomes item when it is empty, else before + text + separator + item +
// after (in place).
void AppendDelimited(std::string& text, std::string_view item, std::string_view separator,
                     std::string_view before = {}, std::string_view after = {});
// Appends the condition (untrimmed) with " and " unless it is blank (in place).
void AppendAnd(std::string& where_clause, std::string_view condition);
// Fills the numbered inserts %1 .. %99 of the template from arguments (see
// the .cpp for the escapes understood). Gives the empty text when the template
// names an argument that was not passed or is malformed. The arguments are
// inserted as they are; they are never read as templates.
std::string FormatMessageText(std::string_view message_template,
                              const std::vector<std::string>& arguments);
// Every "&" doubled.
std::string EscapeAmpersand(std::string_view text);
// Each run of control characters becomes one blank, then the text is trimmed.
std::string CollapseWhitespace(std::string_view text);
// True when text is not empty and every character is a Unicode number
// character (decimal digit, letter number or other number).
bool IsAllDigits(std::string_view text);
// For an all-digit text: exactly count characters, zero-padded on the left or
// cut to its last count characters; any other text unchanged. Raises
// EAssertionFailed for a negative count.
std::string ZeroPad(std::string_view text, int count);
// For an all-digit text: every leading "0" removed; any other text unchanged.
std::string StripLeadingZeros(std::string_view text);
// StripLeadingZeros, then NAToEmpty.
std::string StripLeadingZerosNA(std::string_view text);
// A text from outside (a server's reply) cut to at most `max_bytes` for a
// message a person reads, with "..." where it was cut; a UTF-8 character is
// never split.
std::string CutForMessage(std::string_view text, std::size_t max_bytes);

}  // namespace zin

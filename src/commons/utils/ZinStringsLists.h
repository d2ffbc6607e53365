// String-list functions of the ZinStrings unit: joining, splitting and
// changing the lines of an `rtl::TStringList`.
//
// The lists are the caller's; functions that fill a list clear it first.
// Functions that take a pointer accept a missing (null) list and treat it as
// empty; the others take a reference. Stateless; a list may not be changed
// from two threads at once.
#pragma once

#include <string>
#include <string_view>

#include "rtl/StringList.h"

namespace zin {

// The lines joined by separator: each line is appended after the separator
// only once the result is not empty, so leading empty lines vanish while
// later empty lines give adjacent separators ((empty, a, empty, b) gives "a,,b").
std::string JoinStrings(const rtl::TStringList& list, std::string_view separator);
// Replaces the line named name by name + the list's separator + value, or adds
// such a line. An empty value is stored as it is (the line stays).
void SetListValue(rtl::TStringList& list, std::string_view name, std::string_view value);
// ListValuesToLines of the text read as lines.
std::string ValuesToLines(std::string_view text);
// The values of the lines that have a name, trimmed, blank ones skipped,
// joined by CR LF; empty for a missing list.
std::string ListValuesToLines(const rtl::TStringList* list);

// Clears list and fills it with the items of text, split at any character of
// separators. Leading blanks and control characters are skipped; an item that
// starts with a double quote runs to the matching quote, with doubled quotes
// read as one; other items run up to the next separator and keep inner and
// trailing blanks. Two separators in a row give an empty item (except blank
// separators, which are skipped like other blanks); a final separator gives
// no empty last item.
void SplitQuoted(std::string_view text, std::string_view separators, rtl::TStringList& list);
// Clears list and fills it with the comma-separated items of text, each
// trimmed; a quoted item keeps its quote characters.
void SplitCsvTrimmed(std::string_view text, rtl::TStringList& list);
// From the last line up, deletes each line equal (case-sensitive) to the line
// last seen below it; the walk starts with the empty text as the line last
// seen, so empty lines at the end are deleted too.
void RemoveAdjacentDuplicates(rtl::TStringList& list);
// Every line lower-cased (A..Z only).
void LowerCaseLines(rtl::TStringList& list);
// Every line trimmed.
void TrimLines(rtl::TStringList& list);
// StrReplaceAll on every line; nothing for a missing list.
void StrReplaceAllLines(rtl::TStringList* list, std::string_view old_text,
                        std::string_view new_text);

}  // namespace zin

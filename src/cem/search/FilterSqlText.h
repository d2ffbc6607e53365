// The SQL texts the filter dialogs build from what a person entered: the
// cemetery and grave-location range, the user-defined-field conditions and
// the sort clause. Qt-free, so that the texts can be checked without a form.
//
// Every value reaches the text through a literal writer: texts through
// `SqlQuote`, dates through `SqlDateMDY`, whose form is fixed and never
// follows a person's display settings. Pure functions; any thread.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/DateTime.h"

namespace cem {

// The date between single quotes as mm/dd/yyyy, with leading zeros; the
// time of day is not written.
std::string SqlDateMDY(rtl::TDateTime value);

// What a cemetery range frame holds: the keys (codes or level-1 names) of
// the selected cemeteries in row order, and the begin and end texts of the
// location levels 2 to 5 as typed.
struct CemeteryRangeChoice {
  std::vector<std::string> keys;
  std::array<std::string, 4> begin_levels;
  std::array<std::string, 4> end_levels;
};

// The columns a range condition compares: the cemetery key and levels 2..5.
struct CemeteryRangeColumns {
  std::string key;
  std::array<std::string, 4> levels;
};

// The where text of the choice; `alias` is written directly before every
// column (it carries its own "."). Several cemeteries give a key list and no
// join; exactly one gives the key comparison and a comparison per level
// typed (lower-cased, trimmed, packed; an end value filled with "z" to four
// characters), and `do_join` true. No cemetery gives an empty text.
std::string CemeteryRangeSQL(const CemeteryRangeChoice& choice, std::string_view alias,
                             const CemeteryRangeColumns& columns, bool& do_join);

// One user-defined text or number field of a filter.
struct UserFieldValue {
  std::string column;
  std::string text;  // as entered
  bool exact;        // lookup-only fields compare exactly, others by prefix
};

// One user-defined date field; a blank date is not given.
struct UserFieldDates {
  std::string column;
  rtl::TDateTime begin;
  rtl::TDateTime end;
};

// The where text of the fields, each column behind `table` and "." when
// `table` is not blank: an exact field as "column = 'value'", any other as
// "Lower(column) STARTING WITH 'value'" lower-cased, dates as ">=" and "<="
// comparisons; conditions joined by " and ". Blank values are skipped.
std::string UserFieldSQL(std::string_view table, const std::vector<UserFieldValue>& values,
                         const std::vector<UserFieldDates>& dates);

// The order text of a sort key (columns separated by ","): the key as it is
// when ascending; descending puts " desc" behind every column of it, so that
// a key of several columns is reversed as a whole. A trailing "," stays.
std::string SortKeyText(std::string_view key, bool descending);

}  // namespace cem

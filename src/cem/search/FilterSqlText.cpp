/*
 * Assembles where and order texts for filters from typed values, keeping nothing between calls.
 * Input left blank adds no condition, so an empty where text means that nothing is restricted. The
 * cemetery range takes one of two forms depending on how many keys are chosen, and do_join tells
 * the caller which one it got. User fields gather their conditions one by one, with "and" written
 * only between two of them.
 */
#include "cem/search/FilterSqlText.h"

#include <fmt/format.h>

#include "cem/search/CEMSearchCriteria.h"
#include "cem/search/SearchRules.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Levels are compared in their packed form; an end value is widened with
// "z" so that a short end such as "c" takes in every location starting so.
std::string PackedLevel(const std::string& typed, bool end) {
  std::string packed = search_rules::PackCemLevel(rtl::LowerCase(rtl::Trim(typed)));
  // A packed value of four or more characters stays as it is. Begin values are not filled, since
  // that would raise the lower bound past locations that start with the typed text.
  if (end)
    while (packed.size() < 4) packed += 'z';
  return packed;
}

void AppendCondition(std::string& result, const std::string& condition) {
  if (!result.empty()) result += " and ";
  result += condition;
}

}  // namespace

std::string SqlDateMDY(rtl::TDateTime value) {
  int year = 0, month = 0, day = 0;
  rtl::DecodeDate(value, year, month, day);
  return fmt::format("'{:02}/{:02}/{:04}'", month, day, year);
}

std::string CemeteryRangeSQL(const CemeteryRangeChoice& choice, std::string_view alias,
                             const CemeteryRangeColumns& columns, bool& do_join) {
  do_join = false;
  const std::string key_column = std::string(alias) + columns.key;
  // Typed levels count only within a single cemetery; with none or several they are ignored. Keys
  // 01 and 02 give an "in ('01','02')" list.
  if (choice.keys.size() != 1) {
    std::string list;
    for (const std::string& key : choice.keys) {
      if (!list.empty()) list += ",";
      list += zin::SqlQuote(key);
    }
    return rtl::Trim(list).empty() ? std::string() : " (" + key_column + " in (" + list + "))";
  }
  std::string result = " (" + key_column + " = " + zin::SqlQuote(choice.keys.front()) + ")";
  const auto add_levels = [&](const std::array<std::string, 4>& typed, bool end) {
    for (std::size_t i = 0; i < typed.size(); ++i) {
      // Skipping comes before packing, so an end level left untyped is not filled with "z" into a
      // bound of its own.
      if (rtl::Trim(typed[i]).empty()) continue;
      result += " and  (" + std::string(alias) + columns.levels[i] + (end ? " <= " : " >= ") +
                zin::SqlQuote(PackedLevel(typed[i], end)) + ")";
    }
  };
  add_levels(choice.begin_levels, false);
  add_levels(choice.end_levels, true);
  // Set even when no level was typed; the single key alone decides it.
  do_join = true;
  return result;
}

std::string UserFieldSQL(std::string_view table, const std::vector<UserFieldValue>& values,
                         const std::vector<UserFieldDates>& dates) {
  const std::string prefix = rtl::Trim(table).empty() ? std::string() : std::string(table) + ".";
  std::string result;
  for (const UserFieldValue& field : values) {
    const std::string value = rtl::Trim(field.text);
    if (value.empty()) continue;
    // The prefix form folds case on both sides, while the exact form compares the trimmed text
    // with its case as entered.
    AppendCondition(result, field.exact ? " " + prefix + field.column + " = " + zin::SqlQuote(value)
                                        : " Lower(" + prefix + field.column + ") STARTING WITH " +
                                              zin::SqlQuote(rtl::LowerCase(value)));
  }
  for (const UserFieldDates& field : dates) {
    if (!TCEMSearchCriteria::IsBlankDate(field.begin))
      AppendCondition(result, prefix + field.column + " >= " + SqlDateMDY(field.begin));
    if (!TCEMSearchCriteria::IsBlankDate(field.end))
      AppendCondition(result, prefix + field.column + " <= " + SqlDateMDY(field.end));
  }
  return result;
}

std::string SortKeyText(std::string_view key, bool descending) {
  if (!descending) return std::string(key);
  std::string result;
  std::string_view rest = key;
  // The key "A, B," becomes "A desc, B desc": the empty rest after the last comma ends the loop,
  // and that comma is put back afterwards. Blank columns between commas are dropped.
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string column = rtl::Trim(rest.substr(0, comma));
    if (!column.empty()) {
      if (!result.empty()) result += ", ";
      result += column + " desc";
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // A key that ends with "," is followed directly by the caller's columns.
  if (!rtl::TrimRight(key).empty() && rtl::TrimRight(key).back() == ',') result += ",";
  return result;
}

}  // namespace cem

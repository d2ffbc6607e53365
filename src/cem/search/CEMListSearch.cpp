/*
 * Builds the SQL conditions that page a sorted list by key instead of by row number, and runs them
 * for the grave list. A page step takes the boundary row's sort value and key, writes a condition
 * around a "%s" that the finder fills with its key comparison, saves it as the SQL clause and then
 * loads the page. FWhereClause is shared working state: splitting the filter sets it and building
 * a page overwrites it, so each build splits the filter again. Rows with a NULL sort value get a
 * condition of their own, because equality never holds for NULL.
 */
#include "cem/search/CEMListSearch.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <limits>
#include <utility>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/CemcfModels.h"
#include "cem/ddl/CemcfStore.h"
#include "cem/ddl/QvListCemplotModels.h"
#include "cem/ddl/QvListCemplotStore.h"
#include "cem/search/SearchRules.h"
#include "commons/ddl/ZinBlankDate.h"
#include "commons/ddl/ZinCustomModels.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/Exceptions.h"
#include "rtl/FlagScope.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Serves as the page size for joined searches, which are read in one go instead of page by page.
constexpr int kAllRows = std::numeric_limits<std::int32_t>::max();
// Compared as one whole text in SortValue, so the property list must be passed with exactly this
// spelling and spacing.
constexpr std::string_view kLocationProperties = "Level1, Level2, Level3, Level4, Level5";

// Zero padding keeps text order equal to date order: 5 March 1987 gives 1987/03/05. Any time of
// day is dropped.
std::string YearMonthDay(rtl::TDateTime value) {
  int year = 0;
  int month = 0;
  int day = 0;
  rtl::DecodeDate(value, year, month, day);
  return fmt::format("{:04}/{:02}/{:02}", year, month, day);
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The cast is needed because std::isalnum is undefined for negative char values. Bytes from 0x80
// up count as word characters, so a keyword right after a non-ASCII letter is not taken for a
// separate word.
bool IsWordChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) != 0 || c == '_' || c == '$' || u >= 0x80;
}

// The position of the first `keyword` (ASCII letters, any case) at or after
// `start` that stands as a word followed by a blank, or npos. Quoted text is
// skipped: a stored value such as 'from a where b' is data, not a clause;
// inside quotes a doubled quote stands for itself, which the toggling on
// every quote character already honours.
std::size_t FindKeyword(std::string_view text, std::string_view keyword, std::size_t start) {
  char quote = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      continue;
    }
    const std::size_t end = i + keyword.size();
    // A keyword at the very end of the text has no blank after it and is passed over, so a caller
    // may skip the keyword and one blank without running past the end. In "valid_from x" the
    // underscore before "from" rules the match out.
    if (end >= text.size() || (i > 0 && IsWordChar(text[i - 1]))) continue;
    if (!std::isspace(static_cast<unsigned char>(text[end]))) continue;
    if (rtl::SameText(text.substr(i, keyword.size()), keyword)) return i;
  }
  return std::string_view::npos;
}

}  // namespace

// Tells whether a shown value could stand for a stored NULL, which spares the callers here a
// database query for other values. Empty and NULL variants give false, as there is nothing left to
// find out. Dates come as numbers or as the text SortKeyValIs makes, so the blank date is tested
// in both forms.
bool TCEMListSearch::ReadsLikeNull(const rtl::Variant& value) {
  const rtl::TDateTime blank = zin::GlobalBlankDate().BlankDateAsDate();
  switch (value.VarType()) {
    case rtl::TVarType::varEmpty:
    case rtl::TVarType::varNull:
      return false;
    case rtl::TVarType::varInteger:
    case rtl::TVarType::varInt64:
      return value.AsInt64() == 0;
    case rtl::TVarType::varDouble:
      return value.AsDouble() == 0 || value.AsDouble() == blank;
    case rtl::TVarType::varDate:
      return value.AsDateTime() == blank;
    default: {
      const std::string text = rtl::VarToStr(value);
      return text.empty() || text == YearMonthDay(blank);
    }
  }
}

rtl::Variant TCEMListSearch::SortKeyValIs(const zin::TCustomModel& item_on_page,
                                          std::string_view order_by_property_name) {
  const rtl::PropInfo* prop = item_on_page.ClassType().FindProp(order_by_property_name);
  if (prop == nullptr) {
    throw rtl::EAssertionFailed("unknown property name: " + std::string(order_by_property_name) +
                                ", ensure that it was declared as Public");
  }
  const rtl::PropValue value = prop->Get(item_on_page);
  switch (prop->Kind()) {
    case rtl::PropKind::kInteger:
    case rtl::PropKind::kInt64:
      return rtl::Variant(value.AsInt64());
    case rtl::PropKind::kFloat:
      // Dates are floats here and are recognised by "date" in the property name. They become text
      // in the form the page condition quotes; a date property with another name stays a number
      // and relies on IsDateSortField later.
      if (Contains(rtl::AnsiLowerCase(order_by_property_name), "date")) {
        return rtl::Variant(YearMonthDay(value.AsDouble()));
      }
      return rtl::Variant(value.AsDouble());
    default:
      return rtl::Variant(rtl::VarToStr(value));
  }
}

void TCEMListSearch::BuildItemPageWhere(bool prior, const zin::TCustomModel& item,
                                        std::string_view order_by_property_name,
                                        std::string_view order_by_field_name, std::string& where) {
  rtl::Variant value = SortKeyValIs(item, order_by_property_name);
  // BuildValuePageWhere calls this hook again, so an override runs twice for a page built from a
  // row.
  BeforeBuildWhere(order_by_property_name, value);
  // The page beside a row holding NULL lies among the NULL rows, not among
  // the rows holding the empty value the list shows for it.
  if (ReadsLikeNull(value) && SortValueIsNull(item, order_by_field_name)) value = rtl::Null;
  BuildValuePageWhere(prior, rtl::Unassigned, value, order_by_property_name, order_by_field_name,
                      where);
}

// The first variant, the row's key, is not used: the key enters only when the finder fills the
// "%s" left in the condition.
void TCEMListSearch::BuildValuePageWhere(bool prior, const rtl::Variant&,
                                         const rtl::Variant& key_for_sorted_column,
                                         std::string_view order_by_property_name,
                                         std::string_view order_by_field_name, std::string& where) {
  std::string field = FirstWord(order_by_field_name);
  // The order text must hold DESC in capitals with a blank on both sides; otherwise the order is
  // read as ascending.
  const bool descending = Contains(order_by_field_name, " DESC ");
  // Next page ascending and prior page descending both look for greater values; the other two
  // cases look for smaller ones. For example, prior = false with descending = true gives false, so
  // the operator is "<".
  const bool forwards = prior == descending;
  std::string op = forwards ? ">" : "<";
  const std::string op_eq = forwards ? ">=" : "<=";
  // When repositioning, rows equal to the sort value pass whatever their key is, so the page
  // starts at the first row with that value.
  if (FRepositioning) op = op_eq;
  BeforeBuildWhere(order_by_property_name, key_for_sorted_column);
  // A descendant may swap the column for an expression here, so this must come before field is
  // used in any condition.
  AdjustSortField(field);
  SplitFilter();
  // The condition goes through the finder's template, so percent signs in the filter are doubled:
  // like 'A%' is written as like 'A%%' and comes out unchanged.
  const std::string filter = DoublePercent(FWhereClause);
  // NULL sorts before every value (the server's default order puts NULLs
  // first when ascending, last when descending), so the rows on the smaller
  // side of any value include the NULL rows.
  const bool smaller_side = op_eq == "<=";
  const std::string nulls = smaller_side ? " or (" + field + " is null)" : std::string();
  // With NAME ascending, the value 'Smith' and the filter X=1, the next page gives: ( (NAME =
  // 'Smith' and (%s)) or (NAME > 'Smith' )) and (X=1 and (NAME >= 'Smith')). Rows with an equal
  // value are split by key through the "%s", and the rest by value alone.
  const auto page = [&](const std::string& v) {
    return "( (" + field + " = " + v + " and (%s)) or (" + field + " " + op + " " + v + " )" +
           nulls + ") and (" + filter + " and (" + field + " " + op_eq + " " + v + nulls + "))";
  };
  const auto quoted = [&](const std::string& v) { return page("'" + v + "'"); };
  const auto bare = [&](const std::string& v) { return page(v); };
  const bool date_form = Contains(rtl::AnsiLowerCase(order_by_property_name), "date") ||
                         IsDateSortField(order_by_property_name);
  // Text that already has slashes is used as it stands, such as the 1987/03/05 made by
  // SortKeyValIs; other values are converted as dates.
  const auto date_text = [&]() {
    std::string d = rtl::VarToStr(key_for_sorted_column);
    if (!Contains(d, "/")) {
      // An empty date sorts as the blank date (models never hold NULL dates).
      const rtl::TDateTime date = rtl::VarIsClear(key_for_sorted_column)
                                      ? zin::GlobalBlankDate().BlankDateAsDate()
                                      : key_for_sorted_column.AsDateTime();
      d = YearMonthDay(date);
    }
    return d;
  };
  std::string result;
  if (key_for_sorted_column.IsNull()) {
    // Among the NULL rows only the key orders; every value lies on the greater side.
    std::string others;
    if (FRepositioning) others += " or (" + field + " is null)";
    if (!smaller_side) others += " or (" + field + " is not null)";
    // Next page ascending over a column F: ( (F is null and (%s)) or (F is not null)) and
    // (filter), so the valued rows follow the NULL rows. Prior page ascending: ( (F is null and
    // (%s))) and (filter and (F is null)), because nothing sorts before the NULL rows.
    result = "( (" + field + " is null and (%s))" + others + ") and (" + filter +
             (smaller_side ? " and (" + field + " is null))" : std::string(")"));
    result += DoublePercent(AddedToWhereClause());
    FWhereClause = result;
    where = FFromClause.empty() ? result : FFromClause + " Where " + result;
    return;
  }
  switch (key_for_sorted_column.VarType()) {
    case rtl::TVarType::varInteger:
    case rtl::TVarType::varInt64:
      result = bare(std::to_string(key_for_sorted_column.AsInt64()));
      break;
    case rtl::TVarType::varDouble:
      // Numbers are written unquoted in fixed notation, 12.5 as 12.500000, so no exponent appears
      // in the SQL.
      result = date_form ? quoted(date_text())
                         : bare(fmt::format("{:.6f}", key_for_sorted_column.AsDouble()));
      break;
    case rtl::TVarType::varDate:
      result = quoted(YearMonthDay(key_for_sorted_column.AsDateTime()));
      break;
    default:
      if (date_form) {
        result = quoted(date_text());
      } else {
        // Escaped once: the finder's single template pass turns "%%" back into "%".
        const std::string text = rtl::VarToStr(key_for_sorted_column);
        result = quoted(EscapeSqlText(text));
        // The hook receives the finished page condition by reference and may rewrite it; the added
        // rows are appended afterwards and are not part of what it sees.
        AfterBuildTextWhere(text, field, result, op_eq, op);
      }
  }
  // The added text stands outside the page's brackets with nothing put in between, so it must
  // bring its own connective. Its percent signs are doubled like those of the filter.
  result += DoublePercent(AddedToWhereClause());
  FWhereClause = result;
  where = FFromClause.empty() ? result : FFromClause + " Where " + result;
}

void TCEMListSearch::Filter(std::string_view filter_condition,
                            std::string_view order_by_field_name) {
  // The base call comes first because SplitFilter works from FilterCondition().
  TCEMSearch::Filter(filter_condition, order_by_field_name);
  SplitFilter();
}

void TCEMListSearch::FirstPage(std::string_view order_by_field_name) {
  // A page step before this one may have left its page condition in FWhereClause; splitting again
  // brings back the plain filter.
  SplitFilter();
  TCEMSearch::FirstPage(order_by_field_name);
}

void TCEMListSearch::LastPage(std::string_view order_by_field_name) {
  SplitFilter();
  TCEMSearch::LastPage(order_by_field_name);
}

void TCEMListSearch::DoublePercentSigns(std::string_view text, std::string& result) const {
  result = DoublePercent(text);
}

void TCEMListSearch::AfterBuildTextWhere(std::string_view, std::string_view, std::string&,
                                         std::string_view, std::string_view) {}

// "From t Where a=1" is split into "From t " and "a=1"; a filter without "from" is a condition as
// a whole. The clauses are derived from FilterCondition() each time, so calling this again is
// harmless to the filter itself.
void TCEMListSearch::SplitFilter() {
  const std::string& filter = FilterCondition();
  const std::size_t from = FindKeyword(filter, "from", 0);
  if (from == std::string::npos) {
    FFromClause.clear();
    FWhereClause = filter;
    return;
  }
  const std::size_t where = FindKeyword(filter, "where", from + 4);
  if (where == std::string::npos) {
    FFromClause = filter;
    // A from clause without a condition gets one that is always true, so that other conditions can
    // be joined to it with "and".
    FWhereClause = "1=1";
  } else {
    FFromClause = filter.substr(0, where);
    // Six characters are the five letters of the keyword and the one blank FindKeyword insists on.
    FWhereClause = filter.substr(where + 6);
  }
}

void TCEMListSearch::BeforeBuildWhere(std::string_view, const rtl::Variant&) {}

void TCEMListSearch::AdjustSortField(std::string&) {}

bool TCEMListSearch::IsDateSortField(std::string_view) const { return false; }

// By default a row is taken to hold the value it shows, so BuildItemPageWhere reaches the NULL
// form only when a descendant overrides this.
bool TCEMListSearch::SortValueIsNull(const zin::TCustomModel&, std::string_view) { return false; }

void TCEMListSearch::AfterPriorPage(std::string_view) {
  // Fewer rows than a page means the start of the list was reached. The form then runs its first
  // page, so a full page is shown instead of a short one. With no form context or no current form,
  // the short page stays.
  if (Item() == nullptr || Item()->Count() >= NumRecordsOnPage()) return;
  ICEMRecordForm* form =
      FMainFormContext != nullptr ? FMainFormContext->CurrentRecordForm() : nullptr;
  if (form != nullptr) form->ExecuteFirstPage();
}

TCEMListCemPlotSearch::TCEMListCemPlotSearch(TStorage* store) : TCEMListSearch(store) {
  SetNumRecordsOnPage(0);
}

void TCEMListCemPlotSearch::Filter(std::string_view filter_condition,
                                   std::string_view order_by_field_name) {
  TCEMListSearch::Filter(filter_condition, order_by_field_name);
  ClearTheModels();
  SetItem(TQvListCemplot_ByCreateFirstPage(ReadingPages(), NumRecordsOnPage(), FilterCondition(),
                                           std::string(order_by_field_name)));
}

void TCEMListCemPlotSearch::FilterWithJoin(std::string_view filter, std::string_view join,
                                           std::string_view order_by_field_name) {
  const std::string order(order_by_field_name);
  FilterJoined(
      table_names::lower::kQvListCemplot, filter, join, " Where ",
      [&](const std::string& sql) {
        // The joined text is read without a page limit; the other callback reads an ordinary first
        // page.
        SetItem(TQvListCemplot_ByCreateFirstPageSQL(ReadingPages(), sql, kAllRows, order));
      },
      [&] {
        SetItem(TQvListCemplot_ByCreateFirstPage(ReadingPages(), NumRecordsOnPage(),
                                                 FilterCondition(), order));
      });
}

void TCEMListCemPlotSearch::FirstPage(std::string_view order_by_field_name) {
  TCEMListSearch::FirstPage(order_by_field_name);
  ClearTheModels();
  // A join set earlier also applies when the list returns to its start. The from clause is built
  // again around it, and a blank filter adds no "Where", which would otherwise be left without a
  // condition.
  if (!rtl::Trim(FJoinSQL).empty()) {
    std::string sql = "From qv_list_cemplot " + FJoinSQL;
    if (!rtl::Trim(FilterCondition()).empty()) sql += " Where " + FilterCondition();
    SetItem(TQvListCemplot_ByCreateFirstPageSQL(ReadingPages(), sql, kAllRows,
                                                std::string(order_by_field_name)));
    // The page size follows the single page that holds all rows, and stays so until it is set
    // again.
    SetNumRecordsOnPage(kAllRows);
  } else {
    SetItem(TQvListCemplot_ByCreateFirstPage(ReadingPages(), NumRecordsOnPage(), FilterCondition(),
                                             std::string(order_by_field_name)));
  }
}

void TCEMListCemPlotSearch::LastPage(std::string_view order_by_field_name) {
  TCEMListSearch::LastPage(order_by_field_name);
  // The finder gets the reversed order, in which the last rows of the list come first.
  const std::string reversed = ReverseSortOrder(order_by_field_name);
  ClearTheModels();
  SetItem(TQvListCemplot_ByCreateLastPage(ReadingPages(), NumRecordsOnPage(), FilterCondition(),
                                          reversed));
}

// Level 1 is left as it is; the other four are put into packed form for comparison with the key
// columns.
GraveLevels TCEMListCemPlotSearch::PackedLevels(const zin::TCustomModel& row) const {
  GraveLevels levels = LevelsOf(row);
  levels.l2 = search_rules::PackCemLevel(levels.l2);
  levels.l3 = search_rules::PackCemLevel(levels.l3);
  levels.l4 = search_rules::PackCemLevel(levels.l4);
  levels.l5 = search_rules::PackCemLevel(levels.l5);
  return levels;
}

rtl::Variant TCEMListCemPlotSearch::SortValue(const zin::TCustomModel& row,
                                              const GraveLevels& levels,
                                              std::string_view order_by_property_name) const {
  // Sorting by location has no single property behind it. The text made here must equal what the
  // SQL expression from AdjustSortField yields for the same row, or the equality part of the page
  // condition would not match.
  if (order_by_property_name == kLocationProperties) {
    return rtl::Variant(
        search_rules::GetPackedLocation(levels.l1, levels.l2, levels.l3, levels.l4, levels.l5));
  }
  return SortKeyValIs(row, order_by_property_name);
}

void TCEMListCemPlotSearch::NextPage(const zin::TCustomModel& last_item_on_page,
                                     std::string_view order_by_property_name,
                                     std::string_view order_by_field_name) {
  LoadPageBeside(false, last_item_on_page, order_by_property_name, order_by_field_name);
}

void TCEMListCemPlotSearch::PriorPage(const zin::TCustomModel& first_item_on_page,
                                      std::string_view order_by_property_name,
                                      std::string_view order_by_field_name) {
  LoadPageBeside(true, first_item_on_page, order_by_property_name, order_by_field_name);
}

// Looks for the row by its full key with the added test "is null"; one row found means the stored
// value is NULL. The levels must already be packed. The filter's from clause is used when there is
// one, since the sort column may belong to a table joined there.
bool TCEMListCemPlotSearch::StoredSortValueIsNull(const GraveLevels& levels,
                                                  std::string_view order_by_field_name) {
  std::string field = FirstWord(order_by_field_name);
  AdjustSortField(field);
  SplitFilter();
  const std::string source = FromClause().empty() ? "From qv_list_cemplot " : FromClause();
  const TQvListCemplot* rows = TQvListCemplot_ByCreateSQL(
      Store(), source + " Where qv_list_cemplot.Level1 = " + zin::SqlQuote(levels.l1) +
                   " and qv_list_cemplot.Level2 = " + zin::SqlQuote(levels.l2) +
                   " and qv_list_cemplot.Level3 = " + zin::SqlQuote(levels.l3) +
                   " and qv_list_cemplot.Level4 = " + zin::SqlQuote(levels.l4) +
                   " and qv_list_cemplot.Level5 = " + zin::SqlQuote(levels.l5) + " and " + field +
                   " is null");
  return rows != nullptr && rows->Count() > 0;
}

void TCEMListCemPlotSearch::BuildPageBesideWhere(bool prior, const GraveLevels& levels,
                                                 const rtl::Variant& sort_value,
                                                 std::string_view order_by_property_name,
                                                 std::string_view order_by_field_name) {
  const rtl::Variant key(
      search_rules::GetPackedLocation(levels.l1, levels.l2, levels.l3, levels.l4, levels.l5));
  // The list reads a NULL as the empty value of its type (the blank date for
  // dates), so a row showing that value is asked whether it holds NULL: the
  // page beside a NULL row lies among the NULL rows, not among the empty ones.
  const bool null_value =
      ReadsLikeNull(sort_value) && StoredSortValueIsNull(levels, order_by_field_name);
  std::string where;
  BuildValuePageWhere(prior, key, null_value ? rtl::Null : sort_value, order_by_property_name,
                      order_by_field_name, where);
  // The clause is kept in the search, where the finder calls pick it up; KeyedPage also changes it
  // there before loading.
  SetSQLClause(where);
}

GraveLevels TCEMListCemPlotSearch::BuildRowPageWhere(bool prior, const zin::TCustomModel& row,
                                                     std::string_view order_by_property_name,
                                                     std::string_view order_by_field_name) {
  const GraveLevels levels = PackedLevels(row);
  BuildPageBesideWhere(prior, levels, SortValue(row, levels, order_by_property_name),
                       order_by_property_name, order_by_field_name);
  // The packed levels are returned because the finder needs the same key that the condition was
  // built for.
  return levels;
}

// Relies on the SQL clause of the latest build, so one of the build methods must have run for
// these levels first.
void TCEMListCemPlotSearch::LoadNextPage(const GraveLevels& levels,
                                         std::string_view order_by_field_name) {
  ClearTheModels();
  SetItem(TQvListCemplot_ByCreateNextPage(ReadingPages(), levels.l1, levels.l2, levels.l3,
                                          levels.l4, levels.l5, NumRecordsOnPage(), SQLClause(),
                                          std::string(order_by_field_name)));
}

void TCEMListCemPlotSearch::LoadPageBeside(bool prior, const zin::TCustomModel& row,
                                           std::string_view order_by_property_name,
                                           std::string_view order_by_field_name) {
  // All that is needed from the row is taken here, before ClearTheModels, because the row may
  // belong to the page being released.
  const GraveLevels levels =
      BuildRowPageWhere(prior, row, order_by_property_name, order_by_field_name);
  if (!prior) {
    LoadNextPage(levels, order_by_field_name);
    return;
  }
  // The prior finder reads in the reversed order and gives the rows back ascending.
  const std::string reversed = ReverseSortOrder(order_by_field_name);
  ClearTheModels();
  SetItem(TQvListCemplot_ByCreatePriorPage(ReadingPages(), levels.l1, levels.l2, levels.l3,
                                           levels.l4, levels.l5, NumRecordsOnPage(), SQLClause(),
                                           reversed));
  // Comes last, because it looks at the page just set and may have the form load another one.
  AfterPriorPage(reversed);
}

bool TCEMListCemPlotSearch::PriorExists(const zin::TCustomModel& first_item_on_page,
                                        std::string_view order_by_property_name,
                                        std::string_view order_by_field_name) {
  // This replaces the stored SQL clause although the page stays; a later page step builds its own
  // clause again.
  const GraveLevels levels =
      BuildRowPageWhere(true, first_item_on_page, order_by_property_name, order_by_field_name);
  // One row tells; the caller still holds the page in Item, so nothing is released.
  const TQvListCemplot* before = TQvListCemplot_ByCreatePriorPage(
      ReadingPages(), levels.l1, levels.l2, levels.l3, levels.l4, levels.l5, 1, SQLClause(),
      ReverseSortOrder(order_by_field_name));
  return before != nullptr && before->Count() > 0;
}

void TCEMListCemPlotSearch::NextPage(const rtl::Variant& key,
                                     const rtl::Variant& key_for_sorted_column,
                                     std::string_view order_by_property_name,
                                     std::string_view order_by_field_name) {
  // An empty key means that only the sort value is known. With a key, the packed location is taken
  // apart into five levels and the page starts after that grave.
  if (key.IsEmpty()) {
    // No grave to page after: the page starts at the value's first row.
    RepositionToSavedPage("", "", "", "", "", "", order_by_property_name, order_by_field_name,
                          key_for_sorted_column);
    return;
  }
  const std::array<std::string, 5> packed = search_rules::GetPackedCemLevels(rtl::VarToStr(key));
  const GraveLevels levels{packed[0], packed[1], packed[2], packed[3], packed[4]};
  BuildPageBesideWhere(false, levels, key_for_sorted_column, order_by_property_name,
                       order_by_field_name);
  LoadNextPage(levels, order_by_field_name);
}

void TCEMListCemPlotSearch::KeyedPage(const zin::TCustomModel& first_item_on_page,
                                      std::string_view order_by_property_name,
                                      std::string_view order_by_field_name) {
  const GraveLevels levels =
      BuildRowPageWhere(false, first_item_on_page, order_by_property_name, order_by_field_name);
  // Among the rows of the row's own sort value the finder's key condition
  // takes those after the row; the row itself is added, so that the page
  // starts exactly there (not at the first row of a run of equal values).
  const std::string& where = SQLClause();
  // The first "(%s)" is the one to extend. Percent signs from the sort value and the filter are
  // doubled, so a "(%s)" in the data reads "(%%s)" and is not found by mistake.
  const std::size_t placeholder = where.find("(%s)");
  if (placeholder != std::string::npos) {
    // The levels are escaped for the template and not just quoted, since this text passes through
    // the finder's "%s" step too.
    const std::string row = "qv_list_cemplot.Level1 = '" + EscapeSqlText(levels.l1) +
                            "' and qv_list_cemplot.Level2 = '" + EscapeSqlText(levels.l2) +
                            "' and qv_list_cemplot.Level3 = '" + EscapeSqlText(levels.l3) +
                            "' and qv_list_cemplot.Level4 = '" + EscapeSqlText(levels.l4) +
                            "' and qv_list_cemplot.Level5 = '" + EscapeSqlText(levels.l5) + "'";
    // The "(%s)" becomes "((%s) or (row))"; the 4 skips the old placeholder. The new text is
    // complete before the call, so it does not matter that where refers to the clause being
    // replaced.
    SetSQLClause(where.substr(0, placeholder) + "((%s) or (" + row + "))" +
                 where.substr(placeholder + 4));
  }
  LoadNextPage(levels, order_by_field_name);
}

// The first argument is not used. With empty levels, as NextPage passes them, the sort value alone
// decides where the page starts.
void TCEMListCemPlotSearch::RepositionToSavedPage(std::string_view, std::string_view l1,
                                                  std::string_view l2, std::string_view l3,
                                                  std::string_view l4, std::string_view l5,
                                                  std::string_view order_by_property_name,
                                                  std::string_view order_by_field_name,
                                                  const rtl::Variant& key_for_sort_val) {
  const GraveLevels levels{std::string(l1), search_rules::PackCemLevel(l2),
                           search_rules::PackCemLevel(l3), search_rules::PackCemLevel(l4),
                           search_rules::PackCemLevel(l5)};
  {
    // The flag is needed only while the condition is built. The scope puts it back even when
    // building throws, so later page steps do not include the boundary value's rows again.
    rtl::FlagScope repositioning(FRepositioning);
    BuildPageBesideWhere(false, levels, key_for_sort_val, order_by_property_name,
                         order_by_field_name);
  }
  LoadNextPage(levels, order_by_field_name);
}

// Joined with "or", so the grave is listed even when the filter does not match it. The levels are
// compared as given, without packing, so they must be in their stored form.
void TCEMListCemPlotSearch::AddGraveToWhereClause(std::string_view l1, std::string_view l2,
                                                  std::string_view l3, std::string_view l4,
                                                  std::string_view l5) {
  AddToWhereClause("Level1 = " + zin::SqlQuote(l1) + " and " + "Level2 = " + zin::SqlQuote(l2) +
                       " and " + "Level3 = " + zin::SqlQuote(l3) + " and " +
                       "Level4 = " + zin::SqlQuote(l4) + " and " + "Level5 = " + zin::SqlQuote(l5),
                   TZINConditionAndOr::cOr);
}

void TCEMListCemPlotSearch::AdjustSortField(std::string& field) {
  TCEMListSearch::AdjustSortField(field);
  // Ordering by location compares all five levels as one text: A, B, C, D, E become A-B-C-D-E. The
  // test expects the column name in lower case with the view's prefix.
  if (Contains(field, "qv_list_cemplot.level1")) {
    field = std::string("qv_list_cemplot.level1 || ") + "'-'" + " || " +
            "qv_list_cemplot.level2 || " + "'-'" + " || " + "qv_list_cemplot.level3 || " + "'-'" +
            " || " + "qv_list_cemplot.level4 || " + "'-'" + " || " + "qv_list_cemplot.level5 ";
  }
}

// Leaves out rows whose levels 2 to 5 are all blank; one level that is not blank is enough to be
// listed. The outer brackets let callers append "and" conditions without changing how the "or"
// parts group.
std::string TCEMListCemPlotSearch::DefaultSearch() const {
  const std::string q = zin::SqlQuote(search_rules::BlankCemLevel());
  return "((Level2 <> " + q + ") or (Level3 <> " + q + ") or (Level4 <> " + q + ") or (Level5 <> " +
         q + "))";
}

std::string TCEMListCemPlotSearch::DefaultSearchWithPrimaryCem() const {
  std::string result = DefaultSearch();
  TCemcf* primary =
      TCemcf_ByCreateFilter(ReadingPages(), "IsPrimaryCemetery = " + zin::SqlQuote("Y"));
  // Without a primary cemetery the search covers all cemeteries; if several are marked, the first
  // one read is used.
  if (primary != nullptr && primary->Count() > 0) {
    result += " and Level1 = " + zin::SqlQuote(primary->Items(0)->GetLevel1name());
  }
  return result;
}

}  // namespace cem

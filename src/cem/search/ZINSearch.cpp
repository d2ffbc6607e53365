/*
 * Builds the where text of a browse page from the sort values of a boundary row, so paging needs
 * no row offsets. The filter has to be set before a next, prior or keyed request, because an empty
 * one would leave a dangling "and" in the template. Those requests go through BuildKeysetWhere or,
 * for a bare sort value, BuildValuePageWhere, and leave the text in FSQLClause, which each request
 * overwrites, PriorExists included. FindNearestIndexOf and Add work instead on the loaded page,
 * FItem.
 */
#include "cem/search/ZINSearch.h"

#include <fmt/format.h>

#include "commons/ddl/ZinCustomModels.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/ClassInfo.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Trimming first lets "B DESC " count, and the blank inside the five characters keeps a column
// named XDESC from being read as descending.
bool IsDescending(std::string_view column) {
  return rtl::AnsiLowerCase(zin::StrRight(rtl::Trim(column), 5)) == " desc";
}

const rtl::PropInfo& PublishedProp(const zin::TCustomModel& model, std::string_view name) {
  const rtl::PropInfo* prop = model.ClassType().FindProp(name);
  if (prop == nullptr) {
    throw rtl::EAssertionFailed("unknown property name: " + std::string(name) +
                                ", ensure that it was declared as Published");
  }
  return *prop;
}

}  // namespace

std::string DoublePercent(std::string_view text) { return zin::StrReplaceAll(text, "%", "%%"); }

// At least one item comes back: an empty list gives one empty string, and a trailing comma adds an
// empty last item.
std::vector<std::string> SplitOrderList(std::string_view list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    items.push_back(rtl::Trim(list.substr(start, comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return items;
}

std::string FirstWord(std::string_view text) { return zin::StrLeftOf(text, " "); }

void TZINSearch::BuildItemPageWhere(bool prior, const zin::TCustomModel& item,
                                    std::string_view order_by_property_name,
                                    std::string_view order_by_field_name, std::string& where) {
  BuildKeysetWhere(prior, item, order_by_property_name, order_by_field_name, false, where);
}

// Pages on one sort column from a bare value, with no row at hand. For a next page on column CODE
// at 7 with the filter 1=1 it gives ( (CODE = 7 and (%s)) or (CODE > 7 )) and (1=1 and (CODE >=
// 7)). The %s takes the key condition that separates rows sharing the value 7; the closing CODE >=
// 7 restates the bound as one plain range and excludes no row the first group admits.
void TZINSearch::BuildValuePageWhere(bool prior, const rtl::Variant&,
                                     const rtl::Variant& key_for_sorted_column,
                                     std::string_view, std::string_view order_by_field_name,
                                     std::string& where) {
  const std::string field = FirstWord(order_by_field_name);
  const char* op = prior ? "<" : ">";
  const char* op_eq = prior ? "<=" : ">=";
  const std::string filter = DoublePercent(FFilterCondition);
  std::string value;
  std::string quote;
  switch (key_for_sorted_column.VarType()) {
    case rtl::TVarType::varInteger:
    case rtl::TVarType::varInt64:
      value = std::to_string(key_for_sorted_column.AsInt64());
      break;
    case rtl::TVarType::varDouble:
      value = fmt::format("{:.6f}", key_for_sorted_column.AsDouble());
      break;
    default:
      value = EscapeSqlText(rtl::VarToStr(key_for_sorted_column));
      quote = "'";
  }
  const std::string v = quote + value + quote;
  where = "( (" + field + " = " + v + " and (%s)) or (" + field + " " + op + " " + v + " )) and (" +
          filter + " and (" + field + " " + op_eq + " " + v + "))" +
          DoublePercent(FAddedToWhereClause);
}

void TZINSearch::Filter(std::string_view filter_condition, std::string_view) {
  // A blank filter becomes a condition that is true for every row, so the text can be joined with
  // "and" unconditionally.
  FFilterCondition = rtl::Trim(filter_condition).empty() ? std::string("1=1")
                                                         : std::string(filter_condition);
}

void TZINSearch::FirstPage(std::string_view) { FSQLClause = FFilterCondition; }

void TZINSearch::NextPage(const zin::TCustomModel& last_item_on_page,
                          std::string_view order_by_property_name,
                          std::string_view order_by_field_name) {
  BuildItemPageWhere(false, last_item_on_page, order_by_property_name, order_by_field_name,
                     FSQLClause);
}

void TZINSearch::NextPage(const rtl::Variant& key, const rtl::Variant& key_for_sorted_column,
                          std::string_view order_by_property_name,
                          std::string_view order_by_field_name) {
  BuildValuePageWhere(false, key, key_for_sorted_column, order_by_property_name,
                      order_by_field_name, FSQLClause);
}

void TZINSearch::PriorPage(const zin::TCustomModel& first_item_on_page,
                           std::string_view order_by_property_name,
                           std::string_view order_by_field_name) {
  BuildItemPageWhere(true, first_item_on_page, order_by_property_name, order_by_field_name,
                     FSQLClause);
}

void TZINSearch::LastPage(std::string_view) {
  FSQLClause = FFilterCondition + FAddedToWhereClause;
}

// Walks the page in order and stops at the first row whose leading characters are not less than
// the sought text, so the page must be in ascending order of this property. With rows ADAMS,
// BAKER, CLARK, "ba" passes ADAMS and stops at index 1, while "bb" passes BAKER too and stops at
// 2.
int TZINSearch::FindNearestIndexOf(const rtl::Variant& property_value_to_find,
                                   std::string_view property_name_to_search) const {
  std::string sought;
  switch (property_value_to_find.VarType()) {
    case rtl::TVarType::varInteger:
    case rtl::TVarType::varInt64:
      sought = std::to_string(property_value_to_find.AsInt64());
      break;
    case rtl::TVarType::varDouble:
      sought = fmt::format("{:.6f}", property_value_to_find.AsDouble());
      break;
    default:
      sought = rtl::TrimRight(rtl::VarToStr(property_value_to_find));
  }
  sought = rtl::AnsiUpperCase(sought);
  if (FItem == nullptr) return -1;
  for (int i = 0; i < FItem->Count(); ++i) {
    const zin::TCustomModel& model = *FItem->Items(i);
    const std::string whole = rtl::AnsiUpperCase(
        rtl::Trim(rtl::VarToStr(PublishedProp(model, property_name_to_search).Get(model))));
    const std::string cut = whole.substr(0, sought.size());
    if (sought > cut) continue;
    if (i == 0 && sought < whole) return -2;
    return i;
  }
  return -1;
}

void TZINSearch::KeyedPage(const zin::TCustomModel& first_item_on_page,
                           std::string_view order_by_property_name,
                           std::string_view order_by_field_name) {
  BuildKeysetWhere(false, first_item_on_page, order_by_property_name, order_by_field_name, true,
                   FSQLClause);
}

bool TZINSearch::PriorExists(const zin::TCustomModel& first_item_on_page,
                             std::string_view order_by_property_name,
                             std::string_view order_by_field_name) {
  BuildItemPageWhere(true, first_item_on_page, order_by_property_name, order_by_field_name,
                     FSQLClause);
  return false;
}

int TZINSearch::Add(const zin::TCustomModel& data) {
  if (FItem == nullptr) throw rtl::EAssertionFailed("TZINSearch.Add: there is no page");
  zin::TCustomModel* copy = FItem->Add();
  copy->Assign(&data);
  const rtl::TCollectionItem* found = FItem->FindItemID(copy->ID());
  if (found == nullptr) throw rtl::Exception("item not found in collection");
  return found->Index();
}

// Each clause brings its connective in front, so the accumulated text only makes sense after
// another condition. Adding A=1 with cAnd appends " and  ( A=1 ) "; the parentheses keep an "or"
// inside the clause from regrouping with its neighbours.
void TZINSearch::AddToWhereClause(std::string_view clause, TZINConditionAndOr condition) {
  FAddedToWhereClause += condition == TZINConditionAndOr::cAnd ? " and " : " or ";
  FAddedToWhereClause += " ( " + std::string(clause) + " ) ";
}

std::string TZINSearch::ReverseSortOrder(std::string_view order_by_columns) {
  std::string result;
  const std::vector<std::string> columns = SplitOrderList(order_by_columns);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) result += ",";
    const bool descending = rtl::UpperCase(zin::StrRight(columns[i], 5)) == " DESC";
    result += FirstWord(columns[i]) + (descending ? " ASC " : " DESC ");
  }
  return result;
}

std::string TZINSearch::EscapeSqlText(std::string_view text) {
  return DoublePercent(zin::StrReplaceAll(text, "'", "''"));
}

std::string TZINSearch::PropertyValueLiteral(const zin::TCustomModel& model,
                                             std::string_view property_name) {
  const rtl::PropInfo& prop = PublishedProp(model, property_name);
  const rtl::PropValue value = prop.Get(model);
  // Dates are picked by type name ahead of the switch on kind, so they go out as date literals and
  // not as plain numbers or quoted text.
  if (zin::StrLeft(prop.Type().name, 5) == "TDate") return zin::SqlDate(value.AsDouble());
  switch (prop.Kind()) {
    case rtl::PropKind::kInteger:
    case rtl::PropKind::kInt64:
      return std::to_string(value.AsInt64());
    case rtl::PropKind::kFloat:
      // The one fixed literal form ("." whatever the format settings).
      if (value.VarType() == rtl::TVarType::varCurrency) return zin::SqlFloat(value.AsCurrency());
      return zin::SqlFloat(value.AsDouble());
    default:
      return "'" + EscapeSqlText(rtl::VarToStr(value)) + "'";
  }
}

// Builds the nested comparison from the last column outwards. For a next page over "A,B DESC" at
// A=1, B=2 the operators are > and <; gt starts as (B < 2 ) and becomes (A > 1 or ((A = 1) and (B
// < 2 ))). Rows equal in every sort column are left to the key condition put in at %s.
void TZINSearch::BuildKeysetWhere(bool prior, const zin::TCustomModel& item,
                                  std::string_view order_by_property_name,
                                  std::string_view order_by_field_name, bool inclusive,
                                  std::string& where) const {
  const std::vector<std::string> fields = SplitOrderList(order_by_field_name);
  const std::vector<std::string> properties = SplitOrderList(order_by_property_name);
  if (fields.size() != properties.size()) {
    throw rtl::EAssertionFailed("Must have same number of fields and properties");
  }
  std::vector<std::string> names;
  std::vector<std::string> values;
  std::vector<std::string> ops;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    names.push_back(FirstWord(fields[i]));
    values.push_back(PropertyValueLiteral(item, properties[i]));
    // A prior page flips each operator: an ascending column gives > going forward and < going
    // back, a descending one the reverse.
    const bool greater = IsDescending(fields[i]) == prior;
    ops.push_back(greater ? ">" : "<");
  }
  std::string eq;
  for (std::size_t i = 0; i < names.size(); ++i) {
    zin::AppendDelimited(eq, names[i] + "=" + values[i], " and ");
  }
  // SplitOrderList never returns an empty list, so this does not wrap below zero.
  const std::size_t last = names.size() - 1;
  std::string gt = "(" + names[last] + " " + ops[last] + " " + values[last] + " )";
  for (std::size_t i = last; i-- > 0;) {
    const std::string wrapped = " or ((" + names[i] + " = " + values[i] + ") and " + gt + ")";
    gt = "(" + names[i] + " " + ops[i] + " " + values[i] + " " + wrapped + ")";
  }
  // Inclusive admits all rows equal to the item in the sort columns, whatever the key condition
  // says; the last group repeats the bound together with the filter.
  const std::string x = inclusive ? "((" + eq + ") or " + gt + ")" : gt;
  where = "( (" + eq + " and (%s)) or (" + x + ")) and (" + DoublePercent(FFilterCondition) +
          " and ((" + eq + ") or " + gt + "))";
}

}  // namespace cem

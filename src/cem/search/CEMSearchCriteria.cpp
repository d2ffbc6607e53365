/*
 * Builds SQL condition text from filter values, and looks up, copies and resets criteria through
 * the published property table. The static builders work on their arguments alone; the two range
 * builders return empty text when no bound is given, so a caller has to check before adding an
 * "and". The blank date links both halves: ClearPublished writes it, IsBlankDate recognises it,
 * and GetDateRangeSQL then leaves that bound out. JoinedListFilter is applied last, to finished
 * where and join texts.
 */
#include "cem/search/CEMSearchCriteria.h"

#include "cem/rules/DatabaseUpperCase.h"
#include "commons/ddl/ZinBlankDate.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/SysUtils.h"

namespace cem {

// The order must follow the enumerator values of TQVYesNoAll, because the published property
// carries the value as a number beside this name table.
const std::string_view kQVYesNoAllNames[3] = {"qvYes", "qvNo", "qvAll"};

RTL_IMPLEMENT_CLASS(TCEMSearchCriteria, rtl::TPersistent)

namespace {

bool IsTextKind(rtl::PropKind kind) {
  return kind == rtl::PropKind::kString || kind == rtl::PropKind::kLString ||
         kind == rtl::PropKind::kWString || kind == rtl::PropKind::kUString;
}

}  // namespace

std::string JoinedListFilter(std::string_view table, std::string_view alias,
                             const std::string& where, const std::string& join,
                             const std::vector<std::string>& key_columns) {
  if (rtl::Trim(join).empty()) return where;
  std::string text = "exists (select 1 from " + std::string(table) + " " + std::string(alias) +
                     " " + join + " where ";
  // The key conditions below start with "and", so a blank filter needs a true condition in front
  // of them.
  text += rtl::Trim(where).empty() ? std::string("1=1") : where;
  // Alias G and column CODE add " and G.CODE = " followed by the table's own CODE. The alias must
  // differ from the table name, or both sides would mean the inner row and the result would no
  // longer depend on the list's row.
  for (const std::string& column : key_columns)
    text += " and " + std::string(alias) + "." + column + " = " + std::string(table) + "." + column;
  return text + ")";
}

void TCEMSearchCriteria::PropertyValueIs(std::string_view prop_name, std::string& result) const {
  result.clear();
  const rtl::PropInfo* prop = ClassType().FindProp(prop_name);
  if (prop != nullptr && IsTextKind(prop->Kind())) result = rtl::VarToStr(prop->Get(*this));
}

void TCEMSearchCriteria::PropertyValueIs(std::string_view, rtl::TDateTime& result) const {
  result = BlankDate();
}

void TCEMSearchCriteria::PropertyValueIs(std::string_view, bool& result) const { result = false; }

std::string TCEMSearchCriteria::QualifiedFieldName(std::string_view field_name,
                                                   std::string_view table_alias) {
  if (rtl::Trim(table_alias).empty()) return std::string(field_name);
  return std::string(table_alias) + "." + std::string(field_name);
}

std::string TCEMSearchCriteria::GetLikeSQL(std::string_view field_name, std::string_view value) {
  // A typed "%" or "_" is a character to find, not a wildcard; only the
  // surrounding "%" that make this a "contains" search stay wildcards.
  return " " + std::string(field_name) + " LIKE " +
         zin::SqlLikePattern("%", DatabaseUpperCase(value), "%");
}

std::string TCEMSearchCriteria::GetStartingWithSQL(std::string_view field_name,
                                                   std::string_view value) {
  return " " + std::string(field_name) + " STARTING WITH " +
         zin::SqlQuote(DatabaseUpperCase(value));
}

std::string TCEMSearchCriteria::GetStringRangeSQL(std::string_view begin_value,
                                                  std::string_view end_value,
                                                  std::string_view field_name, int pad_length,
                                                  char pad_char) {
  if (field_name.empty()) return {};
  const std::string field(field_name);
  std::string end(end_value);
  // Length 8 and 'z' turn SMITH into SMITHzzz, which lies after SMITHSON in character-code order.
  // An empty end bound is padded too, but the tests below look at the unpadded end_value, so it
  // still adds no condition.
  if (pad_length != 0) {
    end += zin::RepeatChar(std::string(1, pad_char), pad_length - static_cast<int>(end.size()));
  }
  const std::string begin_literal = zin::SqlQuote(begin_value);
  const std::string end_literal = zin::SqlQuote(end);
  if (!begin_value.empty() && !end_value.empty()) {
    return "((" + field + " >= " + begin_literal + ") and (" + field + " <= " + end_literal + "))";
  }
  if (!begin_value.empty()) return "(" + field + " >= " + begin_literal + ")";
  if (!end_value.empty()) return "(" + field + " <= " + end_literal + ")";
  return {};
}

std::string TCEMSearchCriteria::GetDateRangeSQL(std::string_view field_name,
                                                rtl::TDateTime begin_date,
                                                rtl::TDateTime end_date) {
  if (field_name.empty()) return {};
  const std::string field(field_name);
  const bool has_begin = !IsBlankDate(begin_date);
  const bool has_end = !IsBlankDate(end_date);
  if (has_begin && has_end) {
    // The added day lets the whole last day count: an end of 31 March compares as before 1 April,
    // so a row stamped that afternoon passes. Rows without a date drop out here, since a
    // comparison with null is not true.
    return "((" + field + " >= " + zin::SqlDate(begin_date) + ") and (" + field + " < " +
           zin::SqlDate(end_date + 1) + "))";
  }
  if (has_begin) return "(" + field + " >= " + zin::SqlDate(begin_date) + ")";
  if (has_end) {
    return "((" + field + " < " + zin::SqlDate(end_date + 1) + ") or (" + field + " is null))";
  }
  return {};
}

bool TCEMSearchCriteria::IsBlankDate(rtl::TDateTime date) { return date == BlankDate(); }

rtl::TDateTime TCEMSearchCriteria::BlankDate() { return zin::GlobalBlankDate().BlankDateAsDate(); }

bool TCEMSearchCriteria::Given(std::string_view text) { return !rtl::Trim(text).empty(); }

void TCEMSearchCriteria::AssignPublished(const TCEMSearchCriteria& source) {
  for (const rtl::PropInfo& prop : ClassType().Properties()) {
    // The list comes from this object's class and each getter runs on source, which must therefore
    // have the same properties. Object properties are skipped and stay with the descendant.
    if (prop.Kind() == rtl::PropKind::kClass || !prop.IsWritable()) continue;
    prop.Set(*this, prop.Get(source));
  }
}

void TCEMSearchCriteria::ClearPublished() {
  for (const rtl::PropInfo& prop : ClassType().Properties()) {
    if (!prop.IsWritable()) continue;
    // Dates, Booleans and yes/no/all values are told apart by type name, so a criterion published
    // under another name keeps its old value. DateFieldProp and YesNoAllProp supply the names
    // expected here.
    const std::string_view type = prop.Type().name;
    if (IsTextKind(prop.Kind())) {
      prop.Set(*this, std::string());
    } else if (type == "TDateTime") {
      prop.Set(*this, BlankDate());
    } else if (type == "Boolean") {
      prop.Set(*this, false);
    } else if (type == "TQVYesNoAll") {
      prop.Set(*this, static_cast<std::int64_t>(zin::TQVYesNoAll::qvAll));
    }
  }
}

}  // namespace cem

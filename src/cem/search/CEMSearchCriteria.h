// The base of the search-criteria objects and their SQL fragment builders.
//
// A criteria object holds what a person entered in a filter (one published
// property per criterion) and turns it into literal SQL where and join text
// for a table alias. `TCEMSearchCriteria` holds no criteria itself: it gives
// its descendants the fragment builders (LIKE, STARTING WITH, string range,
// date range), the look-up of a criterion by property name, and the generic
// copy and reset of the published criteria that every descendant's `Assign`
// and `Clear` start from. Values reach the SQL text only through the literal
// writers (SqlQuote, SqlDate); ready-made lists and SQL criteria built by the
// filter forms are inserted unchanged, as the forms build them.
//
// Criteria are published as plain data members named after the criterion
// (the property table reads and writes them by name). One thread.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "commons/ddl/QVTypes.h"
#include "rtl/ClassInfo.h"
#include "rtl/DateTime.h"

namespace cem {

// The value names of TQVYesNoAll, for its published properties.
extern const std::string_view kQVYesNoAllNames[3];

// The filter of a list whose query names its rows by `table`, keeping the
// rows that the criteria's `where` and `join` texts select when built for
// `alias`: an exists over the table under that alias, joined as the criteria
// ask and tied to the list's row by `key_columns`. A list filter is a where
// text alone, so a join reaches it only this way. With an empty `join` the
// result is `where` itself, which the caller then builds for `table`.
std::string JoinedListFilter(std::string_view table, std::string_view alias,
                             const std::string& where, const std::string& join,
                             const std::vector<std::string>& key_columns);

class TCEMSearchCriteria : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TCEMSearchCriteria)

  TCEMSearchCriteria() = default;

  // The text of the published string property `prop_name` (any case); empty
  // when the object has no such property or it is not a text.
  void PropertyValueIs(std::string_view prop_name, std::string& result) const;
  // Always the blank date, whatever the name.
  void PropertyValueIs(std::string_view prop_name, rtl::TDateTime& result) const;
  // Always false, whatever the name.
  void PropertyValueIs(std::string_view prop_name, bool& result) const;

  // Builders. Each returns a fragment and reads no criterion.

  // "alias.field" when the trimmed alias is not empty, else the field.
  static std::string QualifiedFieldName(std::string_view field_name, std::string_view table_alias);
  // " F LIKE '%VALUE%'" with the value upper-cased and quoted. A value that
  // holds "%" or "_" has them (and the escape character "\") escaped and the
  // pattern gets " ESCAPE '\'", so that they match only themselves.
  static std::string GetLikeSQL(std::string_view field_name, std::string_view value);
  // " F STARTING WITH 'VALUE'" with the value upper-cased and quoted.
  static std::string GetStartingWithSQL(std::string_view field_name, std::string_view value);
  // The range condition of the two bounds (either may be empty); with a
  // pad length the end bound is first filled up to it with pad_char, so that
  // an end bound SMITH also admits SMITHSON. Empty without a field name.
  static std::string GetStringRangeSQL(std::string_view begin_value, std::string_view end_value,
                                       std::string_view field_name, int pad_length, char pad_char);
  // The range condition of two dates, either the blank date (not given): the
  // end bound is exclusive on the day after the end date, and a row without a
  // date passes an end bound alone. Empty without a field name.
  static std::string GetDateRangeSQL(std::string_view field_name, rtl::TDateTime begin_date,
                                     rtl::TDateTime end_date);

  // True when the date is the blank date (a date criterion not given).
  static bool IsBlankDate(rtl::TDateTime date);
  static rtl::TDateTime BlankDate();
  // True when the trimmed text is not empty (a text criterion given).
  static bool Given(std::string_view text);

 protected:
  // Copies every published criterion that is not an object from `source`,
  // which must be of this object's class or a descendant's.
  void AssignPublished(const TCEMSearchCriteria& source);
  // Resets every published criterion by its type: texts empty, dates the
  // blank date, Booleans false, TQVYesNoAll qvAll. Other kinds are left to
  // the descendant.
  void ClearPublished();
};

// Published-property entries over data members, for the criteria classes.
template <class C, class V>
rtl::PropInfo FieldProp(std::string_view name, V C::*field, std::string_view type_name = {}) {
  using Traits = rtl::prop_detail::ValueTraits<V>;
  return rtl::PropInfo(
      name, rtl::prop_detail::DefaultType<V>(type_name),
      [field](const rtl::TObject& object) {
        return Traits::Wrap(static_cast<const C&>(object).*field);
      },
      [field](rtl::TObject& object, const rtl::PropValue& value) {
        static_cast<C&>(object).*field = Traits::Unwrap(value);
      });
}

template <class C, class E>
rtl::PropInfo EnumFieldProp(std::string_view name, std::string_view type_name,
                            std::span<const std::string_view> names, E C::*field) {
  return rtl::PropInfo(
      name, rtl::PropType{rtl::PropKind::kEnumeration, type_name, names},
      [field](const rtl::TObject& object) {
        return rtl::PropValue(static_cast<std::int64_t>(static_cast<const C&>(object).*field));
      },
      [field](rtl::TObject& object, const rtl::PropValue& value) {
        static_cast<C&>(object).*field =
            static_cast<E>(rtl::prop_detail::ValueTraits<std::int64_t>::Unwrap(value));
      });
}

template <class C>
rtl::PropInfo YesNoAllProp(std::string_view name, zin::TQVYesNoAll C::*field) {
  return EnumFieldProp(name, "TQVYesNoAll", kQVYesNoAllNames, field);
}

template <class C>
rtl::PropInfo DateFieldProp(std::string_view name, rtl::TDateTime C::*field) {
  return FieldProp(name, field, "TDateTime");
}

}  // namespace cem

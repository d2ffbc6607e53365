// Reading and writing objects by published property name.
//
// Free functions over the class descriptors of rtl/ClassInfo.h: the type and
// value lists the web export writes its inserts from, the text form of one
// property value, setting a property from a variant (texts parsed as dates for
// date and time properties), the value names of an enumeration, and following
// "_"-separated paths through object properties. Stateless; the texts read the
// process-wide format settings, so threads may call them while nobody changes
// those settings.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/ClassInfo.h"
#include "rtl/StringList.h"

namespace zin {

// Runs one SELECT and gives the first column of its first row as an integer
// (0 when there is no row or the value is NULL). The database layer supplies
// it; this layer knows no database.
using TScalarQuery = std::function<int(const std::string& sql)>;

// Property kinds sought; an empty list accepts every kind.
using TTypeKinds = std::vector<rtl::PropKind>;

// True when the object's class has a published enumeration property
// "ReadOnly" whose value is not 0; false without one, or for another kind.
bool IsObjectReadOnly(const rtl::TObject* obj);

// The catalogue SELECT that finds the field type of a table column.
std::string ColumnFieldTypeSql(std::string_view table_name, std::string_view field_name);
// -1 without a query; otherwise the catalogue field type of the column
// (12 date, 35 timestamp, ...), as the query answers ColumnFieldTypeSql.
int GetColumnFieldType(const TScalarQuery* query, std::string_view table_name,
                       std::string_view field_name);

// Fills `list` (when given; cleared first) with one line per published
// property of the class in declaration order: the name as declared, "=" and
// STRING (character and 8-bit/wide string kinds), INTEGER (integer and 64-bit
// kinds), DATE or FLOAT (floating point: DATE when the column's catalogue type
// is 12 or 35, so never without a query) or UNKNOWN (every other kind, the
// Unicode string of the models' text columns included).
void GetPropTypeList(const rtl::ClassInfo& type_info, rtl::TStringList* list,
                     const TScalarQuery* query, std::string_view table_name);

// Fills `values` (when given; cleared first) with one line per published
// property of the model's class in declaration order: the upper-cased name,
// "=" and the value: integers as 32-bit decimals (0 when out of range);
// floating point as the short date when `type_list` marks it DATE, else the
// shortest float text (currency exactly); anything else as its text
// (enumerations by name).
void ModelToNameValueList(const rtl::TObject& model, const rtl::TStringList& type_list,
                          rtl::TStringList* values);

// The text form of one property value of `instance`; empty when `prop_info`
// is nullptr. Dates of type "TDate", "TDateTime", "TTime" and "TTimeStamp" are
// empty for the blank date; "Currency" is the currency text with 2 decimals;
// enumerations by name, or as ordinals when `ordinal_enums`.
std::string GetPropAsText(const rtl::TObject& instance, const rtl::PropInfo* prop_info,
                          bool ordinal_enums);

// Sets a published property from a variant. A text given to a floating-point
// property whose type name starts with "TDate" or "TTime" is read as a date
// and time in the process formats (EConvertError when it holds none); any
// other value is converted to the property's type. An unknown name raises
// EPropertyError "Property <name> does not exist".
void SetPropFromVariant(rtl::TObject& obj, std::string_view prop_name, const rtl::PropValue& value);

// Fills `list` (cleared first) with one line per value of the enumeration
// property's type: the value's name, the list's name-value separator and the
// ordinal. Raises EAssertionFailed for a property of another kind.
void GetEnumNameValueList(const rtl::PropInfo& prop_info, rtl::TStringList& list);

// The property reached by `path` from `obj`: a path without "_" names a
// property of `obj`; "Deed_Deednbr" follows the object property Deed and
// names Deednbr of that object, and `obj` becomes the object that owns the
// returned property. nullptr when a part is missing, an object on the way is
// nullptr, or the last property's kind is not among `kinds`.
const rtl::PropInfo* FindPropInfoByPath(rtl::TObject*& obj, std::string_view path,
                                        const TTypeKinds& kinds = {});

}  // namespace zin

/*
 * Reads a field and puts a sentinel in place of a database NULL. The overloads that take a query
 * look the field up by name and hand it to the TIBField overload of the same name, so the NULL
 * test for each type stands in one place.
 */
#include "commons/ddl/NullableFields.h"

#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBSQL.h"

namespace zin {

std::string NullableFieldAsString(ibx::TIBField& field) {
  // NullString has length 1, so it differs from an empty string: callers detect NULL by comparing
  // with it, not by testing for emptiness.
  return field.IsNull() ? NullString : field.AsString();
}

std::int32_t NullableFieldAsInteger(ibx::TIBField& field) {
  return field.IsNull() ? NullInteger : field.AsInteger();
}

rtl::TDateTime NullableFieldAsDateTime(ibx::TIBField& field) {
  return field.IsNull() ? NullDateTime : field.AsDateTime();
}

std::string NullableFieldAsString(ibx::TIBQuery& query, std::string_view field_name) {
  return NullableFieldAsString(query.FieldByName(field_name));
}

std::string NullableFieldAsString(ibx::TIBSQL& query, std::string_view field_name) {
  return NullableFieldAsString(query.FieldByName(field_name));
}

std::int32_t NullableFieldAsInteger(ibx::TIBQuery& query, std::string_view field_name) {
  return NullableFieldAsInteger(query.FieldByName(field_name));
}

std::int32_t NullableFieldAsInteger(ibx::TIBSQL& query, std::string_view field_name) {
  return NullableFieldAsInteger(query.FieldByName(field_name));
}

rtl::TDateTime NullableFieldAsDateTime(ibx::TIBQuery& data_set, std::string_view field_name) {
  return NullableFieldAsDateTime(data_set.FieldByName(field_name));
}

rtl::TDateTime NullableFieldAsDateTime(ibx::TIBSQL& data_set, std::string_view field_name) {
  return NullableFieldAsDateTime(data_set.FieldByName(field_name));
}

}  // namespace zin

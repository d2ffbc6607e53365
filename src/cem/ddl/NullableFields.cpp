/*
 * Reads a named field of the current row and puts a fixed sentinel in place of NULL. The public
 * overloads only look the field up; one file-local helper per type holds the NULL rule, so
 * TIBQuery and TIBSQL callers get the same answer. A stored value equal to the sentinel cannot be
 * told from NULL afterwards.
 */
#include "cem/ddl/NullableFields.h"

#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBSQL.h"

namespace cem {

namespace {

std::string FieldAsString(ibx::TIBField& field) {
  return field.IsNull() ? NullString : field.AsString();
}

// IsNull is asked first because the plain accessor alone would not yield NullInteger for a NULL.
std::int32_t FieldAsInteger(ibx::TIBField& field) {
  return field.IsNull() ? NullInteger : field.AsInteger();
}

rtl::TDateTime FieldAsDateTime(ibx::TIBField& field) {
  return field.IsNull() ? NullDateTime : field.AsDateTime();
}

}  // namespace

std::string NullableFieldAsString(ibx::TIBQuery& query, std::string_view field_name) {
  return FieldAsString(query.FieldByName(field_name));
}

std::string NullableFieldAsString(ibx::TIBSQL& query, std::string_view field_name) {
  return FieldAsString(query.FieldByName(field_name));
}

std::int32_t NullableFieldAsInteger(ibx::TIBQuery& query, std::string_view field_name) {
  return FieldAsInteger(query.FieldByName(field_name));
}

std::int32_t NullableFieldAsInteger(ibx::TIBSQL& query, std::string_view field_name) {
  return FieldAsInteger(query.FieldByName(field_name));
}

rtl::TDateTime NullableFieldAsDateTime(ibx::TIBQuery& data_set, std::string_view field_name) {
  return FieldAsDateTime(data_set.FieldByName(field_name));
}

rtl::TDateTime NullableFieldAsDateTime(ibx::TIBSQL& data_set, std::string_view field_name) {
  return FieldAsDateTime(data_set.FieldByName(field_name));
}

}  // namespace cem

// Generated from schema/domains.def and schema/tables by tools/schemagen.py; do not edit.
#include "cem/ddl/CEMValidators.h"

namespace cem {

bool ValidateVx4Alpha10Domain(const TVx4Alpha10Domain& value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateVx4LogicalDomain(const TVx4LogicalDomain& value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateAllowedValue(value, kVx4LogicalDomainValues, prop_name, results, model);
}

bool ValidateVx4MemoDomain(std::string_view value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvPlotLevelDomain(const TQvPlotLevelDomain& value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvAllNamesDomain(const TQvAllNamesDomain& value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyAllYnDefYDomain(const TSyAllYnDefYDomain& value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateAllowedValue(value, kSyAllYnDefYDomainValues, prop_name, results, model);
}

bool ValidateSysusernameDomain(const TSysusernameDomain& value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateIntegerValue(std::int32_t, std::string_view, rtl::TStringList* results, zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateSyHtmlColorDomain(std::string_view value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateLastEditDateValue(rtl::TDateTime, std::string_view, rtl::TStringList* results, zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateDateValue(rtl::TDateTime, std::string_view, rtl::TStringList* results, zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateMoneyValue(rtl::Currency, std::string_view, rtl::TStringList* results, zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateIdValue(std::int32_t, std::string_view, rtl::TStringList* results, zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateQvIntermentNumberDomain(std::string_view value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateEvtEntryIdValue(std::int64_t, std::string_view, rtl::TStringList* results, zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateSmallIntValue(std::int16_t, std::string_view, rtl::TStringList* results, zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateSyAthYnValue(std::string_view value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

}  // namespace cem

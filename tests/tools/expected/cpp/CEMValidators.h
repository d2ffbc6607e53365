// Generated from schema/domains.def and schema/tables by tools/schemagen.py; do not edit.
//
// Field validators of the column domains. Every generated `Validate` of a model
// calls one validator per column, in column order. Each binds one family of
// commons/ddl/ValidatorFamilies.h (its contract holds for all of them): not blank
// ("<prop> may not be blank. Please enter a <prop>."), allowed values ("'<value>'
// is not in the list of allowed <prop> values.", the domain's list of
// CEMDomains.h) or accept all (numbers and dates). Stateless; safe from any
// thread as long as each thread passes its own list.
#pragma once

#include <cstdint>
#include <string_view>

#include "cem/ddl/CEMDomains.h"
#include "commons/ddl/ValidatorFamilies.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"

namespace cem {

// not blank
bool ValidateVx4Alpha10Domain(const TVx4Alpha10Domain& value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// allowed values
bool ValidateVx4LogicalDomain(const TVx4LogicalDomain& value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// not blank
bool ValidateVx4MemoDomain(std::string_view value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// not blank
bool ValidateQvPlotLevelDomain(const TQvPlotLevelDomain& value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// not blank
bool ValidateQvAllNamesDomain(const TQvAllNamesDomain& value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// allowed values
bool ValidateSyAllYnDefYDomain(const TSyAllYnDefYDomain& value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// not blank
bool ValidateSysusernameDomain(const TSysusernameDomain& value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// accept all
bool ValidateIntegerValue(std::int32_t value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// not blank
bool ValidateSyHtmlColorDomain(std::string_view value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// accept all
bool ValidateLastEditDateValue(rtl::TDateTime value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// accept all
bool ValidateDateValue(rtl::TDateTime value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// accept all
bool ValidateMoneyValue(rtl::Currency value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// accept all
bool ValidateIdValue(std::int32_t value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// not blank
bool ValidateQvIntermentNumberDomain(std::string_view value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// accept all
bool ValidateEvtEntryIdValue(std::int64_t value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// accept all
bool ValidateSmallIntValue(std::int16_t value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// not blank
bool ValidateSyAthYnValue(std::string_view value, std::string_view prop_name, rtl::TStringList* results, zin::TCustomModel* model = nullptr);

}  // namespace cem

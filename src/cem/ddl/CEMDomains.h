// Column domains of the cemetery database and the NULL sentinels.
//
// A text domain is a plain alias of std::string named after its database
// domain ("T" + the catalogue name in capitalised words + "Domain"); its
// maximum length is never compiled in but asked of the domain catalogue
// (`zin::TZinDaoDomains`) by the domain's type name, which the
// `...DomainName()` accessors spell. Numeric and date columns use plain types.
// Memo texts, joined name lists, long descriptions, URLs and file paths use
// the plain string type as well.
//
// A nullable column holds a database NULL as a sentinel value of its plain
// type: `NullString`, `NullInteger` or `NullDateTime`. Models compare against
// these values; there is no separate null flag.
//
// The constants are safe to read from any thread; a reader uses its query on
// the query's thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/DateTime.h"

namespace ibx {
class TIBField;
class TIBQuery;
class TIBSQL;
}  // namespace ibx

namespace cem {

// NULL of a nullable text column: one character of code 0.
inline const std::string NullString(1, '\0');
// NULL of a nullable integer column (0x80000001; not the lowest 32-bit value).
inline constexpr std::int32_t NullInteger = -2147483647;
// NULL of a nullable date column: 01/01/0100, the same value as the blank date.
inline constexpr rtl::TDateTime NullDateTime = -657434.0;

// Null-aware readers of the current row's column field_name: the sentinel
// when the column is NULL, else its value (so a stored -2147483647 and a NULL
// read alike). An unknown field name raises the access layer's EIBClientError.
std::string NullableFieldAsString(ibx::TIBQuery& query, std::string_view field_name);
std::string NullableFieldAsString(ibx::TIBSQL& query, std::string_view field_name);
std::int32_t NullableFieldAsInteger(ibx::TIBQuery& query, std::string_view field_name);
std::int32_t NullableFieldAsInteger(ibx::TIBSQL& query, std::string_view field_name);
rtl::TDateTime NullableFieldAsDateTime(ibx::TIBQuery& data_set, std::string_view field_name);
rtl::TDateTime NullableFieldAsDateTime(ibx::TIBSQL& data_set, std::string_view field_name);
// The same for a field already looked up.
std::string NullableFieldAsString(ibx::TIBField& field);
std::int32_t NullableFieldAsInteger(ibx::TIBField& field);
rtl::TDateTime NullableFieldAsDateTime(ibx::TIBField& field);

// Text domains, in the alphabetical order of the database domain names.
using TVx4Alpha01Domain = std::string;
using TVx4Alpha05Domain = std::string;
using TVx4Alpha06Domain = std::string;
using TVx4Alpha10Domain = std::string;
using TVx4Alpha11Domain = std::string;
using TVx4Alpha12Domain = std::string;
using TVx4Alpha13Domain = std::string;
using TVx4Alpha150Domain = std::string;
using TVx4Alpha16Domain = std::string;
using TVx4Alpha20Domain = std::string;
using TVx4Alpha36Domain = std::string;
using TVx4Alpha48Domain = std::string;
using TVx4Alpha60Domain = std::string;
using TVx4Alpha72Domain = std::string;
using TVx4Alpha96Domain = std::string;
using TVx4LogicalDomain = std::string;
using TQvAllDescriptionDomain = std::string;
using TQvAllNamesDomain = std::string;
using TQvAllSuffixDomain = std::string;
using TQvAllTitleDomain = std::string;
using TQvAlphaUdfsDomain = std::string;
using TQvCemcfAbbrNullDomain = std::string;
using TQvDeednumberformatDomain = std::string;
using TQvEsriVersionDomain = std::string;
using TQvGraveSearchByDomain = std::string;
using TQvIntermentformatDomain = std::string;
using TQvIntermentuseDomain = std::string;
using TQvIntermentNumberDomain = std::string;
using TQvLongitudeLatitudeDomain = std::string;
using TQvNumericUdfsDomain = std::string;
using TQvOccLevelDescriptionDomain = std::string;
using TQvPlotLevelDomain = std::string;
using TQvPlotLevelDescrDomain = std::string;
using TQvPlotLevelNullDomain = std::string;
using TQvRolesWorkspaceTypeDomain = std::string;
using TSysusernameDomain = std::string;
using TSyAllCityDomain = std::string;
using TSyAllYnDomain = std::string;
using TSyAllYnDefYDomain = std::string;
using TSyAthYnDomain = std::string;
using TSyCharcaseDomain = std::string;
using TSyCopymodeDomain = std::string;
using TSyEvtCategoryDomain = std::string;
using TSyEvtDescriptionDomain = std::string;
using TSyEvtProcessDomain = std::string;
using TSyEvtSourceDomain = std::string;
using TSyEvtSubcategoryDomain = std::string;
using TSyEvtTypeDomain = std::string;
using TSyEvtUserDomain = std::string;
using TSyExcActionCodeDomain = std::string;
using TSyExcContextCodeDomain = std::string;
using TSyExcExceptionMessageDomain = std::string;
using TSyExcSubcontextCodeDomain = std::string;
using TSyExcUserMessageDomain = std::string;
using TSyHtmlColorDomain = std::string;
using TSyMaxCaptionDomain = std::string;
using TSyOstrelCustomerIdDomain = std::string;
using TSyPropertyNameDomain = std::string;
using TSyRequiredChoiceDomain = std::string;
using TSyRptFilterContextDomain = std::string;
using TSyRptFilterNameDomain = std::string;
using TCemplotWithMapjoinsXlevel2Domain = std::string;
using TCemplotWithMapjoinsXlevel3Domain = std::string;
using TCemplotWithMapjoinsXlevel4Domain = std::string;
using TCemplotWithMapjoinsXlevel5Domain = std::string;
using TQvListCemcfAnyimagesDomain = std::string;
using TQvListCemplotLevelDescrsLevelDescrDomain = std::string;
using TQvListQvContactsCitystzipUpperDomain = std::string;

// The allowed values of the enumerated text domains, in list order. The
// comparison against them is exact and case-sensitive.
inline const std::array<TVx4LogicalDomain, 2> kVx4LogicalDomainValues{"N", "Y"};
inline const std::array<TQvGraveSearchByDomain, 2> kQvGraveSearchByDomainValues{"O", "C"};
inline const std::array<TQvIntermentuseDomain, 2> kQvIntermentuseDomainValues{"g", "c"};
inline const std::array<TQvRolesWorkspaceTypeDomain, 4> kQvRolesWorkspaceTypeDomainValues{"o", "a",
                                                                                          "s", "u"};
inline const std::array<TSyAllYnDomain, 2> kSyAllYnDomainValues{"n", "y"};
inline const std::array<TSyAllYnDefYDomain, 2> kSyAllYnDefYDomainValues{"n", "y"};
// Declared for completeness; no validator and no column of this layer uses it.
inline const std::array<TSyAthYnDomain, 2> kSyAthYnDomainValues{"N", "Y"};
inline const std::array<TSyCharcaseDomain, 3> kSyCharcaseDomainValues{"n", "u", "p"};
inline const std::array<TSyCopymodeDomain, 3> kSyCopymodeDomainValues{"C", "M", "L"};
inline const std::array<TSyEvtTypeDomain, 4> kSyEvtTypeDomainValues{"I", "W", "E", "C"};
inline const std::array<TSyExcActionCodeDomain, 4> kSyExcActionCodeDomainValues{"N", "I", "U", "D"};
inline const std::array<TSyRequiredChoiceDomain, 3> kSyRequiredChoiceDomainValues{"n", "y", "a"};

// The type names of frequently used text domains, for the domain catalogue's
// length lookup (`TZinDaoDomains::GetDomainSize`).
inline std::string Vx4Alpha01DomainName() { return "TVx4Alpha01Domain"; }
inline std::string Vx4Alpha05DomainName() { return "TVx4Alpha05Domain"; }
inline std::string Vx4Alpha06DomainName() { return "TVx4Alpha06Domain"; }
inline std::string Vx4Alpha10DomainName() { return "TVx4Alpha10Domain"; }
inline std::string Vx4Alpha16DomainName() { return "TVx4Alpha16Domain"; }
inline std::string Vx4Alpha20DomainName() { return "TVx4Alpha20Domain"; }
inline std::string Vx4Alpha36DomainName() { return "TVx4Alpha36Domain"; }
inline std::string Vx4Alpha48DomainName() { return "TVx4Alpha48Domain"; }
inline std::string Vx4Alpha60DomainName() { return "TVx4Alpha60Domain"; }
inline std::string Vx4Alpha72DomainName() { return "TVx4Alpha72Domain"; }
inline std::string Vx4MemoDomainName() { return "TVx4MemoDomain"; }
inline std::string QvAllDescriptionDomainName() { return "TQvAllDescriptionDomain"; }
inline std::string QvAllNamesDomainName() { return "TQvAllNamesDomain"; }
inline std::string QvAllSuffixDomainName() { return "TQvAllSuffixDomain"; }
inline std::string QvAllTitleDomainName() { return "TQvAllTitleDomain"; }
inline std::string QvAlphaUdfsDomainName() { return "TQvAlphaUdfsDomain"; }
inline std::string QvIntermentNumberDomainName() { return "TQvIntermentNumberDomain"; }
inline std::string QvLongDescrDomainName() { return "TQvLongDescrDomain"; }
inline std::string QvNumericUdfsDomainName() { return "TQvNumericUdfsDomain"; }
inline std::string QvOccLevelDescriptionDomainName() { return "TQvOccLevelDescriptionDomain"; }
inline std::string QvPlotLevelDomainName() { return "TQvPlotLevelDomain"; }
inline std::string SyAllCityDomainName() { return "TSyAllCityDomain"; }
inline std::string SyEvtCategoryDomainName() { return "TSyEvtCategoryDomain"; }
inline std::string SyEvtDescriptionDomainName() { return "TSyEvtDescriptionDomain"; }
inline std::string SyEvtProcessDomainName() { return "TSyEvtProcessDomain"; }
inline std::string SyEvtSourceDomainName() { return "TSyEvtSourceDomain"; }
inline std::string SyEvtSubcategoryDomainName() { return "TSyEvtSubcategoryDomain"; }
inline std::string SyEvtTypeDomainName() { return "TSyEvtTypeDomain"; }
inline std::string SyMaxUrlDomainName() { return "TSyMaxUrlDomain"; }

}  // namespace cem

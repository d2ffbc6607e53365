// Generated from schema/domains.def and schema/tables by tools/schemagen.py; do not edit.
//
// Column domains of the cemetery database. A text domain is a plain alias of
// std::string named after its database domain ("T" + the catalogue name in
// capitalised words + "Domain"); its maximum length is never compiled in but
// asked of the domain catalogue (`zin::TZinDaoDomains`) by the domain's type
// name, which the `...DomainName()` accessors spell. Domains that code holds
// as the plain string type (memo texts, long descriptions, URLs) have no alias.
// The NULL sentinels and their readers are the table engine's
// (commons/ddl/NullableFields.h, named here by cem/ddl/CemTableEngine.h).
// Constants only; safe to read from any thread.
#pragma once

#include <array>
#include <string>

#include "cem/ddl/CemTableEngine.h"

namespace cem {

// Text domains, in the order of domains.def.
using TVx4Alpha10Domain = std::string;
using TVx4LogicalDomain = std::string;
using TQvPlotLevelDomain = std::string;
using TQvAllNamesDomain = std::string;
using TSyAllYnDefYDomain = std::string;
using TSyAthYnDomain = std::string;
using TSysusernameDomain = std::string;

// The allowed values of the enumerated text domains, in list order. The
// comparison against them is exact and case-sensitive.
inline const std::array<TVx4LogicalDomain, 2> kVx4LogicalDomainValues{"N", "Y"};
inline const std::array<TSyAllYnDefYDomain, 2> kSyAllYnDefYDomainValues{"n", "y"};
inline const std::array<TSyAthYnDomain, 2> kSyAthYnDomainValues{"N", "Y"};

// The type names of the text domains, for the domain catalogue's length
// lookup (`TZinDaoDomains::GetDomainSize`).
inline std::string Vx4Alpha10DomainName() { return "TVx4Alpha10Domain"; }
inline std::string Vx4LogicalDomainName() { return "TVx4LogicalDomain"; }
inline std::string Vx4MemoDomainName() { return "TVx4MemoDomain"; }
inline std::string QvPlotLevelDomainName() { return "TQvPlotLevelDomain"; }
inline std::string QvAllNamesDomainName() { return "TQvAllNamesDomain"; }
inline std::string SyAllYnDefYDomainName() { return "TSyAllYnDefYDomain"; }
inline std::string SyAthYnDomainName() { return "TSyAthYnDomain"; }
inline std::string SysusernameDomainName() { return "TSysusernameDomain"; }

}  // namespace cem

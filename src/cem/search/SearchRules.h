// What the searches use of the business rules, in one place: the packed
// forms of grave levels and of certificate and interment numbers, the primary
// cemetery, and the widths of the name and interment-number domains (from
// the domain catalogue of the open database). Everything forwards to the
// rules and the global store; one thread, the store's.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace cem::search_rules {

// The packed blank level: zeros to the width of the plot-level domain.
std::string BlankCemLevel();
// The stored and compared form of a level (TCEMGraveUtils::PackCemLevel).
std::string PackCemLevel(std::string_view value);
// The levels joined by "-" (levels 1 to 3 always, 4 and 5 when not empty).
std::string GetPackedLocation(std::string_view l1, std::string_view l2, std::string_view l3,
                              std::string_view l4, std::string_view l5);
// The five levels of a location text (levels 2 to 5 packed), Level1 matched
// with a cemetery's Level1 name (TCEMGraveUtils::GetPackedCemLevels).
std::array<std::string, 5> GetPackedCemLevels(std::string_view location);
// The display text of a location from its five stored levels.
std::string GetUnPackedLocation(std::string_view l1, std::string_view l2, std::string_view l3,
                                std::string_view l4, std::string_view l5);
// Trimmed; numeric: zero-padded to the deed-number width.
std::string PackCertificateNbr(std::string_view nbr);
// Numeric: zero-padded to the interment-number width; other text unchanged.
std::string PackIntermentNumber(std::string_view nbr);
// The widths of the person-name domain and of the interment-number domain;
// EAssertionFailed while the catalogue does not know them.
int AllNamesWidth();
int IntermentNumberWidth();
// The code of the cemetery marked primary; empty when none.
std::string PrimaryCemCode();
// True when the options say that filters start with the primary cemetery.
bool DefaultToPrimary();

}  // namespace cem::search_rules

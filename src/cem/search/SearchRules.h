// What the searches use of the business rules: the packed forms of grave
// levels and of certificate and interment numbers, the primary cemetery, and
// the widths of the name and interment-number domains (the domain catalogue
// of the open database). Kept to these few calls so that the searches depend
// on nothing else of the rules. Stateless apart from the catalogue and the
// store it reads; one thread.
#pragma once

#include <string>
#include <string_view>

namespace cem {

class TStorage;

namespace search_rules {

// The packed blank level: zeros to the width of the plot-level domain.
std::string BlankCemLevel();
// The stored and compared form of a level: trimmed; digits only: left-padded
// with zeros to the level width; lower-cased; blank gives BlankCemLevel.
std::string PackCemLevel(std::string_view value);
// The levels joined by "-" (levels 1 to 3 always, 4 and 5 when not empty).
std::string GetPackedLocation(std::string_view l1, std::string_view l2, std::string_view l3,
                              std::string_view l4, std::string_view l5);
// The display text of a location: each stored level unpacked (a blank level
// empty, a numeric one without its leading zeros), levels 1 to 3 always and
// 4 and 5 when not empty, joined by "-".
std::string GetUnPackedLocation(std::string_view l1, std::string_view l2, std::string_view l3,
                                std::string_view l4, std::string_view l5);
// Trimmed; numeric: zero-padded to the deed-number width.
std::string PackCertificateNbr(std::string_view nbr);
// Numeric: zero-padded to the interment-number width; other text unchanged.
std::string PackIntermentNumber(std::string_view nbr);
// The width of the person-name domain, and of the interment-number domain.
int AllNamesWidth();
int IntermentNumberWidth();
// The code of the cemetery marked primary; empty when none.
std::string PrimaryCemCode(TStorage& store);
// True when the options say that filters start with the primary cemetery.
bool DefaultToPrimary(TStorage& store);

}  // namespace search_rules
}  // namespace cem

// Order-clause helpers of the generated paging finders.
//
// A paging finder appends the table's key order after the caller's order
// clause as a tie-break, unless `TDAOUtils::SortingByPK` finds that the
// clause already sorts by the key; the list-view finders then pass the whole
// clause through `NormalizeOrderClause`. Both split their texts at "," with
// `SplitQuoted`, so a double-quoted item is one item, without its quotes.
// Stateless; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace zin {

class TDAOUtils {
 public:
  TDAOUtils() = delete;

  // True when order_clause already sorts by gen_order_clause (the key order),
  // so that no key tie-break must be appended. A one-item order clause matches
  // when it begins with the trimmed key order (case ignored); otherwise both
  // must have as many items, and each trimmed order item, cut to the length
  // of the trimmed key item at its place, must equal that item (case ignored).
  static bool SortingByPK(std::string_view order_clause, std::string_view gen_order_clause);
};

// The normalised form of an order-by text: items lower-cased and trimmed,
// every " asc" removed, adjacent duplicates and a trailing empty item dropped,
// joined by "," without blanks ("Name ASC, Name, Code" gives "name,code").
std::string NormalizeOrderClause(std::string_view text);

}  // namespace zin

/*
 * Decides whether an order clause already follows the key order, and reduces order texts to one
 * comparable form, both by working on comma-separated items.
 */
#include "commons/ddl/ZinDAOUtils.h"

#include <algorithm>

#include "commons/utils/ZinStringsLists.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

// The first count bytes of text (all of it when shorter).
std::string_view Head(std::string_view text, std::size_t count) {
  return text.substr(0, std::min(count, text.size()));
}

}  // namespace

bool TDAOUtils::SortingByPK(std::string_view order_clause, std::string_view gen_order_clause) {
  rtl::TStringList order_items;
  rtl::TStringList key_items;
  zin::SplitQuoted(order_clause, ",", order_items);
  zin::SplitQuoted(gen_order_clause, ",", key_items);

  if (order_items.Count() == 1) {
    // The order clause is compared as given (untrimmed) against the whole key order.
    const std::string key = rtl::Trim(gen_order_clause);
    // Cutting to the key's length lets a direction follow it: with key "id", "ID desc" is cut to
    // "ID" and matches, while " ID" is cut to " I" and does not.
    return rtl::SameText(Head(order_clause, key.size()), key);
  }
  if (order_items.Count() != key_items.Count()) return false;

  bool result = true;
  for (int i = 0; i < order_items.Count(); ++i) {
    const std::string key = rtl::Trim(key_items[i]);
    const std::string item = rtl::Trim(Head(rtl::Trim(order_items[i]), key.size()));
    // Position counts: "id,code" against the key "code,id" fails, though both name the same
    // columns.
    if (!rtl::SameText(item, key)) result = false;
  }
  return result;
}

std::string NormalizeOrderClause(std::string_view text) {
  rtl::TStringList items;
  zin::SplitQuoted(text, ",", items);
  zin::LowerCaseLines(items);
  zin::TrimLines(items);
  zin::StrReplaceAllLines(&items, " asc", "");
  // Must come after the steps above: "Name ASC" and " Name" are equal neighbours only once both
  // have become "name".
  zin::RemoveAdjacentDuplicates(items);
  return zin::JoinStrings(items, ",");
}

}  // namespace zin

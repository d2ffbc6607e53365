// Reading the desktop's lookup lists, apart from any widget: the rows of the
// code tables as the table files' lookup sections describe them
// (CEMLookupLists.h, generated), and the lists that add a test of their own
// to those rows (active service items, occupant roles, employees' sort names,
// rows of the working cache) or that are no table's rows (the users).
//
// Each reader takes the store it reads; the store's finders decide whether
// the rows come from the database or the working cache, and database errors
// propagate. The lists returned are the caller's. One thread, the store's.
#pragma once

#include <string>
#include <vector>

#include "cem/rules/CEMLookupLists.h"

namespace rtl {
class TStringList;
}

namespace cem {

class TStorage;

// The rows of `rows` (nullptr: none) that `keep` accepts, each with the item
// text and the key that `item_of` and `key_of` give.
template <class List, class ItemOf, class KeyOf, class Keep>
std::vector<TLookupRow> LookupRowsOf(List* rows, ItemOf item_of, KeyOf key_of, Keep keep) {
  std::vector<TLookupRow> result;
  if (rows == nullptr) return result;
  for (int i = 0; i < rows->Count(); ++i) {
    const auto& row = *rows->GetItem(i);
    if (keep(row)) result.push_back({item_of(row), key_of(row)});
  }
  return result;
}

template <class List, class ItemOf, class KeyOf>
std::vector<TLookupRow> LookupRowsOf(List* rows, ItemOf item_of, KeyOf key_of) {
  return LookupRowsOf(rows, item_of, key_of, [](const auto&) { return true; });
}

// Clears `items` and `keys` (either may be nullptr) and adds the item text
// and the key of each row.
void AddLookupRows(const std::vector<TLookupRow>& rows, rtl::TStringList* items,
                   rtl::TStringList* keys);

// The employees (number above 0, by name): the item is the sort name when
// the store reads employees as TCEMempl, else the stored name.
std::vector<TLookupRow> ReadEmployeeLookup(TStorage& store);

// The active roles ("y" exactly) with an id above 0, by upper-case name,
// keys the ids; with `occupants_only`, the occupant workspace's roles only.
// With `use_cache`, the rows of the store's working cache (unsaved roles
// too) that pass the same test, in cache order.
std::string RoleLookupWhere(bool occupants_only);
std::vector<TLookupRow> ReadRoleLookup(TStorage& store, bool occupants_only, bool use_cache);

// The relationship codes that are not empty, item and key the code; with
// `use_cache`, those of the working cache in cache order.
std::vector<TLookupRow> ReadRelationshipLookup(TStorage& store, bool use_cache);

// The active service items (id above 0), by upper-case name; keys the ids.
std::vector<TLookupRow> ReadActiveServiceItemLookup(TStorage& store);

// The query that reads the application's users: every user code of
// SY_ATH_USERS but the server administrator's that belongs to at least one
// group, in code order.
std::string UserLookupQueryText();
// Its rows, item and key both the user code, read on a transaction of its own
// that is committed when done.
std::vector<TLookupRow> ReadUserLookup(TStorage& store);

}  // namespace cem

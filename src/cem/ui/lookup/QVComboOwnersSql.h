// The address-book list behind the owners and contacts combos: counting the
// contacts and reading them, from the contact list view a page at a time
// (by the last-name prefix the person typed) or whole from the store.
//
// A row stands for one contact: its id, its sort name and the drop-down text
// "sort name;address line 1;city line". With the add entry asked for, the
// list starts with "<Add New>" (id -1). Typed texts reach the statement only
// as quoted patterns. Reads go through the given store in short transactions
// of their own. One thread, the store's.
#pragma once

#include <string>
#include <vector>

namespace cem {

class TStorage;

inline constexpr const char* kAddNewEntry = "<Add New>";

struct TContactListRow {
  int Id = 0;
  std::string SortName;
  // SortName, ";", address line 1, ";", city line.
  std::string Value;
};

// Contacts with an id above 0; rolls back and raises on error.
int CountContacts(TStorage& store);

// The contacts whose upper-case last name starts with the first five
// characters of `search_text` before its first comma (all contacts for a
// blank text), by name, at most `limit` of them (0: all).
std::vector<TContactListRow> ReadContactsFromView(TStorage& store, const std::string& search_text,
                                                  int limit, bool add_entry);

// Every contact of the store (the working cache's unsaved ones included),
// by last and first name.
std::vector<TContactListRow> ReadContactsFromStore(TStorage& store, bool add_entry);

}  // namespace cem

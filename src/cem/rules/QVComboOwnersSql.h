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
class TQvContacts;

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

// The type-ahead pages of the owner and contact boxes of the filter dialogs,
// read through the contacts' finders (so the store's lists, owned by the
// store): at most `page_size` people whose upper-case last name starts with
// the text typed before the first comma and whose first name starts with the
// text after it, by last and first name; for a blank last name, everyone
// with a last name, in the finder's order.
//
// The deed owners (each row of an owner of several deeds comes once per
// deed; the caller lists each contact once), the last name matched on its
// first five characters.
TQvContacts* ReadOwnersWhileTyping(TStorage& store, const std::string& search_text, int page_size);
// Every contact, the last name matched on its first three characters.
TQvContacts* ReadContactsWhileTyping(TStorage& store, const std::string& search_text,
                                     int page_size);

}  // namespace cem

// The lists behind the cause-of-death, service-item and note-category combos.
//
// Causes of death and service items may be many: above a threshold they are
// read a page at a time, by the first three letters the person typed
// (`ReadPagedList`); below it the whole list is loaded (`ReadCausesOfDeath`,
// `ReadActiveServiceItems`; inactive service items are offered only by the
// paged reading). Note categories are always read whole. Typed texts reach
// the statements only as quoted patterns. Reads go through the given store;
// counts and pages run in short transactions of their own. One thread, the
// store's.
#pragma once

#include <string>
#include <vector>

namespace cem {

class TStorage;

enum class TTypeAheadList { kCauseOfDeath, kServiceItems };

// Every row of the list; rolls back and raises on error.
int CountTypeAheadList(TStorage& store, TTypeAheadList list);

// The distinct shown texts (cause of death or service name) whose upper-case
// text starts with the first three letters of `search_text` (every row for a
// blank text), in upper-case order, at most `limit` (0: all).
std::vector<std::string> ReadPagedList(TStorage& store, TTypeAheadList list,
                                       const std::string& search_text, int limit);

// Every cause of death, in upper-case order.
std::vector<std::string> ReadCausesOfDeath(TStorage& store);

struct TNamedId {
  std::string Name;
  std::string Key;
};

// The active service items (id above 0), by upper-case name; keys are ids.
std::vector<TNamedId> ReadActiveServiceItems(TStorage& store);
// The first 100 service items (active or not) whose upper-case name starts
// with the first three letters of `search_text`, each name once; keys are ids.
std::vector<TNamedId> ReadServiceItemsWhileTyping(TStorage& store, const std::string& search_text);

// The note categories (id not 0), by upper-case code; keys are ids.
std::vector<TNamedId> ReadNoteCategories(TStorage& store);

}  // namespace cem

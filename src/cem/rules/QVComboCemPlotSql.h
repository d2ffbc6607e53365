// The grave-location list behind the grave combos: a typed location turned
// into SQL, counting the graves, and reading the locations of the graves
// that match, a page at a time.
//
// A typed location takes part level by level, and only with its complete
// levels (those followed by "-"): "MAIN-12-" selects the graves of the
// cemetery whose Level1 starts with MAIN in row 12, whatever their further
// levels. Graves whose levels 2 to 5 are all blank (a cemetery's own row)
// are never listed. Typed texts reach the statement only as quoted literals.
// Reads go through the given store in short transactions of their own. One
// thread, the store's.
#pragma once

#include <string>
#include <vector>

#include "cem/rules/CEMGraveUtils.h"

namespace cem {

class TStorage;

// The where text (for the alias cemplot) and the join text of a typed
// location; with a contact id other than 0 the join keeps that contact's
// graves only.
struct TGraveSearchSql {
  std::string Where;
  std::string Join;
};
TGraveSearchSql GraveSearchSql(const std::string& search_text, int contact_id);

// One grave of a list: its location as shown and its stored levels.
struct TGraveListRow {
  std::string Location;
  TCemLevels Levels;
};

// Every grave ("Select count(*) from cemplot"); rolls back and raises on error.
int CountGraves(TStorage& store);

// The graves that match the typed location (of the contact, unless 0), in
// location order, at most `limit` of them (0: all), each location once.
std::vector<TGraveListRow> ReadGraveList(TStorage& store, const std::string& search_text, int limit,
                                         int contact_id);

// The locations of the first 100 graves that match the typed location,
// leaving out each cemetery's blank location (what the grave combo's filler
// lists while the person types).
std::vector<std::string> ReadGraveLocationsWhileTyping(TStorage& store,
                                                       const std::string& search_text);

// A cemetery as the cemetery combos list it.
struct TCemeteryRow {
  std::string Name;
  std::string Code;
  std::string Level1Name;
};
// With `use_cache`, the rows of the store's working cache in cache order
// (unsaved cemeteries included); otherwise every cemetery by name.
std::vector<TCemeteryRow> ReadCemeteries(TStorage& store, bool use_cache);

// The distinct values of level `level` (2 to 5) among the graves of the
// cemetery `cem_code`, unpacked and upper-cased, blank values left out;
// empty without touching the database for a blank code.
std::vector<std::string> ReadGraveLevelValues(TStorage& store, const std::string& cem_code,
                                              int level);

}  // namespace cem

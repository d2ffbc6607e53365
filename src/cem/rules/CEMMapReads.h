// What the cemetery map windows read from the cemetery database besides the
// map layers: a cemetery's map document, the geo ids of the graves a
// workspace filter selects, and the cemetery of a grave.
//
// Each reads on the store's default transaction, as the store's own reads
// do. Database errors propagate. One thread, the store's.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace cem {

class TStorage;

// The map document file (AUX_MAPFILE) configured for the cemetery `code`;
// empty when none is. Raises EAssertionFailed "Inexpected multiple rows
// (pt12149)" when the cemetery has more than one map row.
std::string ReadCemeteryMapDocument(TStorage& store, const std::string& code);

// The geo ids linked to the graves that `join` and `where` select (the
// workspace's own filter, built by its search criteria from literals; empty
// texts select every linked grave). Filter columns named after the grave list
// view ("qv_list_cemplot.") are read from the grave table.
std::set<std::int32_t> ReadGeoIdsOfGraves(TStorage& store, const std::string& join,
                                          const std::string& where);

// The cemetery code of the grave `plot_id`; empty when no grave has that id.
std::string ReadCemeteryOfGrave(TStorage& store, int plot_id);

}  // namespace cem

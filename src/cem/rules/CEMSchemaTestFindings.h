// What the schema scripts' own tests found, read back from the event log:
// the scripts log each test's result under one process id, with the test's
// name as the entry's subcategory and its finding as the description.
//
// Reads on a transaction of its own, ended before the call returns; the
// store's default transaction is left as it was. One thread, the store's.
#pragma once

namespace cem {

class TStorage;

// The process id the schema scripts log their test results under.
inline constexpr const char* kSchemaTestProcess = "{DAF9908A-F326-47E3-BBAA-4D35132A17A6}";
inline constexpr const char* kDuplicateTestSubCategory = "Duplicate Occupant Test";
inline constexpr const char* kDuplicatesFoundDescription = "Duplicate occupants found";

// Whether the event log holds the duplicate-occupant test's finding that
// duplicates exist. False while the store is closed (nothing is read).
// Database errors propagate.
bool SchemaTestFoundDuplicateOccupants(TStorage& store);

}  // namespace cem

// A models store opened as the database's owner, for the programs that show
// the desktop's forms and reports outside the desktop (the screenshot
// galleries, the report renderer): they open a copy of the demo database as
// SYSDBA, as the desktop does after a log-in, and pick their sample rows with
// one-column reads.
//
// The functions borrow the store and use it on the calling thread.
#pragma once

#include <string>
#include <vector>

namespace zin {

class TZinIbxModelsStorage;

// Points the store at the database file as SYSDBA, opens it and loads the
// domain catalogue of the run. Raises the access layer's error when the
// database does not open.
void OpenStoreAsOwner(TZinIbxModelsStorage& store, const std::string& database);

// The connection string the store was pointed at.
std::string StoreDatabaseName(const TZinIbxModelsStorage& store);

// The first column of each row of the statement, as integers, read on a new
// transaction of the store that ends with the read. Raises the access
// layer's error for a statement the server refuses.
std::vector<int> ReadIntegers(TZinIbxModelsStorage& store, const std::string& sql);

}  // namespace zin

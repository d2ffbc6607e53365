// Reading the lookup lists that are too long to load whole: counting rows
// and walking the rows of a statement, each in a short transaction of its
// own on the store's connection, so that a list read never joins or ends the
// user's pending work.
//
// Statements are literal text; every typed text that goes into one passes
// through `PrefixPattern` (quotes doubled, "%" and "_" escaped), so it can
// change no more than the pattern it stands in. The store is borrowed. One
// thread, the store's.
#pragma once

#include <functional>
#include <string>

namespace ibx {
class TIBQuery;
}

namespace cem {

class TStorage;

// The first `length` characters of `text` (all of it when `length` is 0),
// upper-cased as the database upper-cases (DatabaseUpperCase), as a quoted
// prefix pattern that finds the text literally: o'br gives 'O''B%' with
// length 3.
std::string PrefixPattern(const std::string& text, int length);

// The integer in the first column of the first row of `sql`. Commits; on an
// error rolls back and raises it again.
int CountRows(TStorage& store, const std::string& sql);

// Calls `row` for every row of `sql`, then commits; an error (of the
// statement or of `row`) rolls back and goes on.
void ForEachRow(TStorage& store, const std::string& sql,
                const std::function<void(ibx::TIBQuery& row)>& row);

}  // namespace cem

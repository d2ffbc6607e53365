// The yardstick of the benchmarks: what a program written outside this
// project, on the database client's own interface and the standard library
// alone, takes to read the same rows and to write the same INSERT lines.
// Nothing of this project is included here or in BenchReference.cpp, so no
// layer of ours can stand in the reference's path.
//
// The reference attaches as SYSDBA on the database's own character set
// (ISO8859_1, as scripts/make-database makes it), on the embedded engine.
// Raises Firebird::FbException on a database error, std::runtime_error on
// anything else. One thread.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace benchref {

class Connection {
 public:
  // Attaches to `path` and starts a read-only snapshot transaction.
  explicit Connection(const std::string& path);
  // Commits and detaches.
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Fetches every row of `select`; with `blobs`, every text BLOB is read whole.
// Values are only looked at: their sizes are added to `bytes`. Returns the
// rows fetched.
long Fetch(Connection& connection, const std::string& select, bool blobs, std::uint64_t& bytes);

// One table the lean formatter writes: the INSERT header line as the export
// writes it ("insert into T (A,B_C,...)"), the table or view whose columns
// are read and the from-and-where text of the rows ("select <source>.*
// <from_where>" is what the export reads). Each header column is read from
// the column of `source` of the same name,
// letter case and underscores aside; a header column with no such base column
// is written as NULL (and counted in `unmatched`).
struct InsertTable {
  std::string header;
  std::string source;
  std::string from_where;
};

struct Formatted {
  long lines = 0;
  long unmatched = 0;
};

// The lean formatter: selects only the header's columns, and for each row
// appends `header` + " values (" + the literals + ");" and a line break to
// `out`: numbers as digits, texts (BLOBs included) as UTF-8 quoted literals
// with quotes doubled, backslashes and control characters escaped, dates as
// YYYY-MM-DD, NULL as NULL.
Formatted FormatInserts(Connection& connection, const InsertTable& table, std::FILE* out);

// The occupant links as the export writes them: for each occupant with a
// number, a delete line and an insert line of its key and memorial address,
// numbered from `first_id`. Returns the lines written.
long FormatOccupantLinks(Connection& connection, std::int64_t first_id, std::FILE* out);

}  // namespace benchref

// The web copy side of the end-to-end tests: a PostgreSQL database made from
// the web copy's DDL (the build's generated/schema/web), the two ways
// QVUPDATE.WEB is applied to it with psql (the file as a whole, or line by
// line with every line one statement), and the rows of both copies as
// comparable text.
//
// The server is the one named by the environment variable
// ZIN_WEB_PG_CONNINFO (a libpq connection string; scripts/test starts a
// throwaway server and sets it). `WebServerConnInfo` returns nothing when it is
// not set, and the tests then skip. Each `WebCopyDatabase` is a new database
// of its own on that server, dropped again by its destructor. One thread per
// object; nothing is shared.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;

namespace e2e {

// The libpq connection string of the test server, or nothing when unset.
std::optional<std::string> WebServerConnInfo();
// Whether the run requires the server (ZIN_WEB_PG_REQUIRED set and not "0"):
// scripts/test starts one and sets it, so that a missing server fails there
// instead of skipping the web copy's tests without a word.
bool WebServerRequired();

// One row of a result, every value as text; std::nullopt is NULL.
using PgRow = std::vector<std::optional<std::string>>;

// An open libpq connection; throws std::runtime_error with the server's
// message when a statement fails.
class PgConnection {
 public:
  explicit PgConnection(const std::string& conninfo);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Runs one or more statements that return no rows.
  void Exec(std::string_view sql);
  // Runs one query and returns its rows.
  std::vector<PgRow> Query(std::string_view sql);

 private:
  pg_conn* connection_;
};

// A fresh database on the test server with the tables of the web copy's DDL.
class WebCopyDatabase {
 public:
  // Creates the database and runs every file of the web copy's DDL in name order.
  explicit WebCopyDatabase(const std::string& server_conninfo);
  // Drops the database; never throws.
  ~WebCopyDatabase();
  WebCopyDatabase(const WebCopyDatabase&) = delete;
  WebCopyDatabase& operator=(const WebCopyDatabase&) = delete;

  PgConnection& Connection() { return *connection_; }

  // Applies an export script (UTF-8 text) with psql in one transaction, with
  // the session settings the script needs (DateStyle ISO, MDY): as a whole
  // file (psql -f), or line by line, each line ending with CR LF sent as one
  // statement of its own. A failing statement rolls everything back and
  // throws std::runtime_error with psql's output.
  enum class Apply { kWholeFile, kLineByLine };
  void ApplyScript(std::string_view script, Apply how);

 private:
  std::string server_conninfo_;
  std::string name_;
  std::optional<PgConnection> connection_;
};

// The web columns of a table in column order, with a kind word each:
// "integer", "numeric", "date" (date and timestamp columns) or "text".
struct WebColumn {
  std::string name;
  std::string kind;
};
std::vector<WebColumn> WebColumns(PgConnection& web, const std::string& table);

}  // namespace e2e

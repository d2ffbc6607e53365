/*
 * Makes throwaway PostgreSQL databases over libpq and feeds them export scripts through psql. A
 * `WebCopyDatabase` uses a short-lived connection to the server to create its database, then keeps
 * one connection to the new database for the DDL and for the tests' reads. Scripts go through a
 * psql process with a session of its own, so the kept connection sees only what psql has
 * committed. Failures of libpq and psql surface as std::runtime_error with their message, except
 * while a database is being dropped.
 */
#include "e2e/WebCopy.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "support/TestDatabase.h"
#include "support/TestFiles.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

using testsupport::ReadFile;

// Owns a PGresult.
struct Result {
  // Null when libpq runs out of memory; PQresultStatus reads that as a fatal error and PQclear
  // ignores it, so callers need no check.
  PGresult* result;
  ~Result() { PQclear(result); }
};

}  // namespace

std::optional<std::string> WebServerConnInfo() {
  const char* conninfo = std::getenv("ZIN_WEB_PG_CONNINFO");
  // Set but empty counts as unset: libpq would take an empty string as all defaults and might
  // reach some other server.
  if (conninfo == nullptr || *conninfo == '\0') return std::nullopt;
  return std::string(conninfo);
}

bool WebServerRequired() {
  const char* required = std::getenv("ZIN_WEB_PG_REQUIRED");
  // Only "0" or an empty value turns this off; "no" still means required.
  return required != nullptr && *required != '\0' && std::string_view(required) != "0";
}

PgConnection::PgConnection(const std::string& conninfo)
    : connection_(PQconnectdb(conninfo.c_str())) {
  if (PQstatus(connection_) != CONNECTION_OK) {
    // The message lives inside the connection, so it is copied before PQfinish. The destructor
    // does not run for a constructor that throws, hence the PQfinish here.
    const std::string message = PQerrorMessage(connection_);
    PQfinish(connection_);
    throw std::runtime_error("cannot connect to the web copy server: " + message);
  }
  // Notices ("database ... does not exist, skipping") are no news to a test.
  PQsetNoticeProcessor(
      connection_, [](void*, const char*) {}, nullptr);
  // The script is UTF-8 text; the server answers in UTF-8 too.
  if (PQsetClientEncoding(connection_, "UTF8") != 0) {
    const std::string message = PQerrorMessage(connection_);
    PQfinish(connection_);
    throw std::runtime_error("cannot set the client encoding: " + message);
  }
}

PgConnection::~PgConnection() { PQfinish(connection_); }

void PgConnection::Exec(std::string_view sql) {
  // libpq needs a terminated string, which a string_view does not promise. Several statements in
  // one string run as one transaction unless they hold transaction commands of their own.
  const Result result{PQexec(connection_, std::string(sql).c_str())};
  const ExecStatusType status = PQresultStatus(result.result);
  // A string with nothing but comments or blanks gives PGRES_EMPTY_QUERY, which is no failure.
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY) {
    throw std::runtime_error(PQresultErrorMessage(result.result));
  }
}

std::vector<PgRow> PgConnection::Query(std::string_view sql) {
  const Result result{PQexec(connection_, std::string(sql).c_str())};
  if (PQresultStatus(result.result) != PGRES_TUPLES_OK) {
    throw std::runtime_error(std::string(PQresultErrorMessage(result.result)) +
                             "in: " + std::string(sql));
  }
  std::vector<PgRow> rows;
  const int row_count = PQntuples(result.result);
  const int column_count = PQnfields(result.result);
  rows.reserve(row_count);
  for (int r = 0; r < row_count; ++r) {
    PgRow row;
    for (int c = 0; c < column_count; ++c) {
      // PQgetvalue gives an empty string for NULL too, so NULL has to be asked for separately.
      if (PQgetisnull(result.result, r, c)) {
        row.emplace_back(std::nullopt);
      } else {
        row.emplace_back(
            std::string(PQgetvalue(result.result, r, c), PQgetlength(result.result, r, c)));
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

WebCopyDatabase::WebCopyDatabase(const std::string& server_conninfo)
    : server_conninfo_(server_conninfo) {
  static std::atomic<int> counter{0};
  // The process id keeps parallel test runs apart, the counter the databases within one: process
  // 4711 starts with web_copy_4711_1. Lower case and digits need no quoting in SQL.
  name_ = "web_copy_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
  {
    PgConnection server(server_conninfo_);
    // Two calls, because "create database" cannot run inside the transaction a joint string would
    // form. template0 accepts an encoding that differs from the server's default.
    server.Exec("drop database if exists " + name_);
    server.Exec("create database " + name_ + " encoding 'UTF8' template template0");
  }
  // A later dbname in a connection string overrides an earlier one.
  connection_.emplace(server_conninfo_ + " dbname=" + name_);
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(ZIN_E2E_WEB_SCHEMA_DIR)) {
    if (entry.path().extension() == ".sql") files.push_back(entry.path());
  }
  // Directory order is unspecified. Names compare as text, so 10.sql would run before 9.sql.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    try {
      connection_->Exec(ReadFile(file));
    } catch (const std::runtime_error& error) {
      throw std::runtime_error(file.filename().string() + ": " + error.what());
    }
  }
}

WebCopyDatabase::~WebCopyDatabase() {
  // PostgreSQL refuses to drop a database that still has a session.
  connection_.reset();
  try {
    PgConnection server(server_conninfo_);
    server.Exec("drop database if exists " + name_);
  } catch (const std::exception&) {
    // A database left behind goes with the throwaway server; nothing to report.
  }
}

void WebCopyDatabase::ApplyScript(std::string_view script, Apply how) {
  // -X keeps a user's psqlrc out. Without ON_ERROR_STOP psql would carry on after an error in a
  // file and still exit with 0.
  std::vector<std::string> argv = {"/usr/bin/env",
                                   "PGOPTIONS=-c datestyle=ISO,MDY",
                                   "PGCLIENTENCODING=UTF8",
                                   ZIN_E2E_PSQL,
                                   "-X",
                                   "-q",
                                   "-v",
                                   "ON_ERROR_STOP=1",
                                   "--single-transaction",
                                   "-d",
                                   server_conninfo_ + " dbname=" + name_};
  const fs::path file = fs::temp_directory_path() / (name_ + ".QVUPDATE.WEB");
  if (how == Apply::kWholeFile) {
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // psql starts.
    std::ofstream(file, std::ios::binary) << script;
    argv.insert(argv.end(), {"-f", file.string()});
  } else {
    std::size_t start = 0;
    // For "a;\r\nb;\r\n" the ends found are 2 and 6, and `start` finishes at 8, the script's size;
    // text after the last CR LF would leave it short of that.
    for (std::size_t end; (end = script.find("\r\n", start)) != std::string_view::npos;
         start = end + 2) {
      const std::string_view line = script.substr(start, end - start);
      // A program argument ends at its first zero byte, so psql would get a cut statement.
      if (line.find('\0') != std::string_view::npos) {
        throw std::runtime_error("a line of the script holds a zero byte: " + std::string(line));
      }
      argv.insert(argv.end(), {"-c", std::string(line)});
    }
    if (start != script.size()) throw std::runtime_error("the script's last line has no CR LF");
  }
  const testsupport::ProcessResult result = testsupport::RunProcess(argv);
  std::error_code ignored;  // a temporary file; nothing to report
  // Done before the exit code is checked, so a failed run leaves no file either.
  fs::remove(file, ignored);
  if (result.exit_code != 0) {
    throw std::runtime_error("psql failed (exit code " + std::to_string(result.exit_code) + "):\n" +
                             result.output);
  }
}

std::vector<WebColumn> WebColumns(PgConnection& web, const std::string& table) {
  std::vector<WebColumn> columns;
  for (const PgRow& row : web.Query(
           "select column_name, data_type from information_schema.columns where table_name = '" +
           table + "' order by ordinal_position")) {
    const std::string& type = *row[1];
    // Types not named below, such as "character varying", stay text.
    std::string kind = "text";
    if (type == "integer" || type == "bigint" || type == "smallint") {
      kind = "integer";
    } else if (type == "numeric" || type == "double precision" || type == "real") {
      kind = "numeric";
    } else if (type == "date" || type.rfind("timestamp", 0) == 0) {
      kind = "date";
    }
    columns.push_back({*row[0], kind});
  }
  // An unknown name gives no rows rather than an SQL error. The match is exact, so unquoted tables
  // need their lower-case name.
  if (columns.empty()) throw std::runtime_error("the web copy has no table " + table);
  return columns;
}

}  // namespace e2e

// Fresh cemetery databases for tests.
//
// A TestDatabase is a new, empty embedded Firebird database made from the
// generated schema script, in a folder of its own under the temporary
// directory; its destructor removes the folder with everything in it. The
// build makes one template database from the schema (scripts/make-database);
// every TestDatabase is a copy of that file, so making one costs a file copy
// of a few milliseconds, not a schema run (when the build's file is missing,
// the first TestDatabase of a process makes a template of its own). Open the
// database embedded, by its file path, as user SYSDBA (embedded access checks
// no password).
//
// DatabaseTest is the GoogleTest fixture base of data tests: each test gets a
// database of its own. Neither needs the database access layer: the schema is
// run by isql in a child process started with an argument vector, no shell.
// One thread per TestDatabase; the template is made under a lock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"

namespace testsupport {

// Exit status and collected standard output and error of a finished program.
struct ProcessResult {
  int exit_code = -1;
  std::string output;
};

// Runs the program argv[0] (a path) with the arguments argv[1..], without a
// shell, and waits for it. Throws std::runtime_error when it cannot be started.
ProcessResult RunProcess(const std::vector<std::string>& argv);

// Where the build put the tools the fixture uses.
const char* SchemaScriptPath();  // the generated DDL script
const char* IsqlPath();          // isql-fb
const char* MakeDatabasePath();  // scripts/make-database

class TestDatabase {
 public:
  // Makes the folder and the database. Throws std::runtime_error with the
  // tool's output when the schema cannot be made.
  TestDatabase();
  // Removes the folder and the database; never throws.
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // The database file: a path that opens it embedded.
  const std::string& Path() const { return path_; }
  // The test's own folder, for any further files a test needs; removed with it.
  const std::string& Folder() const { return folder_; }

  // Runs SQL statements (each ending in ';') through isql on this database,
  // committed at the end, and returns isql's output (about 0.2 s a call: isql
  // starts the embedded engine). Throws std::runtime_error holding isql's
  // output when a statement fails; isql stops at that statement.
  std::string RunSql(std::string_view sql) const;

 private:
  std::string folder_;
  std::string path_;
};

// Fixture base: a fresh database per test, made in SetUp and removed in TearDown.
class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const TestDatabase& Database() const { return *database_; }
  const std::string& DatabasePath() const { return database_->Path(); }

 private:
  std::unique_ptr<TestDatabase> database_;
};

// Holds the machine-wide lock of the server's security database while it
// lives. Embedded engines of two processes cannot open that database at the
// same time, so tests that manage server users take this lock (parallel test
// processes then wait for each other instead of failing).
class SecurityDatabaseLock {
 public:
  SecurityDatabaseLock();
  ~SecurityDatabaseLock();
  SecurityDatabaseLock(const SecurityDatabaseLock&) = delete;
  SecurityDatabaseLock& operator=(const SecurityDatabaseLock&) = delete;

 private:
  int fd_ = -1;
};

// Reads one number, the first column of the first row of `sql`, on a
// connection of its own to the database file at `path`, in this process (isql
// cannot open a file that this process's embedded engine holds, nor for a
// moment after it let go of it). Defined here, not in TestDatabase.cpp, so
// that the fixture library links no database access layer: only the tests
// that call it do.
inline std::int64_t ScalarOn(const std::string& path, const std::string& sql) {
  ibx::TIBDatabase database;
  database.SetDatabaseName(path);
  database.Open();
  ibx::TIBTransaction transaction(&database);
  database.SetDefaultTransaction(&transaction);
  ibx::TIBQuery query(&database);
  query.SQL().Add(sql);
  query.Open();
  return query.Fields(0).AsInt64();
}

}  // namespace testsupport

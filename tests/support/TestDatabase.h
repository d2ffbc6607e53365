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
// database of its own. SharedDatabaseTest is the base of suites whose tests
// only read: the suite's tests share one database, made once per process.
// Rows are seeded in this process through the database access layer
// (`RunSql`), with no child process. One thread per TestDatabase; the template
// is made under a lock.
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

// The statements of an SQL script in isql's syntax: each ends with the
// terminator (";" until a SET TERM changes it); quoted text and comments
// never end one; comments are dropped; SET TERM lines are not statements.
std::vector<std::string> SplitSqlScript(std::string_view script);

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

  // Runs SQL statements in isql's syntax (each ending in ';', SET TERM and
  // COMMIT understood) on a connection of its own, in one transaction that is
  // committed at the end; a definition (CREATE, ALTER, ...) is committed at
  // once, as isql does, so that later statements can use it. Rows a query
  // returns are dropped. Throws std::runtime_error with the server's message
  // and the statement when one fails; it stops there and what it wrote since
  // the last commit is rolled back.
  void RunSql(std::string_view sql) const;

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

// Fixture base of a suite whose tests only read: one database for all the
// suite's tests that run in this process, made at the first test and removed
// after the last. A test that writes, or that relies on a state another test
// could leave, belongs under DatabaseTest.
class SharedDatabaseTest : public ::testing::Test {
 protected:
  static void TearDownTestSuite();

  // Made on first use.
  static const TestDatabase& Database();
  static const std::string& DatabasePath() { return Database().Path(); }

 private:
  static std::unique_ptr<TestDatabase>& Shared();
};

// Takes the lock of the security database of the engine root the tests run
// with (FIREBIRD_LOCK; CTest gives each build folder its own); the process
// keeps it until it ends (the embedded engine keeps that database open until
// it shuts down at exit). Embedded engines of two processes cannot open that
// database at the same time, so tests that manage server users or log in take
// this lock (parallel test processes then wait for each other instead of
// failing).
class SecurityDatabaseLock {
 public:
  SecurityDatabaseLock();
  SecurityDatabaseLock(const SecurityDatabaseLock&) = delete;
  SecurityDatabaseLock& operator=(const SecurityDatabaseLock&) = delete;
};

// Whether `error` says that the server's security database, or a row of it,
// is held for a moment elsewhere (another process's embedded engine has the
// file open, or a concurrent change holds the row): worth trying again. Read
// from the error's status codes, never its text.
bool SecurityDatabaseBusy(const std::exception& error);

// Reads one number, the first column of the first row of `sql`, on a
// connection of its own to the database file at `path`.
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

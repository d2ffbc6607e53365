// A fresh embedded database in a temporary folder for the access layer's tests.
//
// Each fixture creates its own database file with the layer's CreateDatabase
// (ISO8859_1 default character set, UTF8 connection) and removes the folder
// afterwards. `Exec` runs statements on a short transaction of their own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"

namespace ibx::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ibxtest-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

class IBDatabaseFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    db_.SetDatabaseName(folder_.File("test.fdb"));
    db_.CreateDatabase();
    db_.SetDefaultTransaction(&default_transaction_);
  }
  void TearDown() override {
    if (db_.Connected()) db_.Close();
  }

  // Runs each statement in a transaction of its own and commits.
  void Exec(std::initializer_list<std::string> statements) {
    TIBTransaction transaction(&db_);
    TIBSQL sql(&db_);
    sql.SetTransaction(&transaction);
    sql.SetParamCheck(false);
    for (const std::string& text : statements) {
      transaction.StartTransaction();
      sql.SetSQLText(text);
      sql.ExecQuery();
      sql.Close();
      transaction.Commit();
    }
  }

  // The first column of the first row of a query run on a transaction of its own.
  std::string Scalar(const std::string& text) {
    TIBTransaction transaction(&db_);
    TIBSQL sql(&db_);
    sql.SetTransaction(&transaction);
    sql.SetSQLText(text);
    sql.ExecQuery();
    std::string value = sql.Eof() ? "<no row>" : sql.Fields(0).AsString();
    sql.Close();
    transaction.Commit();
    return value;
  }

  TempFolder folder_;
  TIBTransaction default_transaction_;
  TIBDatabase db_;
};

}  // namespace ibx::testing

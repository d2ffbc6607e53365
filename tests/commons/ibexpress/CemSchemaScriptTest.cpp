// The desktop's schema script, as the build writes it (cem.sql, beside the
// program), run by the connection module's schema manager: it gives an empty
// database the schema scripts/make-database gives, a run cut short resumes
// where it stopped, and a database made by make-database (the test databases
// are) is already at its revision.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/IniFiles.h"
#include "support/ScopedMonitoringSwitch.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"

namespace zin {
namespace {

using testsupport::ReadFile;

// The revision of a database that received the whole script.
std::int32_t ScriptRevision() { return std::stoi(ReadFile(ZIN_TEST_SCHEMA_SCRIPT_COUNT)); }

// The first `count` statements of the shipped script.
std::string ScriptHead(int count) {
  std::istringstream script(ReadFile(ZIN_TEST_SCHEMA_SCRIPT));
  std::string head;
  for (std::string line; count > 0 && std::getline(script, line);) {
    head += line + "\n";
    if (!line.empty() && line.back() == '#') --count;
  }
  return head;
}

// Reads a database on a connection of its own.
class Reader {
 public:
  explicit Reader(const std::string& path) {
    database_.SetDatabaseName(path);
    database_.Params().Add("user_name=SYSDBA");
    database_.Open();
    database_.SetDefaultTransaction(&transaction_);
  }
  // The first column of every row of `sql`.
  std::vector<std::string> Rows(const std::string& sql) {
    ibx::TIBQuery query(&database_);
    query.SQL().Add(sql);
    std::vector<std::string> rows;
    for (query.Open(); !query.Eof(); query.Next()) rows.push_back(query.Fields(0).AsString());
    return rows;
  }

 private:
  ibx::TIBDatabase database_;
  ibx::TIBTransaction transaction_{&database_};
};

// What a database holds of the schema: domains, columns with their types,
// procedures, triggers, generators with their values, named indexes, roles,
// exceptions, privileges, and the number of rows of every table. Names the
// server makes up (RDB$…, CHECK_…) depend on the order of creation and are
// left out. Lengths are in characters: the character set of a view's computed
// column follows the connection that made it (isql's NONE, the module's
// ISO8859_1).
std::vector<std::string> Catalogue(const std::string& path) {
  const char* const kQueries[] = {
      "select 'domain ' || trim(rdb$field_name) || ' ' || rdb$field_type || ' ' || "
      "coalesce(rdb$character_length, rdb$field_length, 0) || ' ' || coalesce(rdb$null_flag, 0) "
      "from rdb$fields "
      "where coalesce(rdb$system_flag, 0) = 0 and rdb$field_name not starting with 'RDB$'",
      "select 'column ' || trim(rf.rdb$relation_name) || '.' || trim(rf.rdb$field_name) || ' ' || "
      "f.rdb$field_type || ' ' || coalesce(f.rdb$character_length, f.rdb$field_length, 0) || ' ' "
      "|| "
      "coalesce(f.rdb$field_scale, 0) || ' ' || coalesce(rf.rdb$null_flag, 0) || ' ' || "
      "rf.rdb$field_position from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = "
      "rf.rdb$field_source join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
      "where coalesce(r.rdb$system_flag, 0) = 0",
      "select 'procedure ' || trim(rdb$procedure_name) || ' ' || coalesce(rdb$procedure_inputs, 0) "
      "|| ' ' || coalesce(rdb$procedure_outputs, 0) from rdb$procedures where "
      "coalesce(rdb$system_flag, 0) = 0",
      "select 'trigger ' || trim(rdb$trigger_name) || ' ' || trim(coalesce(rdb$relation_name, '')) "
      "|| ' ' || rdb$trigger_type || ' ' || coalesce(rdb$trigger_inactive, 0) from rdb$triggers "
      "where coalesce(rdb$system_flag, 0) = 0 and rdb$trigger_name not starting with 'CHECK_'",
      "select 'generator ' || trim(rdb$generator_name) from rdb$generators where "
      "coalesce(rdb$system_flag, 0) = 0",
      "select 'index ' || trim(rdb$index_name) || ' ' || trim(rdb$relation_name) || ' ' || "
      "coalesce(rdb$unique_flag, 0) from rdb$indices where coalesce(rdb$system_flag, 0) = 0 and "
      "rdb$index_name not starting with 'RDB$'",
      "select 'role ' || trim(rdb$role_name) from rdb$roles where coalesce(rdb$system_flag, 0) = 0",
      "select 'exception ' || trim(rdb$exception_name) from rdb$exceptions where "
      "coalesce(rdb$system_flag, 0) = 0",
      "select 'grant ' || trim(rdb$user) || ' ' || trim(rdb$privilege) || ' ' || "
      "trim(rdb$relation_name) || ' ' || coalesce(trim(rdb$field_name), '') from "
      "rdb$user_privileges",
  };
  Reader reader(path);
  std::vector<std::string> catalogue;
  for (const char* sql : kQueries) {
    const std::vector<std::string> rows = reader.Rows(sql);
    catalogue.insert(catalogue.end(), rows.begin(), rows.end());
  }
  for (const std::string& generator :
       reader.Rows("select trim(rdb$generator_name) from rdb$generators where "
                   "coalesce(rdb$system_flag, 0) = 0")) {
    catalogue.push_back(generator + " = " +
                        reader.Rows("select gen_id(" + generator + ", 0) from rdb$database").at(0));
  }
  for (const std::string& table : reader.Rows("select trim(rdb$relation_name) from rdb$relations "
                                              "where coalesce(rdb$system_flag, 0) = 0 "
                                              "and rdb$view_blr is null")) {
    catalogue.push_back(table + " rows " + reader.Rows("select count(*) from " + table).at(0));
  }
  std::sort(catalogue.begin(), catalogue.end());
  return catalogue;
}

// The entries of `catalogue` that `other` lacks.
std::vector<std::string> Missing(const std::vector<std::string>& catalogue,
                                 const std::vector<std::string>& other) {
  std::vector<std::string> missing;
  std::set_difference(catalogue.begin(), catalogue.end(), other.begin(), other.end(),
                      std::back_inserter(missing));
  return missing;
}

// Same schema: every difference is reported, each way.
void ExpectSameCatalogue(const std::string& path, const std::string& reference) {
  const std::vector<std::string> made = Catalogue(path);
  const std::vector<std::string> expected = Catalogue(reference);
  EXPECT_EQ(Missing(expected, made), std::vector<std::string>()) << "missing from the database";
  EXPECT_EQ(Missing(made, expected), std::vector<std::string>()) << "more in the database";
}

// The template copy of each test is the database scripts/make-database made;
// beside it, a new empty database as the new database wizard makes one, and
// the program folder of the connection module with the shipped script.
class CemSchemaScriptTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    folder_ = Database().Folder() + "/";
    app_ini_ = std::make_unique<TIniFile>(folder_ + "app.ini");
    usr_ini_ = std::make_unique<TIniFile>(folder_ + "usr.ini");
    std::filesystem::copy_file(ZIN_TEST_SCHEMA_SCRIPT, folder_ + "cem.sql");
  }

  // A new empty database as the new database wizard makes one (page size
  // 8192, ISO8859_1), made by isql so that no engine of this process holds
  // it. Forced writes go off: the schema manager commits every statement,
  // and each commit would otherwise wait for the disk.
  std::string NewDatabase() const {
    const std::string path = folder_ + "new.fdb";
    std::ofstream(folder_ + "create.sql")
        << "create database '" << path << "' page_size 8192 default character set ISO8859_1;\n";
    const auto made = testsupport::RunProcess(
        {testsupport::IsqlPath(), "-q", "-user", "SYSDBA", "-i", folder_ + "create.sql"});
    EXPECT_EQ(made.exit_code, 0) << made.output;
    const auto async =
        testsupport::RunProcess({ZIN_TEST_GFIX, "-write", "async", "-user", "SYSDBA", path});
    EXPECT_EQ(async.exit_code, 0) << async.output;
    return path;
  }

  // Opens the database through a module with the schema id "cem"; returns the
  // module (open) after its schema manager ran.
  std::unique_ptr<TZinIbxDataModule> Open(const std::string& path) {
    auto module = std::make_unique<TZinIbxDataModule>(app_ini_.get(), usr_ini_.get());
    module->SetProgramFolder(folder_);
    module->SetSchemaID("cem");
    module->SetActionHandler(TSchemaAction::AfterStatement, [this] { ++statements_run_; });
    module->SetAllowApplySchemaUpdates([this](TZinIbxDataModule*, bool&) { ++clearances_asked_; });
    rtl::TStringList params;
    params.Add("ALIASNAME=oak");
    params.Add("USERNAME=SYSDBA");
    params.Add("DATABASENAME=" + path);
    module->Open(params);
    return module;
  }

  testsupport::ScopedMonitoringSwitch monitoring_;  // a module sets it process-wide
  std::string folder_;
  std::unique_ptr<TIniFile> app_ini_;
  std::unique_ptr<TIniFile> usr_ini_;
  int statements_run_ = 0;
  int clearances_asked_ = 0;
};

TEST_F(CemSchemaScriptTest, GivesAnEmptyDatabaseTheSchemaMakeDatabaseGives) {
  const std::string path = NewDatabase();
  {
    const auto module = Open(path);
    EXPECT_EQ(module->LocalSchemaRevision(), ScriptRevision());
    EXPECT_EQ(module->DataSchemaRevision(), ScriptRevision());
  }
  EXPECT_EQ(statements_run_, ScriptRevision());
  ExpectSameCatalogue(path, DatabasePath());
}

// A run that stopped halfway (here: a script of half the statements) goes on
// with the next statement, procedures and triggers included.
TEST_F(CemSchemaScriptTest, ARunCutShortResumesAtTheNextStatement) {
  const std::string path = NewDatabase();
  const int half = ScriptRevision() / 2;
  std::ofstream(folder_ + "cem.sql", std::ios::binary | std::ios::trunc) << ScriptHead(half);
  EXPECT_EQ(Open(path)->DataSchemaRevision(), half);

  std::filesystem::copy_file(ZIN_TEST_SCHEMA_SCRIPT, folder_ + "cem.sql",
                             std::filesystem::copy_options::overwrite_existing);
  statements_run_ = 0;
  EXPECT_EQ(Open(path)->DataSchemaRevision(), ScriptRevision());
  EXPECT_EQ(statements_run_, ScriptRevision() - half);
  ExpectSameCatalogue(path, DatabasePath());
}

TEST_F(CemSchemaScriptTest, ADatabaseMadeByMakeDatabaseIsAlreadyAtTheRevision) {
  const auto module = Open(DatabasePath());
  EXPECT_EQ(module->DataSchemaRevision(), ScriptRevision());
  EXPECT_EQ(module->LocalSchemaRevision(), ScriptRevision());
  EXPECT_EQ(statements_run_, 0);
  EXPECT_EQ(clearances_asked_, 0);
}

}  // namespace
}  // namespace zin

#include "commons/ibexpress/ZinIbxDataModule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBQuery.h"
#include "commons/utils/IniFiles.h"
#include "support/ScopedMonitoringSwitch.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"

namespace zin {
namespace {

using testsupport::ReadFileOrEmpty;
using testsupport::WriteFile;

// Reads one number through the module's own connection.
std::int64_t QueryInt(TZinIbxDataModule& module, const std::string& sql) {
  ibx::TIBQuery query(&module.IBDatabase());
  query.SQL().Add(sql);
  query.Open();
  const std::int64_t value = query.Fields(0).AsInt64();
  query.Close();
  return value;
}

// A module on a fresh database without the revision table (the test
// databases record the cemetery schema's revision; these tests start before
// any), with its INI files and schema scripts in the test's folder and the
// schema id TEST.
class ZinIbxDataModuleTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    Database().RunSql("drop table sy_sch_revisions;");
    folder_ = Database().Folder() + "/";
    app_ini_ = std::make_unique<TIniFile>(folder_ + "app.ini");
    usr_ini_ = std::make_unique<TIniFile>(folder_ + "usr.ini");
  }

  std::unique_ptr<TZinIbxDataModule> MakeModule() {
    auto module = std::make_unique<TZinIbxDataModule>(app_ini_.get(), usr_ini_.get());
    module->SetProgramFolder(folder_);
    module->SetSchemaID("TEST");
    module->SetActionHandler(TSchemaAction::AfterStatement, [this] { ++statements_run_; });
    return module;
  }

  rtl::TStringList Params() const {
    rtl::TStringList params;
    params.Add("ALIASNAME=test");
    params.Add("USERNAME=SYSDBA");
    params.Add("DATABASENAME=" + DatabasePath());
    return params;
  }

  // Reads one number on a connection of its own.
  std::int64_t Scalar(const std::string& sql) const {
    return testsupport::ScalarOn(DatabasePath(), sql);
  }

  std::int64_t Revision(const std::string& name) const {
    return Scalar(
        "select coalesce(max(revision_value), -1) from sy_sch_revisions where revision_name = '" +
        name + "'");
  }

  bool TableExists(const std::string& name) const {
    return Scalar("select count(*) from rdb$relations where rdb$relation_name = '" + name + "'") ==
           1;
  }

  testsupport::ScopedMonitoringSwitch monitoring_;  // a module sets it process-wide
  std::string folder_;
  std::unique_ptr<TIniFile> app_ini_;
  std::unique_ptr<TIniFile> usr_ini_;
  int statements_run_ = 0;
};

TEST_F(ZinIbxDataModuleTest, AFreshDatabaseGetsTheRevisionTableAndTheWholeRootScript) {
  WriteFile(folder_ + "TEST.sql",
            "create table t1 (id integer)#\n"
            "insert into t1 values (1)#\n"
            "create table t2 (id integer)#\n");
  {
    auto module = MakeModule();
    module->Open(Params());
    EXPECT_EQ(module->DataSchemaRevision(), 3);
    EXPECT_EQ(module->LocalSchemaRevision(), 3);
    EXPECT_EQ(statements_run_, 3);
  }
  EXPECT_TRUE(TableExists("T2"));
  EXPECT_EQ(Revision("TEST"), 3);
  EXPECT_EQ(Scalar("select count(*) from rdb$user_privileges where rdb$relation_name = "
                   "'SY_SCH_REVISIONS' and rdb$user = 'PUBLIC' and rdb$privilege = 'S'"),
            1);
  EXPECT_EQ(ReadFileOrEmpty(folder_ + "app.ini").find("TEST.sql"), std::string::npos)
      << "the last file's count is never stored";

  statements_run_ = 0;
  auto again = MakeModule();
  bool asked = false;
  again->SetAllowApplySchemaUpdates([&asked](TZinIbxDataModule*, bool&) { asked = true; });
  again->Open(Params());
  EXPECT_EQ(statements_run_, 0);
  EXPECT_FALSE(asked) << "nothing to do asks no clearance";
  EXPECT_EQ(again->DataSchemaRevision(), 3);
}

TEST_F(ZinIbxDataModuleTest, ResumesInTheFileWhereTheDataRevisionEnds) {
  app_ini_->WriteString("TEST Schema Manager", "a.sql", "10");
  app_ini_->WriteString("TEST Schema Manager", "b.sql", "5");
  app_ini_->WriteString("TEST Schema Manager", "Revision", "99");
  std::string b;
  for (int i = 1; i <= 5; ++i) b += "create table b" + std::to_string(i) + " (id integer)#\n";
  WriteFile(folder_ + "b.sql", b);
  Database().RunSql(
      "create table sy_sch_revisions (revision_name varchar(50) not null primary key, "
      "revision_value integer not null); commit; insert into sy_sch_revisions values ('TEST', "
      "12);");

  auto module = MakeModule();
  module->Open(Params());
  EXPECT_EQ(module->DataSchemaRevision(), 15);
  EXPECT_EQ(QueryInt(*module, "select count(*) from rdb$relations where rdb$relation_name = 'B2'"),
            0);
  EXPECT_EQ(QueryInt(*module,
                     "select count(*) from rdb$relations where rdb$relation_name in ('B3', 'B5')"),
            2);
  EXPECT_EQ(app_ini_->ReadString("TEST Schema Manager", "Revision", "gone"), "gone");
}

TEST_F(ZinIbxDataModuleTest, RefusesADatabaseAheadOfTheApplication) {
  WriteFile(folder_ + "TEST.sql", "create table t1 (id integer)#\n");
  Database().RunSql(
      "create table sy_sch_revisions (revision_name varchar(50) not null primary key, "
      "revision_value integer not null); commit; insert into sy_sch_revisions values ('TEST', "
      "10);");
  auto module = MakeModule();
  try {
    module->Open(Params());
    FAIL() << "expected the schema manager to refuse";
  } catch (const TZinIbxSchemaManagerException& e) {
    EXPECT_EQ(e.SimpleMessage(), "Your data requires a newer version of this application.");
    EXPECT_EQ(e.DetailedMessage(), "Data Revision = 10\r\nApp Revision = 1");
  }
  EXPECT_FALSE(module->IBDatabase().Connected());
  EXPECT_FALSE(TableExists("T1"));
}

TEST_F(ZinIbxDataModuleTest, AThrottleThatIsNoNumberBlocksEveryDatabaseWithARow) {
  WriteFile(folder_ + "TEST.sql", "create table t1 (id integer)#\n");
  app_ini_->WriteString("TEST Schema Manager Throttles", "OTHER", "abc");
  Database().RunSql(
      "create table sy_sch_revisions (revision_name varchar(50) not null primary key, "
      "revision_value integer not null); commit; insert into sy_sch_revisions values ('OTHER', "
      "0);");
  auto module = MakeModule();
  try {
    module->Open(Params());
    FAIL() << "expected the throttle to refuse";
  } catch (const TZinIbxSchemaManagerException& e) {
    EXPECT_EQ(e.DetailedMessage(),
              "Throttle Data = 0, Throttle Local = -1, Throttle Schema = OTHER\r\n"
              "Data Revision = -1, Local Revision = 1, Schema = TEST");
  }
}

TEST_F(ZinIbxDataModuleTest, ARefusedClearanceChangesNothing) {
  WriteFile(folder_ + "TEST.sql", "create table t1 (id integer)#\n");
  auto module = MakeModule();
  module->SetAllowApplySchemaUpdates([](TZinIbxDataModule*, bool& allow) { allow = false; });
  EXPECT_THROW(module->Open(Params()), rtl::EAbort);
  EXPECT_FALSE(TableExists("SY_SCH_REVISIONS"));
}

TEST_F(ZinIbxDataModuleTest, AFailingStatementGetsThreeAttemptsAndKeepsTheCommittedCount) {
  WriteFile(folder_ + "TEST.sql",
            "create table t1 (id integer)#\n"
            "insert into no_such_table values (1)#\n"
            "create table t3 (id integer)#\n");
  auto module = MakeModule();
  EXPECT_THROW(module->Open(Params()), rtl::EDatabaseError);
  EXPECT_EQ(module->ApplyUpdateAttempts(), 3);
  EXPECT_FALSE(module->IBDatabase().Connected());
  EXPECT_TRUE(TableExists("T1"));
  EXPECT_FALSE(TableExists("T3"));
  EXPECT_EQ(Revision("TEST"), 1);
}

TEST_F(ZinIbxDataModuleTest, AppliesAndCountsThePatchOfTheCurrentRevision) {
  WriteFile(folder_ + "TEST.sql", "create table t1 (id integer)#\n");
  WriteFile(folder_ + "p1.sql", "insert into t1 values (1)#\ninsert into t1 values (2)#\n");
  auto module = MakeModule();
  module->Open(Params());
  app_ini_->WriteString("TEST Schema Patch", "p0.sql", "1");
  app_ini_->WriteString("TEST Schema Patch", "p1.sql", "1");  // the later line wins
  module->Open(Params());
  EXPECT_EQ(module->DataSchemaPatchRevision(), 2);
  EXPECT_EQ(QueryInt(*module, "select count(*) from t1"), 2);
  module->Open(Params());
  EXPECT_EQ(QueryInt(*module, "select count(*) from t1"), 2)
      << "an applied patch does not run again";
}

TEST_F(ZinIbxDataModuleTest, HandsOutServerValues) {
  WriteFile(folder_ + "TEST.sql", "create table t1 (id integer)#\n");
  auto module = MakeModule();
  module->Open(Params());
  const std::int32_t first = module->NewIDs(5);
  EXPECT_EQ(module->NewID(), first + 1);
  EXPECT_EQ(module->CurrentUser(), "SYSDBA");
  EXPECT_GT(module->CurrentDate(), 40000.0);
  EXPECT_GT(module->ConnectionID(), 0);
}

TEST_F(ZinIbxDataModuleTest, TracesToTheFileOnlyWhenTheTargetAllowsIt) {
  WriteFile(folder_ + "TEST.sql", "create table t1 (id integer)#\n");
  struct Case {
    const char* send_to;  // nullptr: the key is absent
    bool to_file;
  };
  for (const Case c :
       {Case{nullptr, true}, Case{"FILE", true}, Case{"file", false}, Case{"TRACE", false}}) {
    const std::string trace = folder_ + "trace.txt";
    std::remove(trace.c_str());
    usr_ini_->EraseSection("InterbaseTrace");
    usr_ini_->WriteString("InterbaseTrace", "EnableInterbaseTrace", "1");
    usr_ini_->WriteString("InterbaseTrace", "ExecuteQuery", "1");
    usr_ini_->WriteString("InterbaseTrace", "OutputPathFileName", trace);
    if (c.send_to) usr_ini_->WriteString("InterbaseTrace", "SendOutputTo", c.send_to);
    {
      auto module = MakeModule();
      module->Open(Params());
      module->NewID();
    }
    EXPECT_EQ(ReadFileOrEmpty(trace).find("gen_id(SysGenerator, 1)") != std::string::npos,
              c.to_file)
        << (c.send_to ? c.send_to : "(absent)");
  }
}

}  // namespace
}  // namespace zin

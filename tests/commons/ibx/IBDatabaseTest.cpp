#include "commons/ibx/IBDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "commons/ibx/IBDatabaseInfo.h"
#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTestDatabase.h"

namespace ibx {
namespace {

using testing::IBDatabaseFixture;
using testing::TempFolder;

using IBDatabaseTest = IBDatabaseFixture;

TEST_F(IBDatabaseTest, CreatesDatabaseWithLatin1DefaultAndUtf8Connection) {
  EXPECT_EQ(Scalar("select trim(rdb$character_set_name) from rdb$database"), "ISO8859_1");
  EXPECT_EQ(Scalar("select trim(c.rdb$character_set_name) from mon$attachments a"
                   " join rdb$character_sets c on c.rdb$character_set_id = a.mon$character_set_id"
                   " where a.mon$attachment_id = current_connection"),
            "UTF8");
  EXPECT_EQ(Scalar("select trim(current_user) from rdb$database"), "SYSDBA");
  TIBDatabaseInfo info(&db_);
  EXPECT_GE(info.ODSMajorVersion(), 12);
  EXPECT_GE(info.ODSMinorVersion(), 0);
}

TEST_F(IBDatabaseTest, ReopensAnExistingFileEmbedded) {
  Exec({"create table t (id integer)", "insert into t values (7)"});
  db_.Close();
  EXPECT_FALSE(db_.Connected());
  db_.Open();
  EXPECT_EQ(Scalar("select id from t"), "7");
}

TEST_F(IBDatabaseTest, CloseRollsBackAndNeverCommits) {
  Exec({"create table t (id integer)"});
  TIBSQL sql(&db_);
  sql.SetSQLText("insert into t values (1)");
  sql.ExecQuery();
  ASSERT_TRUE(default_transaction_.InTransaction());
  db_.Close();
  EXPECT_FALSE(default_transaction_.InTransaction());
  db_.Open();
  EXPECT_EQ(Scalar("select count(*) from t"), "0");
}

TEST_F(IBDatabaseTest, HooksRunAfterConnectAndDisconnect) {
  std::vector<std::string> calls;
  db_.SetAfterConnect([&] { calls.push_back("connect"); });
  db_.SetAfterDisconnect([&] { calls.push_back("disconnect"); });
  db_.Close();
  db_.Open();
  EXPECT_EQ(calls, (std::vector<std::string>{"disconnect", "connect"}));
  db_.SetAfterConnect(nullptr);
  db_.SetAfterDisconnect(nullptr);
}

TEST_F(IBDatabaseTest, TraceHookSeesEachStatementButNoPassword) {
  std::vector<std::string> lines;
  db_.SetTraceFlags(kAllTraceFlags);
  db_.SetOnTrace([&](TTraceFlag, const std::string& text) { lines.push_back(text); });
  db_.Close();
  db_.Params().SetValues("password", "secret-word");
  db_.Open();
  TIBQuery query(&db_);
  query.SetSQLText("select 1 from rdb$database");
  query.Open();
  query.Close();
  bool saw_statement = false;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("secret-word"), std::string::npos) << line;
    if (line == "[Execute] select 1 from rdb$database") saw_statement = true;
  }
  EXPECT_TRUE(saw_statement);

  lines.clear();
  DisableMonitoring();
  query.Open();
  query.Close();
  EnableMonitoring();
  EXPECT_TRUE(lines.empty());
  db_.SetOnTrace(nullptr);
}

TEST(IBDatabaseRouteTest, ClassifiesDatabaseNames) {
  struct Case {
    const char* name;
    TDatabaseRoute route;
  };
  const Case cases[] = {
      {"/var/lib/data/cem.fdb", TDatabaseRoute::Embedded},
      {"relative/cem.fdb", TDatabaseRoute::Embedded},
      {"C:\\DATA\\X.FDB", TDatabaseRoute::Embedded},
      {"/data/user@host/cem.fdb", TDatabaseRoute::Embedded},
      {"db1:/data/cem.fdb", TDatabaseRoute::Tcp},
      {"db1/3051:/data/cem.fdb", TDatabaseRoute::Tcp},
      {"inet://db1:3050//data/cem.fdb", TDatabaseRoute::Tcp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DatabaseRoute(c.name), c.route);
  }
}

TEST(IBDatabaseRouteTest, RefusesNamedPipeSpxAndEmptyNames) {
  for (const char* name : {"\\\\server\\data\\cem.fdb", "server@vol:cem.fdb", "  "}) {
    SCOPED_TRACE(name);
    TIBDatabase db;
    db.SetDatabaseName(name);
    EXPECT_THROW(db.Open(), EIBClientError);
    EXPECT_FALSE(db.Connected());
  }
  try {
    DatabaseRoute("\\\\server\\data\\cem.fdb");
    FAIL();
  } catch (const EIBClientError& e) {
    EXPECT_NE(e.Message().find("Named-pipe"), std::string::npos);
  }
  try {
    DatabaseRoute("server@vol:cem.fdb");
    FAIL();
  } catch (const EIBClientError& e) {
    EXPECT_NE(e.Message().find("SPX"), std::string::npos);
  }
}

TEST(IBDatabaseConnectTest, ServerThatDoesNotAnswerFailsInBoundedTime) {
  TIBDatabase db;
  db.SetDatabaseName("127.0.0.1/1:/tmp/no-such-database.fdb");
  db.Params().SetValues("user_name", "SYSDBA");
  db.Params().SetValues("password", "masterkey");
  db.SetConnectTimeout(3);
  const auto start = std::chrono::steady_clock::now();
  try {
    db.Open();
    FAIL() << "connected to a closed port";
  } catch (const EIBInterBaseError& e) {
    EXPECT_FALSE(e.Message().empty());
    EXPECT_EQ(e.Message().find("masterkey"), std::string::npos);
    EXPECT_NE(e.IBErrorCode(), 0);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(db.Connected());
}

TEST(IBDatabaseConnectTest, MissingFileReportsTheServerMessage) {
  TempFolder folder;
  TIBDatabase db;
  db.SetDatabaseName(folder.File("missing.fdb"));
  try {
    db.Open();
    FAIL();
  } catch (const EIBInterBaseError& e) {
    EXPECT_STREQ(e.ClassName(), "EIBInterBaseError");
    EXPECT_FALSE(e.Message().empty());
  }
}

TEST(IBDatabaseConnectTest, RefusesUnknownParametersAndLoginPrompt) {
  TempFolder folder;
  TIBDatabase db;
  db.SetDatabaseName(folder.File("x.fdb"));
  db.Params().Add("no_such_option=1");
  EXPECT_THROW(db.CreateDatabase(), EIBClientError);
  EXPECT_THROW(db.SetLoginPrompt(true), EIBClientError);
  EXPECT_THROW(db.SetSQLDialect(1), EIBClientError);
}

}  // namespace
}  // namespace ibx

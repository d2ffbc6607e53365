// The exporter on a database server, stopped while it works on the database.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/BuildVersion.h"
#include "support/ChildProcess.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

namespace webexport {
namespace {

namespace fs = std::filesystem;

constexpr char kAdminPassword[] = "Fb-Admin-1";
constexpr auto kDeadline = std::chrono::seconds(120);

// Waits for `done` up to the deadline; false when it never came.
template <class Condition>
bool WaitFor(Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The first column of the first row of `sql`, read on a transaction of its own.
std::string Read(ibx::TIBDatabase& database, const std::string& sql) {
  ibx::TIBTransaction transaction(&database);
  ibx::TIBQuery query(&database);
  query.SetTransaction(&transaction);
  query.SQL().Add(sql);
  transaction.StartTransaction();
  query.Open();
  std::string value = query.Eof() ? std::string() : query.Fields(0).AsString();
  query.Close();
  transaction.Commit();
  return value;
}

// The database client catches SIGTERM too and would shut the export's
// connection down under it. Stopped while it waits for a row another
// connection holds, the export still ends its own way: its message names the
// signal, exit code 1, no script, nothing stored.
TEST(QVWebExpServerTest, TerminationWhileWaitingOnTheDatabaseIsReportedByItsSignal) {
  testsupport::TestDatabase database;
  const std::string out = database.Folder() + "/web";
  fs::create_directory(out);
  database.RunSql("update QV_OPTIONS set WEBEXPORTPATH = '" + out + "';");
  testsupport::TcpServer server;  // stopped before the database goes
  ASSERT_EQ(server.Start(database.Folder(), kAdminPassword), "");
  const std::string name = server.Server() + ":" + database.Path();

  ibx::TIBDatabase holder;
  holder.SetDatabaseName(name);
  holder.Params().Add("user_name=SYSDBA");
  holder.Params().Add(std::string("password=") + kAdminPassword);
  holder.Open();
  const std::string since = Read(holder, "select EXPORTSINCEDATE from QV_OPTIONS");
  // The options row, which the export updates last, is held.
  ibx::TIBTransaction hold(&holder);
  ibx::TIBSQL update(&holder);
  update.SetTransaction(&hold);
  hold.StartTransaction();
  update.SetSQLText("update QV_OPTIONS set EXPORTSINCEDATE = EXPORTSINCEDATE");
  update.ExecQuery();

  testsupport::ChildProcess exporter(
      {QVWEBEXP_PATH, "user=SYSDBA", std::string("password=") + kAdminPassword, "database=" + name},
      {}, database.Folder() + "/export.out");
  ASSERT_TRUE(WaitFor([&] {
    return exporter.Poll() ||
           Read(holder,
                "select count(*) from MON$STATEMENTS where MON$STATE = 1 and MON$ATTACHMENT_ID "
                "<> CURRENT_CONNECTION and MON$SQL_TEXT starting with 'update QV_OPTIONS'") != "0";
  })) << exporter.Output();
  ASSERT_FALSE(exporter.Poll()) << exporter.Output();

  ASSERT_TRUE(exporter.Signal(SIGTERM));
  ASSERT_TRUE(WaitFor([&] { return exporter.Poll() || !exporter.SignalPending(SIGTERM); }));
  hold.Rollback();
  const std::optional<int> status =
      exporter.WaitOrKill(std::chrono::duration_cast<std::chrono::milliseconds>(kDeadline));
  ASSERT_TRUE(status.has_value()) << "the export never ended:\n" << exporter.Output();
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  EXPECT_EQ(exporter.Output(), fmt::format("{}, Build {}.{}.{}.{}\n{}\n\n",
                                           rtl::build::kFileDescription, rtl::build::kVersionMajor,
                                           rtl::build::kVersionMinor, rtl::build::kVersionRelease,
                                           rtl::build::kVersionBuild, rtl::build::kCopyright) +
                                   "Exception: The export was stopped by SIGTERM.\n");
  EXPECT_TRUE(fs::is_empty(out));
  EXPECT_EQ(Read(holder, "select EXPORTSINCEDATE from QV_OPTIONS"), since);
}

}  // namespace
}  // namespace webexport

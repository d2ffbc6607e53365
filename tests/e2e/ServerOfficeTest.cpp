// The README's server office, on a database server the test starts with a
// security database of its own (so that names and passwords are checked for
// real): the README's own line makes the database on the server, the new
// database wizard's users module makes the users and their groups in it, and
// the desk's log-in as an ordinary staff user (not SYSDBA) opens the
// database the README's desk line names, with the staff rights, and works
// on the records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "commons/admin/ZinNewDatabaseDM.h"
#include "commons/ibexpress/ZinIbxAuthDataModule.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformSandbox.h"
#include "support/ScopedMonitoringSwitch.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

namespace {

namespace fs = std::filesystem;

constexpr char kAdminPassword[] = "Office-Admin-3";
constexpr char kStaffPassword[] = "Desk-Staff-3";

// The command lines (indented by four blanks) of the README's section
// "## A server office", in order.
std::vector<std::string> ServerOfficeLines() {
  std::ifstream in(ZIN_E2E_README);
  std::vector<std::string> lines;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) inside = line == "## A server office";
    if (inside && line.rfind("    ", 0) == 0) lines.push_back(line.substr(4));
  }
  return lines;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

class ServerOfficeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.Path() + "/server";
    fs::create_directories(root_);
    // A machine meant to run these tests has the server: one that cannot
    // start is a failure, not a reason to skip.
    const std::string why = server_.Start(root_, kAdminPassword);
    ASSERT_TRUE(why.empty()) << "the database server did not start: " << why;
  }

  // A README line with its placeholders filled in for the test's server.
  std::string Filled(const std::string& line) const {
    std::string text = Replace(line, "<server>", server_.Server());
    return Replace(text, "<folder>", root_);
  }

  // Opens `database` as the desk's log-in does, as `user`.
  void Open(zin::TZinIbxDataModule& connection, const std::string& database,
            const std::string& user, const std::string& password) {
    connection.SetUseSchemaManager(false);
    rtl::TStringList params;
    params.Add("USERNAME=" + user);
    params.Add("PASSWORD=" + password);
    params.Add("DATABASENAME=" + database);
    connection.Open(params);
  }

  testsupport::SecurityDatabaseLock lock_;
  testsupport::ScopedMonitoringSwitch monitoring_;
  zin::testing::ScratchFolder scratch_;
  std::string root_;
  testsupport::TcpServer server_;
};

TEST_F(ServerOfficeTest, ReadmeRoadMakesTheDatabaseAndAStaffDeskLogsIn) {
  const std::vector<std::string> lines = ServerOfficeLines();
  ASSERT_EQ(lines.size(), 2u) << "the make-database line and the desk's line";
  const std::regex make_line(R"(bash scripts/make-database (\S+))");
  const std::regex desk_line(R"(QVDesktop (\S+))");
  std::smatch made_name, desk_name;
  ASSERT_TRUE(std::regex_match(lines[0], made_name, make_line)) << lines[0];
  ASSERT_TRUE(std::regex_match(lines[1], desk_name, desk_line)) << lines[1];
  const std::string database = Filled(made_name[1]);
  EXPECT_EQ(Filled(desk_name[1]), database) << "the desks open the database made";

  // The README's line as the administrator types it, in the repository; the
  // password it asks for on a terminal comes from the environment here.
  const testsupport::ProcessResult made =
      testsupport::RunProcess({"/usr/bin/env", "BUILD_DIR=" ZIN_TEST_BUILD_DIR, "ISC_USER=SYSDBA",
                               std::string("ISC_PASSWORD=") + kAdminPassword, "/bin/bash", "-c",
                               "cd '" ZIN_E2E_SOURCE_DIR "' && " + Filled(lines[0])});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  EXPECT_EQ(made.output.find(kAdminPassword), std::string::npos) << made.output;

  // The users and groups, as the wizard's users page leaves them and its
  // finish writes them into the open database: STAFF in the staff group.
  {
    zin::TIniFile ini(scratch_.Path() + "/admin.ini");
    zin::TZinIbxDataModule connection(&ini, &ini);
    Open(connection, database, "SYSDBA", kAdminPassword);
    zin::TZinNewDatabaseDataModule wizard("QVDesktop");
    wizard.Tables().users.push_back({"STAFF", "Sam", "Staff", true, true});
    wizard.Tables().memberships.emplace_back("STAFF", "QVDESKTOP_STAFF");
    wizard.Tables().passwords.Add(std::string("STAFF=") + kStaffPassword);
    std::vector<std::string> errors;
    wizard.SaveUsers(connection, [&](const std::exception& e) { errors.emplace_back(e.what()); });
    EXPECT_EQ(errors, std::vector<std::string>());
    connection.Close();
  }

  // The desk's log-in as STAFF: staff rights, no administration, and the
  // records are the desk's to read and write.
  zin::TIniFile ini(scratch_.Path() + "/desk.ini");
  zin::TZinIbxDataModule desk(&ini, &ini);
  Open(desk, database, "STAFF", kStaffPassword);
  {
    zin::TZinIbxAuthDataModule rights(desk, "qv");
    EXPECT_TRUE(rights.IsGroupMember("QVDESKTOP_STAFF"));
    EXPECT_TRUE(rights.Permits("qv_edit"));
    EXPECT_TRUE(rights.Permits("qv_view"));
    EXPECT_FALSE(rights.Permits("sy_admin_auth"));
  }
  ibx::TIBTransaction transaction(&desk.IBDatabase());
  ibx::TIBSQL insert(&desk.IBDatabase());
  insert.SetTransaction(&transaction);
  transaction.StartTransaction();
  insert.SetSQLText(
      "insert into CEMCF (CODE, NAME, LEVEL1NAME, ISPRIMARYCEMETERY)"
      " values ('OAK', 'Oakwood', 'Oakwood', 'Y')");
  insert.ExecQuery();
  transaction.Commit();
  ibx::TIBQuery query(&desk.IBDatabase());
  query.SetTransaction(&transaction);
  transaction.StartTransaction();
  query.SQL().Add("select NAME, LASTEDITUSER from CEMCF where CODE = 'OAK'");
  query.Open();
  ASSERT_FALSE(query.Eof());
  EXPECT_EQ(query.Fields(0).AsString(), "Oakwood");
  EXPECT_EQ(query.Fields(1).AsString(), "STAFF");
  query.Close();
  transaction.Commit();
  desk.Close();
}

}  // namespace

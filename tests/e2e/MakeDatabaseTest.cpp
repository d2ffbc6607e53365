// scripts/make-database: options it does not know are refused, a run
// killed halfway leaves no half-made database under the name asked for, a
// server name makes the database on that server with the log-in of the
// environment, and the demo organisation is a cemetery office's records that
// hold together.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/PlatformSandbox.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"
#include "support/TestServer.h"

namespace {

namespace fs = std::filesystem;

class MakeDatabaseTest : public ::testing::Test {
 protected:
  zin::testing::ScratchFolder scratch_;
  fs::path folder_ = scratch_.Path();
};

TEST_F(MakeDatabaseTest, UnknownOptionsAreRefusedWherever) {
  const std::string path = (folder_ / "x.fdb").string();
  const std::vector<std::vector<std::string>> cases = {
      {path, "--bogus"}, {"--bogus", path}, {path, "-d"}, {path, "--demo", "--"}};
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(arguments[0] + " " + arguments[1]);
    std::vector<std::string> argv{testsupport::MakeDatabasePath()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const testsupport::ProcessResult result = testsupport::RunProcess(argv);
    EXPECT_EQ(result.exit_code, 2) << result.output;
    EXPECT_NE(result.output.find("unknown option"), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(ZIN_TEST_BUILD_DIR "/--bogus"));
  }
}

// The schema run is killed with the script (kill -9: no clean-up runs). The
// name asked for stays free, and the next run makes the database.
TEST_F(MakeDatabaseTest, KilledRunLeavesNoDatabaseUnderTheFinalName) {
  const fs::path stub = folder_ / "killing-isql";
  std::ofstream(stub) << "#!/bin/bash\n"
                         "# Starts the database the script asks for, then kills the script.\n"
                         "input=${@: -1}\n"
                         "path=$(sed -n \"s/^create database '\\(.*\\)' page_size.*/\\1/p\" "
                         "\"$input\")\n"
                         "printf 'half-made' > \"$path\"\n"
                         "kill -9 $PPID\n";
  fs::permissions(stub, fs::perms::owner_all);
  const std::string path = (folder_ / "cemetery.fdb").string();
  // The variable goes to the script only: env execs it, so the stub's
  // parent is still the script.
  const testsupport::ProcessResult killed =
      testsupport::RunProcess({"/usr/bin/env", "ZIN_ISQL=" + stub.string(),
                               testsupport::MakeDatabasePath(), path, ZIN_TEST_BUILD_DIR});
  EXPECT_NE(killed.exit_code, 0) << killed.output;
  EXPECT_FALSE(fs::exists(path));

  const testsupport::ProcessResult made =
      testsupport::RunProcess({testsupport::MakeDatabasePath(), path, ZIN_TEST_BUILD_DIR});
  EXPECT_EQ(made.exit_code, 0) << made.output;
  EXPECT_GT(fs::file_size(path), 100000u);
}

// An office's server: the database is made there (schema and revision row
// included) by the user of the environment, whose password never shows; a
// wrong password or a second run on the same name fails and leaves what was
// there, a schema that fails halfway is dropped again; --demo needs a file
// path.
TEST_F(MakeDatabaseTest, ServerNameMakesTheDatabaseOnTheServer) {
  constexpr char kPassword[] = "Server-Admin-7";
  testsupport::TcpServer server;
  const std::string root = (folder_ / "server").string();
  const std::string why = server.Start(root, kPassword);
  if (!why.empty()) GTEST_FAIL() << "no database server could be started: " << why;
  const std::string name = server.Server() + ":" + root + "/cemetery.fdb";
  const auto make = [&](const std::string& password, const std::string& option = "",
                        const std::string& build_dir = ZIN_TEST_BUILD_DIR) {
    std::vector<std::string> argv{"/usr/bin/env", "ISC_USER=SYSDBA", "ISC_PASSWORD=" + password,
                                  testsupport::MakeDatabasePath()};
    if (!option.empty()) argv.push_back(option);
    argv.push_back(name);
    argv.push_back(build_dir);
    return testsupport::RunProcess(argv);
  };

  const testsupport::ProcessResult refused = make("wrong");
  EXPECT_NE(refused.exit_code, 0) << refused.output;
  EXPECT_FALSE(fs::exists(root + "/cemetery.fdb"));
  const testsupport::ProcessResult demo = make(kPassword, "--demo");
  EXPECT_EQ(demo.exit_code, 2) << demo.output;
  const fs::path broken = folder_ / "broken-build/generated/schema";
  fs::create_directories(broken);
  std::ofstream(broken / "cemetery.sql") << "create table HALF (A integer);\ncreate table (;\n";
  std::ofstream(broken / "cem.count") << "2\n";
  const testsupport::ProcessResult failed =
      make(kPassword, "", (folder_ / "broken-build").string());
  EXPECT_NE(failed.exit_code, 0) << failed.output;
  EXPECT_NE(failed.output.find("the schema script failed"), std::string::npos) << failed.output;
  EXPECT_FALSE(fs::exists(root + "/cemetery.fdb")) << failed.output;

  const testsupport::ProcessResult made = make(kPassword);
  ASSERT_EQ(made.exit_code, 0) << made.output;
  EXPECT_EQ(made.output.find(kPassword), std::string::npos) << made.output;
  ibx::TIBDatabase database;
  database.SetDatabaseName(name);
  database.Params().Add("user_name=SYSDBA");
  database.Params().Add(std::string("password=") + kPassword);
  database.Open();
  {
    ibx::TIBTransaction transaction(&database);
    ibx::TIBQuery query(&database);
    query.SetTransaction(&transaction);
    query.SQL().Add(
        "select (select count(*) from rdb$relations where rdb$relation_name = 'CEMPLOT'), "
        "(select count(*) from sy_sch_revisions where revision_name = 'cem'), "
        "m.MON$FORCED_WRITES from MON$DATABASE m");
    transaction.StartTransaction();
    query.Open();
    EXPECT_EQ(query.Fields(0).AsInteger(), 1);
    EXPECT_EQ(query.Fields(1).AsInteger(), 1);
    EXPECT_EQ(query.Fields(2).AsInteger(), 1);
    query.Close();
    transaction.Commit();
  }
  database.Close();

  const testsupport::ProcessResult again = make(kPassword);
  EXPECT_NE(again.exit_code, 0) << again.output;
  EXPECT_NO_THROW(database.Open()) << "the database made first is still there";
  database.Close();
}

// A figure of the demo organisation: the count a query gives and the range
// it must lie in.
struct DemoFigure {
  const char* what;
  std::string select;
  std::int64_t at_least;
  std::int64_t at_most;
};

constexpr char kOwnerOf[] =
    "exists (select 1 from QV_CONTACTS_DEEDS cd where cd.DEEDCEMCODE = p.CODE and "
    "cd.DEEDNBR = p.DEEDNBR and upper(cd.ISOWNER) = 'Y')";
constexpr char kOccupantOf[] =
    "exists (select 1 from CEMOCC o where o.OCCCEMCODE = p.CODE and o.OCCIDNBR = p.OCCIDNBR)";

TEST_F(MakeDatabaseTest, DemoIsTwoCemeteriesOfHundredsOfGravesWhoseRecordsHoldTogether) {
  // The records come from a script that is the same on every run.
  const std::string tool = ZIN_E2E_SCRIPTS_DIR "/../tools/demogen.py";
  for (const char* name : {"first.sql", "second.sql"}) {
    const testsupport::ProcessResult written = testsupport::RunProcess(
        {"/usr/bin/env", "python3", tool, "--out", (folder_ / name).string()});
    ASSERT_EQ(written.exit_code, 0) << written.output;
  }
  EXPECT_EQ(testsupport::ReadFile(folder_ / "first.sql"),
            testsupport::ReadFile(folder_ / "second.sql"));

  const std::string path = (folder_ / "demo.fdb").string();
  const testsupport::ProcessResult made = testsupport::RunProcess(
      {testsupport::MakeDatabasePath(), "--demo", path, ZIN_TEST_BUILD_DIR});
  ASSERT_EQ(made.exit_code, 0) << made.output;

  const std::vector<DemoFigure> figures = {
      {"cemeteries", "select count(*) from CEMCF", 2, 2},
      {"graves", "select count(*) from CEMPLOT", 300, 450},
      {"graves of the smaller cemetery",
       "select min(n) from (select count(*) n from CEMPLOT group by CODE)", 100, 450},
      {"graves with an owner", std::string("select count(*) from CEMPLOT p where ") + kOwnerOf, 100,
       450},
      {"graves with an occupant",
       std::string("select count(*) from CEMPLOT p where ") + kOccupantOf, 150, 450},
      {"occupants", "select count(*) from CEMOCC", 200, 1000},
      {"contacts", "select count(*) from QV_CONTACTS", 100, 1000},
      {"available graves", "select count(*) from CEMPLOT where STATUSCODE = 3", 30, 200},
      {"sold and reserved graves", "select count(*) from CEMPLOT where STATUSCODE in (2, 4)", 20,
       200},
      {"notes", "select count(*) from QV_NOTES", 10, 200},
      // A status that needs an owner has one; one that refuses owners has none.
      {"owner missing",
       (std::string("select count(*) from CEMPLOT p join CEMSTAT s on s.STATUSCODE = p.STATUSCODE "
                    "where upper(s.GRAVES_MUST_HAVE_OWNERYN) = 'Y' and not ") +
        kOwnerOf),
       0, 0},
      {"owner not allowed",
       (std::string("select count(*) from CEMPLOT p join CEMSTAT s on s.STATUSCODE = p.STATUSCODE "
                    "where upper(s.GRAVES_CANNOT_HAVE_OWNERYN) = 'Y' and ") +
        kOwnerOf),
       0, 0},
      {"occupied grave without occupant",
       (std::string("select count(*) from CEMPLOT p where p.STATUSCODE = 1 and not ") +
        kOccupantOf),
       0, 0},
      {"occupant without grave",
       "select count(*) from CEMOCC o where not exists (select 1 from CEMPLOT p where "
       "p.CODE = o.OCCCEMCODE and p.OCCIDNBR = o.OCCIDNBR)",
       0, 0},
      {"deed without grave",
       "select count(*) from CEMDEED d where not exists (select 1 from CEMPLOT p where "
       "p.CODE = d.DEEDCEMCODE and p.DEEDNBR = d.DEEDNBR)",
       0, 0},
      {"birth, death and burial out of order",
       "select count(*) from CEMOCC where OCCDOD > OCCDATEOFBURIAL or (OCCDOB > date "
       "'0100-01-01' and OCCDOB >= OCCDOD) or (CREMATION_DATE > date '0100-01-01' and "
       "(CREMATION_DATE < OCCDOD or CREMATION_DATE > OCCDATEOFBURIAL))",
       0, 0},
      {"burial still to come", "select count(*) from CEMOCC where OCCDATEOFBURIAL > current_date",
       0, 0},
      {"deed bought after the first burial",
       "select count(*) from CEMPLOT p join CEMDEED d on d.DEEDCEMCODE = p.CODE and d.DEEDNBR = "
       "p.DEEDNBR join CEMOCC o on o.OCCCEMCODE = p.CODE and o.OCCIDNBR = p.OCCIDNBR where "
       "d.DATEOFDEED > o.OCCDATEOFBURIAL",
       0, 0},
      {"occupancy numbers beyond the counter",
       "select count(*) from CEMPLOT p where p.OCCIDNBR > (select c.CTRLHIGHNBR from CEMCNTRL c "
       "where c.CTRLCEMCODE = p.CODE and c.CTRLTYPE = 3)",
       0, 0},
  };
  for (const DemoFigure& figure : figures) {
    SCOPED_TRACE(figure.what);
    const std::int64_t value = testsupport::ScalarOn(path, figure.select);
    EXPECT_GE(value, figure.at_least);
    EXPECT_LE(value, figure.at_most);
  }

  // The GIS map: a demo database made again beside the geodatabase an earlier
  // run made keeps its map source pointed at it.
  const fs::path gdb = folder_ / "demo-gis" / "oakhill.gdb";
  ASSERT_TRUE(fs::is_directory(gdb));
  const std::string points_at_gdb =
      "select count(*) from QV_MAPS where QV_MAP_ID = 1 and FILE_NAME = '" + gdb.string() + "'";
  EXPECT_EQ(testsupport::ScalarOn(path, points_at_gdb), 1);
  fs::remove(path);
  const testsupport::ProcessResult again = testsupport::RunProcess(
      {testsupport::MakeDatabasePath(), "--demo", path, ZIN_TEST_BUILD_DIR});
  ASSERT_EQ(again.exit_code, 0) << again.output;
  EXPECT_EQ(testsupport::ScalarOn(path, points_at_gdb), 1);
}

}  // namespace

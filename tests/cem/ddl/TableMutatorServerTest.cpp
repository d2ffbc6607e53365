// Two users saving the same occupant through a database server: this
// program (user BOB) holds the occupant read while a second process, the
// program run again with only the child test below, saves its own change
// as user ANN.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "commons/ddl/UpdateConflict.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/FormatSettings.h"
#include "support/ChildProcess.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

namespace cem {
namespace {

// Plays out two users' saves against a real database server and checks that the later one is
// refused. Each test starts a server, adds two occupants and opens BOB's store; BOB reads and
// edits, then the program starts itself again as ANN, who saves first. Environment variables tell
// the second process what to do and where, and their presence alone registers the child test.
// BOB's save must come after ANN's process has ended, or there is no conflict to find. Results are
// read back through a separate administrator connection.
constexpr char kAdminPassword[] = "Fb-Admin-1";
constexpr char kUserPassword[] = "User-Pass-1";
// Set only in the second process: what it does, and on which database.
constexpr char kChildAction[] = "ZIN_CONFLICT_CHILD_ACTION";
constexpr char kChildDatabase[] = "ZIN_CONFLICT_CHILD_DATABASE";
// A limit for the whole second process, login and save included; past it the process is stopped
// and the test fails instead of hanging.
constexpr auto kChildTimeout = std::chrono::seconds(120);

// A store of `user` on the server's database.
std::unique_ptr<TStorage> OpenStore(const std::string& database, const std::string& user) {
  auto store = std::make_unique<TStorage>();
  // Name, user, password and role must all be set before Open, which logs in with them.
  store->Database().SetDatabaseName(database);
  store->Database().Params().Add("user_name=" + user);
  store->Database().Params().Add(std::string("password=") +
                                 (user == "SYSDBA" ? kAdminPassword : kUserPassword));
  // The occupants' table is used by ANN and BOB under the administrator role that SetUp grants
  // them; the login has to ask for it by name. SYSDBA has full rights without it.
  if (user != "SYSDBA") store->Database().Params().Add("sql_role_name=RDB$ADMIN");
  store->Open();
  return store;
}

// The second user's save: ANN changes or deletes occupant ('A', 7, 2).
class ConflictChild : public ::testing::Test {
 public:
  void TestBody() override {
    // Both variables must be set, since getenv gives null for a missing one and a string cannot be
    // built from that. SecondUserSaves passes them together.
    const std::string action = getenv(kChildAction);
    std::unique_ptr<TStorage> store = OpenStore(getenv(kChildDatabase), "ANN");
    TCustomCemocc* occupant = TCustomCemocc_ByPK(*store, "A", 7, 2);
    ASSERT_NE(occupant, nullptr);
    if (action == "delete") {
      // The lookup by key has loaded just this occupant, so index 0 below is the right one to
      // delete.
      ASSERT_EQ(CemoccCache(*store)->Count(), 1);
      CemoccCache(*store)->Delete(0);
    } else {
      occupant->SetOcclname("Annesley");
    }
    // Until this call the edit or deletion exists only in the store's memory.
    store->ApplyUpdates();
  }
};

// Runs during static initialisation, because gtest accepts new tests only before RUN_ALL_TESTS. In
// the ordinary process the variable is unset and the child test does not exist, so it cannot turn
// up in a normal run. gtest deletes the object the lambda makes.
const bool kInChild = [] {
  if (getenv(kChildAction) == nullptr) return false;
  ::testing::RegisterTest("TableMutatorServerChild", "SaveAsAnn", nullptr, nullptr, __FILE__,
                          __LINE__, []() -> ::testing::Test* { return new ConflictChild; });
  return true;
}();

class TableMutatorServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps the second process from starting a server and a further process of its own if these
    // tests are ever selected there.
    if (kInChild) GTEST_SKIP() << "the second process itself";
    const std::string why = server_.Start(database_.Folder(), kAdminPassword,
                                          {{"ANN", kUserPassword}, {"BOB", kUserPassword}});
    // A fatal failure in SetUp makes gtest skip the test body, but TearDown still runs, with both
    // stores null; resetting them is then harmless.
    if (!why.empty()) GTEST_FAIL() << "no database server could be started: " << why;
    name_ = server_.Server() + ":" + database_.Path();
    admin_ = OpenStore(name_, "SYSDBA");
    // The grants have to be committed before BOB logs in, as OpenStore asks for the role at once.
    Run("grant rdb$admin to ANN");
    Run("grant rdb$admin to BOB");
    Run("insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', 7, 2, "
        "'Jones')");
    Run("insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('A', 8, 0, "
        "'Brown')");
    bob_ = OpenStore(name_, "BOB");
  }
  void TearDown() override {
    // Connections close while the server is still running; server_ and database_ go later, with
    // the fixture.
    bob_.reset();
    admin_.reset();
  }

  // Each statement gets a transaction of its own and is committed at once, so that the other
  // connections can see its effect.
  void Run(const std::string& sql) {
    auto transaction = admin_->GetNewTransaction();
    auto statement = admin_->GetNewIBSQL(transaction.get());
    transaction->StartTransaction();
    statement->SetSQLText(sql);
    statement->ExecQuery();
    transaction->Commit();
  }
  // The first column of every committed row of `sql`, as texts.
  std::vector<std::string> Committed(const std::string& sql) {
    // A new transaction for each reading sees everything committed so far, and nothing of a save
    // that was rolled back.
    auto transaction = admin_->GetNewTransaction();
    auto query = admin_->GetNewQuery(transaction.get());
    query->SetSQLText(sql);
    query->Open();
    std::vector<std::string> values;
    for (; !query->Eof(); query->Next()) values.push_back(query->Fields(0).AsString());
    query->Close();
    return values;
  }

  // Runs the second process to its end; false (with its output) when it
  // failed or had to be stopped.
  ::testing::AssertionResult SecondUserSaves(const std::string& action) {
    // The filter leaves only the child test to run. The database name carries the server's
    // address, so both processes work through the same server. The action is part of the output
    // file's name.
    testsupport::ChildProcess child(
        {testsupport::ChildProcess::Self(), "--gtest_filter=TableMutatorServerChild.*"},
        {std::string(kChildAction) + "=" + action, std::string(kChildDatabase) + "=" + name_},
        database_.Folder() + "/child-" + action + ".out");
    const std::optional<int> status = child.WaitOrKill(kChildTimeout);
    if (!status) return ::testing::AssertionFailure() << "the second process hung and was stopped";
    if (testsupport::ChildProcess::Succeeded(*status)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the second process failed:\n" << child.Output();
  }

  // BOB's save, and the conflict it was refused with, if any.
  std::optional<zin::EUpdateConflict> BobSaves() {
    // Only a conflict is turned into a value; any other exception goes on to gtest and fails the
    // test.
    try {
      bob_->ApplyUpdates();
    } catch (const zin::EUpdateConflict& e) {
      return e;
    }
    return std::nullopt;
  }

  // Members are destroyed from the last to the first, so the order of declaration decides what
  // outlives what.
  testsupport::TestDatabase database_;
  testsupport::TcpServer server_;  // stopped before the database goes
  std::string name_;
  std::unique_ptr<TStorage> admin_;
  std::unique_ptr<TStorage> bob_;
};

TEST_F(TableMutatorServerTest, EditOfAnOccupantAnotherUserDeletedIsRefusedAndNothingIsSaved) {
  // The occupant saved without a conflict is written first.
  TCustomCemocc* other = TCustomCemocc_ByPK(*bob_, "A", 8, 0);
  // Both occupants are read before ANN's process starts; read afterwards, number 7 would be gone
  // and the lookup would have no row to edit.
  TCustomCemocc* occupant = TCustomCemocc_ByPK(*bob_, "A", 7, 2);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(occupant, nullptr);
  other->SetOcclname("Green");
  occupant->SetOcclname("Smith");
  ASSERT_TRUE(SecondUserSaves("delete"));

  const std::optional<zin::EUpdateConflict> refused = BobSaves();
  ASSERT_TRUE(refused.has_value());
  EXPECT_TRUE(refused->RowDeleted());
  EXPECT_EQ(refused->Table(), "CEMOCC");
  EXPECT_EQ(refused->Key(), "OCCCEMCODE = 'A' and OCCIDNBR = 7 and OCCLEVEL = 2");
  // One row, with its old name: ANN's deletion stands, and "Green", though written before the
  // conflict was met, was undone with the rest of BOB's save.
  EXPECT_EQ(Committed("select OCCLNAME from CEMOCC"), std::vector<std::string>{"Brown"});
}

TEST_F(TableMutatorServerTest, SecondSaveOfAnOccupantIsRefusedNamingWhoChangedItAndWhen) {
  TCustomCemocc* occupant = TCustomCemocc_ByPK(*bob_, "A", 7, 2);
  ASSERT_NE(occupant, nullptr);
  occupant->SetOcclname("Smith");
  ASSERT_TRUE(SecondUserSaves("edit"));

  const std::optional<zin::EUpdateConflict> refused = BobSaves();
  ASSERT_TRUE(refused.has_value());
  EXPECT_FALSE(refused->RowDeleted());
  ASSERT_TRUE(refused->LastEdited().has_value());
  EXPECT_EQ(refused->LastEdited()->user, "ANN");
  // The same short date and time format as in the message, so the text compared below holds under
  // any regional settings.
  const std::string when = rtl::FormatDateTime("ddddd t", refused->LastEdited()->date);
  // The first 16 characters run as far as the minutes, as in "2001-02-03 04:05"; seconds and
  // fractions are left out of the comparison. In the format string, nn stands for minutes.
  EXPECT_EQ(Committed("select cast(LASTEDITDATE as varchar(24)) from CEMOCC where OCCIDNBR = 7")
                .at(0)
                .substr(0, 16),
            rtl::FormatDateTime("yyyy-mm-dd hh:nn", refused->LastEdited()->date));
  EXPECT_EQ(refused->Message(),
            "The CEMOCC record with OCCCEMCODE = 'A' and OCCIDNBR = 7 and OCCLEVEL = 2 was changed "
            "by ANN at " +
                when +
                " after you opened it; your changes were not saved. Open the record again to see "
                "it as it is now and make your changes there.");
  // The row is ANN's in both name and stamp, so the refused save left no trace.
  EXPECT_EQ(Committed("select OCCLNAME || ' ' || LASTEDITUSER from CEMOCC where OCCIDNBR = 7"),
            std::vector<std::string>{"Annesley ANN"});

  // Opened again, BOB's edit saves.
  bob_->CancelUpdates();
  // BOB's pending edit has been dropped, so this lookup brings in ANN's version, and the next save
  // is measured against that. The earlier pointer is replaced, not used again.
  occupant = TCustomCemocc_ByPK(*bob_, "A", 7, 2);
  ASSERT_NE(occupant, nullptr);
  occupant->SetOcclname("Smith");
  EXPECT_FALSE(BobSaves().has_value());
  EXPECT_EQ(Committed("select OCCLNAME || ' ' || LASTEDITUSER from CEMOCC where OCCIDNBR = 7"),
            std::vector<std::string>{"Smith BOB"});
}

}  // namespace
}  // namespace cem

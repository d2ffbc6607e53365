/*
 * Checks a store that joins a database connection, its default transaction, cached server values
 * and scopes of result objects it owns. The tests on a fresh database count the statements seen in
 * the trace, which tells an answer from the cache apart from one fetched from the server. Close
 * drops the cached values and the connection parameters, so a reopen has to supply the user name
 * again. The scope tests need no connection: their result objects count their own destruction,
 * which shows what a scope frees and when.
 */
#include "commons/ddl/ZinIbxModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBMonitor.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/Exceptions.h"
#include "support/TestDatabase.h"

namespace zin {
namespace {

// A store on a fresh database, opened embedded as SYSDBA, that counts the
// statements it runs whose text holds a given fragment.
class StorageOnFreshDatabase : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // Monitoring and the trace handler are set up before the store opens, so that statements run
    // by Open itself are logged too. The count of one for current_connection depends on this.
    ibx::EnableMonitoring();
    store_.Database().SetOnTrace([this](ibx::TTraceFlag flag, const std::string& text) {
      // Other trace events are dropped, so the log grows by execution and not by every event a
      // statement raises.
      if (flag == ibx::tfQExecute) executed_.push_back(text);
    });
    OpenAsSysdba();
  }
  void TearDown() override {
    // executed_ is declared after store_ and so destroyed before it. Closing here makes sure the
    // store stops while the vector its trace handler fills still exists.
    store_.Close();
    DatabaseTest::TearDown();
  }
  void OpenAsSysdba() {
    store_.Database().SetDatabaseName(DatabasePath());
    store_.Database().Params().Add("user_name=SYSDBA");
    store_.Open();
  }
  // A plain, case-sensitive substring search over everything logged since the test began; a reopen
  // does not reset the count.
  int Executed(const std::string& fragment) const {
    int count = 0;
    for (const std::string& text : executed_) {
      if (text.find(fragment) != std::string::npos) ++count;
    }
    return count;
  }

  TZinIbxModelsStorage store_;
  std::vector<std::string> executed_;
};

TEST_F(StorageOnFreshDatabase, CurrentUserAndConnectionAreReadOncePerConnection) {
  EXPECT_TRUE(store_.Active());
  EXPECT_EQ(store_.CurrentUser(), "SYSDBA");
  EXPECT_EQ(store_.CurrentUser(), "SYSDBA");
  EXPECT_EQ(Executed("select user"), 1);
  EXPECT_GT(store_.CurrentConnectionID(), 0);
  EXPECT_EQ(Executed("current_connection"), 1);  // read by Open, not again

  store_.Close();
  OpenAsSysdba();
  EXPECT_EQ(store_.CurrentUser(), "SYSDBA");
  EXPECT_EQ(Executed("select user"), 2);
  EXPECT_EQ(Executed("current_connection"), 2);
}

TEST_F(StorageOnFreshDatabase, CurrentDateIsCachedUntilClose) {
  const rtl::TDateTime first = store_.CurrentDate();
  const rtl::TDateTime second = store_.CurrentDate();
  EXPECT_EQ(first, second);
  // A date without a time part equals its own DateOf.
  EXPECT_EQ(first, rtl::DateOf(first));
  EXPECT_EQ(first, rtl::DateOf(store_.CurrentTimeStamp()));
  // Unless the server's clock is past 23:16:48, the second call read nothing.
  if (rtl::TimeOf(store_.CurrentTime()) < 0.97) {
    EXPECT_EQ(Executed("current_date"), 1);
  }

  store_.Close();
  OpenAsSysdba();
  // Taken as a base because the first half may have run the query once or twice, depending on the
  // clock.
  const int before = Executed("current_date");
  store_.CurrentDate();
  EXPECT_EQ(Executed("current_date"), before + 1);
}

TEST_F(StorageOnFreshDatabase, TestDateReplacesTheServerDateWithoutAQuery) {
  store_.SetTestDate(40000.0);
  EXPECT_EQ(store_.CurrentDate(), 40000.0);
  EXPECT_EQ(Executed("current_date"), 0);
  // Zero is no date here but ends the override. The query that follows shows that the test date
  // was not kept as the cached server date.
  store_.SetTestDate(0);
  EXPECT_NE(store_.CurrentDate(), 40000.0);
  EXPECT_EQ(Executed("current_date"), 1);
}

TEST_F(StorageOnFreshDatabase, ServerTimeAndTimestampAreNeverCached) {
  store_.CurrentTime();
  store_.CurrentTime();
  store_.CurrentTimeStamp();
  store_.CurrentTimeStamp();
  // The fragment includes "from" because "current_time" alone would also match current_timestamp.
  EXPECT_EQ(Executed("current_time from"), 2);
  EXPECT_EQ(Executed("current_timestamp"), 2);
}

TEST_F(StorageOnFreshDatabase, CloseEmptiesTheConnectionParametersButKeepsTheName) {
  store_.Close();
  EXPECT_FALSE(store_.Active());
  EXPECT_EQ(store_.Database().Params().Count(), 0);
  EXPECT_EQ(store_.Database().DatabaseName(), DatabasePath());

  // Close on a closed store changes nothing, not even parameters set since.
  store_.Database().Params().Add("user_name=SYSDBA");
  store_.Close();
  EXPECT_EQ(store_.Database().Params().Count(), 1);
}

// Open closes the existing connection first, and that empties the parameters. The embedded
// connection is then made again without a user name, so callers who need one must add it before
// Open.
TEST_F(StorageOnFreshDatabase, OpenOnAnOpenStoreReconnectsWithoutItsCredentials) {
  store_.CurrentUser();
  store_.Open();
  EXPECT_TRUE(store_.Active());
  EXPECT_EQ(store_.Database().Params().Count(), 0);
}

// Unlike Open, SetActive compares with the present state and does nothing when they agree.
TEST_F(StorageOnFreshDatabase, SetActiveOpensAndCloses) {
  store_.SetActive(false);
  EXPECT_FALSE(store_.Active());
  // The close above emptied the parameters, so the user name is added again.
  store_.Database().Params().Add("user_name=SYSDBA");
  store_.SetActive(true);
  EXPECT_TRUE(store_.Active());
  store_.SetActive(true);  // no reconnect: the parameters stay
  EXPECT_EQ(store_.Database().Params().Count(), 1);
}

TEST_F(StorageOnFreshDatabase, GenIDStepsTheGeneratorAndSendsTwoLines) {
  const int first = store_.GenID("cemstat_ids", 1);
  EXPECT_EQ(store_.GenID("cemstat_ids", 1), first + 1);
  // A step of 0 reads the generator without moving it, and the name works in either case: the
  // calls give n, n + 1 and n + 1 again.
  EXPECT_EQ(store_.GenID("CEMSTAT_IDS", 0), first + 1);
  ASSERT_FALSE(executed_.empty());
  // The trace drops the blank that ends the second line.
  EXPECT_EQ(executed_.back(), "[Execute] select gen_id(CEMSTAT_IDS, 0) \r\n  from rdb$database");
}

TEST_F(StorageOnFreshDatabase, GenIDOfAnUnknownGeneratorRaises) {
  EXPECT_THROW(store_.GenID("no_such_ids", 1), ibx::EIBInterBaseError);
  // The connection stays usable.
  EXPECT_EQ(store_.CurrentUser(), "SYSDBA");
}

TEST_F(StorageOnFreshDatabase, NewQueriesRunOnTheDefaultOrAGivenTransaction) {
  auto query = store_.GetNewQuery();
  EXPECT_EQ(query->Transaction(), &store_.Transaction());
  query->SetSQLText("select count(*) from rdb$database");
  query->Open();
  EXPECT_EQ(query->Fields(0).AsInteger(), 1);
  query->Close();
  // The default transaction rolls back when its last query closes.
  EXPECT_FALSE(store_.Transaction().InTransaction());

  // Declared before the statement that uses it, so it is destroyed after that statement.
  auto transaction = store_.GetNewTransaction();
  auto statement = store_.GetNewIBSQL(transaction.get());
  EXPECT_EQ(statement->Transaction(), transaction.get());
  statement->SetSQLText("select 7 from rdb$database");
  statement->ExecQuery();
  EXPECT_EQ(statement->Fields(0).AsInteger(), 7);
}

TEST_F(StorageOnFreshDatabase, RecreateTransactionInstallsANewDefaultTransaction) {
  ibx::TIBTransaction* old_transaction = &store_.Transaction();
  auto query = store_.GetNewQuery();
  query->SetSQLText("select 1 from rdb$database");
  query->Open();
  // The query refers to the old default transaction, so it goes before that transaction is
  // replaced.
  query.reset();
  store_.RecreateTransaction();
  EXPECT_NE(&store_.Transaction(), old_transaction);
  EXPECT_EQ(store_.Database().DefaultTransaction(), &store_.Transaction());
  // The replacement needs the rollback setting as well, or closing the last query would no longer
  // roll back.
  EXPECT_EQ(store_.Transaction().AutoStopAction(), ibx::TAutoStopAction::saRollback);
  EXPECT_EQ(store_.Transaction().IdleTimer(), 300000);
  EXPECT_NO_THROW(store_.GenID("cemstat_ids", 0));
}

// A result object that records when it is freed.
class TrackedResult : public rtl::TObject {
 public:
  explicit TrackedResult(int* freed) : freed_(freed) {}
  ~TrackedResult() override { ++*freed_; }

 private:
  // A counter and not a flag, so several results can share it and a second free would show.
  int* freed_;
};

// ResultCount covers the current scope alone: 2 after the push, although three results exist, and
// 1 again after the pop. ClearResults then empties the outer scope without needing a pop.
TEST(ZinIbxModelsScopesTest, PopModelsFreesOnlyTheResultsOfItsOwnScope) {
  TZinIbxModelsStorage store;
  int outer_freed = 0;
  int inner_freed = 0;
  store.AddResult(std::make_unique<TrackedResult>(&outer_freed));
  store.PushModels();
  store.AddResult(std::make_unique<TrackedResult>(&inner_freed));
  store.AddResult(std::make_unique<TrackedResult>(&inner_freed));
  EXPECT_EQ(store.ResultCount(), 2);
  store.PopModels();
  EXPECT_EQ(inner_freed, 2);
  EXPECT_EQ(outer_freed, 0);
  EXPECT_EQ(store.ResultCount(), 1);
  store.ClearResults();
  EXPECT_EQ(outer_freed, 1);
}

TEST(ZinIbxModelsScopesTest, PopModelsWithoutPushFailsAndKeepsTheScope) {
  TZinIbxModelsStorage store;
  int freed = 0;
  store.AddResult(std::make_unique<TrackedResult>(&freed));
  try {
    store.PopModels();
    FAIL() << "PopModels on an empty stack succeeded";
  } catch (const rtl::EAssertionFailed& e) {
    // Searched as a part of the message, which may hold more text around it.
    EXPECT_NE(e.Message().find("Attempt to pop empty model heaps stack"), std::string::npos);
  }
  EXPECT_EQ(store.ResultCount(), 1);
  EXPECT_EQ(freed, 0);
}

// The store owns the result and hands back a plain pointer. On the second call that pointer
// dangles, so it can only be looked up by address, not followed.
TEST(ZinIbxModelsScopesTest, ClearSpecificModelFreesOnceThenAnswersFalse) {
  TZinIbxModelsStorage store;
  int freed = 0;
  TrackedResult* result = store.AddResult(std::make_unique<TrackedResult>(&freed));
  EXPECT_TRUE(store.ClearSpecificModel(result));
  EXPECT_EQ(freed, 1);
  EXPECT_FALSE(store.ClearSpecificModel(result));
  EXPECT_EQ(freed, 1);
}

TEST(ZinIbxModelsScopesTest, ANewStoreIsClosedAndCloseDoesNothing) {
  TZinIbxModelsStorage store;
  EXPECT_FALSE(store.Active());
  store.Database().Params().Add("user_name=SYSDBA");
  store.Close();
  EXPECT_EQ(store.Database().Params().Count(), 1);
  EXPECT_EQ(store.ClassName(), "TZinIbxModelsStorage");
}

}  // namespace
}  // namespace zin

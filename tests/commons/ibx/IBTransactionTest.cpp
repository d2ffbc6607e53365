/*
 * Exercises how a transaction starts, expires and ends, through queries, statements and direct
 * calls against a test database. Most tests use the fixture's default transaction, which queries
 * and statements join when no other is set on them; two tests build transactions of their own. The
 * idle limit is measured on a clock that moves only when a test calls Wait, so expiry needs no
 * sleeping. Row counts read back through Scalar tell a commit from a rollback.
 */
#include "commons/ibx/IBTransaction.h"

#include <gtest/gtest.h>

#include <chrono>

#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTestDatabase.h"

namespace ibx {
namespace {

// The default transaction's idle timer reads a clock the test moves by hand.
class IBTransactionTest : public testing::IBDatabaseFixture {
 protected:
  void SetUp() override {
    IBDatabaseFixture::SetUp();
    // The lambda reads now_ at each call, so a later Wait is seen without setting the clock again.
    default_transaction_.SetClock([this] { return now_; });
  }
  void Wait(std::chrono::milliseconds span) { now_ += span; }

  std::chrono::steady_clock::time_point now_{};
};

TEST_F(IBTransactionTest, ReadTransactionRollsBackWhenItsLastQueryCloses) {
  default_transaction_.SetAutoStopAction(TAutoStopAction::saRollback);
  TIBQuery first(&db_);
  TIBQuery second(&db_);
  first.SetSQLText("select 1 from rdb$database");
  second.SetSQLText("select 2 from rdb$database");
  // Neither query starts the transaction explicitly; opening does it, and the second query joins
  // the one already running.
  first.Open();
  second.Open();
  EXPECT_TRUE(default_transaction_.InTransaction());
  first.Close();
  EXPECT_TRUE(default_transaction_.InTransaction()) << "another query is still open";
  second.Close();
  EXPECT_FALSE(default_transaction_.InTransaction());
}

TEST_F(IBTransactionTest, WithoutAutoStopTheTransactionStaysActive) {
  TIBQuery query(&db_);
  query.SetSQLText("select 1 from rdb$database");
  query.Open();
  // The same open and close as in the test above but with no auto stop action, which shows that
  // closing alone does not end a transaction.
  query.Close();
  EXPECT_TRUE(default_transaction_.InTransaction());
}

TEST_F(IBTransactionTest, IdleTransactionRollsBackBeforeItsNextUse) {
  Exec({"create table t (id integer)"});
  default_transaction_.SetIdleTimer(50);
  TIBSQL insert(&db_);
  insert.SetSQLText("insert into t values (1)");
  insert.ExecQuery();

  // 150 ms against a limit of 50 leaves the insert's transaction expired but not yet replaced.
  Wait(std::chrono::milliseconds(150));
  TIBQuery count(&db_);
  count.SetSQLText("select count(*) from t");
  count.Open();  // the expired transaction ends first, then a new one starts
  // Had the old transaction gone on, the query would have seen its own uncommitted row and counted
  // 1.
  EXPECT_EQ(count.Fields(0).AsInteger(), 0);
  count.Close();
  EXPECT_EQ(Scalar("select count(*) from t"), "0");
}

TEST_F(IBTransactionTest, IdleTransactionCannotBeCommittedAfterItsLimit) {
  Exec({"create table t (id integer)"});
  default_transaction_.SetIdleTimer(50);
  TIBSQL insert(&db_);
  insert.SetSQLText("insert into t values (1)");
  insert.ExecQuery();
  Wait(std::chrono::milliseconds(150));
  // The insert is lost once the limit has passed, so Commit has to raise: a quiet return would
  // tell the caller that the row was stored.
  EXPECT_THROW(default_transaction_.Commit(), EIBClientError);
  EXPECT_EQ(Scalar("select count(*) from t"), "0");
}

TEST_F(IBTransactionTest, IdleHoldKeepsTheTransactionUntilReleased) {
  default_transaction_.SetIdleTimer(50);
  default_transaction_.StartTransaction();
  {
    IdleHold outer(default_transaction_);
    {
      // Holds nest. Releasing the inner one leaves the outer in force, so 300 ms pass in all
      // against a limit of 50 without an expiry.
      IdleHold inner(default_transaction_);
      Wait(std::chrono::milliseconds(150));
    }
    Wait(std::chrono::milliseconds(150));
    EXPECT_TRUE(default_transaction_.InTransaction()) << "the outer hold still counts";
  }
  EXPECT_TRUE(default_transaction_.InTransaction()) << "the idle span starts at the release";
  Wait(std::chrono::milliseconds(150));
  // No statement runs between the wait and this call, so InTransaction takes the expiry into
  // account by itself.
  EXPECT_FALSE(default_transaction_.InTransaction());
}

TEST_F(IBTransactionTest, UseWithinTheLimitKeepsTheTransaction) {
  default_transaction_.SetIdleTimer(60000);
  default_transaction_.StartTransaction();
  EXPECT_TRUE(default_transaction_.InTransaction());
  // Starting twice is an error, not a nested start, and so is ending a transaction that is not
  // active, as the Rollback below shows.
  EXPECT_THROW(default_transaction_.StartTransaction(), EIBClientError);
  default_transaction_.Commit();
  EXPECT_FALSE(default_transaction_.InTransaction());
  EXPECT_THROW(default_transaction_.Rollback(), EIBClientError);
}

TEST_F(IBTransactionTest, DestructorRollsBack) {
  Exec({"create table t (id integer)"});
  {
    TIBTransaction transaction(&db_);
    // Declared after the transaction, so it is destroyed first and the transaction's destructor
    // runs with no statement left on it.
    TIBSQL insert(&db_);
    insert.SetTransaction(&transaction);
    insert.SetSQLText("insert into t values (1)");
    insert.ExecQuery();
    EXPECT_TRUE(transaction.InTransaction());
  }
  EXPECT_EQ(Scalar("select count(*) from t"), "0");
}

TEST_F(IBTransactionTest, ParametersChooseIsolationAndLockWait) {
  Exec({"create table t (id integer primary key)", "insert into t values (1)"});
  TIBTransaction writer(&db_);
  TIBTransaction reader(&db_);
  reader.Params().Add("read_committed");
  reader.Params().Add("rec_version");
  reader.Params().Add("nowait");
  TIBSQL update(&db_);
  update.SetTransaction(&writer);
  update.SetSQLText("update t set id = 2");
  // Left uncommitted, so the row stays locked by the writer while the reader tries to change it.
  update.ExecQuery();
  // A nowait reader trying to change the locked row fails at once.
  TIBSQL conflicting(&db_);
  conflicting.SetTransaction(&reader);
  conflicting.SetSQLText("update t set id = 3");
  EXPECT_THROW(conflicting.ExecQuery(), EIBInterBaseError);
  writer.Commit();
  // The failed update did not end the reader's transaction; Rollback would raise if it had.
  reader.Rollback();

  TIBTransaction bad(&db_);
  // Adding an unknown word raises nothing here; the words are checked when the transaction starts.
  bad.Params().Add("no_such_word");
  EXPECT_THROW(bad.StartTransaction(), EIBClientError);
}

TEST_F(IBTransactionTest, CommitRetainingKeepsCursorsAndTransaction) {
  Exec({"create table t (id integer)", "insert into t values (1)", "insert into t values (2)"});
  TIBQuery query(&db_);
  query.SetSQLText("select id from t order by id");
  query.Open();
  default_transaction_.CommitRetaining();
  EXPECT_TRUE(default_transaction_.InTransaction());
  // The cursor stood on the row with 1 when the commit happened, so reaching 2 proves that it can
  // still fetch afterwards.
  query.Next();
  EXPECT_EQ(query.Fields(0).AsInteger(), 2);
  default_transaction_.Commit();
  EXPECT_FALSE(query.Active()) << "ending the transaction closes its cursors";
}

}  // namespace
}  // namespace ibx

#include "commons/ibx/IBTransactionGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTestDatabase.h"

namespace ibx {
namespace {

class TransactionGuardTest : public testing::IBDatabaseFixture {
 protected:
  void SetUp() override {
    IBDatabaseFixture::SetUp();
    Exec({"create table t (id integer)"});
  }

  void Insert(int id) {
    TIBSQL insert(&db_);
    insert.SetSQLText("insert into t values (" + std::to_string(id) + ")");
    insert.ExecQuery();
  }

  std::string Committed() { return Scalar("select count(*) from t"); }

  // The default transaction's idle timer reads a clock the test moves by hand.
  void UseHandClock(int idle_limit_ms) {
    default_transaction_.SetClock([this] { return now_; });
    default_transaction_.SetIdleTimer(idle_limit_ms);
  }
  void Wait(std::chrono::milliseconds span) { now_ += span; }

  std::chrono::steady_clock::time_point now_{};
};

TEST_F(TransactionGuardTest, CommitKeepsTheWorkAndAnyOtherEndRollsItBack) {
  {
    TransactionGuard guard(default_transaction_);
    Insert(1);
    guard.Commit();
  }
  EXPECT_EQ(Committed(), "1");

  {
    TransactionGuard guard(default_transaction_);
    Insert(2);
  }  // left without a commit
  EXPECT_FALSE(default_transaction_.InTransaction());

  // An exception that is not the project's own rolls back as well.
  EXPECT_THROW(
      {
        TransactionGuard guard(default_transaction_);
        Insert(3);
        throw std::logic_error("not a database error");
      },
      std::logic_error);
  EXPECT_FALSE(default_transaction_.InTransaction());
  EXPECT_EQ(Committed(), "1");
}

TEST_F(TransactionGuardTest, StartRefusesAnActiveTransaction) {
  default_transaction_.StartTransaction();
  EXPECT_THROW(TransactionGuard guard(default_transaction_), EIBClientError);
  EXPECT_TRUE(default_transaction_.InTransaction()) << "the refusal ends nothing";
}

TEST_F(TransactionGuardTest, RestartRollsBackLeftoverWorkInsteadOfCommittingIt) {
  default_transaction_.StartTransaction();
  Insert(1);  // left behind by a failed step
  {
    TransactionGuard guard(default_transaction_, TransactionStart::kRestart);
    Insert(2);
    guard.Commit();
  }
  EXPECT_EQ(Scalar("select list(id) from t"), "2");
}

TEST_F(TransactionGuardTest, JoinedWorkIsLeftToWhoeverStartedTheTransaction) {
  default_transaction_.StartTransaction();
  {
    TransactionGuard guard(default_transaction_, TransactionStart::kJoin);
    EXPECT_FALSE(guard.Owns());
    Insert(1);
    guard.Commit();
  }
  {
    TransactionGuard guard(default_transaction_, TransactionStart::kJoin);
    Insert(2);
  }  // a joined guard does not roll back either
  EXPECT_TRUE(default_transaction_.InTransaction());
  EXPECT_EQ(Committed(), "0");
  default_transaction_.Commit();
  EXPECT_EQ(Committed(), "2");

  // With nothing active, the joining guard starts and owns the transaction.
  TransactionGuard guard(default_transaction_, TransactionStart::kJoin);
  EXPECT_TRUE(guard.Owns());
  EXPECT_TRUE(default_transaction_.InTransaction());
}

TEST_F(TransactionGuardTest, AdoptedGroupIsEndedByTheGuard) {
  default_transaction_.StartTransaction();
  Insert(1);
  {
    TransactionGuard guard(default_transaction_, TransactionStart::kAdopt);
    EXPECT_TRUE(guard.Owns());
  }
  EXPECT_FALSE(default_transaction_.InTransaction());
  EXPECT_EQ(Committed(), "0");

  // Nothing to adopt: the commit fails as committing an ended transaction does.
  TransactionGuard nothing(default_transaction_, TransactionStart::kAdopt);
  EXPECT_THROW(nothing.Commit(), EIBClientError);

  TransactionGuard started(default_transaction_, TransactionStart::kAdoptOrStart);
  EXPECT_TRUE(default_transaction_.InTransaction());
}

TEST_F(TransactionGuardTest, AutoStopIsOffWhileTheGuardHoldsItsTransaction) {
  default_transaction_.SetAutoStopAction(TAutoStopAction::saRollback);
  {
    TransactionGuard guard(default_transaction_);
    Insert(1);
    TIBSQL read(&db_);
    read.SetSQLText("select id from t");
    read.ExecQuery();
    read.Close();  // would end the transaction under the guard with auto-stop on
    EXPECT_TRUE(default_transaction_.InTransaction());
    guard.Commit();
  }
  EXPECT_EQ(Committed(), "1");
  EXPECT_EQ(default_transaction_.AutoStopAction(), TAutoStopAction::saRollback);
}

// A commit the server refuses leaves the transaction active; the guard then
// rolls it back instead of leaving it open.
TEST_F(TransactionGuardTest, FailedCommitIsRolledBackByTheGuard) {
  Exec({"create exception no_commit 'refused'",
        "create trigger refuse_commit on transaction commit as begin "
        "if (exists(select 1 from t where id = 99)) then exception no_commit; end"});
  {
    TransactionGuard guard(default_transaction_);
    Insert(99);
    EXPECT_THROW(guard.Commit(), EIBInterBaseError);
    EXPECT_TRUE(default_transaction_.InTransaction());
  }
  EXPECT_FALSE(default_transaction_.InTransaction());
  EXPECT_EQ(Committed(), "0");
}

// Work that outlasts the idle limit inside a bracket stays one transaction,
// however the guard came by it; once the bracket is over the timer counts
// again from its end.
TEST_F(TransactionGuardTest, IdleTimerNeverEndsTheTransactionInsideABracket) {
  struct Case {
    const char* name;
    TransactionStart start;
    bool started_before;
  };
  constexpr Case kCases[] = {{"start", TransactionStart::kStart, false},
                             {"restart", TransactionStart::kRestart, false},
                             {"join", TransactionStart::kJoin, true},
                             {"adopt", TransactionStart::kAdopt, true},
                             {"adopt or start", TransactionStart::kAdoptOrStart, false}};
  UseHandClock(1000);
  int id = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.started_before) default_transaction_.StartTransaction();
    {
      TransactionGuard guard(default_transaction_, c.start);
      Insert(++id);
      Wait(std::chrono::seconds(5));
      EXPECT_TRUE(default_transaction_.InTransaction());
      Insert(++id);
      Wait(std::chrono::seconds(5));
      guard.Commit();
    }
    if (default_transaction_.InTransaction()) default_transaction_.Commit();  // the joined one
    EXPECT_EQ(Committed(), std::to_string(id));
  }

  default_transaction_.StartTransaction();
  {
    TransactionGuard guard(default_transaction_, TransactionStart::kJoin);
    Wait(std::chrono::seconds(5));
  }
  EXPECT_TRUE(default_transaction_.InTransaction()) << "the idle span starts at the bracket's end";
  Wait(std::chrono::seconds(5));
  EXPECT_FALSE(default_transaction_.InTransaction());
}

// A bracket whose transaction was ended under it commits nothing: its
// statements do not start another transaction, and a transaction started
// explicitly meanwhile is neither committed nor left open.
TEST_F(TransactionGuardTest, CommitFailsWhenTheTransactionWasEndedUnderTheGuard) {
  {
    TransactionGuard guard(default_transaction_);
    Insert(1);
    default_transaction_.Rollback();
    EXPECT_THROW(Insert(2), EIBClientError);
    EXPECT_FALSE(default_transaction_.InTransaction());
    EXPECT_THROW(guard.Commit(), EIBClientError);
  }
  {
    TransactionGuard guard(default_transaction_, TransactionStart::kAdoptOrStart);
    Insert(3);
    default_transaction_.Commit();
    default_transaction_.StartTransaction();
    Insert(4);
    EXPECT_THROW(guard.Commit(), EIBClientError);
  }
  EXPECT_FALSE(default_transaction_.InTransaction());
  EXPECT_EQ(Scalar("select list(id) from t"), "3");

  default_transaction_.StartTransaction();
  {
    TransactionGuard guard(default_transaction_, TransactionStart::kJoin);
    default_transaction_.Rollback();
    default_transaction_.StartTransaction();
    EXPECT_THROW(guard.Commit(), EIBClientError) << "the joined work is gone";
  }
  default_transaction_.Rollback();

  // Nothing adopted: the bracket's statements start nothing either.
  {
    TransactionGuard guard(default_transaction_, TransactionStart::kAdopt);
    EXPECT_THROW(Insert(5), EIBClientError);
  }
  Insert(6);  // outside any bracket a statement starts its transaction again
  default_transaction_.Commit();
  EXPECT_EQ(Scalar("select list(id) from t"), "3,6");
}

}  // namespace
}  // namespace ibx

#include "commons/ibx/IBTransactionGuard.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ibx

/*
 * Tests TIBQuery over a live database: reading rows forward with Eof and Next, replacing the text
 * between runs, and running statements that return no rows. Such statements go through ExecSQL,
 * which leaves the transaction open for its owner to end.
 */
#include "commons/ibx/IBQuery.h"

#include <gtest/gtest.h>

#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBTestDatabase.h"

namespace ibx {
namespace {

using IBQueryTest = testing::IBDatabaseFixture;

TEST_F(IBQueryTest, ReadsForwardOnlyAndRunsStatementsWithoutRows) {
  Exec({"create table t (id integer)", "insert into t values (1)", "insert into t values (2)"});
  TIBQuery query(&db_);
  query.SetSQLText("select id from t order by id");
  query.Open();
  EXPECT_TRUE(query.Active());
  EXPECT_FALSE(query.IsEmpty());
  int sum = 0;
  while (!query.Eof()) {
    sum += query.Fields(0).AsInteger();
    query.Next();
  }
  EXPECT_EQ(sum, 3);
  EXPECT_FALSE(query.IsEmpty()) << "read to its end, but not empty";
  query.Close();
  query.SQL().Clear();
  query.SQL().Add("select id from t");
  query.SQL().Add("where id > 5");
  query.Open();
  EXPECT_TRUE(query.IsEmpty());
  query.Close();
  query.SetSQLText("delete from t");
  // The refused Open deletes nothing, since ExecSQL afterwards still finds both rows.
  EXPECT_THROW(query.Open(), EIBClientError);
  query.ExecSQL();
  EXPECT_EQ(query.RowsAffected(), 2);
}

TEST_F(IBQueryTest, ExecSQLLeavesTheTransactionToItsOwner) {
  Exec({"create table t (id integer)"});
  default_transaction_.SetAutoStopAction(TAutoStopAction::saRollback);
  TIBQuery insert(&db_);
  insert.SetSQLText("insert into t values (1)");
  insert.ExecSQL();
  EXPECT_TRUE(default_transaction_.InTransaction()) << "no auto-stop undoes the write";
  default_transaction_.Commit();
  // Scalar reads on a transaction of its own, so it sees the insert only because of the commit
  // before it.
  EXPECT_EQ(Scalar("select count(*) from t"), "1");
}

}  // namespace
}  // namespace ibx

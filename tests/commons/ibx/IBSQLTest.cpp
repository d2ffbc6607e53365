/*
 * Exercises TIBSQL end to end against a fresh database: errors, parameters, nulls, blobs, dates,
 * exact numbers, procedures and transaction statements. Most tests write through a TIBSQL and read
 * back through a TIBQuery on the same default transaction, which therefore sees uncommitted rows.
 * Scalar uses a separate transaction, so work must be committed before Scalar can check it.
 * Parameter values stay set between executions, and several tests change only some of them before
 * running a statement again.
 */
#include "commons/ibx/IBSQL.h"

#include <gtest/gtest.h>

#include <string>

#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTestDatabase.h"
#include "rtl/DateTime.h"

namespace ibx {
namespace {

using IBSQLTest = testing::IBDatabaseFixture;

TEST_F(IBSQLTest, ServerErrorCarriesCodesAndMessageAndLeavesConnectionUsable) {
  TIBSQL sql(&db_);
  sql.SetSQLText("select * from no_such_table");
  try {
    sql.ExecQuery();
    FAIL() << "no error";
  } catch (const EIBInterBaseError& e) {
    EXPECT_EQ(e.SQLCode(), -204);
    EXPECT_EQ(e.IBErrorCode(), 335544569);  // dynamic SQL error
    EXPECT_TRUE(e.HasGDSCode(335544580));   // table unknown
    EXPECT_NE(e.Message().find("Table unknown"), std::string::npos) << e.Message();
    EXPECT_EQ(e.Message().find("select *"), std::string::npos)
        << "SQL text stays out of the message";
    EXPECT_NE(e.Context().find("no_such_table"), std::string::npos);
    EXPECT_EQ(e.Describe().rfind("EIBInterBaseError: ", 0), 0u);
    // This is a compile-time check: the assignment builds only while the exception derives from
    // rtl::EDatabaseError.
    const rtl::EDatabaseError* base = &e;
    EXPECT_NE(base, nullptr);
  }
  // The same statement object is used again after the failure, with no reset in between, to show
  // that neither it nor the connection is stuck.
  sql.SetSQLText("select 42 from rdb$database");
  sql.ExecQuery();
  EXPECT_EQ(sql.Fields(0).AsInteger(), 42);
}

TEST_F(IBSQLTest, ConstraintViolationKeepsTransactionUsable) {
  Exec({"create table t (id integer primary key)"});
  TIBSQL insert(&db_);
  insert.SetSQLText("insert into t values (:id)");
  insert.ParamByName("id").SetAsInteger(1);
  insert.ExecQuery();
  EXPECT_EQ(insert.RowsAffected(), 1);
  try {
    // The parameter still holds 1, so this repeats the primary key. Only the failing statement is
    // undone: the first row survives and the final count is 2.
    insert.ExecQuery();
    FAIL();
  } catch (const EIBInterBaseError& e) {
    EXPECT_EQ(e.SQLCode(), -803);
  }
  insert.ParamByName("id").SetAsInteger(2);
  insert.ExecQuery();
  default_transaction_.Commit();
  EXPECT_EQ(Scalar("select count(*) from t"), "2");
}

TEST_F(IBSQLTest, MisuseRaisesClientErrors) {
  TIBSQL no_database;
  no_database.SetSQLText("select 1 from rdb$database");
  EXPECT_THROW(no_database.ExecQuery(), EIBClientError);

  TIBSQL sql(&db_);
  sql.SetSQLText("select 1 from rdb$database");
  db_.Close();
  EXPECT_THROW(sql.ExecQuery(), EIBClientError);
  db_.Open();
  // A select stays open after ExecQuery, so running it a second time without Close is refused.
  sql.ExecQuery();
  EXPECT_THROW(sql.ExecQuery(), EIBClientError) << "already open";
  EXPECT_THROW(sql.FieldByName("nothing"), EIBClientError);
  EXPECT_THROW(sql.ParamByName("nothing"), EIBClientError);
}

TEST_F(IBSQLTest, NamedParameterUsedTwiceBindsBothPlaces) {
  Exec({"create table t (a integer, b integer)"});
  TIBSQL insert(&db_);
  insert.SetSQLText("insert into t (a, b) values (:v, :v + 1)");
  // Both uses of :v share one parameter. Setting it to 10 stores 10 in a and 11 in b, and the
  // lookup ignores case.
  EXPECT_EQ(insert.Params().Count(), 1);
  insert.ParamByName("V").SetAsInteger(10);
  insert.ExecQuery();
  TIBQuery query(&db_);
  // Only a = 10 matches the stored row; b holds 11. The two spellings :v and :V are again one
  // parameter, so a single assignment fills both places.
  query.SetSQLText("select a, b from t where a = :v or b = :V");
  query.ParamByName("v").SetAsInteger(10);
  query.Open();
  ASSERT_FALSE(query.Eof());
  EXPECT_EQ(query.FieldByName("A").AsInteger(), 10);
  EXPECT_EQ(query.FieldByName("b").AsInteger(), 11);
}

TEST_F(IBSQLTest, WithParameterCheckOffTheTextIsSentUnchanged) {
  Exec({"create table t (s varchar(20))"});
  TIBSQL insert(&db_);
  insert.SetParamCheck(false);
  // The colon is part of the data here: with the check off no parameter is made, and the row holds
  // the two characters :x.
  insert.SetSQLText("insert into t values (':x')");
  EXPECT_EQ(insert.Params().Count(), 0);
  insert.ExecQuery();
  TIBQuery query(&db_);
  query.SetParamCheck(false);
  query.SetSQLText("select s from t where s = ':x'");
  query.Open();
  ASSERT_FALSE(query.Eof());
  EXPECT_EQ(query.Fields(0).AsString(), ":x");
}

TEST_F(IBSQLTest, NullsReadAsNullAndZeroValues) {
  Exec(
      {"create table t (i integer, s varchar(10), d date, ts timestamp, n numeric(15,2),"
       " f double precision, m blob sub_type 1, b boolean)"});
  TIBSQL insert(&db_);
  insert.SetSQLText("insert into t values (:i, :s, :d, :ts, :n, :f, :m, :b)");
  // Clearing every parameter makes the first row null in all columns, whatever the column type.
  for (int i = 0; i < insert.Params().Count(); ++i) insert.Params()[i].Clear();
  insert.ExecQuery();
  // Only i and s get values for the second row. The other parameters keep their null, which is why
  // M is expected to be null there too.
  insert.ParamByName("i").SetAsInteger(1);
  insert.ParamByName("s").SetAsString("");
  insert.ExecQuery();

  TIBQuery query(&db_);
  // Putting nulls first makes the all-null row the first one read, followed by the row with i = 1.
  query.SetSQLText("select * from t order by i nulls first");
  query.Open();
  for (int i = 0; i < query.FieldCount(); ++i) {
    SCOPED_TRACE(query.Fields(i).FieldName());
    EXPECT_TRUE(query.Fields(i).IsNull());
  }
  EXPECT_EQ(query.FieldByName("S").AsString(), "");
  EXPECT_EQ(query.FieldByName("I").AsInteger(), 0);
  EXPECT_EQ(query.FieldByName("D").AsDateTime(), 0.0);
  EXPECT_FALSE(query.FieldByName("B").AsBoolean());
  query.Next();
  EXPECT_FALSE(query.FieldByName("I").IsNull());
  EXPECT_FALSE(query.FieldByName("S").IsNull()) << "an empty text is not null";
  EXPECT_TRUE(query.FieldByName("M").IsNull());
  query.Next();
  EXPECT_TRUE(query.Eof());

  // A null after a row with values, each column's value set in place row
  // after row: nothing of the row before shows through.
  insert.ParamByName("i").SetAsInteger(2);
  insert.ParamByName("s").SetAsString("not empty");
  insert.ParamByName("m").SetAsString("a memo");
  insert.ParamByName("n").SetAsString("12.50");
  insert.ExecQuery();
  query.Close();
  // The order is now i = 2, then 1, then null, so two calls of Next lead from the filled row to
  // the all-null one.
  query.SetSQLText("select s, m, n, i from t order by i desc nulls last");
  query.Open();
  EXPECT_EQ(query.FieldByName("S").AsString(), "not empty");
  EXPECT_EQ(query.FieldByName("M").AsString(), "a memo");
  query.Next();
  query.Next();
  ASSERT_FALSE(query.Eof());
  for (const char* name : {"S", "M", "N", "I"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(query.FieldByName(name).IsNull());
    EXPECT_EQ(query.FieldByName(name).AsString(), "");
  }
}

TEST_F(IBSQLTest, TextBlobRoundTripKeepsNonAsciiText) {
  Exec({"create table t (id integer, memo blob sub_type 1, s varchar(40))"});
  // The text has 33 characters, eight of them outside ASCII. UTF-8 needs two bytes for each of
  // those, 41 in all, so a stored length of 33 proves the conversion to the single-byte character
  // set.
  const std::string text = "Zoë Ångström, Müller & Søn: ñ ß é";
  std::string long_text;
  // Seven characters repeated 5000 times give 35000, more than the longest varchar can hold, so
  // the value has to travel as a real blob.
  for (int i = 0; i < 5000; ++i) long_text += "Ça va? ";
  TIBSQL insert(&db_);
  insert.SetSQLText("insert into t values (:id, :memo, :s)");
  insert.ParamByName("id").SetAsInteger(1);
  insert.ParamByName("memo").SetAsString(text);
  insert.ParamByName("s").SetAsString(text);
  insert.ExecQuery();
  insert.ParamByName("id").SetAsInteger(2);
  insert.ParamByName("memo").SetAsString(long_text);
  insert.ExecQuery();
  // Scalar below reads on its own transaction and would find no row without this commit.
  default_transaction_.Commit();

  // Stored in the database's ISO8859_1: one byte a character.
  EXPECT_EQ(Scalar("select octet_length(memo) from t where id = 1"), std::to_string(33));
  TIBQuery query(&db_);
  query.SetSQLText("select memo, s from t order by id");
  query.Open();
  EXPECT_EQ(query.FieldByName("memo").AsString(), text);
  EXPECT_EQ(query.FieldByName("s").AsString(), text);
  query.Next();
  EXPECT_EQ(query.FieldByName("memo").AsString(), long_text);
}

TEST_F(IBSQLTest, DatesAndTimesRoundTrip) {
  Exec({"create table t (id integer, d date, ts timestamp, tm time)"});
  struct Case {
    double date;
    double timestamp;
    double time;
  };
  // Each case gives the values for a date, a timestamp and a time column. Below day zero the
  // fraction still counts forward from midnight, so -1.25 is day -1 at 06:00 and not 18:00 of the
  // day before.
  const Case cases[] = {
      {-657434.0, -657434.0, 0.0},  // 01/01/0100, the blank date
      {0.0, 0.5, 0.25},             // 30 December 1899
      {-1.0, -1.25, 0.75},          // 29 December 1899 06:00
      {rtl::EncodeDate(2024, 2, 29), rtl::EncodeDateTime(2024, 2, 29, 23, 59, 58, 123),
       rtl::EncodeTime(13, 14, 15, 678)},
  };
  TIBSQL insert(&db_);
  insert.SetSQLText("insert into t values (:id, :d, :ts, :tm)");
  // The index serves as the id, so ordering by id returns the rows in the order of the cases.
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    insert.ParamByName("id").SetAsInteger(i);
    insert.ParamByName("d").SetAsDateTime(cases[i].date);
    insert.ParamByName("ts").SetAsDateTime(cases[i].timestamp);
    insert.ParamByName("tm").SetAsDateTime(cases[i].time);
    insert.ExecQuery();
  }
  TIBQuery query(&db_);
  query.SetSQLText("select d, ts, tm from t order by id");
  query.Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timestamp);
    ASSERT_FALSE(query.Eof());
    EXPECT_DOUBLE_EQ(query.FieldByName("d").AsDateTime(), c.date);
    // Timestamps and times are kept in steps of 0.1 ms, so a fraction of a day need not come back
    // bit for bit. The tolerance of 1e-9 days is about 0.086 ms, less than one step. Whole dates
    // are compared without such a margin.
    EXPECT_NEAR(query.FieldByName("ts").AsDateTime(), c.timestamp, 1e-9);
    EXPECT_NEAR(query.FieldByName("tm").AsDateTime(), c.time, 1e-9);
    query.Next();
  }
  default_transaction_.Commit();
  EXPECT_EQ(Scalar("select cast(d as varchar(20)) from t where id = 0"), "0100-01-01");
}

TEST_F(IBSQLTest, NumbersKeepTheirExactValues) {
  Exec(
      {"create table t (n numeric(18,4), big bigint, f double precision, s smallint,"
       " c char(5), b boolean)"});
  TIBSQL insert(&db_);
  insert.SetSQLText("insert into t values (:n, :big, :f, :s, :c, :b)");
  // The raw value counts ten-thousandths, matching the four decimals of the column:
  // 123456789012345 is 12345678901.2345.
  insert.ParamByName("n").SetAsCurrency(rtl::Currency::FromRaw(123456789012345));
  // This is 2 to the power 53 plus 1, the first whole number a double cannot hold. A detour
  // through floating point would return a neighbour.
  insert.ParamByName("big").SetAsInt64(9007199254740993);
  insert.ParamByName("f").SetAsFloat(0.1);
  insert.ParamByName("s").SetAsString("-12");
  insert.ParamByName("c").SetAsString("ab");
  insert.ParamByName("b").SetAsBoolean(true);
  insert.ExecQuery();
  TIBQuery query(&db_);
  query.SetSQLText("select n, big, f, s, c, b, cast(2.5 as numeric(9,2)) half from t");
  query.Open();
  EXPECT_EQ(query.FieldByName("n").AsCurrency().Raw(), 123456789012345);
  EXPECT_EQ(query.FieldByName("n").AsString(), "12345678901.2345");
  EXPECT_EQ(query.FieldByName("big").AsInt64(), 9007199254740993);
  // A value outside the 32-bit range raises an error instead of being cut down.
  EXPECT_THROW(query.FieldByName("big").AsInteger(), rtl::EConvertError);
  EXPECT_DOUBLE_EQ(query.FieldByName("f").AsFloat(), 0.1);
  EXPECT_EQ(query.FieldByName("s").AsInteger(), -12);
  EXPECT_EQ(query.FieldByName("c").AsString(), "ab   ") << "CHAR keeps its declared padding";
  EXPECT_TRUE(query.FieldByName("b").AsBoolean());
  // The column has two decimals, but the text drops the trailing zero of 2.50.
  EXPECT_EQ(query.FieldByName("half").AsString(), "2.5");
  // Reading 2.5 as an integer gives 3, which rules out both truncation and rounding half to even;
  // the latter would give 2.
  EXPECT_EQ(query.FieldByName("half").AsInteger(), 3);
}

TEST_F(IBSQLTest, ExecuteProcedureOutputsAndRowsAffected) {
  Exec({"create table t (id integer)", "insert into t values (1)", "insert into t values (2)",
        "create procedure total_of_t returns (total integer) as"
        " begin select sum(id) from t into :total; end"});
  TIBSQL update(&db_);
  // The rows become 11 and 12. The procedure runs on the same transaction and so sees them before
  // any commit, which gives the total of 23.
  update.SetSQLText("update t set id = id + 10");
  update.ExecQuery();
  EXPECT_EQ(update.RowsAffected(), 2);
  TIBSQL call(&db_);
  call.SetSQLText("execute procedure total_of_t");
  call.ExecQuery();
  // A procedure call leaves no open cursor, yet its output values can be read as fields.
  EXPECT_FALSE(call.Open());
  EXPECT_EQ(call.FieldByName("TOTAL").AsInteger(), 23);
}

TEST_F(IBSQLTest, CommitAndRollbackStatementsEndTheTransactionObject) {
  Exec({"create table t (id integer)"});
  TIBSQL sql(&db_);
  sql.SetSQLText("insert into t values (1)");
  sql.ExecQuery();
  // The statement ends the transaction object itself, not just the server's side of it. The next
  // insert then starts a new transaction, and the rollback undoes only that insert, leaving one
  // row.
  sql.SetSQLText("commit");
  sql.ExecQuery();
  EXPECT_FALSE(default_transaction_.InTransaction());
  sql.SetSQLText("insert into t values (2)");
  sql.ExecQuery();
  sql.SetSQLText("rollback");
  sql.ExecQuery();
  EXPECT_FALSE(default_transaction_.InTransaction());
  EXPECT_EQ(Scalar("select count(*) from t"), "1");
  sql.SetSQLText("set transaction read committed");
  EXPECT_THROW(sql.ExecQuery(), EIBClientError);
}

TEST_F(IBSQLTest, BlobCannotBeReadAfterItsTransactionEnded) {
  Exec({"create table t (memo blob sub_type 1)", "insert into t values ('text')"});
  TIBSQL sql(&db_);
  sql.SetSQLText("select memo from t");
  sql.ExecQuery();
  // The field is taken while the transaction is active, but its text is not read yet. Reading it
  // after the commit must fail, because a blob is fetched through the transaction that found it.
  TIBField& memo = sql.Fields(0);
  default_transaction_.Commit();
  EXPECT_THROW(memo.AsString(), EIBClientError);
  EXPECT_THROW(sql.Next(), EIBClientError) << "the cursor closed with its transaction";
}

}  // namespace
}  // namespace ibx

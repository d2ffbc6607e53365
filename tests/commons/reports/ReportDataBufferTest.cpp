// The report data buffer and the extra report tables, over a real database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/ibexpress/ZinIbxRowQuery.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/reports/ReportModel.h"
#include "commons/reports/ZinRptMainCommonDataUnit.h"
#include "commons/reports/ZinRptTablesExecUnit.h"
#include "commons/utils/ZinDebug.h"
#include "support/TestDatabase.h"

namespace zin::reports {
namespace {

// Reads in the order of the table's index, not in the order of appending. The field must exist,
// since the result of FieldIndex is dereferenced unchecked. A null comes back as an empty text.
std::vector<std::string> BufferColumn(const TZinMemTable& table, const std::string& field) {
  std::vector<std::string> values;
  const std::size_t pos = *table.FieldIndex(field);
  for (std::size_t i = 0; i < table.RecordCount(); ++i)
    values.push_back(rtl::VarToStr(table.Value(i, pos)));
  return values;
}

class ReportDataBufferTest : public testsupport::DatabaseTest {
 protected:
  // The base class goes first because it provides the database and its path. The sample rows are
  // inserted before db_ connects and starts its transaction, so that the query reads them as data
  // already there. Two rows share the description 'a', which gives the second sort field something
  // to decide.
  void SetUp() override {
    DatabaseTest::SetUp();
    Database().RunSql(
        "insert into cemstat (statuscode, statusname, statusdesc) values (7, 'Sold', 'b');"
        "insert into cemstat (statuscode, statusname, statusdesc) values (8, 'Open', 'a');"
        "insert into cemstat (statuscode, statusname, statusdesc) values (9, 'Held', 'a');");
    db_.SetDatabaseName(DatabasePath());
    db_.Open();
    transaction_.SetDefaultDatabase(&db_);
    query_.SetDatabase(&db_);
    query_.SetTransaction(&transaction_);
    transaction_.StartTransaction();
  }
  // Undoes the set-up from the inside out: query, transaction, connection, and last the database
  // of the base class. A transaction that a test has already ended is left alone.
  void TearDown() override {
    query_.Close();
    if (transaction_.InTransaction()) transaction_.Commit();
    db_.Close();
    DatabaseTest::TearDown();
  }

  // Copies the query as the executors do and answers the copies made.
  int CopyAll(TZinRptMainDataSet& buffer) {
    // GetPacket answers true when the source has nothing more to copy and false after copying a
    // row. Each false is followed by GetNextPacket, which moves on; an empty source gives 0
    // copies.
    int copies = 0;
    while (!buffer.GetPacket(&rows_)) {
      buffer.GetNextPacket();
      ++copies;
    }
    return copies;
  }

  // The declaration order matters: rows_ is initialised from query_, so query_ must be declared
  // above it, and members are destroyed in reverse.
  ibx::TIBDatabase db_;
  ibx::TIBTransaction transaction_;
  ibx::TIBQuery query_;
  // The query as the report engine reads it.
  IbxRowQuery rows_{query_};
};

// Descriptions sort up and names within them down: the two 'a' rows give Open before Held, then
// 'b' gives Sold. The buffer must have its table before BuildOrderByIndex, which writes the index
// into it. RecNbr ends one past the three copied rows, at 4.
TEST_F(ReportDataBufferTest, CopiesEveryRowOnceInTheOrderOfItsIndex) {
  query_.SQL().Add(
      "select statuscode, statusname, statusdesc from cemstat where statuscode in (7, 8, 9)");
  TZinMemTable table("cdsReport");
  TZinRptMainDataSet buffer;
  buffer.SetDataSet(&table);
  buffer.BuildOrderByIndex("StatusDesc, StatusName desc");
  CopyAll(buffer);
  ASSERT_EQ(table.RecordCount(), 3u);
  EXPECT_EQ(BufferColumn(table, "STATUSNAME"), (std::vector<std::string>{"Open", "Held", "Sold"}));
  EXPECT_EQ(buffer.RecNbr, 4);
}

TEST_F(ReportDataBufferTest, AnEmptySourceLeavesNoRowAndEndsAtOnce) {
  query_.SQL().Add("select statuscode from cemstat where statuscode < -5");
  TZinMemTable table("cdsReport");
  TZinRptMainDataSet buffer;
  buffer.SetDataSet(&table);
  // True on the very first call means the end was reached without a row. The table still gets its
  // field from the query, so readers can look up columns of an empty result.
  EXPECT_TRUE(buffer.GetPacket(&rows_));
  EXPECT_EQ(table.RecordCount(), 0u);
  EXPECT_EQ(table.FieldNames(), std::vector<std::string>{"STATUSCODE"});
}

// Custom fields in another order and case than the query's columns: each
// column lands in its own field, a column the table lacks is dropped and a
// field no column fills stays null.
TEST_F(ReportDataBufferTest, CustomFieldsTakeTheirColumnsByName) {
  query_.SQL().Add(
      "select statuscode, statusname, statusdesc from cemstat where statuscode in (7, 8) "
      "order by statuscode");
  TZinMemTable table("cdsReport");
  TZinRptMainDataSet buffer;
  buffer.SetDataSet(&table);
  // The hook sets the fields before any row is copied, and copying then matches by name without
  // regard to case: column STATUSNAME fills "StatusName". Value(0, 0) below is Extra, the first
  // field listed here, which no column fills.
  buffer.OnCustomFields = [](TZinMemTable& t) {
    t.SetFields({"Extra", "StatusName", "statuscode"});
  };
  CopyAll(buffer);
  ASSERT_EQ(table.RecordCount(), 2u);
  EXPECT_EQ(BufferColumn(table, "STATUSCODE"), (std::vector<std::string>{"7", "8"}));
  EXPECT_EQ(BufferColumn(table, "STATUSNAME"), (std::vector<std::string>{"Sold", "Open"}));
  EXPECT_TRUE(table.Value(0, 0).IsNull());
  EXPECT_FALSE(table.FieldIndex("STATUSDESC"));
}

// The trace lists the sort fields, then a slash, then the descending ones. "Level3 DESC" appears
// just in the first part: the upper-case word is cut off but does not turn the order.
TEST(ReportOrderIndexTest, ItemsEndingInLowerCaseDescAloneDescend) {
  std::vector<std::string> traced;
  // The trace sink is shared by the whole process and this one captures a local vector. It is put
  // back before the first assertion that can end the test, or later traces would write into a dead
  // object.
  const TraceSink previous =
      SetTraceSink([&](int, std::string_view text) { traced.emplace_back(text); });
  TZinMemTable table("t");
  TZinRptMainDataSet buffer;
  buffer.SetDataSet(&table);
  buffer.BuildOrderByIndex("Level1, Level2 desc, Level3 DESC");
  SetTraceSink(previous);
  ASSERT_FALSE(traced.empty());
  EXPECT_EQ(traced.back(), "Index Is:Level1;Level2;Level3/Level2");
  EXPECT_EQ(table.IndexName(), "main");

  // An item keeps its text up to the first blank, so "Name extra" becomes Name. A comma within
  // quotes does not split the list: the item is Quoted, Field, and cutting at its blank leaves
  // "Quoted," with the comma.
  buffer.BuildOrderByIndex("Name extra, \"Quoted, Field\"");
  EXPECT_EQ(table.IndexFields(), (std::vector<std::string>{"Name", "Quoted,"}));
  buffer.BuildOrderByIndex("");
  EXPECT_TRUE(table.IndexFields().empty());
}

// The query's :StatusCode is filled from the field of that name in the master's current row. The
// one row holds 9, so the answer is the status inserted as 9, Held.
TEST_F(ReportDataBufferTest, QueryTablesTakeTheirParametersFromTheMastersCurrentRow) {
  TZinMemTable master("TextPipeline");
  master.SetFields({"StatusCode"});
  master.SetValue(master.Append(), "StatusCode", rtl::Variant(std::int64_t{9}));
  TZINRtmTables tables;
  tables.NewQuery = DatabaseRowQueries(db_);
  TZINRtmTable& status = tables.Add("Status", &master);
  // Switched off first so that the check below proves SQLAdd switches it on again.
  status.Visible = false;
  status.SQLAdd("select statusname from cemstat where statuscode = :StatusCode");
  EXPECT_TRUE(status.Visible);
  EXPECT_EQ(BufferColumn(status.Data(), "STATUSNAME"), std::vector<std::string>{"Held"});

  // AddVisibleTo must skip this table, while Status, made visible by its SQL, gets into the set.
  // TableByUserName ignores case and outer blanks when it searches, but its error shows the name
  // as given, hence the two blanks in the message.
  tables.AddKbMemTable("Hidden").Visible = false;
  EXPECT_EQ(&tables.TableByUserName("  status "), &status);
  PipelineSet pipelines;
  tables.AddVisibleTo(pipelines);
  EXPECT_NE(pipelines.Find("STATUS"), nullptr);
  EXPECT_EQ(pipelines.Find("Hidden"), nullptr);
  try {
    tables.TableByUserName("Owners ");
    FAIL();
  } catch (const EReportError& e) {
    EXPECT_STREQ(e.what(), "Report Table Owners  not found");
  }
}

// The index is set before the rows and orders them as null, A, B on reading. Locate answers the
// row number that Append gave, not the place in that order: B was appended first, so it is row 0
// although it reads last.
TEST(ReportMemTableTest, LocateFindsByKeysAndTheIndexOrdersNullsFirst) {
  TZinMemTable table("StatsMstr");
  table.SetFields({"CemCode", "Nbr"});
  table.SetIndex("idxCemCode", {"CemCode"}, {});
  for (const char* code : {"B", "A"}) table.SetValue(table.Append(), "CemCode", rtl::Variant(code));
  table.Append();
  EXPECT_EQ(BufferColumn(table, "CemCode"), (std::vector<std::string>{"", "A", "B"}));
  const auto row = table.Locate({"CemCode"}, {rtl::Variant("B")});
  ASSERT_TRUE(row);
  EXPECT_EQ(*row, 0u);
  EXPECT_FALSE(table.Locate({"CemCode"}, {rtl::Variant("C")}));
}

}  // namespace
}  // namespace zin::reports

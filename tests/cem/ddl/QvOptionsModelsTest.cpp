// The options table QV_OPTIONS on a fresh database: the one row a new
// database holds, the refusal of a second row, and the statements of a table
// without key (reads without a where part and with the caller's order only,
// updates and deletes without a where part).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvOptionsModels.h"
#include "cem/ddl/QvOptionsStore.h"
#include "cem/ddl/TracingStoreTest.h"
#include "commons/ibx/IBErrors.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/DateTime.h"

namespace cem {
namespace {

class QvOptionsModelsTest : public TracingStoreTest {
 protected:
  // The options row as the store reads it, or nullptr for an empty table.
  TCustomQvOption* ReadOption() { return TCustomQvOption_ByPK(*store_); }
};

TEST_F(QvOptionsModelsTest, NewDatabaseHoldsOneRowForAFullExportAndRefusesASecond) {
  // The database itself refuses the second row, even for SQL that doesn't pass through the store.
  EXPECT_THROW(Database().RunSql("insert into QV_OPTIONS (ORGANIZATION_NAME) values ('x');"),
               std::runtime_error);
  TStorage& store = OpenStore();
  EXPECT_EQ(Committed("select WEBEXPORTPATH || ' ' || EXPORTSINCEDATE from QV_OPTIONS"),
            Lines{"n/a 0100-01-01"});
  TCustomQvOption* option = ReadOption();
  ASSERT_NE(option, nullptr);
  // The blank date is 1 January 0100, read above as 0100-01-01, so an export since that date
  // leaves nothing out.
  EXPECT_EQ(option->GetExportsincedate(), zin::kBlankDate);
  EXPECT_EQ(option->GetNextIntermentNumber(), NullInteger);
  EXPECT_EQ(option->GetOstrellaCustomerId(), NullString);

  QvOptionsCache(store)->Clear();  // a second row: the working cache without the read one
  QvOptionsCache(store)->Add();
  // With the old cache empty too, the store sees one new row and no removed one. Left in the old
  // cache, the first row would be deleted, as in the test of the removed row, and the insert could
  // succeed.
  QvOptionsOldCache(store)->Clear();
  EXPECT_THROW(store.ApplyUpdates(), ibx::EIBInterBaseError);
  EXPECT_EQ(Committed("select count(*) from QV_OPTIONS"), Lines{"1"});
}

TEST_F(QvOptionsModelsTest, ChangedExportDateUpdatesTheRowWithoutWherePart) {
  TStorage& store = OpenStore();
  TCustomQvOption* option = ReadOption();
  ASSERT_NE(option, nullptr);
  // Drops the traces of opening and reading, so that statements_ holds what ApplyUpdates sends.
  ClearTraces();
  store.ApplyUpdates();
  EXPECT_EQ(statements_, Lines{}) << "an unchanged row sends nothing";

  option = ReadOption();
  ASSERT_NE(option, nullptr);
  // The time 13:45 is lost on the way, as the statement below carries the day alone.
  option->SetExportsincedate(rtl::EncodeDateTime(2024, 5, 1, 13, 45, 0));
  store.ApplyUpdates();
  EXPECT_EQ(statements_, Lines{"update QV_OPTIONS    set EXPORTSINCEDATE = '5/1/2024' "});
  EXPECT_EQ(Committed("select EXPORTSINCEDATE from QV_OPTIONS"), Lines{"5/1/2024"});
}

// An empty text is a value and is written as '', while NullString is written as null. The traces
// are cleared once, so both updates are compared together at the end.
TEST_F(QvOptionsModelsTest, NullableColumnsWriteNullForTheSentinelAndValuesOtherwise) {
  TStorage& store = OpenStore();
  TCustomQvOption* option = ReadOption();
  ASSERT_NE(option, nullptr);
  option->SetNextIntermentNumber(5);
  option->SetOstrellaCustomerId("");
  ClearTraces();
  store.ApplyUpdates();
  option = ReadOption();
  ASSERT_NE(option, nullptr);
  option->SetNextIntermentNumber(NullInteger);
  option->SetOstrellaCustomerId(NullString);
  store.ApplyUpdates();
  EXPECT_EQ(statements_,
            (Lines{"update QV_OPTIONS    set NEXT_INTERMENT_NUMBER = 5,OSTRELLA_CUSTOMER_ID = '' ",
                   "update QV_OPTIONS    set NEXT_INTERMENT_NUMBER = null,"
                   "OSTRELLA_CUSTOMER_ID = null "}));
}

TEST_F(QvOptionsModelsTest, RemovedRowIsDeletedWithoutWherePartAndANewOneInsertedWithNulls) {
  TStorage& store = OpenStore();
  ASSERT_NE(ReadOption(), nullptr);
  ClearTraces();
  // The row is now missing from the working cache but still in the old one, and that difference
  // becomes the delete statement.
  QvOptionsCache(store)->Delete(0);
  store.ApplyUpdates();
  EXPECT_EQ(statements_, Lines{"delete   from QV_OPTIONS "});
  EXPECT_EQ(ReadOption(), nullptr);

  QvOptionsCache(store)->Add();
  EXPECT_EQ(ReadOption(), nullptr) << "an empty table reads no row, also with a row in the cache";
  store.ApplyUpdates();
  ASSERT_EQ(statements_.size(), 2u);
  // 42 characters reach into the first column name, enough to tell the kind of statement and the
  // table.
  EXPECT_EQ(statements_[1].substr(0, 42), "insert into QV_OPTIONS     (ORGANIZATION_N");
  EXPECT_NE(statements_[1].find(",null,'g','n',null,0,0,"), std::string::npos) << statements_[1];
  // The -1 stands for a null interment number; the rest are the defaults that a new row writes.
  EXPECT_EQ(Committed("select coalesce(NEXT_INTERMENT_NUMBER, -1) || IMAGECOPYMODE || "
                      "DOCCOPYMODE || GIS_BUBBLE_INFO from QV_OPTIONS"),
            Lines{"-1CL1,2,8"});
}

TEST_F(QvOptionsModelsTest, ReadersHaveNoKeyPartAndTheCachedRowWinsOverTheDatabase) {
  TStorage& store = OpenStore();
  ClearTraces();
  TCustomQvOption* option = ReadOption();
  ASSERT_NE(option, nullptr);
  // This edit isn't applied, so the database still holds the old name when the page is read below.
  option->SetOrganizationName("Changed");
  TQvOptions* page = TQvOptions_ByCreateFirstPage(store, 10, "", "");
  // The %s in the filter marks a place for a further condition. Nothing is put there, which leaves
  // the space before the closing bracket in the expected text.
  TQvOptions* ordered = TQvOptions_ByCreateNextPage(store, 10, "TITLE <> 'x' %s", "TITLE");
  ASSERT_EQ(selects_.size(), 3u);
  EXPECT_EQ(LinesOf(selects_[0]), (Lines{"       select *", "         from QV_OPTIONS"}));
  EXPECT_EQ(LinesOf(selects_[1]),
            (Lines{"       select first 10 *", "         from QV_OPTIONS", "        "}));
  EXPECT_EQ(LinesOf(selects_[2]),
            (Lines{"       select first 10 *", "         from QV_OPTIONS",
                   "      where (TITLE <> 'x' )", "        order by ", "        TITLE"}));
  ASSERT_EQ(page->Count(), 1);
  EXPECT_EQ(page->GetItem(0)->GetOrganizationName(), "Changed");
  // Three reads of the same row have added no second working row, so the pending edit can't be
  // split between two.
  EXPECT_EQ(QvOptionsCache(store)->Count(), 1) << "one working row";
  EXPECT_EQ(ordered->Count(), 1);
  EXPECT_EQ(QvOptionsCache(store)->FindItemPK(), option);
}

}  // namespace
}  // namespace cem

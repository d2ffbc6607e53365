// The employee positions table QV_EMPLOYEE_POSITIONS on a fresh database: a
// new position's insert, a code change keyed on the old code, and the pick
// list's query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvEmployeePositionsModels.h"
#include "cem/ddl/QvEmployeePositionsStore.h"
#include "cem/ddl/TracingStoreTest.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/DateTime.h"

namespace cem {
namespace {

using QvEmployeePositionsModelsTest = TracingStoreTest;

// The position code is a text the caller chooses, so there is no key pass: the row starts with an
// empty code and is inserted with the one set.
TEST_F(QvEmployeePositionsModelsTest, NewPositionIsInsertedWithTheCodeAsSet) {
  TStorage& store = OpenStore();
  TCustomQvEmployeePosition* position = QvEmployeePositionsCache(store)->Add();
  EXPECT_EQ(position->GetEmployeePositionCode(), "") << "no temporary key";
  position->SetEmployeePositionCode("Sexton");
  // A fixed time makes the date literal in the expected statement predictable.
  position->SetLasteditdate(rtl::EncodeDateTime(2024, 5, 1, 10, 20, 30));
  ClearTraces();
  store.ApplyUpdates();
  EXPECT_EQ(statements_,
            Lines{"insert into QV_EMPLOYEE_POSITIONS     (EMPLOYEE_POSITION_CODE,"
                  "EMPLOYEE_POSITION_CODE_UPPER,LASTEDITDATE,LASTEDITUSER)values ('Sexton','',"
                  "'2024-05-01 10:20:30','SYSDBA')"});
}

// After the code is changed, the row in the database still has the old one, so the update must
// search by the value that was read.
TEST_F(QvEmployeePositionsModelsTest, ChangedCodeUpdatesTheRowReadByItsOldCode) {
  Database().RunSql(
      "insert into QV_EMPLOYEE_POSITIONS (EMPLOYEE_POSITION_CODE, EMPLOYEE_POSITION_CODE_UPPER) "
      "values ('Clerk', 'CLERK');");
  TStorage& store = OpenStore();
  EXPECT_EQ(TCustomQvEmployeePosition_ByPK(store, "clerk"), nullptr);
  TCustomQvEmployeePosition* position = TCustomQvEmployeePosition_ByPK(store, "Clerk");
  ASSERT_NE(position, nullptr);
  // Clerk is in the cache by now, so the miss comes from the cache's own comparison and not from a
  // query.
  EXPECT_EQ(QvEmployeePositionsCache(store)->FindItemPK("CLERK"), nullptr) << "exact compare";
  ClearTraces();
  position->SetEmployeePositionCode("Head clerk");
  store.ApplyUpdates();
  // Only the changed column is set; the upper-case copy is not part of the statement.
  EXPECT_EQ(statements_,
            Lines{"update QV_EMPLOYEE_POSITIONS    set EMPLOYEE_POSITION_CODE = 'Head clerk'  "
                  "where  EMPLOYEE_POSITION_CODE = 'Clerk'"});
}

TEST_F(QvEmployeePositionsModelsTest, PickListLeavesOutEmptyCodesAndSortsByTheUpperCaseCopy) {
  // The rows are inserted in an order other than the expected one, so the result cannot rest on
  // insertion order.
  Database().RunSql(
      "insert into QV_EMPLOYEE_POSITIONS (EMPLOYEE_POSITION_CODE, EMPLOYEE_POSITION_CODE_UPPER) "
      "values ('', '');"
      "insert into QV_EMPLOYEE_POSITIONS (EMPLOYEE_POSITION_CODE, EMPLOYEE_POSITION_CODE_UPPER) "
      "values ('sexton', 'SEXTON');"
      "insert into QV_EMPLOYEE_POSITIONS (EMPLOYEE_POSITION_CODE, EMPLOYEE_POSITION_CODE_UPPER) "
      "values ('Clerk', 'CLERK');");
  TStorage& store = OpenStore();
  ClearTraces();
  // 2147483647 is the largest 32-bit integer, so the page size sets no practical limit. The filter
  // is passed as SQL text, and the caller quotes the value in it.
  TQvEmployeePositions* positions = TQvEmployeePositions_ByCreateFirstPage(
      store, 2147483647, "Employee_Position_Code <> " + zin::SqlQuote(""),
      "Employee_Position_Code_Upper");
  ASSERT_EQ(selects_.size(), 1u);
  // The key follows the requested column as the last sort term, which keeps the order fixed when
  // two upper-case copies are equal.
  EXPECT_EQ(LinesOf(selects_[0]).back(),
            "        , QV_EMPLOYEE_POSITIONS.EMPLOYEE_POSITION_CODE  ");
  ASSERT_EQ(positions->Count(), 2);
  EXPECT_EQ(positions->GetItem(0)->GetEmployeePositionCode(), "Clerk");
  EXPECT_EQ(positions->GetItem(1)->GetEmployeePositionCode(), "sexton");
}

}  // namespace
}  // namespace cem

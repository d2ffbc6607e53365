// What the web copy reads of the code tables: a grave status whose hosted
// status code is NULL, the ethnic backgrounds edited since a day in the
// process's short date format, and the shadow row of a deleted code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemethbgModels.h"
#include "cem/ddl/CemethbgStore.h"
#include "cem/ddl/CemstatModels.h"
#include "cem/ddl/CemstatStore.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/TracingStoreTest.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"

namespace cem {
namespace {

using CodeTablesWebCopyTest = TracingStoreTest;

TEST_F(CodeTablesWebCopyTest, StatusWithoutHostedCodeReadsTheNullIntegerAndWritesNull) {
  // The two rows differ in whether the hosted code is NULL, so the test sees both the NULL mapping
  // and an ordinary value.
  Database().RunSql(
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, QV_OSTREL_STATUS_CODES_ID) "
      "values (7, 'Sold', null);"
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, QV_OSTREL_STATUS_CODES_ID) "
      "values (8, 'Reserved', 3);");
  TStorage& store = OpenStore();
  TCustomCemstat* sold = TCustomCemstat_ByPK(store, 7);
  TCustomCemstat* reserved = TCustomCemstat_ByPK(store, 8);
  ASSERT_NE(sold, nullptr);
  ASSERT_NE(reserved, nullptr);
  EXPECT_EQ(sold->GetQvOstrelStatusCodesId(), NullInteger);
  EXPECT_EQ(reserved->GetQvOstrelStatusCodesId(), 3);
  // Drops what opening and reading have recorded, so that statements_ holds just what the save
  // writes.
  ClearTraces();
  store.ApplyUpdates();
  EXPECT_EQ(statements_, Lines{}) << "rows read and left alone write nothing";

  // A save empties the store's caches, so the row is fetched again instead of using the pointer
  // from before it.
  reserved = TCustomCemstat_ByPK(store, 8);
  ASSERT_NE(reserved, nullptr);
  reserved->SetQvOstrelStatusCodesId(NullInteger);
  ClearTraces();
  store.ApplyUpdates();

  // The where clause names the old value 3 next to the key, so the update finds no row if someone
  // else has changed the code since it was read.
  EXPECT_EQ(statements_,
            Lines{"update CEMSTAT    set QV_OSTREL_STATUS_CODES_ID = null  where  STATUSCODE = 8 "
                  "and QV_OSTREL_STATUS_CODES_ID = 3"});
  EXPECT_EQ(Committed("select count(*) from CEMSTAT where QV_OSTREL_STATUS_CODES_ID is null"),
            Lines{"3"})
      << "the code-0 row, 7 and 8";
}

TEST_F(CodeTablesWebCopyTest, EthnicBackgroundsEditedSinceADayUseTheShortDateFormat) {
  // The two new rows lie ten minutes apart on either side of midnight. Row 0 is already in a fresh
  // database and is moved to 2014 so that it cannot slip into the result.
  Database().RunSql(
      "insert into CEMETHBG (ETHNICBGCODE, ETHNICBGNAME, LASTEDITDATE) "
      "values (4, 'Edited that day', '2015-01-02 00:05:00');"
      "insert into CEMETHBG (ETHNICBGCODE, ETHNICBGNAME, LASTEDITDATE) "
      "values (5, 'Edited the day before', '2015-01-01 23:55:00');"
      "update CEMETHBG set LASTEDITDATE = '2014-12-31 12:00:00' where ETHNICBGCODE = 0;");
  // The format settings belong to the whole process. The guard keeps the change inside this test;
  // other tests expect dates in the default format.
  const rtl::FormatSettingsGuard guard;
  rtl::FormatSettings().ShortDateFormat = "MM/dd/yyyy";
  TStorage& store = OpenStore();
  ClearTraces();

  // The time 14:30 is left out of the statement, which is why the row edited at 00:05 that day is
  // still found.
  TCemethbg* edited =
      TCemethbg_CemEthbgFilterByLastEditDate(store, rtl::EncodeDateTime(2015, 1, 2, 14, 30, 0));

  EXPECT_EQ(selects_, Lines{" select cemEthBg.*    from cemEthBg   where cemEthBg.lasteditdate >= "
                            "'01/02/2015' \r\n"});
  ASSERT_EQ(edited->Count(), 1);
  EXPECT_EQ(edited->GetItem(0)->GetEthnicbgcode(), 4);
}

TEST_F(CodeTablesWebCopyTest, DeletedEthnicBackgroundLeavesOneShadowRowWithItsCode) {
  Database().RunSql(
      "insert into CEMETHBG (ETHNICBGCODE, ETHNICBGNAME) values (4, 'Irish');"
      "insert into CEMETHBG (ETHNICBGCODE, ETHNICBGNAME) values (5, 'Welsh');");
  TStorage& store = OpenStore();
  TCustomCemethbg* row = TCustomCemethbg_ByPK(store, 4);
  ASSERT_NE(row, nullptr);
  // This marks the row for deletion in the cache; the DELETE itself waits for ApplyUpdates.
  CemethbgCache(store)->DeletePK(row);

  store.ApplyUpdates();

  // One line, with code 4, shows that the untouched row 5 left no shadow row and that the delete
  // date was filled in.
  EXPECT_EQ(Committed("select EthnicBgCode from CemEthBg_Del where DeleteDate is not null"),
            Lines{"4"});
  // Code 0 comes with the fresh database.
  EXPECT_EQ(Committed("select ETHNICBGCODE from CEMETHBG order by 1"), (Lines{"0", "5"}));
}

}  // namespace
}  // namespace cem

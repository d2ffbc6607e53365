// CEMMAP, the scanned maps of the cemeteries, on a fresh database: the
// statements that save a new, a renumbered and a deleted map, the shadow rows
// the web export learns deletions from, and the one page the web export reads
// the changed maps with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemmapModels.h"
#include "cem/ddl/CemmapStore.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/TracingStoreTest.h"
#include "rtl/DateTime.h"

namespace cem {
namespace {

using CemmapModelsTest = TracingStoreTest;

TEST_F(CemmapModelsTest, NewMapIsInsertedWithEveryColumnAsALiteral) {
  TStorage& store = OpenStore();
  TCustomCemmap* map = CemmapCache(store)->Add();
  map->SetMapcemcode("A");
  map->SetMapcode(3);
  map->SetMaplistorder(1);
  map->SetMaptitle("North");
  map->SetMapfilename("n.jpg");
  // A fixed time, since both the insert text and the where clause of the read below name it.
  map->SetLasteditdate(rtl::EncodeDateTime(2024, 5, 1, 10, 20, 30));
  map->SetLastedituser("SYSDBA");
  ClearTraces();

  store.ApplyUpdates();

  // Numbers go in bare, while texts and the stamp are quoted. The database must read the quoted
  // stamp as the right moment, which the select below confirms by comparing it with a timestamp
  // literal.
  EXPECT_EQ(statements_,
            Lines{"insert into CEMMAP     (MAPCEMCODE,MAPCODE,MAPLISTORDER,MAPTITLE,MAPFILENAME,"
                  "LASTEDITDATE,LASTEDITUSER)values ('A',3,1,'North','n.jpg',"
                  "'2024-05-01 10:20:30','SYSDBA')"});
  EXPECT_EQ(Committed("select MAPCEMCODE || '/' || MAPCODE || '/' || MAPLISTORDER || '/' || "
                      "MAPTITLE || '/' || MAPFILENAME || '/' || LASTEDITUSER from CEMMAP "
                      "where LASTEDITDATE = timestamp '2024-05-01 10:20:30'"),
            Lines{"A/3/1/North/n.jpg/SYSDBA"});
}

TEST_F(CemmapModelsTest, RenumberedAndDeletedMapsAreFoundByTheirOldKeysAndLeaveShadowRows) {
  // A3 and B3 share the map code, so a statement that forgot the cemetery would also hit the map
  // in B.
  Database().RunSql(
      "insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPLISTORDER, MAPTITLE, MAPFILENAME) "
      "values ('A', 3, 1, 'North', 'n.jpg');"
      "insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPLISTORDER, MAPTITLE, MAPFILENAME) "
      "values ('A', 5, 2, 'South', 's.jpg');"
      "insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPLISTORDER, MAPTITLE, MAPFILENAME) "
      "values ('B', 3, 1, 'Other', 'o.jpg');");
  TStorage& store = OpenStore();
  // Loads A's maps into the store's cache, which is what lets FindItemPK and DeletePK below find
  // them.
  TCemmap* maps = TCemmap_ByMapcemcodeFK(store, "A");
  ASSERT_EQ(maps->Count(), 2);
  TCustomCemmap* north = CemmapCache(store)->FindItemPK("A", 3);
  ASSERT_NE(north, nullptr);
  north->SetMapcode(4);
  // No statement goes out yet; the delete is sent by ApplyUpdates, as its place after ClearTraces
  // shows.
  CemmapCache(store)->DeletePK("A", 5);
  ClearTraces();

  store.ApplyUpdates();

  // The delete goes first although the renumbering was made first. That frees the key: a map
  // renumbered from 3 to 5 could otherwise collide with the old A5, which is still in the table.
  EXPECT_EQ(statements_,
            (Lines{"delete   from CEMMAP  where  MAPCEMCODE = 'A' and MAPCODE = 5",
                   "update CEMMAP    set MAPCODE = 4  where  MAPCEMCODE = 'A' and MAPCODE = 3"}));
  EXPECT_EQ(Committed("select MAPCEMCODE || MAPCODE || MAPTITLE from CEMMAP order by 1"),
            (Lines{"A4North", "B3Other"}));
  // A renumbered map leaves its old key A3 here just like the deleted A5, because for a reader
  // that knows maps by key the old one has gone. None of the statements above writes to this
  // table, so the database fills it itself.
  EXPECT_EQ(Committed("select MAPCEMCODE || MAPCODE from cemmap_Del order by 1"),
            (Lines{"A3", "A5"}));
}

TEST_F(CemmapModelsTest, WebExportPageHoldsEveryChangedMapInKeyOrder) {
  // The map A2 is stamped exactly at the limit, midnight of 1 June, to show that the limit is
  // included. B goes in first, so key order differs from the order of insertion.
  Database().RunSql(
      "insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPTITLE, MAPFILENAME, LASTEDITDATE) "
      "values ('B', 1, 'Old', 'b.jpg', '2024-01-01 08:00:00');"
      "insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPTITLE, MAPFILENAME, LASTEDITDATE) "
      "values ('A', 2, 'Second', 'a2.jpg', '2024-06-01 00:00:00');"
      "insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPTITLE, MAPFILENAME, LASTEDITDATE) "
      "values ('A', 1, 'First', 'a1.jpg', '2024-07-01 09:30:00');");
  TStorage& store = OpenStore();
  ClearTraces();

  // The largest 32-bit integer as page size puts every changed map on one page, so no next page is
  // needed.
  TCemmap* changed =
      TCemmap_ByCreateFirstPage(store, 2147483647, "cemmap.lasteditdate >= '6/1/2024'", "");
  // With an empty condition the where line disappears altogether and is not left behind empty.
  TCemmap* all = TCemmap_ByCreateFirstPage(store, 2147483647, "", "");

  ASSERT_EQ(changed->Count(), 2);
  EXPECT_EQ(changed->GetItem(0)->GetMaptitle(), "First");
  EXPECT_EQ(changed->GetItem(1)->GetMaptitle(), "Second");
  EXPECT_EQ(all->Count(), 3);
  // Compares the raw statements, including the CR LF after each line, the last one too.
  EXPECT_EQ(selects_, (Lines{"       select first 2147483647 *\r\n"
                             "         from CEMMAP\r\n"
                             "      where (cemmap.lasteditdate >= '6/1/2024')\r\n"
                             "        order by \r\n"
                             "        CEMMAP.MAPCEMCODE , CEMMAP.MAPCODE  \r\n",
                             "       select first 2147483647 *\r\n"
                             "         from CEMMAP\r\n"
                             "        order by \r\n"
                             "        CEMMAP.MAPCEMCODE , CEMMAP.MAPCODE  \r\n"}));
}

TEST_F(CemmapModelsTest, MapByKeyIsTheCachedRowOrNil) {
  Database().RunSql(
      "insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPTITLE, MAPFILENAME) "
      "values ('A', 3, 'North', 'n.jpg');");
  TStorage& store = OpenStore();
  // A key without a row gives null, so callers have to test the result before they use it.
  EXPECT_EQ(TCustomCemmap_ByPK(store, "A", 4), nullptr);
  TCustomCemmap* north = TCustomCemmap_ByPK(store, "A", 3);
  ASSERT_NE(north, nullptr);
  // A change that is not saved. Were the next lookup to read the table again, the title would be
  // back to "North".
  north->SetMaptitle("Changed here");
  // The same object and not a copy, so all holders of this row see each other's unsaved changes.
  EXPECT_EQ(TCustomCemmap_ByPK(store, "A", 3), north);
  EXPECT_EQ(north->GetMaptitle(), "Changed here") << "a cached row is not read again";
}

}  // namespace
}  // namespace cem

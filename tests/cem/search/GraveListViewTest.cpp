// The grave list view's stored name copies: whoever writes a grave, an
// occupant, a contact, an owner link or a reservation, the upper-case name
// lists the list sorts and searches on stay equal to the names it shows, and
// a refresh caused by another table leaves the grave's edit stamp alone. The
// grave's shown copies (names, coded values, certificate number), which the
// reports and the map read, follow the same writers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SearchTestSupport.h"
#include "support/TestRows.h"

namespace cem {
namespace {

using testsupport::Lines;

class GraveListViewTest : public SearchDatabaseTest {
 protected:
  void SetUp() override {
    SearchDatabaseTest::SetUp();
    Database().RunSql(R"SQL(
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, DEEDNBR, PLOT_ID, LASTEDITDATE)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000', 5, 'D1', 1, '2020-01-01');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, DEEDNBR, PLOT_ID, LASTEDITDATE)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000002', '0000000000000', '0000000000000', 6, 'D2', 2, '2020-01-01');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME) values ('OAK', 5, 1, 'Smith', 'Ann');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (1, 'Baker', 'Bob');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (1, 'OAK', 'D1', 'Y');
insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, CONTACT_ID)
  values (1, 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000', 1);
)SQL");
    OpenSearchStore();
  }

  // Grave 1's stored owner, occupant and reserved copies.
  Lines Stored() {
    Lines row;
    for (const char* column : {"OWNERNAMES_UPPER", "OCCNAMES_UPPER", "RESERVED_NAMES_UPPER_DN"}) {
      row.push_back(
          Selected(std::string("select ") + column + " from QV_LIST_CEMPLOT where PLOT_ID = 1")[0]);
    }
    return row;
  }
  std::string Stamp() { return Selected("select LASTEDITDATE from CEMPLOT where PLOT_ID = 1")[0]; }
  // Graves whose stored copies differ from the upper-cased names the view shows.
  Lines Stale() {
    return Selected(
        "select PLOT_ID from QV_LIST_CEMPLOT where OWNERNAMES_UPPER <> upper(coalesce(OWNERNAMES, "
        "''))"
        " or OCCNAMES_UPPER <> upper(coalesce(OCCNAMES, ''))"
        " or RESERVED_NAMES_UPPER_DN <> upper(coalesce(RESERVED_NAMES_DN, ''))");
  }
};

TEST_F(GraveListViewTest, NameCopiesFollowEveryWriterAndKeepTheGravesEditStamp) {
  EXPECT_EQ(Stored(), (Lines{"BAKER, BOB", "SMITH, ANN", "BAKER, BOB"}));
  const std::string stamp = Stamp();
  EXPECT_EQ(Selected("select count(*) from CEMPLOT where PLOT_ID = 1 and"
                     " LASTEDITDATE = timestamp '2020-01-01 00:00:00'"),
            Lines{"1"});
  struct Step {
    const char* sql;
    Lines expected;
  };
  const Step steps[] = {
      {"insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values ('OAK', 5, 2, 'Lee')",
       {"BAKER, BOB", "SMITH, ANN; LEE", "BAKER, BOB"}},
      {"update CEMOCC set OCCLNAME = 'Jones' where OCCLEVEL = 1",
       {"BAKER, BOB", "JONES, ANN; LEE", "BAKER, BOB"}},
      {"update CEMOCC set OCCIDNBR = 6", {"BAKER, BOB", "", "BAKER, BOB"}},
      {"update QV_CONTACTS set LAST_NAME = 'Carter'", {"CARTER, BOB", "", "CARTER, BOB"}},
      {"delete from QV_CONTACTS_DEEDS", {"", "", "CARTER, BOB"}},
      {"delete from QV_PLOT_RESERVED_CONTACTS", {"", "", ""}},
      {"insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER)"
       " values (1, 'OAK', 'D1', 'N')",
       {"", "", ""}},
      {"update QV_CONTACTS_DEEDS set ISOWNER = 'Y'", {"CARTER, BOB", "", ""}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.sql);
    Database().RunSql(std::string(step.sql) + ";");
    EXPECT_EQ(Stored(), step.expected);
    EXPECT_EQ(Stamp(), stamp);
    EXPECT_EQ(Stale(), Lines{});
  }
  // A statement on the grave itself is an edit: the copies are recomputed
  // whatever it wrote, and the stamp moves.
  Database().RunSql(
      "update CEMPLOT set OCCIDNBR = 6, OCCNAMES_LIST_UPPER = 'WRONG' where PLOT_ID = 1;");
  EXPECT_EQ(Stored()[1], "JONES, ANN; LEE");
  EXPECT_NE(Stamp(), stamp);
  EXPECT_EQ(Stale(), Lines{});
}

// The shown copies the reports, map layers and contacts' grave lists print:
// after each writer they equal what the list view computes from the sources,
// and a refresh from another table keeps the grave's edit stamp.
TEST_F(GraveListViewTest, ShownCopiesFollowEveryWriterAndKeepTheGravesEditStamp) {
  const auto shown = [&] {
    return Selected(
        "select OWNERNAMES_DN || '|' || OCCNAMES_DN || '|' || RESERVED_NAMES_DN || '|' ||"
        " STATUSNAME_DN || '|' || SITETYPENAME_DN || '|' || CERTIFICATENBR_DN || '|' ||"
        " OWNERNAMES_UPPER_DN || '|' || STATUSNAME_UPPER_DN || '|' || CERTIFICATENBR_UPPER_DN"
        " from CEMPLOT where PLOT_ID = 1")[0];
  };
  // Rows of the list view whose shown values differ from the grave's copies.
  const auto stale = [&] {
    return Selected(
        "select v.PLOT_ID from QV_LIST_CEMPLOT v join CEMPLOT p on p.PLOT_ID = v.PLOT_ID"
        " where coalesce(v.OWNERNAMES, '') <> p.OWNERNAMES_DN"
        " or coalesce(v.OCCNAMES, '') <> p.OCCNAMES_DN"
        " or coalesce(v.RESERVED_NAMES_DN, '') <> p.RESERVED_NAMES_DN"
        " or coalesce(v.STATUSNAME, '') <> p.STATUSNAME_DN"
        " or coalesce(v.SITETYPENAME, '') <> p.SITETYPENAME_DN"
        " or coalesce(v.CERTIFICATENBR_DN, '') <> p.CERTIFICATENBR_DN");
  };
  EXPECT_EQ(shown(), "Baker, Bob|Smith, Ann|Baker, Bob||||BAKER, BOB||");
  EXPECT_EQ(stale(), Lines{});
  Database().RunSql(
      "insert into CEMSTAT (STATUSCODE, STATUSNAME) values (2, 'Sold');"
      "insert into CEMSTYPE (SITETYPECODE, SITETYPENAME) values (1, 'Single grave');"
      "update CEMPLOT set STATUSCODE = 2, SITETYPECODE = 1 where PLOT_ID = 1;");
  EXPECT_EQ(shown(), "Baker, Bob|Smith, Ann|Baker, Bob|Sold|Single grave||BAKER, BOB|SOLD|");
  const std::string stamp = Stamp();
  const struct {
    const char* sql;
    const char* expected;
  } steps[] = {
      {"insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('OAK', 'D1', 'c-7')",
       "Baker, Bob|Smith, Ann|Baker, Bob|Sold|Single grave|c-7|BAKER, BOB|SOLD|C-7"},
      {"update CEMDEED set CERTIFICATENBR = 'C-8'",
       "Baker, Bob|Smith, Ann|Baker, Bob|Sold|Single grave|C-8|BAKER, BOB|SOLD|C-8"},
      {"update CEMSTAT set STATUSNAME = 'Sold (paid)' where STATUSCODE = 2",
       "Baker, Bob|Smith, Ann|Baker, Bob|Sold (paid)|Single grave|C-8|BAKER, BOB|SOLD (PAID)|C-8"},
      {"update CEMSTYPE set SITETYPENAME = 'Single' where SITETYPECODE = 1",
       "Baker, Bob|Smith, Ann|Baker, Bob|Sold (paid)|Single|C-8|BAKER, BOB|SOLD (PAID)|C-8"},
      {"update QV_CONTACTS set FIRST_NAME = 'Robert'",
       "Baker, Robert|Smith, Ann|Baker, Robert|Sold (paid)|Single|C-8|BAKER, ROBERT|SOLD "
       "(PAID)|C-8"},
      {"delete from CEMDEED",
       "Baker, Robert|Smith, Ann|Baker, Robert|Sold (paid)|Single||BAKER, ROBERT|SOLD (PAID)|"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.sql);
    Database().RunSql(std::string(step.sql) + ";");
    EXPECT_EQ(shown(), step.expected);
    EXPECT_EQ(Stamp(), stamp);
    EXPECT_EQ(stale(), Lines{});
  }
}

// A refresh that fails leaves no mark behind: a later edit of the grave in
// the same transaction still moves its stamp.
TEST_F(GraveListViewTest, AFailedRefreshDoesNotHideLaterGraveEdits) {
  Database().RunSql(
      "create exception GRAVE_LOCKED 'locked';"
      "set term ^ ;"
      "create trigger CEMPLOT_TEST_LOCK for CEMPLOT active before update position 20 as begin"
      "  if (rdb$get_context('USER_TRANSACTION', 'TEST_LOCK') = '1') then exception GRAVE_LOCKED;"
      " end^"
      "set term ; ^");
  const std::string stamp = Stamp();
  auto transaction = Store().GetNewTransaction();
  auto query = Store().GetNewQuery(transaction.get());
  transaction->StartTransaction();
  const auto run = [&](const std::string& sql) {
    query->SetSQLText(sql);
    query->ExecSQL();
  };
  run("select rdb$set_context('USER_TRANSACTION', 'TEST_LOCK', '1') from rdb$database");
  EXPECT_ANY_THROW(run("update CEMOCC set OCCLNAME = 'Jones'"));
  run("select rdb$set_context('USER_TRANSACTION', 'TEST_LOCK', null) from rdb$database");
  run("update CEMPLOT set SQFT = 12 where PLOT_ID = 1");
  transaction->Commit();
  EXPECT_NE(Stamp(), stamp);
  EXPECT_EQ(Stored()[1], "SMITH, ANN");
}

TEST_F(GraveListViewTest, AGraveWithoutNamesHoldsEmptyCopiesNotNull) {
  EXPECT_EQ(Selected("select count(*) from QV_LIST_CEMPLOT where PLOT_ID = 2 and"
                     " OWNERNAMES_UPPER = '' and OCCNAMES_UPPER = '' and"
                     " RESERVED_NAMES_UPPER_DN = '' and OWNERNAMES is null"),
            Lines{"1"});
}

}  // namespace
}  // namespace cem

// The procedures behind the occupant, contact and journal reports, called on
// a small cemetery in a fresh database.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "support/TestDatabase.h"

namespace {

// One cemetery with four graves (two share occupancy number 12), three
// occupants in them and one whose grave is missing, two contacts on the deed
// of the first grave, caretakers, informants, links and three sold service
// items; dates and amounts in the user-defined fields feed the journals.
constexpr std::string_view kPeopleReportSeed = R"sql(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME) values ('OAK', 'Oak Hill', 'OAKHILL', 'Section', 'Lot');
insert into QV_CEMPLOT_LEVEL_DESCRS (DESCR_ID, CODE, GRAVE_LEVEL, GRAVE_VALUE, DESCR) values (1, 'OAK', 2, '0000000000001', 'North');
insert into CEMSBRCH (SERVICEBRANCHCODE, SERVICEBRANCHNAME) values (3, 'Navy');
insert into QV_ROLES (ROLE_ID, ROLE_NAME) values (7, 'Caretaker');
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR, CHECKNBR) values ('OAK', 'D1', '0000000000000042', 77);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, DEEDNBR, PLOT_ID, UDD1, UDN1)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000001', '0000000000000', 11, 'D1', 501, date '2024-03-02', 'abc');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000002', '0000000000000', 12, 502);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000003', '0000000000000', 12, 503);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000004', '0000000000000', 13, 504);
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCUPANT_ID, OCCLNAME, OCCFNAME, SERVICEBRANCHCODE, UDN1,
                    UDA1, UDD1, UDD2, UDN2, UDD3)
  values ('OAK', 11, 0, 1, 'Adams', 'Ann', 3, '100.50', 'ACC-9', date '2024-03-01', date '2024-03-05', '40', date '2025-01-01');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCUPANT_ID, OCCLNAME, OCCFNAME, OCCSPOUSE)
  values ('OAK', 11, 1, 2, 'Baker', 'Bo', 'Al Baker');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCUPANT_ID, OCCLNAME, OCCFNAME, UDN5, UDD1, UDN1)
  values ('OAK', 12, 0, 3, 'Cole', 'Cy', '7', date '2023-12-31', '5');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCUPANT_ID, OCCLNAME, OCCFNAME, CEMOCCLEVEL1_DN, CEMOCCLEVEL2_DN)
  values ('OAK', 99, 0, 4, 'Drake', 'Di', 'OAKHILL', '0000000000009');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, CITY) values (1, 'Adams', 'Kim', 'Salem');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, CITY) values (2, 'Baker', 'Lee', 'Troy');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (1, 'OAK', 'D1', 'Y');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (2, 'OAK', 'D1', 'N');
insert into QV_CARETAKERS (CARETAKER_ID, CONTACT_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL, RELATIONSHIPTOOCCUPANT, ROLE_ID)
  values (6, 2, 'OAK', 11, 0, 'Son', 7);
insert into QV_CARETAKERS (CARETAKER_ID, CONTACT_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL, RELATIONSHIPTOOCCUPANT)
  values (5, 1, 'OAK', 11, 0, 'Niece');
insert into QV_CONTACTS_CONTACTS (PARENT_CONTACT_ID, CHILD_CONTACT_ID, ISINFORMANT, RELATIONSHIP_CODE)
  values (1, 2, 'Y', 'Brother');
insert into QV_OCCUPANT_LINKS (LINK_ID, LINK_CAPTION, LINK_URL, OCCCEMCODE, OCCIDNBR, OCCLEVEL)
  values (1, 'Obituary', 'http://example.org/ann', 'OAK', 11, 0);
insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME) values (1, 'Mowing');
insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME) values (2, 'Flowers');
insert into QV_CONTACT_SERVICE_ITEMS (QV_CONTACT_SERVICE_ID, QV_SERVICE_ITEM_ID, CONTACT_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, AMOUNT, PAID_YN)
  values (1, 1, 1, 'OAKHILL', '0000000000001', '0000000000001', '0000000000001', '0000000000000', 10, 'n');
insert into QV_CONTACT_SERVICE_ITEMS (QV_CONTACT_SERVICE_ID, QV_SERVICE_ITEM_ID, CONTACT_ID, AMOUNT, PAID_YN)
  values (2, 2, 2, 20, 'y');
insert into QV_CONTACT_SERVICE_ITEMS (QV_CONTACT_SERVICE_ID, QV_SERVICE_ITEM_ID, CONTACT_ID, AMOUNT, PAID_YN)
  values (3, 1, 2, 30, 'n');
update SYSFIELD set FIELDALIAS = 'Opening' where TABLENAME = 'CEMOCC' and FIELDNAME = 'UDN1';
)sql";

// The stored procedures behind the people reports are run against a seeded database, and their
// rows are compared as text. SetUp loads the seed through the base fixture's database, then opens
// database_ on the same path for the queries. Each test builds a select on a procedure, often with
// condition texts as arguments, and passes it to Query, which flattens every row into one string.
// Expected values are worked out from the seed, so a change to one seed row can alter several
// tests.
class ReportPeopleProceduresTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    // The base class goes first because DatabasePath() and Database() are used right after it, and
    // the seed is in place before the second connection opens.
    DatabaseTest::SetUp();
    Database().RunSql(kPeopleReportSeed);
    database_.SetDatabaseName(DatabasePath());
    database_.Open();
    database_.SetDefaultTransaction(&transaction_);
  }
  void TearDown() override {
    // Query neither commits nor rolls back, so a transaction may still be active here; it has to
    // end before the connection closes and the base class takes the database down.
    if (transaction_.InTransaction()) transaction_.Rollback();
    database_.Close();
    DatabaseTest::TearDown();
  }

  // Every row of `sql`, its columns as text joined by "|" (NULL as "~").
  std::vector<std::string> Query(const std::string& sql) {
    // Rows come back in the order the statement yields them, and the comparisons are order
    // sensitive. A caller that depends on an order the procedure does not give must add its own
    // order by.
    ibx::TIBQuery query(&database_);
    query.SQL().Add(sql);
    query.Open();
    std::vector<std::string> rows;
    for (; !query.Eof(); query.Next()) {
      std::string row;
      for (int i = 0; i < query.FieldCount(); ++i) {
        if (i > 0) row += "|";
        // The null test comes before AsString so that a null and an empty text stay apart:
        // "Navy|Oak Hill|~" ends in a null, while "||" encloses an empty text.
        row += query.Fields(i).IsNull() ? "~" : query.Fields(i).AsString();
      }
      rows.push_back(row);
    }
    query.Close();
    return rows;
  }

  // database_ must be declared before transaction_, which takes its address when constructed and
  // is destroyed before it.
  ibx::TIBDatabase database_;
  ibx::TIBTransaction transaction_{&database_};
};

using Rows = std::vector<std::string>;

// A text as an SQL string literal, for the condition texts handed to the
// procedures.
std::string RptQuoted(const std::string& text) {
  // Each inner quote is doubled and the whole is wrapped, so starting with 'B' becomes 'starting
  // with ''B''' and the procedure receives the original text again.
  std::string out = "'";
  for (char ch : text) out += ch == '\'' ? std::string("''") : std::string(1, ch);
  return out + "'";
}

TEST_F(ReportPeopleProceduresTest, OccupantsReportCountsAndListsWhatTheCriteriaSelect) {
  // `where` and `join` are plain SQL, quoted later by RptQuoted. `rows` serves twice: its size is
  // the count expected in counting mode, and its content is the list expected in listing mode.
  struct Case {
    const char* what;
    std::string where;
    std::string join;
    Rows rows;
  };
  // The caretakers join matches Ann twice; she is listed and counted once.
  const std::string caretakers_join =
      " join qv_caretakers on cemocc.OccCemCode = qv_caretakers.occcemcode and cemocc.OccIDNbr = "
      "qv_caretakers.occidnbr and cemocc.OccLevel = qv_caretakers.occlevel ";
  // Both the empty condition and the one true for every occupant select all four, including Drake,
  // whose occupancy number 99 has no grave. In the user field case Ann matches by Udn1 and Cole by
  // both fields, yet Cole is listed once; Baker and Drake have neither field set and drop out.
  const std::vector<Case> cases = {
      {"every occupant",
       "(cemocc.OccIDNbr <> 0)",
       "",
       {"11|0|Adams, Ann", "11|1|Baker, Bo", "12|0|Cole, Cy", "99|0|Drake, Di"}},
      {"empty condition",
       "",
       "",
       {"11|0|Adams, Ann", "11|1|Baker, Bo", "12|0|Cole, Cy", "99|0|Drake, Di"}},
      {"joined twice", "(cemocc.OccIDNbr <> 0)", caretakers_join, {"11|0|Adams, Ann"}},
      {"numeric user fields",
       " (Udn1 <> '') or (Udn5 <> '')",
       "",
       {"11|0|Adams, Ann", "12|0|Cole, Cy"}},
      {"name", "cemocc.OccLName_Upper starting with 'B'", "", {"11|1|Baker, Bo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string params = RptQuoted(c.where) + ", " + RptQuoted(c.join);
    // With 'y' the procedure answers with a single row holding the count. For the caretakers join
    // that must be 1, although the join itself yields two rows for Ann.
    EXPECT_EQ(Query("select NbrofRecords from qv_rpt_cemocc_exec('y', " + params + ")"),
              Rows{std::to_string(c.rows.size())});
    // There is no order by, so the procedure itself has to deliver the rows by occupancy number
    // and level.
    EXPECT_EQ(
        Query("select OccIDNbr, OccLevel, SortName from qv_rpt_cemocc_exec('N', " + params + ")"),
        c.rows);
  }
}

TEST_F(ReportPeopleProceduresTest, OccupantRowsCarryTheirGraveAndNames) {
  // Ann and Baker share occupancy number 11 and therefore the grave and the certificate of its
  // deed D1. Only Ann has a service branch; for the others the name is an empty text, not a null.
  // NbrofRecords is null because this is the listing mode.
  EXPECT_EQ(Query("select OccLevel1Dn, OccLevel2DnPacked, OccLevel4DnPacked, CertificateNbr, "
                  "ServiceBranchName, CemeteryName, NbrofRecords from qv_rpt_cemocc_exec('N', "
                  "'cemocc.OccIDNbr in (11, 99)', '')"),
            (Rows{"OAKHILL|0000000000001|0000000000001|0000000000000042|Navy|Oak Hill|~",
                  "OAKHILL|0000000000001|0000000000001|0000000000000042||Oak Hill|~",
                  // The orphan keeps the levels copied onto it.
                  "OAKHILL|0000000000009|~|~||Oak Hill|~"}));
}

TEST_F(ReportPeopleProceduresTest, OccupantDetailProceduresAnswerForOneOccupant) {
  // The arguments are cemetery, occupancy number and level; level 1 of number 11 is Baker, while
  // level 0 would be Ann, who has no spouse in the seed.
  EXPECT_EQ(Query("select OccSpouse from qv_rpt_cemocc2_exec('OAK', 11, 1)"), Rows{"Al Baker"});
  // The seed inserts caretaker 6 before 5, so the order by matters. Caretaker 5 has no role and
  // must still be listed, with a null role name.
  EXPECT_EQ(Query("select Caretaker_ID, SortName, RelationshipToOccupant, Role_Name from "
                  "qv_rpt_cemocc_caretakers_exec('OAK', 11, 0) order by caretaker_id"),
            (Rows{"5|Adams, Kim|Niece|~", "6|Baker, Lee|Son|Caretaker"}));
  EXPECT_EQ(Query("select Link_Caption, Link_URL from qv_rpt_occupant_links('OAK', 11, 0)"),
            Rows{"Obituary|http://example.org/ann"});
  // Level 2 gets "North" from the description stored for that level and value. Level 3 has none
  // and gives an empty text.
  EXPECT_EQ(Query("select Code, Level2Name, Level2Descr, Level3Descr from "
                  "qv_rpt_info_for_levels('OAKHILL', '0000000000001', '0000000000001')"),
            Rows{"OAK|Section|North|"});
  // An unknown cemetery still yields one row, with a null code, rather than no rows.
  EXPECT_EQ(Query("select Code from qv_rpt_info_for_levels('NOWHERE', '', '')"), Rows{"~"});
}

TEST_F(ReportPeopleProceduresTest, OrphansAndSharedOccupancyNumbersAreFound) {
  // Drake is the only occupant whose number matches no grave. The name comes back in upper case
  // here, unlike in the occupants report.
  EXPECT_EQ(
      Query("select OccIDNbr, SortName from qv_rpt_cemocc_orphaned_records order by SORTNAME"),
      Rows{"99|DRAKE, DI"});
  // Graves 502 and 503 both carry number 12, so each is listed with a count of 2. Graves with a
  // number of their own, 11 and 13, stay out.
  EXPECT_EQ(Query("select Level4, OccIDNbr, NbrofGraves from qv_rpt_cemplot_occ_dups order by "
                  "Level1,Level2,Level3,Level4,Level5"),
            (Rows{"0000000000002|12|2", "0000000000003|12|2"}));
}

TEST_F(ReportPeopleProceduresTest, ContactsReportCountsListsAndSummarises) {
  const std::string plot_join =
      " JOIN qv_contacts_for_plot('cd.DeedCemCode = ''OAK''') ON (qv_contacts.Contact_ID = "
      "qv_contacts_for_plot.Contact_ID) ";
  // The arguments are the counting flag, the condition, a join text, and the detail and summary
  // flags.
  EXPECT_EQ(Query("select NbrofRecords from qv_rpt_qvcontacts_exec('Y', 'qv_contacts.Contact_ID "
                  "> 0', '', 'Y', 'N')"),
            Rows{"2"});
  // City_Upper is compared with capitals, so 'TROY' finds the contact stored as Troy. With the
  // summary flag at 'N' the deed count stays null.
  EXPECT_EQ(Query("select ContactID, SortName, PrintDetail, PrintSummary, NbrofDeeds from "
                  "qv_rpt_qvcontacts_exec('N', 'qv_contacts.City_Upper = ''TROY''', '', 'Y', 'N')"),
            Rows{"2|Baker, Lee|Y|N|~"});
  // The cemetery code sits inside two nested literals, so its quotes are doubled twice:
  // ''''OAK'''' arrives in the join text as ''OAK'' and in the innermost condition as 'OAK'. Both
  // contacts are on deed D1, but only contact 1 is marked as owner, hence 1 and 0 owned deeds.
  // Each cares for one occupant, and they have one and two service items.
  EXPECT_EQ(Query("select ContactID, NbrofDeeds, NbrofOwnedDeeds, NbrofCaretakers, "
                  "NbrofServiceItems from qv_rpt_qvcontacts_exec('N', '', '" +
                  std::string(" JOIN qv_contacts_for_plot(''cd.DeedCemCode = ''''OAK'''''') ON "
                              "(qv_contacts.Contact_ID = qv_contacts_for_plot.Contact_ID) ") +
                  "', 'N', 'y') order by ContactID"),
            (Rows{"1|1|1|1|1", "2|1|0|1|2"}));
  (void)plot_join;
}

TEST_F(ReportPeopleProceduresTest, ContactDetailProceduresAnswerForOneContact) {
  // Contact 1 owns deed D1, and the grave is found through the deed number stored on it.
  EXPECT_EQ(Query("select DeedNbr, CertificateNbr, Level4, CemeteryName from "
                  "qv_rpt_qvcontacts_owners_exec(1)"),
            Rows{"D1|0000000000000042|0000000000001|Oak Hill"});
  // Contact 2 is on the same deed with ISOWNER 'N', so the owners procedure returns no row at all.
  EXPECT_EQ(Query("select * from qv_rpt_qvcontacts_owners_exec(2)"), Rows{});
  // The single informant link has contact 1 as parent and 2 as child. This procedure goes from
  // parent to child, and the next one goes back from child to parent.
  EXPECT_EQ(Query("select Contact_ID, Relationship_Code from qv_rpt_qvcontacts_infs_exec(1)"),
            Rows{"2|Brother"});
  EXPECT_EQ(Query("select Contact_ID from qv_rpt_qvcontacts_infsfor_exec(2)"), Rows{"1"});
  EXPECT_EQ(Query("select SortName, Level4, Role_Name from qv_rpt_cnt_caretakers_exec(2)"),
            Rows{"Adams, Ann|0000000000001|Caretaker"});
  // Items 2 and 3 were sold without grave levels; they must still be listed, with a null cemetery
  // code and occupancy number.
  EXPECT_EQ(Query("select Qv_Contact_Service_ID, Service_Name, Code, OccIDNbr from "
                  "qv_rpt_contact_service_items(2, null)"),
            (Rows{"2|Flowers|~|~", "3|Mowing|~|~"}));
  // Item 1 carries the levels of the first grave, through which the code and occupancy number 11
  // are found.
  EXPECT_EQ(Query("select Service_Name, Code, OccIDNbr from qv_rpt_contact_service_items(1, null)"),
            Rows{"Mowing|OAK|11"});
  // The filter the contacts report appends to the call.
  EXPECT_EQ(Query("select Qv_Contact_Service_ID from qv_rpt_contact_service_items(2, null) where  "
                  "Paid_Yn = 'n'"),
            Rows{"3"});
}

TEST_F(ReportPeopleProceduresTest, ServiceItemsAndInvoiceFollowTheCriteria) {
  // Both texts are pasted between quotes as they stand, without RptQuoted, so quotes inside them
  // are already doubled: ''n'' reaches the procedure as 'n'.
  struct Case {
    const char* what;
    std::string where;
    std::string items;
    Rows rows;
  };
  // Contact 2 has the paid item 2 and the unpaid item 3, so the second case leaves item 3. In the
  // third the contact condition admits both contacts, but only item 1 has a LEVEL1; a null never
  // equals 'OAKHILL', which removes the other two.
  const std::vector<Case> cases = {
      {"all", "", "", {"1|1|Mowing|10.0000", "2|2|Flowers|20.0000", "2|3|Mowing|30.0000"}},
      {"one contact, unpaid", "Contact_ID = 2", " Paid_Yn = ''n''", {"2|3|Mowing|30.0000"}},
      {"grave range", "Contact_ID > 0", "LEVEL1 = ''OAKHILL''", {"1|1|Mowing|10.0000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string params = "'" + c.where + "', '" + c.items + "'";
    EXPECT_EQ(Query("select NbrofRecords from qv_rpt_qvcontact_sitems_exec('y', " + params + ")"),
              Rows{std::to_string(c.rows.size())});
    // "order by 2" sorts on the service id, the second column. The cast fixes the amount as text
    // with four decimals, so 10 reads as 10.0000.
    EXPECT_EQ(Query("select ContactID, Qv_Contact_Service_ID, Service_Name, cast(Amount as "
                    "varchar(20)) from qv_rpt_qvcontact_sitems_exec('n', " +
                    params + ") order by 2"),
              c.rows);
  }

  // The invoice lists only what the dialog's criteria select, contact and
  // item conditions together.
  const std::string where = "'qv_contacts.Contact_ID = 2 and Paid_Yn = ''n'''";
  // Of contact 2's items only number 3 is unpaid, so the count is 1 and the row below shows its
  // amount of 30.
  EXPECT_EQ(Query("select NbrofRecords from qv_rpt_service_invoice_exec('y', " + where + ")"),
            Rows{"1"});
  EXPECT_EQ(Query("select Service_Name, SortName_Upper, MailName, cast(Amount as varchar(20)) "
                  "from qv_rpt_service_invoice_exec('n', " +
                  where + ")"),
            Rows{"Mowing|BAKER, LEE|Lee Baker|30.0000"});
  // An empty condition selects all three items, including the two that have no grave.
  EXPECT_EQ(Query("select Qv_Contact_Service_ID, Code, OccIDNbr from "
                  "qv_rpt_service_invoice_exec('n', '') order by 1"),
            (Rows{"1|OAK|11", "2|~|~", "3|~|~"}));
}

// Each dated field makes its own line, and the bounds apply to the line, not to the row. For 2024
// Ann's 2025-01-01 and Cole's 2023-12-31 fall out, leaving two lines of Ann and one of grave 501.
// In the second call '1=0' shuts out the graves and the empty upper bound lets 2025-01-01 in.
// Without bounds the five lines are Ann's three, Cole's one and the grave's one.
TEST_F(ReportPeopleProceduresTest, SalesJournalLinesComeFromDatedUserFields) {
  // KeyNumber is the occupant id or the plot id, here 1 or 501. A date goes with the number field
  // of the same index: UDD2 with UDN2 gives 40. The grave's 'abc' and Ann's missing UDN3 both come
  // out as 0.0000. "Opening" is the alias the seed sets for the occupants' UDN1 only, so the
  // grave's line keeps "User Number 1".
  const std::string columns =
      "select KeyNumber, Description, cast(UDFDate as varchar(10)), cast(Amount as varchar(20)), "
      "IsPayment, "
      "CertificateNbr from qv_rpt_salesjournal_exec(";
  // The leading parenthesis closes the call opened in `columns`; the arguments go between the two.
  // Sorting by date, then key, keeps the lines in a fixed order.
  const std::string order = ") order by UDFDate, KeyNumber";
  // Without a condition every row takes part; the dates bound the lines.
  EXPECT_EQ(Query(columns + "'', '', '2024-01-01', '2024-12-31', 'n', 'PYMT', 'n'" + order),
            (Rows{"1|Opening|2024-03-01|100.5000|N|42", "501|User Number 1|2024-03-02|0.0000|N|42",
                  "1|User Number 2|2024-03-05|40.0000|N|42"}));
  // Even occupant fields are the payments of the odd ones before them.
  EXPECT_EQ(
      Query(columns + "'( (Udd1 >= ''2024-01-01'') )', '1=0', '2024-01-01', '', 'y', 'PYMT', 'n'" +
            order),
      (Rows{"1|Opening|2024-03-01|100.5000|N|42", "1|PYMT|2024-03-05|40.0000|Y|42",
            "1|User Number 3|2025-01-01|0.0000|N|42"}));
  // The journal's own texts: conditions through the SQL date writer and
  // bounds in the short date format.
  const std::string from = zin::SqlDate(rtl::EncodeDate(2024, 3, 2));
  // Ann's Udd1 of 2024-03-01 misses this condition, but her Udd2 of 2024-03-05 meets it, so her
  // whole row is selected.
  const std::string occupants = "( (Udd1 >= " + from + ") ) or ( (Udd2 >= " + from + ") )";
  // Selecting Ann's row does not bring in all its lines: the lower bound of 3/2/2024 still removes
  // her 2024-03-01 line, and the upper one removes 2025-01-01.
  EXPECT_EQ(Query(columns + RptQuoted(occupants) + ", " + RptQuoted("( (Udd1 >= " + from + ") )") +
                  ", '3/2/2024', '3/31/2024', 'n', 'PYMT', 'n'" + order),
            (Rows{"501|User Number 1|2024-03-02|0.0000|N|42",
                  "1|User Number 2|2024-03-05|40.0000|N|42"}));
  // No bounds at all: every dated field of every row.
  EXPECT_EQ(
      Query("select count(*) from qv_rpt_salesjournal_exec('', '', '', '', 'n', 'PYMT', 'n')"),
      Rows{"5"});
}

TEST_F(ReportPeopleProceduresTest, CashJournalLinesCarryAccountCheckAndLocation) {
  // The condition selects Ann alone, and the bounds drop her 2025 date. The account comes from
  // UDA1 and belongs to the first line only; the second has an empty one. The check number 77 is
  // the deed's, so both lines carry it. In the location the leading zeros of the levels are
  // stripped and the all-zero fifth level is left out: OAKHILL-1-1-1.
  EXPECT_EQ(Query("select KeyNumber, cast(ReceivedDate as varchar(10)), cast(Amount as "
                  "varchar(20)), AccountNbr, "
                  "CheckNumber, Location, Description from qv_rpt_cashjournal_exec("
                  "'(Udd1 >= ''2024-03-01'') or (Udd2 >= ''2024-03-01'')', '2024-03-01', "
                  "'2024-03-31') order by ReceivedDate"),
            (Rows{"1|2024-03-01|100.5000|ACC-9|77|OAKHILL-1-1-1|Opening",
                  "1|2024-03-05|40.0000||77|OAKHILL-1-1-1|User Number 2"}));
}

TEST_F(ReportPeopleProceduresTest, AFaultyConditionIsReportedNotSwallowed) {
  // The condition is only text until the procedure runs it, so an unknown column shows up at that
  // point. The error must come through Query as an exception and not as an empty result, which a
  // report would take for "no records".
  EXPECT_THROW(Query("select * from qv_rpt_cemocc_exec('N', 'NoSuchColumn = 1', '')"),
               rtl::Exception);
  // Here the faulty text is the occupants' condition of the journal, while the graves' condition
  // and both bounds are empty.
  EXPECT_THROW(Query("select * from qv_rpt_salesjournal_exec('NoSuchColumn = 1', '', '', '', "
                     "'n', 'PYMT', 'n')"),
               rtl::Exception);
}

}  // namespace

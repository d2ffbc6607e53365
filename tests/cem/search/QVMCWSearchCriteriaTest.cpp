/*
 * Checks how the contact search criteria turn into where, join and service plan texts, and which
 * seeded contacts those texts select. The first test compares exact strings and needs no database.
 * The second runs a table of cases, each a setter with the contact ids it must bring back, through
 * a shared helper under the alias k. The secured notes check is replaced for the length of that
 * test, as it belongs to the note criteria class and not to one object.
 */
#include "cem/search/QVMCWSearchCriteria.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SearchSeed.h"
#include "SearchTestSupport.h"
#include "rtl/DateTime.h"
#include "support/TestRows.h"

namespace cem {
namespace {

using testsupport::Lines;
using zin::TQVYesNoAll;

TEST(QVMCWSearchCriteriaTest, TextsOfClearedCriteriaRangesAndExplicitIds) {
  ScopedDomainWidths widths;
  TQVMCWSearchCriteria criteria;
  criteria.Clear();
  EXPECT_EQ(criteria.GetWhere("c"), "c.Contact_ID > 0");
  EXPECT_EQ(criteria.GetJoin("c"), "");

  // Deed numbers are compared as text, so the bounds are zero-filled on the left; without that,
  // '10' would sort before '9'.
  criteria.BeginDeedNbr = "1";
  criteria.EndDeedNbr = "9";
  EXPECT_EQ(criteria.GetWhere(""),
            "Contact_ID > 0 and Contact_ID in (select ccd.Contact_ID from cemdeed cd join "
            "qv_contacts_deeds ccd on cd.deedcemcode = ccd.deedcemcode and cd.deednbr = "
            "ccd.deednbr where cd.CertificateNbr_Upper >= '0000000000000001' and "
            "cd.CertificateNbr_Upper <= '0000000000000009')");

  // The cemetery code of a range adds nothing by itself; it takes effect beside another criterion,
  // such as the sales agent case in the database test.
  criteria.Clear();
  criteria.CemRangeCemCode = "OAK";
  EXPECT_EQ(criteria.GetWhere(""), "Contact_ID > 0");

  // The range needs a grave location type before it brings a join. GetWhere runs ahead of each
  // GetJoin even though its text is dropped, so that the join is asked for after a where build
  // with the same criteria.
  criteria.CemRangeSQL = "cd.DeedCemCode = 'OAK'";
  criteria.GetWhere("");
  EXPECT_EQ(criteria.GetJoin(""), "");
  // The range travels as a string argument of qv_contacts_for_plot, so its own quotes are doubled:
  // 'OAK' becomes ''OAK''. With a blank alias the join names the view, since both sides have a
  // Contact_ID.
  criteria.GraveLocationType = TQVGraveLocationType::gltOwner;
  criteria.GetWhere("");
  EXPECT_EQ(criteria.GetJoin(""),
            " JOIN qv_contacts_for_plot('cd.DeedCemCode = ''OAK''') ON "
            "(qv_list_qv_contacts.Contact_ID = qv_contacts_for_plot.Contact_ID) ");

  // The ordinary conditions are bracketed as one alternative and the explicit ids form the other,
  // so contacts 7 and 9 show whatever their last name is.
  criteria.Clear();
  criteria.LastName = "x";
  criteria.AddIDToWhereClause(7);
  criteria.AddIDToWhereClause(9);
  EXPECT_EQ(criteria.GetWhere(""),
            " ( Contact_ID > 0 and Last_Name_Upper STARTING WITH 'X' ) or  (Contact_ID in "
            "('7','9')) ");

  criteria.Clear();
  criteria.ServPlanCemRangeSQL = "LEVEL1 = 'A'";
  // The trailing blank is dropped and the leading one stays, which gives ( 5) in the text.
  criteria.ServiceItemsList = " 5 ";
  criteria.Paid = TQVYesNoAll::qvYes;
  EXPECT_EQ(criteria.GetServicePlanSQL(""),
            "LEVEL1 = 'A' and  QV_SERVICE_ITEM_ID in ( 5)  and  Paid_Yn = 'y'");
}

class QVMCWSearchCriteriaDatabaseTest : public SearchDatabaseTest {};

TEST_F(QVMCWSearchCriteriaDatabaseTest, EachCriterionSelectsItsContactsAndNoOthers) {
  Database().RunSql(kSearchSeed);
  TStorage& store = OpenSearchStore();
  // The check is static and would outlive this test, so the previous one is kept here and put back
  // at the end.
  const auto previous = TQVNoteSearchCriteria::SetSecuredNotesCheck([] { return true; });
  // The returned setter captures the type and the pointer by value, so it stays valid after this
  // call; the pointer must refer to text that lives as long as the cases, as string literals do.
  const auto range = [](TQVGraveLocationType type, const char* sql) {
    return [type, sql](TQVMCWSearchCriteria& c) {
      c.GraveLocationType = type;
      c.CemRangeSQL = sql;
    };
  };
  using Case = CriteriaCase<TQVMCWSearchCriteria>;
  const std::vector<Case> cases = {
      {"cleared", [](auto&) {}, {"1", "2", "3"}},
      {"last name", [](auto& c) { c.LastName = "bak"; }, {"1", "3"}},
      {"last names from", [](auto& c) { c.BeginLastName = "c"; }, {"2"}},
      {"role", [](auto& c) { c.RoleID = 4; }, {"1"}},
      {"roles", [](auto& c) { c.RoleIDs = "5"; }, {"2"}},
      {"deed", [](auto& c) { c.DeedNbr = "123"; }, {"1"}},
      {"deeds from", [](auto& c) { c.BeginDeedNbr = "400"; }, {"2", "3"}},
      {"bought until",
       [](auto& c) { c.EndPurchaseDate = rtl::EncodeDate(2020, 12, 31); },
       {"1", "3"}},
      {"sales agent", [](auto& c) { c.SalesAgentList = "7"; }, {"1"}},
      {"sales agent in a cemetery",
       [](auto& c) {
         // Agent 8 also has a deed on a grave outside STM, as the deed udf case of the grave tests
         // shows, so it is the cemetery code that narrows the result to contact 3.
         c.SalesAgentList = "8";
         c.CemRangeCemCode = "STM";
       },
       {"3"}},
      {"e-mail", [](auto& c) { c.EmailAddr = true; }, {"1"}},
      {"resident", [](auto& c) { c.Resident = true; }, {"1"}},
      {"duplicates", [](auto& c) { c.ShowDuplicatesOnly = true; }, {"1", "3"}},
      {"deceased", [](auto& c) { c.ContactStatus = TQVContactStatus::csDeceased; }, {"2"}},
      {"living", [](auto& c) { c.ContactStatus = TQVContactStatus::csLiving; }, {"1", "3"}},
      {"former name", [](auto& c) { c.FormerName = "unn"; }, {"1"}},
      {"owners in a range",
       range(TQVGraveLocationType::gltOwner, "cd.DeedCemCode = 'STM'"),
       {"3"},
       false},
      {"reserved in a range",
       range(TQVGraveLocationType::gltReserved,
             "cd.DeedCemCode = 'OAK' and (Level3 = '0000000000002')"),
       {"2"},
       false},
      {"caretakers in a range",
       range(TQVGraveLocationType::gltIntParty, "cd.DeedCemCode = 'OAK'"),
       {"2"},
       false},
      {"range without a type",
       range(TQVGraveLocationType::gltNone, "cd.DeedCemCode = 'STM'"),
       {"1", "2", "3"}},
      {"service items", [](auto& c) { c.ServiceItemsList = "6"; }, {"2"}},
      {"unpaid", [](auto& c) { c.Paid = TQVYesNoAll::qvNo; }, {"1"}},
      {"service plan range",
       [](auto& c) { c.ServPlanCemRangeSQL = "LEVEL1 = 'OAKHILL'"; },
       {"1", "2"}},
      {"notes",
       [](auto& c) {
         c.NoteSearchCriteria()->DoContactJoin = true;
         c.NoteSearchCriteria()->NoteText1 = "mail";
       },
       {"2"},
       false},
      {"udf", [](auto& c) { c.UDFSQL = "Is_Resident = 'N'"; }, {"2", "3"}},
      {"explicit contact beside the filter",
       [](auto& c) {
         // Carter is contact 2; contact 1 is a Baker and comes in only through its explicit id.
         c.LastName = "Carter";
         c.AddIDToWhereClause(1);
       },
       {"1", "2"}},
  };
  TQVMCWSearchCriteria criteria;
  ExpectEachSelects(criteria, cases, "k", "qv_list_qv_contacts", "CONTACT_ID", {"CONTACT_ID"});
  // Cleared first so that the count does not depend on what the cases left behind. It must be 2,
  // for contacts 1 and 3, which the prefix "bak" selected above.
  criteria.Clear();
  criteria.LastName = "baker";
  EXPECT_EQ(criteria.RecordCountIs(&store), 2);
  TQVNoteSearchCriteria::SetSecuredNotesCheck(previous);
}

}  // namespace
}  // namespace cem

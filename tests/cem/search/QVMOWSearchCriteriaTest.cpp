/*
 * Checks the texts of the occupant search criteria one criterion at a time, then the seeded
 * occupants that each case selects. The text test shows how values are prepared before they are
 * compared: upper case, zero-filling, filled-up end bounds and a trimmed zip code. The database
 * test hands its table of cases to the shared helper under the alias o and finally checks the
 * record count. As in the other criteria tests, the static secured notes check is swapped at the
 * start and put back at the end.
 */
#include "cem/search/QVMOWSearchCriteria.h"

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

TEST(QVMOWSearchCriteriaTest, ClearedCriteriaAndTheTextsOfSingleCriteria) {
  ScopedDomainWidths widths;
  TQVMOWSearchCriteria criteria;
  criteria.Clear();
  std::string where;
  std::string join;
  criteria.GetWhereAndJoin("o", where, join);
  EXPECT_EQ(where, "(o.OccIDNbr <> 0)");
  EXPECT_EQ(join, "");

  // The search type turns a prefix match into one anywhere in the name. The value is put in upper
  // case because the column compared holds upper-case text.
  criteria.SearchType = TQVSearchType::stContains;
  criteria.Spouse = "mary";
  EXPECT_EQ(criteria.GetWhere(""), "(OccIDNbr <> 0) and  OCCSPOUSE_UPPER LIKE '%MARY%'");

  criteria.Clear();
  // Numeric bounds are zero-filled to ten characters, so that text order follows the numbers.
  criteria.BeginIntNbr = "12";
  criteria.EndIntNbr = "15";
  EXPECT_EQ(criteria.GetWhere(""),
            "(OccIDNbr <> 0) and ((Interment_Upper >= '0000000012') and "
            "(Interment_Upper <= '0000000015'))");
  // Bounds with a letter are not zero-filled. The end is filled up with Z to the same ten
  // characters, so A15 as the end still takes in A151, which would sort after a bare 'A15'.
  criteria.BeginIntNbr = "A12";
  criteria.EndIntNbr = "A15";
  EXPECT_EQ(criteria.GetWhere(""),
            "(OccIDNbr <> 0) and ((Interment_Upper >= 'A12') and "
            "(Interment_Upper <= 'A15ZZZZZZZ'))");

  criteria.Clear();
  criteria.FormerZipCode = "12345-";
  EXPECT_EQ(criteria.GetWhere(""),
            "(OccIDNbr <> 0) and  OccFormerZipCode_Upper STARTING WITH '12345'");
  // Building the where text writes the shortened zip code back into the criteria, so the field no
  // longer holds what was entered.
  EXPECT_EQ(criteria.FormerZipCode, "12345");
  // Nothing is left once blanks and the dash are gone, and a zip code that is empty then adds no
  // condition.
  criteria.FormerZipCode = " - ";
  EXPECT_EQ(criteria.GetWhere(""), "(OccIDNbr <> 0)");
}

class QVMOWSearchCriteriaDatabaseTest : public SearchDatabaseTest {};

TEST_F(QVMOWSearchCriteriaDatabaseTest, EachCriterionSelectsItsOccupantsAndNoOthers) {
  Database().RunSql(kSearchSeed);
  TStorage& store = OpenSearchStore();
  const auto previous = TQVNoteSearchCriteria::SetSecuredNotesCheck([] { return true; });
  using Case = CriteriaCase<TQVMOWSearchCriteria>;
  // An end bound such as a1 keeps the numbered interments in, because digits sort before letters.
  const std::vector<Case> cases = {
      {"cleared", [](auto&) {}, {"101", "102", "103"}},
      {"cemetery", [](auto& c) { c.CemeteryCode = "STM"; }, {"103"}},
      {"last name", [](auto& c) { c.LastName = "sm"; }, {"101"}},
      {"last names",
       [](auto& c) {
         c.BeginOccLname = "j";
         c.EndOccLname = "Jones";
       },
       {"102"}},
      {"died until", [](auto& c) { c.EndOccDod = rtl::EncodeDate(1995, 12, 31); }, {"101", "103"}},
      {"interment numbers",
       [](auto& c) {
         c.BeginIntNbr = "12";
         c.EndIntNbr = "15";
       },
       {"101", "102"}},
      {"interment text bound", [](auto& c) { c.EndIntNbr = "a1"; }, {"101", "102", "103"}},
      {"gender", [](auto& c) { c.GenderList = "'F'"; }, {"102"}},
      {"veteran", [](auto& c) { c.Veteran = true; }, {"101"}},
      {"veterans search", [](auto& c) { c.OccSearch = TOccSearch::osVeteran; }, {"101"}},
      {"indigent", [](auto& c) { c.Indigent = true; }, {"103"}},
      {"zip with a dash", [](auto& c) { c.FormerZipCode = "12345-"; }, {"101"}},
      {"spouse contains",
       [](auto& c) {
         c.SearchType = TQVSearchType::stContains;
         c.Spouse = "ellen";
       },
       {"101"}},
      {"spouse starts", [](auto& c) { c.Spouse = "tom"; }, {"102"}},
      {"cause", [](auto& c) { c.OccCauseofDeath = "heart"; }, {"101"}},
      {"death certificate", [](auto& c) { c.DeathCertNbr = "DC-9"; }, {"101"}},
      {"casket", [](auto& c) { c.CasketVaultList = "2"; }, {"102"}},
      {"owner",
       [](auto& c) {
         // The owner's id counts only together with a name: the case after this one sets the id
         // alone and gets all three occupants.
         c.OwnerName = "Baker";
         c.OwnerContactID = 1;
       },
       {"101"}},
      {"owner id without a name", [](auto& c) { c.OwnerContactID = 1; }, {"101", "102", "103"}},
      {"deed", [](auto& c) { c.DeedNbr = "456"; }, {"103"}},
      {"interested party", [](auto& c) { c.IntPartyID = 2; }, {"101"}, false},
      {"notes",
       [](auto& c) {
         // The occupant search sets its own join flag on the note criteria, which contact and
         // grave searches use too.
         c.NoteSearchCriteria()->DoOccJoin = true;
         c.NoteSearchCriteria()->NoteText1 = "town";
       },
       {"102"}},
      {"udf", [](auto& c) { c.UDFSQL = "OCCRESIDENT = 'Y'"; }, {"102"}},
  };
  TQVMOWSearchCriteria criteria;
  ExpectEachSelects(criteria, cases, "o", "qv_list_cemocc", "OCCUPANT_ID",
                    {"OCCCEMCODE", "OCCIDNBR", "OCCLEVEL"});
  // Cleared so that no case setting affects the count. Of the three occupants 103 lies in STM,
  // which leaves two for OAK.
  criteria.Clear();
  criteria.CemeteryCode = "OAK";
  EXPECT_EQ(criteria.RecordCountIs(&store), 2);
  TQVNoteSearchCriteria::SetSecuredNotesCheck(previous);
}

}  // namespace
}  // namespace cem

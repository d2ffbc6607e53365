// A contact's caretaker site shows its grave's address and occupant names.
#include "cem/rules/CEMQvContactCaretakerBusinessRules.h"

#include <gtest/gtest.h>

#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

class CEMQvContactCaretakerBusinessRulesTest : public RulesStoreTest {};

TEST_F(CEMQvContactCaretakerBusinessRulesTest, SiteShowsItsGraveAndOccupants) {
  UseContactEntryClasses();
  // The caretaker row points at cemetery OAK, number 5, level 1. The plot carries the same code
  // and number, and both occupants share that number and differ only in OCCLEVEL.
  Database().RunSql(
      "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME) values"
      " ('OAK', 'Oak', 'Oak', 'Section', 'Lot');"
      "insert into CEMPLOT (PLOT_ID, CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR) values"
      " (1, 'OAK', 'Oak', 'a', '0000000000012', '0000000000000', '0000000000000', 5);"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCUPANT_ID)"
      " values ('OAK', 5, 1, 'Jones', 'Bob', 500);"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCUPANT_ID)"
      " values ('OAK', 5, 2, 'Jones', 'Amy', 501);"
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (10, 'Smith', 'Ann');"
      "insert into QV_CARETAKERS (CARETAKER_ID, CONTACT_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL)"
      " values (1, 10, 'OAK', 5, 1);");
  OpenStore();
  TQvContactCaretakers* sites = TCEMContact::FindByPK(Store(), 10)->GetCareTakerSites();
  ASSERT_EQ(sites->Count(), 1);
  const auto* site = RuleRow<TQvContactCaretaker>(sites->GetItem(0));
  // The address starts with the level 1 name; level 2 "a" is shown in upper case and level 3
  // "0000000000012" loses its leading zeros, while levels 4 and 5 add nothing.
  EXPECT_EQ(site->GetGraveAddress(), "Oak-A-12");
  // Both occupants are listed although the caretaker row names level 1 only, so the names belong
  // to the whole grave.
  EXPECT_EQ(site->GetOccNames(), "Jones, Bob; Jones, Amy");
  EXPECT_EQ(GraveOccupantNames(Store(), "OAK", 6), "") << "a grave without occupants";
}

}  // namespace
}  // namespace cem

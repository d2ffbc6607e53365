// Whether a contact is linked to an occupant: the working cache first, then
// the database, with the occupant's grave when it exists.
#include "cem/rules/CEMContactOccupantBusinessRules.h"

#include <gtest/gtest.h>

#include "cem/ddl/QvContactsOccupantsStore.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

// Contact 7 is linked to occupant OAK/1/1 in the only grave; contact 8 to
// OAK/5/1, which has no grave.
class CEMContactOccupantBusinessRulesTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oakwood', 'Oakwood');"
        "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR) values"
        " ('OAK', 'Oakwood', '0000000000001', '0000000000000', '0000000000000',"
        " '0000000000000', 1);"
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME) values (7, 'Smith');"
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME) values (8, 'Jones');"
        "insert into QV_CONTACTS_OCCUPANTS (CONTACT_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL)"
        " values (7, 'OAK', 1, 1);"
        "insert into QV_CONTACTS_OCCUPANTS (CONTACT_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL)"
        " values (8, 'OAK', 5, 1);");
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    UseEntryClass(kCemdeedTable, TCEMded::StaticClassInfo());
    OpenStore();
  }
};

TEST_F(CEMContactOccupantBusinessRulesTest, AStoredLinkGivesTheOccupantsGraveOrNone) {
  TCEMGrave* grave = nullptr;
  ASSERT_TRUE(TCEMContactOccupant::DoesOccExistForID(Store(), 7, grave));
  ASSERT_NE(grave, nullptr);
  EXPECT_EQ(grave->GetOccidnbr(), 1);

  EXPECT_TRUE(TCEMContactOccupant::DoesOccExistForID(Store(), 8, grave));
  EXPECT_EQ(grave, nullptr);

  grave = reinterpret_cast<TCEMGrave*>(&grave);  // must be reset
  EXPECT_FALSE(TCEMContactOccupant::DoesOccExistForID(Store(), 9, grave));
  EXPECT_EQ(grave, nullptr);
}

TEST_F(CEMContactOccupantBusinessRulesTest, AnUnsavedLinkIsFoundInTheWorkingCache) {
  TCustomQvContactsOccupant* link = QvContactsOccupantsCache(Store())->Add();
  link->SetContactId(9);
  link->SetOcccemcode("OAK");
  link->SetOccidnbr(1);
  link->SetOcclevel(2);
  TCEMGrave* grave = nullptr;
  EXPECT_TRUE(TCEMContactOccupant::DoesOccExistForID(Store(), 9, grave));
  EXPECT_NE(grave, nullptr);
}

}  // namespace
}  // namespace cem

// Contact links: the two contacts through the link, the primary-informant
// text, and pointing a link at a contact by sort name.
#include "cem/rules/CEMQvContactsContactBusinessRules.h"

#include <gtest/gtest.h>

#include "cem/ddl/QvContactsContactsStore.h"
#include "cem/ddl/QvContactsStore.h"
#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

class CEMQvContactsContactBusinessRulesTest : public RulesStoreTest {};

TEST_F(CEMQvContactsContactBusinessRulesTest, LinkShowsBothContacts) {
  UseContactEntryClasses();
  // Only contact 10 has an email and only contact 11 has a mobile number, so a getter that read
  // the wrong side of the link would be caught below.
  Database().RunSql(
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, PHONE, EMAIL) values"
      " (10, 'Smith', 'Ann', '555-1000', 'ann@example.org');"
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, PHONE, MOBILE_PHONE) values"
      " (11, 'Brown', 'Bob', '555-2000', '555-2001');"
      "insert into QV_CONTACTS_CONTACTS (PARENT_CONTACT_ID, CHILD_CONTACT_ID, ISINFORMANT,"
      " RELATIONSHIP_CODE, ISPRIMARYINFORMANT) values (10, 11, 'Y', 'n/a', 'N');");
  TStorage& store = OpenStore();
  auto* link = RuleRow<TQVContactContact>(TCustomQvContactsContact_ByPK(store, 10, 11));
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->GetIsInformantBool());
  // The stored code 'n/a' is shown as empty text.
  EXPECT_EQ(link->GetRelationshipCodeStr(), "");
  EXPECT_EQ(link->GetChildContactSortName(), "Brown, Bob");
  EXPECT_EQ(link->GetParentContactSortName(), "Smith, Ann");
  // The plain contact getters read the child side, here contact 11; the parent's values have
  // getters with Parent in their names.
  EXPECT_EQ(link->GetMobilePhone(), "555-2001");
  EXPECT_EQ(link->GetParentEmail(), "ann@example.org");
  ASSERT_NE(link->GetParentContact(), nullptr);

  // The two texts differ for a stored 'N': one says "No", the other stays empty and shows text
  // only for yes.
  EXPECT_EQ(link->GetIsPrimaryInformantStr(), "No");
  EXPECT_EQ(link->GetIsPrimaryInformantYesStr(), "");
  link->SetIsPrimaryInformantStr("yes");
  EXPECT_EQ(link->GetIsprimaryinformant(), "N") << "only the exact text Yes";
  link->SetIsPrimaryInformantStr("Yes");
  EXPECT_EQ(link->GetIsPrimaryInformantYesStr(), "Yes");

  link->SetChildContactSortName("Nobody, Here");
  EXPECT_EQ(link->GetChildContactId(), 11) << "an unknown name changes nothing";
  // This contact exists only in the store's cache, under a negative key that no database row has.
  auto* unsaved = static_cast<TCEMContact*>(QvContactsCache(store)->Add());
  unsaved->SetContactId(-3);
  unsaved->SetFirstName("Cy");
  unsaved->SetLastName("Young");
  link->SetChildContactSortName("Young, Cy");
  // The name is matched against the cached contact as well, and the link takes over its temporary
  // key.
  EXPECT_EQ(link->GetChildContactId(), -3);
  EXPECT_EQ(link->GetChildContactSortName(), "Young, Cy") << "from the working cache";
  // The same link gives a name but no contact object here, so callers must expect null for a
  // contact that is not saved yet.
  EXPECT_EQ(link->GetChildContact(), nullptr) << "read from the database";
}

}  // namespace
}  // namespace cem

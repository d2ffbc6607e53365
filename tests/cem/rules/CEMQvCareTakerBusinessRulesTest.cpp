// Caretakers: only a role is required, and the contact's texts and the role
// name follow the ids at once.
#include "cem/rules/CEMQvCareTakerBusinessRules.h"

#include <gtest/gtest.h>

#include "cem/ddl/QvCaretakersStore.h"
#include "cem/ddl/ScopedStoreHooks.h"
#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

// Checks the caretaker record in two settings: alone, for its validation and its published
// properties, and on a seeded store, for the values it takes from other tables. Validation fills a
// list of messages and asks only for a role. On the store, the contact id decides name, phone and
// email, and the role id decides the role name. These are looked up again after each change of an
// id, without a save in between.
TEST(CEMQvCareTakerBusinessRulesTest, OnlyTheRoleIsRequired) {
  ScopedNoStoreHooks no_store;  // the new row's temporary key is drawn here
  TQvCaretakers rows(nullptr, TQvCareTaker::StaticClassInfo());
  auto* caretaker = static_cast<TQvCareTaker*>(rows.Add());
  caretaker->SetOcccemcode(std::string(40, 'x'));  // too long for its column: not checked
  // The list starts with an old entry to show that Validate empties it first. One message after
  // the failure and none after the success prove it.
  rtl::TStringList results{"stale"};
  EXPECT_FALSE(caretaker->Validate(&results));
  ASSERT_EQ(results.Count(), 1);
  EXPECT_EQ(results[0], TQvCareTaker::kRoleRequired);
  caretaker->SetRoleId(3);
  EXPECT_TRUE(caretaker->Validate(&results));
  EXPECT_EQ(results.Count(), 0);

  const rtl::ClassInfo& info = TQvCareTaker::StaticClassInfo();
  // Properties are addressed by position here, so inserting one before RoleID or after RoleName
  // breaks these lines.
  EXPECT_EQ(info.Properties()[0].Name(), "CaretakerId");
  EXPECT_EQ(info.Properties()[9].Name(), "RoleID");
  EXPECT_EQ(info.Properties()[info.PropCount() - 1].Name(), "RoleName");
}

class CEMQvCareTakerBusinessRulesStoreTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    // Caretaker 1 starts with contact 7 and role 901. Contact 8 and role 902 are there to be
    // switched to.
    Database().RunSql(
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, PHONE, EMAIL)"
        " values (7, 'Smith', 'Ann', '555-0101', 'ann@example.org');"
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, PHONE, EMAIL)"
        " values (8, 'Jones', 'Bob', '555-0202', 'bob@example.org');"
        "insert into QV_ROLES (ROLE_ID, ROLE_NAME) values (901, 'Gardener');"
        "insert into QV_ROLES (ROLE_ID, ROLE_NAME) values (902, 'Sexton Helper');"
        "insert into QV_CARETAKERS (CARETAKER_ID, CONTACT_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL,"
        " ROLE_ID) values (1, 7, 'OAK', 1, 1, 901);");
    // The entry classes are registered before the store opens, so that its rows are created as
    // these types. The cast in Caretaker relies on it.
    UseEntryClass(kQvCaretakersTable, TQvCareTaker::StaticClassInfo());
    UseEntryClass(kQvContactsTable, TCEMContact::StaticClassInfo());
    UseEntryClass(kQvRolesTable, TQvRole::StaticClassInfo());
    OpenStore();
  }
  TQvCareTaker& Caretaker() {
    return *static_cast<TQvCareTaker*>(TCustomQvCaretaker_ByPK(Store(), 1));
  }
};

TEST_F(CEMQvCareTakerBusinessRulesStoreTest, ShowsTheContactAndFollowsItsId) {
  TQvCareTaker& caretaker = Caretaker();
  ASSERT_NE(caretaker.GetCEMContact(), nullptr);
  EXPECT_EQ(caretaker.GetName(), "Smith, Ann");
  EXPECT_EQ(caretaker.GetPhone(), "555-0101");
  EXPECT_EQ(caretaker.GetEmail(), "ann@example.org");
  caretaker.SetContactId(8);
  EXPECT_EQ(caretaker.GetName(), "Jones, Bob");
  // No contact has the id 99. The contact becomes null and the three texts empty, with nothing
  // left over from Jones. Joined together they are empty only if each one is.
  caretaker.SetContactId(99);
  EXPECT_EQ(caretaker.GetCEMContact(), nullptr);
  EXPECT_EQ(caretaker.GetName() + caretaker.GetPhone() + caretaker.GetEmail(), "");
}

TEST_F(CEMQvCareTakerBusinessRulesStoreTest, RoleNameReadsAndSetsTheRoleByName) {
  TQvCareTaker& caretaker = Caretaker();
  EXPECT_EQ(caretaker.GetRoleName(), "Gardener");
  // The name is found regardless of case, and the role id changes to 902.
  caretaker.SetRoleName("sexton helper");
  EXPECT_EQ(caretaker.GetRoleId(), 902);
  caretaker.SetRoleName("Nobody has this role");
  EXPECT_EQ(caretaker.GetRoleId(), 902) << "an unknown name changes nothing";
  // A blank name does not clear the role, just as an unknown one does not.
  caretaker.SetRoleName("  ");
  EXPECT_EQ(caretaker.GetRoleId(), 902);
  // The id itself is not checked against the roles: 999 is accepted, and only its name reads as
  // empty.
  caretaker.SetRoleId(999);
  EXPECT_EQ(caretaker.GetRoleName(), "");
}

}  // namespace
}  // namespace cem

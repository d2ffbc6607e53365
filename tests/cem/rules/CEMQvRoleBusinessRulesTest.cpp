// Roles and the roles contacts hold: flags, the workspace type and the
// finders.
#include "cem/rules/CEMQvRoleBusinessRules.h"

#include <gtest/gtest.h>

#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

using zin::TQVWorkspaceType;

class CEMQvRoleBusinessRulesTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    UseContactEntryClasses();
    // Two rows are odd on purpose: role 2 has the workspace letter 'x', which matches no known
    // type, and contact role 51 points at role 9, which has no row.
    Database().RunSql(
        "insert into QV_ROLES (ROLE_ID, ROLE_NAME, WORKSPACE_TYPE, ACTIVE_YN, SYSTEM_YN) values"
        " (1, 'Owner', 'o', 'y', 'Y');"
        "insert into QV_ROLES (ROLE_ID, ROLE_NAME, WORKSPACE_TYPE, ACTIVE_YN, SYSTEM_YN) values"
        " (2, 'Odd', 'x', 'n', 'n');"
        "insert into QV_CONTACT_ROLES (CONTACT_ROLE_ID, CONTACT_ID, ROLE_ID, AUTO_ASSIGNED_YN)"
        " values (50, 10, 1, 'y');"
        "insert into QV_CONTACT_ROLES (CONTACT_ROLE_ID, CONTACT_ID, ROLE_ID, AUTO_ASSIGNED_YN)"
        " values (51, 10, 9, 'n');");
    OpenStore();
  }
};

TEST_F(CEMQvRoleBusinessRulesTest, WorkspaceTypeAndFlags) {
  TQvRole* owner = TQvRole::FindByName(Store(), " owner ");
  ASSERT_EQ(owner, nullptr) << "the database compares the name untrimmed";
  // Case is ignored, so "owner" finds "Owner", while the spaces around the name above did matter.
  owner = TQvRole::FindByName(Store(), "owner");
  ASSERT_NE(owner, nullptr);
  EXPECT_TRUE(owner->GetIsSystem()) << "'Y' counts as yes";
  EXPECT_TRUE(owner->GetIsOccupant());
  // The type is one letter shared by all these flags, so false cannot say which type should
  // replace it. To change the type, set another flag to true.
  owner->SetIsOccupant(false);
  EXPECT_TRUE(owner->GetIsOccupant()) << "false changes nothing";
  owner->SetIsAddress(true);
  // Setting the address flag replaces 'o' with 'a', so the role is no longer an occupant role.
  EXPECT_EQ(owner->GetWorkspaceType(), "a");
  owner->SetIsActive(false);
  EXPECT_EQ(owner->GetActiveYn(), "n");

  TQvRole* odd = TQvRole::FindByPK(Store(), 2);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->GetWorkspaceTypeEnum(), TQVWorkspaceType::wtUnknown);
  // Reading and writing back is not neutral for an odd letter: 'x' reads as unknown, and unknown
  // is written as 'u'.
  odd->SetWorkspaceTypeEnum(TQVWorkspaceType::wtUnknown);
  EXPECT_EQ(odd->GetWorkspaceType(), "u");
  // A blank name finds no role.
  EXPECT_EQ(TQvRole::FindByName(Store(), "   "), nullptr);
  EXPECT_EQ(TQvRole::FindByPK(Store(), 9), nullptr);
}

TEST_F(CEMQvRoleBusinessRulesTest, ContactRoleShowsItsRole) {
  TQvContactRole* held = TQvContactRole::FindByPK(Store(), 50);
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->GetAutoAssignedYnBool());
  // The name, type and system flag are not columns of the contact role; they are looked up through
  // its role id, here 1.
  EXPECT_EQ(held->GetRoleName(), "Owner");
  EXPECT_EQ(held->GetWorkspaceTypeStr(), "o");
  EXPECT_EQ(held->GetWorkspaceTypeEnum(), TQVWorkspaceType::wtOccupant);
  EXPECT_TRUE(held->GetIsSystem());

  TQvContactRole* orphan = TQvContactRole::FindByPK(Store(), 51);
  // The contact role is still found when its role is missing. Its getters then give empty text,
  // the unknown type and false, so callers need no check of their own.
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->GetRoleName(), "") << "its role was deleted";
  EXPECT_EQ(orphan->GetWorkspaceTypeStr(), "");
  EXPECT_EQ(orphan->GetWorkspaceTypeEnum(), TQVWorkspaceType::wtUnknown);
  EXPECT_FALSE(orphan->GetIsSystem());
}

}  // namespace
}  // namespace cem

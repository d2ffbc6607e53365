/*
 * Lists application users and right codes from a test database and checks that both come back
 * sorted, with reserved users left out.
 */
#include "commons/ibexpress/ZinAuthListings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "commons/ibexpress/ConnectedModuleTest.h"

namespace zin {
namespace {

using ZinAuthListingsTest = ibexpresstest::ConnectedModuleTest;

TEST_F(ZinAuthListingsTest, RightsAndApplicationUsersAreListedInCodeOrderWithoutReservedUsers) {
  // 'zed' goes in before 'clerk', so the expected order cannot come from insertion. The mixed-case
  // 'Kestal_Operator' must be recognised as reserved too.
  Database().RunSql(
      "insert into sy_ath_users values ('zed', 'Zed', 'Z');"
      "insert into sy_ath_users values ('SYSDBA', 'Owner', 'O');"
      "insert into sy_ath_users values ('Kestal_Operator', 'Op', 'O');"
      "insert into sy_ath_users values ('clerk', 'Cal', 'Clerk');"
      "insert into sy_ath_rights (right_code, right_name) values ('aa_first  ', 'First');");
  EXPECT_EQ(ListApplicationUsers(*connection_), (std::vector<std::string>{"clerk", "zed"}));

  const std::vector<std::string> rights = ListRightCodes(*connection_);
  ASSERT_FALSE(rights.empty());
  // Stored with two trailing blanks and returned without them.
  EXPECT_EQ(rights.front(), "aa_first");
  EXPECT_TRUE(std::is_sorted(rights.begin(), rights.end()));
  // Comparing with the row count shows that no right is dropped.
  EXPECT_EQ(static_cast<std::int64_t>(rights.size()), Count("select count(*) from sy_ath_rights"));
}

}  // namespace
}  // namespace zin

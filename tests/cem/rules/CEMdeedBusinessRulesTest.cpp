// The deed rules' database reads, on a fresh database.
#include "cem/rules/CEMdeedBusinessRules.h"

#include <gtest/gtest.h>

#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

// Deed D (certificate 42) belongs to grave 5 of OAK; deed E (certificate 7)
// to no grave; deed F of ELM also holds certificate 42.
class CEMdeedBusinessRulesTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(R"SQL(
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('OAK', 'D', '0000000000000042');
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('OAK', 'E', '0000000000000007');
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('ELM', 'F', '0000000000000042');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, DEEDNBR)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000',
  5, 'D');
)SQL");
    OpenStore();
  }
};

TEST_F(CEMdeedBusinessRulesTest, ACertificateHeldByAnotherDeedOfTheCemeteryIsFound) {
  const auto by_grave = FindCertificateHolder(Store(), "OAK", "42", "X");
  ASSERT_TRUE(by_grave.has_value());
  EXPECT_EQ(by_grave->PlotId, 5);
  EXPECT_EQ(by_grave->DeedNbr, "D");
  const auto without_grave = FindCertificateHolder(Store(), "OAK", "7", "X");
  ASSERT_TRUE(without_grave.has_value());
  EXPECT_EQ(without_grave->PlotId, 0);
  EXPECT_EQ(without_grave->DeedNbr, "E");
  // The grave's own deed, another cemetery's deed and a free number hold nothing.
  EXPECT_FALSE(FindCertificateHolder(Store(), "OAK", "42", "D").has_value());
  EXPECT_FALSE(FindCertificateHolder(Store(), "ELM", "7", "X").has_value());
  EXPECT_FALSE(FindCertificateHolder(Store(), "OAK", "43", "X").has_value());
}

}  // namespace
}  // namespace cem

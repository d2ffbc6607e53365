// The database work behind the General page's owners and occupants grids,
// on a fresh database.
#include "cem/rules/CEMGraveGridsData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

// Contact 7 is linked to deeds numbered 42 and 7 and to one without a number;
// contact 8 to none. Occupant 1 has an alert note, occupant 2 a plain one.
class CEMGraveGridsDataTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(R"SQL(
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (7, 'Baker', 'Bob');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, CERTIFICATENBRS_DN)
  values (8, 'Dunn', 'Carl', 'old');
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('C', 'D', '0000000000000042');
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('C', 'E', '0000000000000007');
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('C', 'F', 'n/a');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (7, 'C', 'D', 'Y');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (7, 'C', 'E', 'Y');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (7, 'C', 'F', 'Y');
insert into QV_NOTES (QV_NOTE_ID, OCCUPANT_ID, NOTE, ALERT_YN) values (1, 1, 'Check', 'y');
insert into QV_NOTES (QV_NOTE_ID, OCCUPANT_ID, NOTE, ALERT_YN) values (2, 2, 'Plain', 'n');
)SQL");
    OpenStore();
  }

  std::vector<std::string> CertNumbers() {
    return Committed(
        "select coalesce(CERTIFICATENBRS_DN, '-') || '|' || coalesce(CERTIFICATENBRS_UPPER_DN, "
        "'-') from QV_CONTACTS order by CONTACT_ID");
  }
};

TEST_F(CEMGraveGridsDataTest, CertificateNumbersOfAContactAreWrittenAndCommitted) {
  UpdateContactCertNumbers(Store(), 7);
  EXPECT_EQ(CertNumbers(), (std::vector<std::string>{"42, 7|42, 7", "old|OLD"}));
  // A contact without numbered deeds gets empty texts.
  UpdateContactCertNumbers(Store(), 8);
  EXPECT_EQ(CertNumbers(), (std::vector<std::string>{"42, 7|42, 7", "|"}));
}

TEST_F(CEMGraveGridsDataTest, OnlyAnAlertNoteMakesAnOccupantAlerted) {
  EXPECT_TRUE(OccupantHasAlert(Store(), 1));
  EXPECT_FALSE(OccupantHasAlert(Store(), 2));
  EXPECT_FALSE(OccupantHasAlert(Store(), 3));
}

}  // namespace
}  // namespace cem

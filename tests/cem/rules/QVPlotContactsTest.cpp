// The owners and informants shown for a grave: each entry carries its
// contact's texts and alert mark; informant entries show each contact once.
#include "cem/rules/QVPlotContacts.h"

#include <gtest/gtest.h>

#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

// One deed links contact 10 as owner and contact 11 as non-owner, and contact 12 is an informant
// of both. Only contact 10 has a note with an alert.
class QVPlotContactsTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    UseContactEntryClasses();
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak', 'Oak');"
        "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values"
        " ('OAK', '0000000000000042', '0000000000000007');"
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, ADDRESS1, CITY, STATE,"
        " ZIPCODE, PHONE, EXTENSION, MOBILE_PHONE, FAX) values (10, 'Smith', 'Ann', '1 Elm',"
        " 'Salem', 'OR', '97301-', '555-1000', '12', '555-1001', '555-1002');"
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (11, 'Brown', 'Bob');"
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (12, 'Young', 'Cy');"
        "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values"
        " (10, 'OAK', '0000000000000042', 'Y');"
        "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values"
        " (11, 'OAK', '0000000000000042', 'N');"
        "insert into QV_NOTES (QV_NOTE_ID, CONTACT_ID, NOTE, SECURE_YN, ALERT_YN) values"
        " (1, 10, 'alert', 'n', 'y');"
        "insert into QV_CONTACTS_CONTACTS (PARENT_CONTACT_ID, CHILD_CONTACT_ID, ISINFORMANT,"
        " RELATIONSHIP_CODE, ISPRIMARYINFORMANT) values (10, 12, 'Y', 'Son', 'Y');"
        "insert into QV_CONTACTS_CONTACTS (PARENT_CONTACT_ID, CHILD_CONTACT_ID, ISINFORMANT,"
        " RELATIONSHIP_CODE, ISPRIMARYINFORMANT) values (11, 12, 'Y', 'n/a', 'N');");
    OpenStore();
  }
  // Built together with the fixture, before SetUp has opened the store, so it can read rows only
  // later, when a test calls DisplayData or AddContact.
  TPlotContacts contacts_{Store()};
};

TEST_F(QVPlotContactsTest, OwnerEntriesCarryTheContactsTexts) {
  // The flags ask for owners without informants, so contact 11 is left out because its deed link
  // has ISOWNER 'N'.
  contacts_.DisplayData("OAK", "0000000000000042", true, false);
  ASSERT_EQ(contacts_.Count(), 1) << "owners only";
  const TPlotContact& owner = contacts_.Items(0);
  EXPECT_EQ(owner.NewContactID(), 10);
  EXPECT_EQ(owner.SortName(), "Smith, Ann");
  EXPECT_EQ(owner.Address(), "1 Elm");
  EXPECT_EQ(owner.CityState(), "Salem OR");
  // Stored texts are tidied for display: the zip code "97301-" loses its dash, and the deed and
  // certificate numbers lose their leading zeros.
  EXPECT_EQ(owner.ZipCode(), "97301");
  EXPECT_EQ(owner.PhoneNbrWithExt(), "555-1000 x 12");
  EXPECT_EQ(owner.MobileNbr(), "555-1001");
  EXPECT_EQ(owner.FaxNbr(), "555-1002");
  EXPECT_EQ(owner.DeedNbr(), "42");
  EXPECT_EQ(owner.CertificateNbr(), "7");
  EXPECT_TRUE(owner.Alert());

  // There is no contact 99, but an entry is still made: its own texts are empty, while the
  // certificate number comes from the deed. The deed is found by "42" although it is stored padded
  // with zeros.
  const TPlotContact& unknown = contacts_.AddContact(99, "OAK", "42", true, false);
  EXPECT_EQ(unknown.NewContactID(), 99);
  EXPECT_EQ(unknown.SortName(), "");
  EXPECT_EQ(unknown.CertificateNbr(), "7");
  EXPECT_FALSE(unknown.Alert());
  // Compares addresses: the same contact on the same deed gives back the entry already held, not a
  // second one.
  EXPECT_EQ(&contacts_.AddContact(99, "OAK", "42", false, true), &unknown);
  EXPECT_TRUE(unknown.IsOwner()) << "the second call's flags change nothing";
}

TEST_F(QVPlotContactsTest, InformantEntriesShowEachContactOnce) {
  // The ids come as one text parted by "&", and "x", being no number, is skipped. With false the
  // list goes from these contacts to their informants.
  contacts_.DisplayData("10&11&x", false);
  ASSERT_EQ(contacts_.Count(), 1) << "both link to the same informant";
  const TPlotContact& informant = contacts_.Items(0);
  EXPECT_EQ(informant.NewContactID(), 12);
  EXPECT_EQ(informant.SortName(), "Young, Cy");
  // Contact 12 is linked twice, and the entry keeps what the link from contact 10 says: "Son" and
  // primary, not the "n/a" and "N" of contact 11.
  EXPECT_EQ(informant.Relationship(), "Son");
  EXPECT_EQ(informant.PrimaryContact(), "Yes");
  EXPECT_TRUE(informant.IsInformant());
  EXPECT_FALSE(informant.IsOwner());
  EXPECT_EQ(informant.DeedNbr(), "");

  // With true the links are followed the other way, from the informant to the contacts. The new
  // list replaces the old one, otherwise there would be three entries.
  contacts_.DisplayData("12", true);
  ASSERT_EQ(contacts_.Count(), 2) << "the contacts 12 informs for";
  EXPECT_EQ(contacts_.Items(0).SortName(), "Smith, Ann");
  // Contact 10 does have an alert note, as the owner test shows.
  EXPECT_FALSE(contacts_.Items(0).Alert()) << "informant entries carry no alert mark";
  // A relationship stored as "n/a" is shown as an empty text.
  EXPECT_EQ(contacts_.Items(1).Relationship(), "");
}

}  // namespace
}  // namespace cem

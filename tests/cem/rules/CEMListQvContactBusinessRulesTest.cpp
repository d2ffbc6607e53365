// Contact list rows and graves reserved for contacts: the display texts and
// the alert mark.
#include "cem/rules/CEMListQvContactBusinessRules.h"

#include <gtest/gtest.h>

#include <string>

#include "cem/ddl/QvPlotReservedContactsStore.h"
#include "cem/rules/QVPlotReservedContactBusinessRules.h"
#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

TEST(CEMListQvContactBusinessRulesTest, EmptyPhoneMaskReadsEmpty) {
  struct Case {
    const char* phone;
    const char* shown;
  };
  // A mask without digits counts as empty, with or without spaces around it. One digit is enough
  // to keep the text exactly as typed, as "(5  )   -" shows, and a number without the mask passes
  // through unchanged.
  constexpr Case kCases[] = {{"(   )   -", ""},
                             {"  (   )   -  ", ""},
                             {"(5  )   -", "(5  )   -"},
                             {"555-1234", "555-1234"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.phone);
    EXPECT_EQ(PhoneWithoutEmptyMask(c.phone), c.shown);
  }
}

// Fixture with two contacts and two reservations. Contact 10 has an empty phone mask, two deeds
// and no note; contact 11 has a real phone and an alert note. Reservation 1 points to contact 11,
// and reservation 2 to contact 99, which is not seeded.
class CEMListQvContactBusinessRulesStoreTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    UseContactEntryClasses();
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak', 'Oak');"
        "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('OAK', '1', '0042');"
        "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('OAK', '2', 'A7');"
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, CITY, STATE, ZIPCODE, PHONE,"
        " EXTENSION, DECEASED, BIRTH_DATE, BIRTH_DATE_EST) values (10, 'Smith', 'Ann', 'Salem',"
        " 'OR', '97301', '(   )   -', '12', 'y', date '1950-06-01', 'Y');"
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, ADDRESS1, PHONE) values"
        " (11, 'Brown', 'Bob', '2 Oak St', '555-2000');"
        "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR) values (10, 'OAK', '1');"
        "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR) values (10, 'OAK', '2');"
        "insert into QV_NOTES (QV_NOTE_ID, CONTACT_ID, NOTE, SECURE_YN, ALERT_YN) values"
        " (1, 11, 'alert', 'n', 'y');"
        "insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, CONTACT_ID) values"
        " (1, 'Oak', 11);"
        "insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, CONTACT_ID) values"
        " (2, 'Oak', 99);");
    OpenStore();
  }
};

TEST_F(CEMListQvContactBusinessRulesStoreTest, ListRowTexts) {
  TQvListQvContact* smith = TQvListQvContact::FindByPk(Store(), 10);
  ASSERT_NE(smith, nullptr);
  EXPECT_EQ(smith->GetSortName(), "Smith, Ann");
  EXPECT_EQ(smith->GetCitySTZip(), "Salem, OR 97301");
  EXPECT_EQ(smith->GetPhoneStr(), "");
  EXPECT_EQ(smith->GetPhoneAndExt(), " x 12") << "an empty-mask phone with an extension";
  // The trailing x comes from the estimate flag 'Y'. The date is written out here, so this line
  // expects a short date format of month, day and year without leading zeros.
  EXPECT_EQ(smith->GetBirthDateAndEst(), "6/1/1950 x");
  EXPECT_EQ(smith->GetDeceasedStr(), "Deceased") << "any case";
  const std::string numbers = smith->GetCertificatenbrsUP();
  // The order of the two deeds is not fixed, so both orders pass. '0042' loses its zeros, while
  // 'A7' is not a number and stays whole.
  EXPECT_TRUE(numbers == "42, A7" || numbers == "A7, 42") << numbers;
  EXPECT_FALSE(smith->GetAlert());
  // The number is 2 without an alert and 1 with one, as the second contact shows.
  EXPECT_EQ(smith->GetAlertNbr(), 2);

  TQvListQvContact* brown = TQvListQvContact::FindByPk(Store(), 11);
  ASSERT_NE(brown, nullptr);
  // The seed leaves this contact's deceased flag unset, and an unset flag reads as living.
  EXPECT_EQ(brown->GetDeceasedStr(), "Living");
  EXPECT_TRUE(brown->GetAlert());
  EXPECT_EQ(brown->GetAlertNbr(), 1);
  EXPECT_EQ(TQvListQvContact::FindByPk(Store(), 99), nullptr);
}

TEST_F(CEMListQvContactBusinessRulesStoreTest, ReservationShowsItsContact) {
  // The finder is asked for the reservation by key, and RuleRow gives it as the rule class that
  // has the display methods.
  auto* reserved = RuleRow<TQVPlotReservedContact>(TCustomQvPlotReservedContact_ByPK(Store(), 1));
  ASSERT_NE(reserved, nullptr);
  EXPECT_EQ(reserved->GetName(), "Brown, Bob");
  EXPECT_EQ(reserved->GetAddress(), "2 Oak St");
  EXPECT_EQ(reserved->GetPhone(), "555-2000");
  EXPECT_EQ(reserved->GetAssignAsOcc(), "");
  // The reservation has no alert of its own; the mark comes from the note on contact 11.
  EXPECT_TRUE(reserved->GetAlert());

  auto* orphan = RuleRow<TQVPlotReservedContact>(TCustomQvPlotReservedContact_ByPK(Store(), 2));
  ASSERT_NE(orphan, nullptr);
  // The row itself still loads when its contact is gone. GetCEMContact gives null, and the texts
  // and the alert built on it must fall back to empty and false.
  EXPECT_EQ(orphan->GetCEMContact(), nullptr) << "its contact was deleted";
  EXPECT_EQ(orphan->GetName(), "");
  EXPECT_EQ(orphan->GetCityST(), "");
  EXPECT_FALSE(orphan->GetAlert());
}

}  // namespace
}  // namespace cem

// The contact object: its name and address texts, the finders that look for
// an existing contact, the certificate list of its deeds, its related lists
// with their new-row defaults, roles, notes and reserved grave.
#include "cem/rules/CEMContactBusinessRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/QvContactRolesModels.h"
#include "cem/ddl/QvContactServiceItemsModels.h"
#include "cem/ddl/QvContactsContactsModels.h"
#include "cem/ddl/QvContactsStore.h"
#include "cem/ddl/QvNotesModels.h"
#include "cem/ddl/QvRolesModels.h"
#include "cem/ddl/UserOnlyStoreTest.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "cem/rules/RulesTestSupport.h"
#include "cem/rules/ZINNameAddressWrapper.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"

namespace cem {
namespace {

class CEMContactBusinessRulesTest : public UserOnlyStoreTest {
 protected:
  // The row belongs to list_, so the reference is good for as long as the fixture. Passing id 0
  // gives a contact that counts as having no id.
  TCEMContact& NewContact(std::int32_t id) {
    auto& contact = *static_cast<TCEMContact*>(list_.Add());
    contact.SetContactId(id);
    return contact;
  }
  TQvContacts list_{nullptr, TCEMContact::StaticClassInfo()};
};

TEST_F(CEMContactBusinessRulesTest, NameAndAddressTexts) {
  TCEMContact& contact = NewContact(7);
  contact.SetFirstName("John");
  contact.SetLastName("Smith");
  contact.SetSuffix("Jr");
  contact.SetTitle("Dr");
  contact.SetAddress1("1 Elm St");
  contact.SetCity("Salem");
  contact.SetState("OR");
  contact.SetZipcode(" 97301- ");
  // The two forms order the same parts differently: the sort name puts the last name first and the
  // title after the comma, while the mailing name runs title, first, last, suffix.
  EXPECT_EQ(contact.GetSortName(), "Smith, Dr John Jr");
  EXPECT_EQ(contact.GetMailingName(), "Dr John Smith Jr");
  EXPECT_EQ(contact.GetZipCodeStr(), "97301") << "a trailing dash is dropped";
  EXPECT_EQ(contact.GetCitySTZip(), "Salem, OR 97301");
  EXPECT_EQ(contact.GetMailingLine2(), "1 Elm St");
  EXPECT_EQ(contact.GetMailingLine3(), "Salem, OR 97301") << "no second address line";
  EXPECT_EQ(contact.GetMailingLine4(), "");
  contact.SetAddress2("Apt 2");
  EXPECT_EQ(contact.GetMailingLine3(), "Apt 2");
  EXPECT_EQ(contact.GetMailingLine4(), "Salem, OR 97301");
  EXPECT_EQ(contact.GetCityStZipUpper(), "SALEM, OR 97301");
  EXPECT_EQ(contact.GetInformantDescr(),
            "The following contacts are informants for Dr John Smith Jr:");
  EXPECT_EQ(contact.GetInformantForDescr(),
            "Dr John Smith Jr is an informant for the following contacts:");

  contact.SetZipcode("97301-1234");
  EXPECT_EQ(contact.GetZipCodeStr(), "97301-1234") << "an inner dash stays";
  // A zip code of blanks alone reads as empty, with no blanks left over.
  contact.SetZipcode("   ");
  EXPECT_EQ(contact.GetZipCodeStr(), "");

  contact.SetPhone("555-1234");
  // An extension of one blank counts as none, so no " x " is appended to the phone number.
  contact.SetExtension(" ");
  EXPECT_EQ(contact.GetPhoneWithExt(), "555-1234");
  contact.SetExtension("12");
  EXPECT_EQ(contact.GetPhoneWithExt(), "555-1234 x 12");

  // Id 0 suppresses the name forms although both names are set. A negative temporary id does not:
  // contact -5 is found by its sort name in FindersLookInTheWorkingCacheFirst.
  TCEMContact& unsaved = NewContact(0);
  unsaved.SetFirstName("Ann");
  unsaved.SetLastName("Lee");
  EXPECT_EQ(unsaved.GetSortName(), "") << "no name forms without an id";
  EXPECT_EQ(unsaved.GetMailingName(), "");
  EXPECT_EQ(unsaved.GetFirstMiddle(), "");
}

TEST_F(CEMContactBusinessRulesTest, FlagsAreUpperCaseYAndN) {
  TCEMContact& contact = NewContact(1);
  contact.SetIsAResident(true);
  contact.SetIsDeceased(true);
  contact.SetUdd3EstBool(true);
  EXPECT_EQ(contact.GetIsResident(), "Y");
  EXPECT_EQ(contact.GetDeceased(), "Y");
  EXPECT_EQ(contact.GetUdd3est(), "Y");
  // Reads the flag by property name through the class information, which shows that it is
  // published there as a boolean and not just reachable as a C++ method.
  EXPECT_EQ(contact.ClassType().FindProp("Udd3EstBool")->Get(contact).AsBoolean(), true);
  contact.SetBirthDateEst("y");
  EXPECT_FALSE(contact.GetIsBirthDateEst()) << "only the upper-case letter";
}

TEST_F(CEMContactBusinessRulesTest, PublishedPropertiesKeepTheirOrder) {
  const rtl::ClassInfo& info = TCEMContact::StaticClassInfo();
  std::vector<std::string> names;
  for (const rtl::PropInfo& prop : info.Properties()) names.push_back(std::string(prop.Name()));
  // Stops the test before front() and back() are called, which would be undefined on an empty
  // vector.
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names.front(), "ContactId");
  EXPECT_EQ(names.back(), "MailingLine4");
  // Gives a property's position in the published list. The comparison is case-sensitive, and a
  // name that is not published gives names.size().
  auto index = [&](const char* name) {
    return std::find(names.begin(), names.end(), name) - names.begin();
  };
  // These check relative positions, so new properties may be added between the named ones; the
  // last check is stricter and wants "Udd1Est" exactly four places after "Udd1".
  EXPECT_LT(index("GenealogyNotes"), index("PhoneWithExt"));
  EXPECT_LT(index("FirstNameStr"), index("Informants"));
  EXPECT_LT(index("Address2Upper"), index("CityStZipUpper"));
  EXPECT_EQ(index("Udd1Est"), index("Udd1") + 4) << "a column named as the table lists it";
}

class CEMContactBusinessRulesStoreTest : public RulesStoreTest {
 protected:
  // The base class goes first because Database() is used below. The contact entry classes are
  // chosen before a test opens the store, since the static_cast in AddContact is valid only if the
  // cache creates TCEMContact rows.
  void SetUp() override {
    RulesStoreTest::SetUp();
    UseContactEntryClasses();
    const std::string path = Database().Folder() + "/nameaddr.ini";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadParserINICache reads it.
    std::ofstream(path) << "[Suffix]\nJR=1\n";
    // The parsers are reached through free functions, not through the fixture, so they are
    // released here and again in TearDown to keep one test's settings out of the next.
    ReleaseNameAdrsParsers();
    LoadParserINICache(path);
    Database().RunSql(
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, SUFFIX, ADDRESS1, ADDRESS2,"
        " CITY, STATE, ZIPCODE) values (10, 'Smith', 'John A', 'Jr', '1 Elm', 'n/a', 'Salem',"
        " 'OR', '97301');"
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (11, 'Brown', 'Ann');");
  }
  void TearDown() override {
    ReleaseNameAdrsParsers();
    RulesStoreTest::TearDown();
  }
  // Adds an unsaved contact to the working cache. OpenStore must have run, and the cache owns the
  // row, so the reference must not be used after the models are cleared.
  TCEMContact& AddContact(std::int32_t id, const char* first, const char* last) {
    auto* contact = static_cast<TCEMContact*>(QvContactsCache(Store())->Add());
    contact->SetContactId(id);
    contact->SetFirstName(first);
    contact->SetLastName(last);
    return *contact;
  }
};

TEST_F(CEMContactBusinessRulesStoreTest, FindersLookInTheWorkingCacheFirst) {
  OpenStore();
  // Id -5 exists nowhere in the database, so only the cache can answer. Comparing addresses shows
  // that the finder returns the cached row itself and not a copy.
  TCEMContact& unsaved = AddContact(-5, "Zed", "Young");
  EXPECT_EQ(TCEMContact::FindByPK(Store(), -5), &unsaved);
  // Against the cache, the sort name is matched without regard to outer blanks or letter case. The
  // blank name below finds nothing.
  EXPECT_EQ(TCEMContact::FindBySortName(Store(), " young, zed "), &unsaved);
  EXPECT_EQ(TCEMContact::FindBySortName(Store(), "  "), nullptr);

  // Contact 10 stores its name in columns, so the text has to be split: last name "Smith", first
  // name "John A", suffix "Jr". The ini file written in SetUp lists JR under Suffix.
  TCEMContact* smith = TCEMContact::FindBySortName(Store(), "Smith, John A Jr");
  ASSERT_NE(smith, nullptr) << "found in the database by the name's parts";
  EXPECT_EQ(smith->GetContactId(), 10);
  EXPECT_EQ(TCEMContact::FindBySortName(Store(), "Smith, Jane"), nullptr);

  // Empties the cache so that the next finder has to read the database. The pointers obtained
  // above are not used after this point.
  Store().ClearModels();
  // Most parts differ from the stored row in letter case, yet contact 10 is found, so the database
  // search ignores case.
  TCEMContact* by_address = TCEMContact::FindByNameAndAddress(
      Store(), "john a", "SMITH", "jr", "1 elm", "n/a", "salem", "or", "97301");
  ASSERT_NE(by_address, nullptr);
  EXPECT_EQ(by_address->GetContactId(), 10);
  TCEMContact* cached = TCEMContact::FindByNameAndAddress(Store(), " John A ", "Smith", "Jr",
                                                          "1 Elm", "n/a", "Salem", "OR", "97301");
  ASSERT_NE(cached, nullptr) << "now in the cache, where the parts are compared trimmed";
  // The cached lookup returns the very object that the cache holds for key 10, not a second row
  // for the same contact.
  EXPECT_EQ(cached, QvContactsCache(Store())->FindItemPK(10));
  // One differing part, "2 Elm" for "1 Elm", is enough to reject a contact whose name and other
  // address parts agree.
  EXPECT_EQ(TCEMContact::FindByNameAndAddress(Store(), "John A", "Smith", "Jr", "2 Elm", "n/a",
                                              "Salem", "OR", "97301"),
            nullptr);
  // With first and last name both blank the finder gives up, even though a suffix and an address
  // line are passed.
  EXPECT_EQ(TCEMContact::FindByNameAndAddress(Store(), " ", "", "Jr", "1 Elm", "", "", "", ""),
            nullptr);
}

// One certificate number names one deed per cemetery; a contact's deeds in
// two cemeteries may share it in different letter cases.
TEST_F(CEMContactBusinessRulesStoreTest, DeedNumbersAreListedOnceWhateverTheirCase) {
  // Contact 10 gets three deeds with the numbers A7, a7 and 9. The first two differ only in case
  // and must collapse into one entry, leaving two.
  Database().RunSql(
      "insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak', 'Oak');"
      "insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('PIN', 'Pine', 'Pine');"
      "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('OAK', '1', 'A7');"
      "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('PIN', '2', 'a7');"
      "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('OAK', '3', '9');"
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR) values (10, 'OAK', '1');"
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR) values (10, 'PIN', '2');"
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR) values (10, 'OAK', '3');");
  OpenStore();
  TCEMContact* contact = TCEMContact::FindByPK(Store(), 10);
  ASSERT_NE(contact, nullptr);
  const std::string numbers = contact->GetDeedNbrs();
  // Which spelling survives depends on the deed that is read first, so either is accepted. The
  // upper-case list below is the same for both.
  EXPECT_TRUE(numbers == "A7,9" || numbers == "a7,9") << numbers;
  EXPECT_EQ(rtl::UpperCase(numbers), contact->GetCertificateNbrsUpper());
  // A contact without deeds gives an empty text, not a missing value.
  EXPECT_EQ(TCEMContact::FindByPK(Store(), 11)->GetDeedNbrs(), "");
}

TEST_F(CEMContactBusinessRulesStoreTest, RolesMoveBetweenTheTwoListsAndAreSaved) {
  // Of the five roles only number 2 can be offered to contact 10: role 1 is already assigned, 3 is
  // a system role, 4 is inactive and 5 has workspace type 'o'.
  Database().RunSql(
      "insert into QV_ROLES (ROLE_ID, ROLE_NAME, WORKSPACE_TYPE, ACTIVE_YN, SYSTEM_YN) values"
      " (1, 'Owner', 'a', 'y', 'n');"
      "insert into QV_ROLES (ROLE_ID, ROLE_NAME, WORKSPACE_TYPE, ACTIVE_YN, SYSTEM_YN) values"
      " (2, 'Buyer', 'a', 'y', 'n');"
      "insert into QV_ROLES (ROLE_ID, ROLE_NAME, WORKSPACE_TYPE, ACTIVE_YN, SYSTEM_YN) values"
      " (3, 'Sys', 'a', 'y', 'y');"
      "insert into QV_ROLES (ROLE_ID, ROLE_NAME, WORKSPACE_TYPE, ACTIVE_YN, SYSTEM_YN) values"
      " (4, 'Old', 'a', 'n', 'n');"
      "insert into QV_ROLES (ROLE_ID, ROLE_NAME, WORKSPACE_TYPE, ACTIVE_YN, SYSTEM_YN) values"
      " (5, 'Next of kin', 'o', 'y', 'n');"
      "insert into QV_CONTACT_ROLES (CONTACT_ROLE_ID, CONTACT_ID, ROLE_ID) values (50, 10, 1);");
  OpenStore();
  TCEMContact* contact = TCEMContact::FindByPK(Store(), 10);
  auto publisher = std::make_unique<zin::TZINUIPublisher>();
  // The contact receives a plain pointer and the unique_ptr keeps ownership, so the publisher has
  // to live for as long as the contact may use it.
  contact->SetPublisher(publisher.get());
  ASSERT_EQ(contact->GetRolesAssigned()->Count(), 1);
  ASSERT_EQ(contact->GetRolesNotAssigned()->Count(), 1)
      << "only active, non-system address roles the contact lacks";
  EXPECT_EQ(contact->GetRolesNotAssigned()->GetItem(0)->GetRoleId(), 2);

  contact->AddRole(-1);
  contact->RemoveRole(-1, "x");
  EXPECT_EQ(contact->GetRolesAssigned()->Count(), 1) << "a negative id changes nothing";

  // One call changes both lists: the not-assigned list goes from one role to none, and the
  // assigned list from one to two.
  contact->AddRole(2);
  EXPECT_EQ(contact->GetRolesNotAssigned()->Count(), 0);
  ASSERT_EQ(contact->GetRolesAssigned()->Count(), 2);
  // The new link sits after the stored one and has a negative temporary key until it is saved.
  EXPECT_LT(contact->GetRolesAssigned()->GetItem(1)->GetContactRoleId(), 0);
  // The argument is the role's id, 1, not the key 50 of the link row. The role then returns to the
  // list of roles that can be assigned.
  contact->RemoveRole(1, "Owner");
  EXPECT_EQ(contact->GetRolesNotAssigned()->GetItem(0)->GetRoleName(), "Owner");
  SaveAndForget();
  // The save covers both directions: the stored link to role 1 is deleted and the new link to role
  // 2 is inserted, so "2" alone remains.
  EXPECT_EQ(Committed("select ROLE_ID from QV_CONTACT_ROLES where CONTACT_ID = 10"),
            (std::vector<std::string>{"2"}));
}

TEST_F(CEMContactBusinessRulesStoreTest, NewChildRowsTakeTheContactsDefaults) {
  // The alert note is dated 2000 and the plain one 2001, so the default order and a newest-first
  // order give different first notes. Note 3 is secured and is expected to stay out.
  Database().RunSql(
      "insert into QV_NOTE_CATEGORIES (QV_CATEGORY_ID, CODE, DESCR, CODE_UPPER,"
      " DEFAULT_NOTE_CATEGORY_YN) values (3, 'General', 'General', 'GENERAL', 'y');"
      "insert into QV_NOTES (QV_NOTE_ID, CONTACT_ID, NOTE, NOTE_DATE, SECURE_YN, ALERT_YN) values"
      " (1, 10, 'plain', date '2001-01-01', 'n', 'n');"
      "insert into QV_NOTES (QV_NOTE_ID, CONTACT_ID, NOTE, NOTE_DATE, SECURE_YN, ALERT_YN) values"
      " (2, 10, 'alert', date '2000-01-01', 'n', 'y');"
      "insert into QV_NOTES (QV_NOTE_ID, CONTACT_ID, NOTE, NOTE_DATE, SECURE_YN, ALERT_YN) values"
      " (3, 10, 'secret', date '2003-01-01', 'y', 'y');");
  TStorage& store = OpenStore();
  // Fixes the store's date so that the default date of a new note can be compared with a known
  // value.
  store.SetTestDate(rtl::EncodeDate(2020, 2, 2));
  TCEMContact* contact = TCEMContact::FindByPK(Store(), 10);
  TQvNotes* notes = contact->GetContactNotes();
  ASSERT_EQ(notes->Count(), 2) << "secured notes stay hidden without the right";
  EXPECT_EQ(notes->GetItem(0)->GetNote(), "alert") << "alert notes first";
  // The order text replaces the alert-first rule altogether. The list is fetched again afterwards,
  // and the note of 2001 now precedes the alert of 2000.
  contact->SetNoteOrderBy("note_date desc");
  notes = contact->GetContactNotes();
  EXPECT_EQ(notes->GetItem(0)->GetNote(), "plain");
  // The added note takes the contact's id, the store's test date and the category flagged as
  // default, number 3, without any setter being called here.
  TCustomQvNote* note = notes->Add();
  EXPECT_EQ(note->GetContactId(), 10);
  EXPECT_EQ(note->GetNoteDate(), rtl::EncodeDate(2020, 2, 2));
  EXPECT_EQ(note->GetQvCategoryId(), 3);

  TCustomQvContactServiceItem* item = contact->GetQvContactServiceItem()->Add();
  EXPECT_EQ(item->GetContactId(), 10);
  EXPECT_EQ(item->GetUdd2(), BlankDate());

  EXPECT_FALSE(contact->GetIsAnInformant());
  // The flag turns true through an unsaved row alone, so it reflects the contact's list in memory
  // and not just what the database holds.
  TCustomQvContactsContact* informant = contact->GetInformants()->Add();
  EXPECT_EQ(informant->GetParentContactId(), 10);
  EXPECT_TRUE(contact->GetIsAnInformant());
}

TEST_F(CEMContactBusinessRulesStoreTest, ReservedGraveAndOccupantLinks) {
  // Levels are stored padded with zeros to 13 characters, and an unused level is all zeros. The
  // reserved row names the grave by its five levels and the contact, with no plot id, so the plot
  // has to be found through the levels.
  Database().RunSql(
      "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME) values"
      " ('OAK', 'Oak', 'Oak', 'Section', 'Lot');"
      "insert into CEMPLOT (PLOT_ID, CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5) values"
      " (1, 'OAK', 'Oak', 'a', '0000000000012', '0000000000000', '0000000000000');"
      "insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, LEVEL2, LEVEL3,"
      " LEVEL4, LEVEL5, CONTACT_ID) values (1, 'Oak', 'a', '0000000000012', '0000000000000',"
      " '0000000000000', 10);"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID) values"
      " ('OAK', 5, 1, 'Smith', 500);"
      "insert into QV_CONTACTS_OCCUPANTS (CONTACT_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL) values"
      " (10, 'OAK', 5, 1);");
  // Must come before OpenStore, so that plot rows are created as TCEMGrave, the class whose object
  // is read through GetReservedGraveObj below.
  UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
  OpenStore();
  TCEMContact* contact = TCEMContact::FindByPK(Store(), 10);
  EXPECT_EQ(contact->GetReservedGrave(), "Oak-a-0000000000012-0000000000000-0000000000000");
  // The readable form removes the padding, drops the all-zero levels and puts the section in upper
  // case: a and 0000000000012 become "A-12".
  EXPECT_EQ(contact->GetReservedGraveUnP(), "Oak-A-12");
  // Levels are counted from 1, so 3 gives the lot with its zeros removed. An index past the fifth
  // level gives "" instead of failing.
  EXPECT_EQ(contact->ReservedGraveLevels(3), "12");
  EXPECT_EQ(contact->ReservedGraveLevels(6), "");
  ASSERT_NE(contact->GetReservedGraveObj(), nullptr);
  EXPECT_EQ(contact->GetReservedGraveObj()->GetPlotId(), 1);
  EXPECT_TRUE(contact->IsAlreadyAnOccupant());

  // Contact 11 has neither a reservation nor an occupant link, which covers the empty answers: an
  // empty text, a null object and false.
  TCEMContact* other = TCEMContact::FindByPK(Store(), 11);
  EXPECT_EQ(other->GetReservedGrave(), "");
  EXPECT_EQ(other->GetReservedGraveObj(), nullptr);
  EXPECT_FALSE(other->IsAlreadyAnOccupant());
}

TEST_F(CEMContactBusinessRulesStoreTest, ANewContactSavesWithItsRowsUnderItsRealId) {
  Database().RunSql(
      "insert into QV_ROLES (ROLE_ID, ROLE_NAME, WORKSPACE_TYPE, ACTIVE_YN, SYSTEM_YN) values"
      " (2, 'Buyer', 'a', 'y', 'n');"
      "insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME, AMOUNT, ACTIVE_YN,"
      " GRAVE_ADDRESS_REQUIRED_YN) values (1, 'Flowers', 25, 'y', 'n');");
  OpenStore();
  auto& contact = *static_cast<TCEMContact*>(QvContactsCache(Store())->Add());
  contact.SetFirstName("Cy");
  contact.SetLastName("Young");
  FillBlankTexts(contact);
  const std::int32_t temporary = contact.GetContactId();
  ASSERT_LT(temporary, 0);
  // The result is not used; the call fetches the list of free roles before AddRole takes role 2
  // out of it.
  contact.GetRolesNotAssigned();
  contact.AddRole(2);
  TCustomQvNote* note = contact.GetContactNotes()->Add();
  note->SetNote("hello");
  FillBlankTexts(*note);
  auto* item = static_cast<TCustomQvContactServiceItem*>(contact.GetQvContactServiceItem()->Add());
  item->SetQvServiceItemId(1);
  FillBlankTexts(*item);
  // The contact, note and service item are not touched after this call; the checks that follow
  // read the committed rows by SQL.
  SaveAndForget();

  const std::vector<std::string> ids = Committed(
      "select CONTACT_ID from QV_CONTACTS where"
      " LAST_NAME = 'Young'");
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_GT(std::stoi(ids[0]), 0);
  // Each child table must hold exactly one row, with the same id as the contact. A child saved
  // under the temporary negative id, or saved twice, would make the lists differ.
  EXPECT_EQ(Committed("select CONTACT_ID from QV_CONTACT_ROLES"), ids);
  EXPECT_EQ(Committed("select CONTACT_ID from QV_CONTACT_SERVICE_ITEMS"), ids);
  EXPECT_EQ(Committed("select CONTACT_ID from QV_NOTES"), ids);
}

}  // namespace
}  // namespace cem

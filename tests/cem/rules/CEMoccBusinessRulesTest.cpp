// The occupant object: estimated flags follow blanked dates, the veteran
// rule, the stored forms of the interment number and level description, the
// computed texts, the memorial page links, the finders and a round trip.
#include "cem/rules/CEMoccBusinessRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/QvNotesModels.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "cem/ddl/UserOnlyStoreTest.h"
#include "cem/rules/RulesTestSupport.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "rtl/DateTime.h"

namespace cem {
namespace {

// Checks the occupant row class in two settings. The first fixture works on rows of a list that
// belongs to no database, which is enough for the rules inside setters and getters: flags that
// follow a date, stored against shown forms, and composed texts. The second fixture seeds a
// database, opens the store, changes rows through it, saves with SaveAndForget and then looks at
// the result either by SQL or by finding the row again.
class CEMoccBusinessRulesTest : public UserOnlyStoreTest {
 protected:
  // The downcast holds because list_ is built with the class info of TCEMoc, so Add creates rows
  // of that class.
  TCEMoc& NewOccupant() { return *static_cast<TCEMoc*>(list_.Add()); }
  // The expected texts depend on these widths: 10 turns interment number 42 into 0000000042, 4
  // turns level description 7 into 0007, and 6 matches the plot levels written as 000012 further
  // down. Members are built in order, so the sizes are in force before list_ exists and until
  // after it is gone.
  ScopedDomainSizes sizes_{{"TQvPlotLevelDomain", 6},
                           {"TQvIntermentNumberDomain", 10},
                           {"TQvOccLevelDescriptionDomain", 4}};
  TCemocc list_{nullptr, TCEMoc::StaticClassInfo()};
};

TEST_F(CEMoccBusinessRulesTest, BlankingADateClearsOnlyItsOwnEstimatedFlag) {
  TCEMoc& occupant = NewOccupant();
  const rtl::TDateTime day = rtl::EncodeDate(1950, 6, 1);
  // The first argument picks the date by number, and date 3 goes with Udd3est as date 1 goes with
  // Udd1est. Both flags are set so that clearing one can be told from clearing both.
  occupant.SetUddStr(3, day);
  occupant.SetUddStr(1, day);
  occupant.SetUdd3est("Y");
  occupant.SetUdd1est("Y");
  occupant.SetUddStr(3, BlankDate());
  EXPECT_EQ(occupant.GetUdd3est(), "N");
  EXPECT_EQ(occupant.GetUdd1est(), "Y");

  occupant.SetOccdobStr(day);
  occupant.SetDateofBirthEst(true);
  // Read-only does not stop the setter from storing the date; it only keeps the blank date from
  // resetting the flag that goes with it.
  occupant.SetModelReadonly(true);
  occupant.SetOccdobStr(BlankDate());
  EXPECT_EQ(occupant.GetOccdob(), BlankDate()) << "stored all the same";
  EXPECT_TRUE(occupant.GetDateofBirthEst()) << "a read-only row keeps its flag";
  occupant.SetModelReadonly(false);

  occupant.SetCremationDateStr(day);
  // Despite its name this flag belongs to the cremation date: blanking that date below is what
  // clears it.
  occupant.SetCreationDateIsEst(true);
  occupant.SetCremationDateStr(day);
  EXPECT_TRUE(occupant.GetCreationDateIsEst()) << "the same date changes nothing";
  occupant.SetCremationDateStr(BlankDate());
  EXPECT_FALSE(occupant.GetCreationDateIsEst());
}

TEST_F(CEMoccBusinessRulesTest, ClearingVeteranClearsServiceAndLocksItWhilePublished) {
  TCEMoc& occupant = NewOccupant();
  auto publisher = std::make_unique<zin::TZINUIPublisher>();
  occupant.SetPublisher(publisher.get());
  occupant.SetIsVeteran(true);
  occupant.SetServicebranchcode(4);
  occupant.SetOccera("WWII");
  // Dropping the veteran flag resets the branch to 0 and the era to an empty text, and makes both
  // properties read-only.
  occupant.SetIsVeteran(false);
  EXPECT_EQ(occupant.GetOccveteran(), "N");
  EXPECT_EQ(occupant.GetServicebranchcode(), 0);
  EXPECT_EQ(occupant.GetOccera(), "");
  EXPECT_TRUE(occupant.IsPropReadOnly("ServiceBranchCode"));
  EXPECT_TRUE(occupant.IsPropReadOnly("OccEra"));
  occupant.SetIsVeteran(true);
  EXPECT_FALSE(occupant.IsPropReadOnly("OccEra"));
  EXPECT_EQ(occupant.GetServicebranchcode(), 0) << "values are not restored";
  occupant.SetOccveteran("y");
  EXPECT_FALSE(occupant.GetIsVeteran()) << "only the upper-case letter";
}

TEST_F(CEMoccBusinessRulesTest, IntermentNumberAndLevelDescriptionStoreTheirPaddedForms) {
  TCEMoc& occupant = NewOccupant();
  // The typed text goes into the text setter, stored is what the plain field then holds, and read
  // is what the text getter gives back.
  struct Case {
    std::string typed, stored, read;
  };
  // Digits are padded with zeros to ten places and lose them again on reading. Blanks become NULL,
  // and a text that is not a number stays unpadded. Eleven digits are cut at the front, so
  // 12345678901 keeps its last ten, 2345678901.
  const Case kInterments[] = {{"42", "0000000042", "42"},
                              {"   ", NullString, ""},
                              {"A-7", "A-7", "A-7"},
                              {"12345678901", "2345678901", "2345678901"}};
  for (const Case& c : kInterments) {
    SCOPED_TRACE(c.typed);
    occupant.SetIntermentNumberStr(c.typed);
    EXPECT_EQ(occupant.GetInterment(), std::string(c.stored));
    EXPECT_EQ(occupant.GetIntermentNumberStr(), c.read);
  }
  // An empty description is stored as n/a, and a number is trimmed before it is padded. Other text
  // that is too long is cut at the end, so Upper crypt keeps its first four letters, the opposite
  // of the interment number.
  const Case kLevels[] = {{"", "n/a", ""}, {" 7 ", "0007", "7"}, {"Upper crypt", "Uppe", "Uppe"}};
  for (const Case& c : kLevels) {
    SCOPED_TRACE(c.typed);
    occupant.SetOccLevelDescr(c.typed);
    EXPECT_EQ(occupant.GetOccleveldescription(), c.stored);
    EXPECT_EQ(occupant.GetOccLevelDescr(), c.read);
  }
}

TEST_F(CEMoccBusinessRulesTest, ComputedTexts) {
  TCEMoc& occupant = NewOccupant();
  occupant.SetOcctitle("Dr");
  occupant.SetOccfname("Ann");
  occupant.SetOcclname("Smith");
  // An empty suffix must leave no stray blank or comma behind in either name.
  occupant.SetSuffix("");
  EXPECT_EQ(occupant.GetOccMailingName(), "Dr Ann Smith");
  EXPECT_EQ(occupant.GetOccSortName(), "Smith, Dr Ann");
  // Computed texts can also be fetched by name. Location is still empty here because no plot level
  // has been set yet.
  EXPECT_EQ(occupant.GetFldValue("occsortname"), "Smith, Dr Ann");
  EXPECT_EQ(occupant.GetFldValue("Location"), "");

  // No sex is stored as N and shown as an empty text, so code reading the plain field must expect
  // the letter.
  occupant.SetSexStr("");
  EXPECT_EQ(occupant.GetSex(), "N");
  EXPECT_EQ(occupant.GetSexStr(), "");
  occupant.SetAge("n/a");
  EXPECT_EQ(occupant.GetAgeStr(), "");
  // Text that is not a number becomes level 0, and 0 is shown as empty. The unreadable burial date
  // below is likewise stored as the blank date instead of raising an error.
  occupant.SetOccLevelStr("x");
  EXPECT_EQ(occupant.GetOcclevel(), 0);
  EXPECT_EQ(occupant.GetOccLevelStr(), "");
  occupant.SetDateofBurial("June");
  EXPECT_EQ(occupant.GetOccdateofburial(), BlankDate());

  occupant.SetCemocclevel1Dn("Oak");
  occupant.SetCemocclevel2Dn("a");
  occupant.SetCemocclevel3Dn("000012");
  occupant.SetCemocclevel4Dn("000000");
  occupant.SetCemocclevel5Dn("000000");
  // The location drops leading zeros, raises letters to upper case and leaves out levels that are
  // all zeros: a becomes A, 000012 becomes 12, and levels 4 and 5 vanish. The second text joins
  // all five levels as they are stored.
  EXPECT_EQ(occupant.GetLocation(), "Oak-A-12");
  EXPECT_EQ(occupant.GetOccLocationNoUnp(), "Oak-a-000012-000000-000000");
  occupant.SetOstrelurl(NullString);
  EXPECT_EQ(occupant.GetOstrelURLStr(), "");

  // The quote in the code is doubled, which keeps the condition valid SQL.
  TCEMOccPKInfo key("O'Hara", 12, 2);
  EXPECT_EQ(key.ToString(), "OccCemCode = 'O''Hara' and OccIDNbr = 12 and OccLevel = 2");
}

// One saved occupant, key OAK, 5, 1 and occupant id 500, with three links whose ids fix their
// order.
class CEMoccBusinessRulesStoreTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak', 'Oak');"
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID) values"
        " ('OAK', 5, 1, 'Smith', 500);"
        "insert into QV_OCCUPANT_LINKS (LINK_ID, LINK_URL, OCCCEMCODE, OCCIDNBR, OCCLEVEL) values"
        " (101, 'http://a', 'OAK', 5, 1);"
        "insert into QV_OCCUPANT_LINKS (LINK_ID, LINK_URL, OCCCEMCODE, OCCIDNBR, OCCLEVEL) values"
        " (102, 'http://b', 'OAK', 5, 1);"
        "insert into QV_OCCUPANT_LINKS (LINK_ID, LINK_URL, OCCCEMCODE, OCCIDNBR, OCCLEVEL) values"
        " (103, 'http://c', 'OAK', 5, 1);");
  }
};

TEST_F(CEMoccBusinessRulesStoreTest, MemorialPageKeepsOnlyTheLinksToItsAddress) {
  OpenStore();
  TCEMoc* occupant = TCEMoc::FindByPK("OAK", 5, 1);
  ASSERT_NE(occupant, nullptr);
  EXPECT_EQ(occupant->GetOnlineMemorialPage(), "http://a");
  // Link 102 already has this address, so it stays while 101 and 103 are deleted.
  occupant->SetOnlineMemorialPage("http://b");
  SaveAndForget();
  EXPECT_EQ(Committed("select LINK_URL from QV_OCCUPANT_LINKS order by LINK_ID"),
            (std::vector<std::string>{"http://b"}));

  occupant = TCEMoc::FindByPK("OAK", 5, 1);
  // No link has this address, and after saving a single link with it has taken the place of the
  // old one.
  occupant->SetOnlineMemorialPage("http://new");
  SaveAndForget();
  EXPECT_EQ(Committed("select LINK_URL from QV_OCCUPANT_LINKS order by LINK_ID"),
            (std::vector<std::string>{"http://new"}));

  // A text of blanks counts as no address and removes the remaining link.
  TCEMoc::FindByPK("OAK", 5, 1)->SetOnlineMemorialPage(" ");
  SaveAndForget();
  EXPECT_TRUE(Committed("select LINK_URL from QV_OCCUPANT_LINKS").empty());
}

TEST_F(CEMoccBusinessRulesStoreTest, LinksAddedToTheListGetTheOccupantsKey) {
  OpenStore();
  TCEMoc* occupant = TCEMoc::FindByPK("OAK", 5, 1);
  TQvOccupantLinks* links = occupant->GetQVOccupantLinks();
  ASSERT_EQ(links->Count(), 3);
  // Add fills in the key of the occupant the list came from; the caller supplies just the address.
  TCustomQvOccupantLink* link = links->Add();
  link->SetLinkUrl("http://d");
  EXPECT_LT(link->GetLinkId(), 0) << "a temporary key";
  EXPECT_EQ(link->GetOcccemcode(), "OAK");
  EXPECT_EQ(link->GetOccidnbr(), 5);
  SaveAndForget();
  // Counting by occupant number shows that the new link was saved with the key as well as given it
  // in memory.
  EXPECT_EQ(Committed("select count(*) from QV_OCCUPANT_LINKS where OCCIDNBR = 5"),
            (std::vector<std::string>{"4"}));
}

TEST_F(CEMoccBusinessRulesStoreTest, NotesAreReadInTheirOrderAndNewNotesGetTheOccupant) {
  Database().RunSql(
      "insert into QV_NOTE_CATEGORIES (QV_CATEGORY_ID, CODE, DESCR, CODE_UPPER,"
      " DEFAULT_NOTE_CATEGORY_YN) values (3, 'General', 'General', 'GENERAL', 'y');"
      "insert into QV_NOTES (QV_NOTE_ID, OCCUPANT_ID, NOTE, NOTE_DATE, SECURE_YN, ALERT_YN) values"
      " (1, 500, 'old', date '2001-01-01', 'n', 'n');"
      "insert into QV_NOTES (QV_NOTE_ID, OCCUPANT_ID, NOTE, NOTE_DATE, SECURE_YN, ALERT_YN) values"
      " (2, 500, 'new', date '2002-01-01', 'n', 'n');"
      "insert into QV_NOTES (QV_NOTE_ID, OCCUPANT_ID, NOTE, NOTE_DATE, SECURE_YN, ALERT_YN) values"
      " (3, 500, 'secret', date '2003-01-01', 'y', 'n');");
  TStorage& store = OpenStore();
  // Fixes the store's current date, which the new note below takes as its own.
  store.SetTestDate(rtl::EncodeDate(2020, 2, 2));
  TCEMoc* occupant = TCEMoc::FindByPK("OAK", 5, 1);
  ASSERT_NE(occupant, nullptr);
  TQvNotes* notes = occupant->GetOccNotes();
  ASSERT_EQ(notes->Count(), 2) << "secured notes stay hidden without the right";
  // Without an order set, the newest note comes first: 2002 before 2001.
  EXPECT_EQ(notes->GetItem(0)->GetNote(), "new");
  // The new order shows in the list returned by the next GetOccNotes call.
  occupant->SetNoteOrderBy("note_date");
  notes = occupant->GetOccNotes();
  EXPECT_EQ(notes->GetItem(0)->GetNote(), "old");

  TCustomQvNote* added = notes->Add();
  // Notes hang on the occupant id 500, whereas links use the three-part key with number 5.
  EXPECT_EQ(added->GetOccupantId(), 500);
  EXPECT_EQ(added->GetNoteDate(), rtl::EncodeDate(2020, 2, 2));
  EXPECT_EQ(added->GetQvCategoryId(), 3) << "the default note category";
}

TEST_F(CEMoccBusinessRulesStoreTest, FindersSeeUnsavedOccupantsFirst) {
  TStorage& store = OpenStore();
  auto* added = static_cast<TCEMoc*>(CemoccCache(store)->Add());
  // The arguments are the cemetery code, the five plot levels, the level description, the occupant
  // number and the occupant level. Empty levels are stored as zeros, thirteen of them here, and
  // Lower gives way to the level 2.
  added->SetNewRecordData("OAK", "Oak", "a", "", "", "", "Lower", 9, 2);
  EXPECT_EQ(TCEMoc::FindByCodeandID(Store(), "OAK", 9), added);
  EXPECT_EQ(added->GetCemocclevel2Dn(), "a");
  EXPECT_EQ(added->GetCemocclevel3Dn(), "0000000000000");
  EXPECT_EQ(added->GetOccLevelDescr(), "2") << "the options assign the level as description";
  // Occupant 5 has not been loaded in this test, so the finder has to go on from the cache to the
  // database.
  ASSERT_NE(TCEMoc::FindByCodeandID(Store(), "OAK", 5), nullptr);
  EXPECT_EQ(TCEMoc::FindByOccID(Store(), 500)->GetOcclname(), "Smith");
  EXPECT_EQ(TCEMoc::FindByOccID(Store(), 501), nullptr);
  EXPECT_EQ(added->GetCemCf()->GetCode(), "OAK");
}

TEST_F(CEMoccBusinessRulesStoreTest, NewOccupantRoundTripsThroughTheStore) {
  TStorage& store = OpenStore();
  auto* occupant = static_cast<TCEMoc*>(CemoccCache(store)->Add());
  occupant->SetNewRecordData("OAK", "Oak", "b", "3", "", "", "1", 7, 1);
  occupant->SetOcclname("Jones");
  occupant->SetIntermentNumberStr("77");
  occupant->SetDateofBurial("3/4/2001");
  FillBlankTexts(*occupant);
  rtl::TStringList errors;
  EXPECT_TRUE(occupant->Validate(&errors)) << errors.Text();
  SaveAndForget();

  // The row is found afresh after the save, so these values have passed through their stored forms
  // and back.
  TCEMoc* read = TCEMoc::FindByPK("OAK", 7, 1);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetOcclname(), "Jones");
  EXPECT_EQ(read->GetIntermentNumberStr(), "77");
  EXPECT_EQ(read->GetDateofBurial(), "3/4/2001");
  EXPECT_EQ(read->GetLocation(), "Oak-B-3");
}

}  // namespace
}  // namespace cem

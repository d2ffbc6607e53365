// A grave's images and notes, the notes of its owners, occupants and
// reserving contacts, and their alert counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CemimageModels.h"
#include "cem/ddl/QvNotesModels.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/RulesTestSupport.h"
#include "rtl/DateTime.h"

namespace cem {
namespace {

// Reads the images, notes and alerts reached from one grave, where rows marked as secured must
// stay out of both lists and counts. The grave leads to each source by a different key: its image
// code to the images, its deed number to owner contact 10, its occupant number to occupant 500,
// and its five levels to reserving contact 11. What the grave has read it keeps, so a row added by
// SQL afterwards shows up only after ResetOwned.
class CEMGraveNotesTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    // The entry classes are set before OpenStore, so that the rows the store loads are objects of
    // these classes.
    UseContactEntryClasses();
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak', 'Oak');"
        "insert into CEMPLOT (PLOT_ID, CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR,"
        " DEEDNBR, IMGCODE) values (1, 'OAK', 'Oak', 'a', '0000000000012', '0000000000000',"
        " '0000000000000', 5, '0000000000000042', 7);"
        "insert into CEMIMAGE (IMGCEMCODE, IMGCODE, IMGSEQ, IMGFILENAME,"
        " SECUREDIMGSEARCHPATHNBR) values ('OAK', 7, 2, 'b.jpg', 0);"
        "insert into CEMIMAGE (IMGCEMCODE, IMGCODE, IMGSEQ, IMGFILENAME,"
        " SECUREDIMGSEARCHPATHNBR) values ('OAK', 7, 1, 'a.jpg', 0);"
        "insert into CEMIMAGE (IMGCEMCODE, IMGCODE, IMGSEQ, IMGFILENAME,"
        " SECUREDIMGSEARCHPATHNBR) values ('OAK', 7, 3, 'secret.jpg', 1);"
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID)"
        " values ('OAK', 5, 1, 'Jones', 500);"
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (10, 'Smith', 'Ann');"
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (11, 'Brown', 'Bob');"
        "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values"
        " (10, 'OAK', '0000000000000042', 'Y');"
        "insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, LEVEL2, LEVEL3,"
        " LEVEL4, LEVEL5, CONTACT_ID) values (1, 'Oak', 'a', '0000000000012', '0000000000000',"
        " '0000000000000', 11);"
        "insert into QV_NOTE_CATEGORIES (QV_CATEGORY_ID, CODE, DESCR, CODE_UPPER,"
        " DEFAULT_NOTE_CATEGORY_YN) values (3, 'General', 'General', 'GENERAL', 'y');"
        "insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, NOTE, NOTE_DATE, SECURE_YN, ALERT_YN) values"
        " (1, 1, 'grave old', date '2001-01-01', 'n', 'n');"
        "insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, NOTE, NOTE_DATE, SECURE_YN, ALERT_YN) values"
        " (2, 1, 'grave new', date '2002-01-01', 'n', 'n');"
        "insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, NOTE, NOTE_DATE, SECURE_YN, ALERT_YN) values"
        " (3, 1, 'grave secret', date '2003-01-01', 'y', 'n');"
        "insert into QV_NOTES (QV_NOTE_ID, CONTACT_ID, NOTE, NOTE_DATE, SECURE_YN, ALERT_YN) values"
        " (4, 10, 'owner', date '2001-01-01', 'n', 'n');"
        "insert into QV_NOTES (QV_NOTE_ID, OCCUPANT_ID, NOTE, NOTE_DATE, SECURE_YN, ALERT_YN) "
        "values"
        " (5, 500, 'occupant', date '2001-01-01', 'n', 'y');"
        "insert into QV_NOTES (QV_NOTE_ID, CONTACT_ID, NOTE, NOTE_DATE, SECURE_YN, ALERT_YN) values"
        " (6, 11, 'reserving', date '2001-01-01', 'y', 'y');");
    OpenStore();
  }
  // Collects the texts in list order, so that comparing the result checks the sorting as well as
  // which notes are there.
  static std::vector<std::string> Notes(const TQvNotes* notes) {
    std::vector<std::string> texts;
    for (int i = 0; i < notes->Count(); ++i) texts.push_back(notes->GetItem(i)->GetNote());
    return texts;
  }
};

TEST_F(CEMGraveNotesTest, ImagesAndGraveNotesHideSecuredRows) {
  TCEMGrave* grave = TCEMGrave::FindById(Store(), 1);
  ASSERT_NE(grave, nullptr);
  TCemimage* images = grave->GetCemImage();
  // Three images are seeded under code 7, and the one with a secured path number of 1 is left out.
  // Image b.jpg is inserted first but has sequence 2, so finding a.jpg at the front shows that the
  // list is sorted.
  ASSERT_EQ(images->Count(), 2) << "secured images stay hidden without the right";
  EXPECT_EQ(images->GetItem(0)->GetImgfilename(), "a.jpg");
  EXPECT_EQ(grave->GetCemImage(), images) << "read once";

  // Newest first is the order when none was set. The secured note of 2003 would lead the list if
  // it were not hidden.
  EXPECT_EQ(Notes(grave->GetGraveNotes()), (std::vector<std::string>{"grave new", "grave old"}));
  // A new order must also reach notes that were already read: the same two come back with the
  // oldest first.
  grave->SetNoteOrderBy("note_date");
  EXPECT_EQ(Notes(grave->GetGraveNotes()), (std::vector<std::string>{"grave old", "grave new"}));

  // Fixes the store's date, so that the date given to a new note can be compared exactly.
  Store().SetTestDate(rtl::EncodeDate(2020, 2, 2));
  TCustomQvNote* added = grave->GetGraveNotes()->Add();
  EXPECT_EQ(added->GetPlotId(), 1);
  EXPECT_EQ(added->GetNoteDate(), rtl::EncodeDate(2020, 2, 2));
  // Category 3 is the one seeded with DEFAULT_NOTE_CATEGORY_YN set to 'y'; a new note gets it
  // without being told.
  EXPECT_EQ(added->GetQvCategoryId(), 3);
}

TEST_F(CEMGraveNotesTest, AdditionalNotesFollowTheirKind) {
  TCEMGrave* grave = TCEMGrave::FindById(Store(), 1);
  // No kind has been set yet, and the owners are what the grave reads by default: deed 42 leads to
  // contact 10 and its note.
  EXPECT_EQ(Notes(grave->GetAddnlNotes()), (std::vector<std::string>{"owner"}));
  grave->SetAddnlNoteKind(TQVAddnlNotesKind::ankOccupants);
  // The grave holds occupant number 5, while the note is stored under OCCUPANT_ID 500, so the
  // CEMOCC row is needed to get from one to the other.
  EXPECT_EQ(Notes(grave->GetAddnlNotes()), (std::vector<std::string>{"occupant"}));
  grave->SetAddnlNoteKind(TQVAddnlNotesKind::ankReservedContacts);
  EXPECT_TRUE(Notes(grave->GetAddnlNotes()).empty()) << "the secured note stays hidden";
  // Asking for no kind does not empty the list. It falls back to the owners, and AddnlNoteKind
  // then answers ankOwners, not the value that was set.
  grave->SetAddnlNoteKind(TQVAddnlNotesKind::ankNone);
  EXPECT_EQ(Notes(grave->GetAddnlNotes()), (std::vector<std::string>{"owner"}));
  EXPECT_EQ(grave->AddnlNoteKind(), TQVAddnlNotesKind::ankOwners) << "none reads the owners";

  EXPECT_FALSE(grave->AnyOwnerAlerts());
  EXPECT_TRUE(grave->AnyOccAlerts());
  EXPECT_FALSE(grave->AnyRcvdAlerts()) << "a secured alert is not counted";
  // Gives owner 10 an alert behind the grave's back. The answer stays false because the count was
  // already taken, and turns true only once ResetOwned has dropped it.
  Database().RunSql(
      "insert into QV_NOTES (QV_NOTE_ID, CONTACT_ID, NOTE, NOTE_DATE, SECURE_YN, ALERT_YN) values"
      " (7, 10, 'owner alert', date '2001-01-01', 'n', 'y');");
  EXPECT_FALSE(grave->AnyOwnerAlerts()) << "counted once";
  grave->ResetOwned();
  EXPECT_TRUE(grave->AnyOwnerAlerts());
}

}  // namespace
}  // namespace cem

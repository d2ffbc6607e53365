// Notes: the latest note of an owner, the date and category texts, the
// flags and the name of the note's owner.
#include "cem/rules/CEMQvNoteBusinessRules.h"

#include <gtest/gtest.h>

#include <string>

#include "cem/ddl/QvNotesStore.h"
#include "cem/rules/RulesTestSupport.h"
#include "commons/ddl/NullableFields.h"
#include "rtl/DateTime.h"

namespace cem {
namespace {

class CEMQvNoteBusinessRulesTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    UseContactEntryClasses();
    // Occupant 500 has two stored notes a year apart, category 3 is the default one, and there is
    // no occupant 501. The tests below rely on each of these.
    Database().RunSql(
        "insert into QV_NOTE_CATEGORIES (QV_CATEGORY_ID, CODE, DESCR, CODE_UPPER,"
        " DEFAULT_NOTE_CATEGORY_YN) values (3, 'General', 'General', 'GENERAL', 'y');"
        "insert into QV_NOTE_CATEGORIES (QV_CATEGORY_ID, CODE, DESCR, CODE_UPPER,"
        " DEFAULT_NOTE_CATEGORY_YN) values (4, 'Legal', 'Legal', 'LEGAL', 'n');"
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (10, 'Smith', 'Ann');"
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCUPANT_ID)"
        " values ('OAK', 5, 1, 'Jones', 'Bob', 500);"
        "insert into QV_NOTES (QV_NOTE_ID, OCCUPANT_ID, NOTE, NOTE_DATE, SECURE_YN, ALERT_YN)"
        " values (1, 500, 'stored old', date '2001-01-01', 'n', 'n');"
        "insert into QV_NOTES (QV_NOTE_ID, OCCUPANT_ID, NOTE, NOTE_DATE, SECURE_YN, ALERT_YN)"
        " values (2, 500, 'stored new', date '2002-01-01', 'n', 'n');");
    OpenStore();
  }
  // The new note goes into the store's own cache, where the finders can see it without a save. The
  // cast relies on the entry classes registered in SetUp.
  TQvNote& NewNote() { return *static_cast<TQvNote*>(QvNotesCache(Store())->Add()); }
};

TEST_F(CEMQvNoteBusinessRulesTest, LatestNotePrefersTheCacheAndSkipsBlankDates) {
  // The cache holds no note yet, so this one comes from the database: the 2002 note wins over the
  // 2001 one.
  TQvNote* stored = TQvNote::FindByOccupantID(Store(), 500);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetNote(), "stored new") << "read into the cache";

  TQvNote& blank = NewNote();
  blank.SetOccupantId(500);
  // A note with a blank date must not win over a dated one, although it belongs to the same
  // occupant.
  blank.SetNoteDate(BlankDate());
  TQvNote& newer = NewNote();
  newer.SetOccupantId(500);
  newer.SetNoteDate(rtl::EncodeDate(2010, 1, 1));
  TQvNote& same_day = NewNote();
  same_day.SetOccupantId(500);
  same_day.SetNoteDate(rtl::EncodeDate(2010, 1, 1));
  // Addresses are compared because the two 2010 notes have the same date and owner. Both beat the
  // 2002 note, and on a tie the one added first is kept.
  EXPECT_EQ(TQvNote::FindByOccupantID(Store(), 500), &newer) << "the first of equal dates";
  EXPECT_EQ(TQvNote::FindByContactID(Store(), 10), nullptr);
  EXPECT_EQ(TQvNote::FindByPlotID(Store(), 1), nullptr);
}

TEST_F(CEMQvNoteBusinessRulesTest, DateAndCategoryTexts) {
  // Fixes what the store takes for today, so the blank text below gives a known date.
  Store().SetTestDate(rtl::EncodeDate(2020, 2, 2));
  TQvNote& note = NewNote();
  note.SetNoteDateStr("  ");
  EXPECT_EQ(note.GetNoteDate(), rtl::EncodeDate(2020, 2, 2)) << "blank text means today";
  note.SetNoteDateStr("5/6/2007");
  EXPECT_EQ(note.GetNoteDateStr(), "5/6/2007");
  // Text that is no date behaves differently from blank text: it clears the date and does not fall
  // back to today.
  note.SetNoteDateStr("soon");
  EXPECT_EQ(note.GetNoteDateStr(), "") << "the blank date";

  // The code is matched without regard to case, and reading it back gives the spelling stored in
  // the category row.
  note.SetCategoryCode("legal");
  EXPECT_EQ(note.GetQvCategoryId(), 4);
  EXPECT_EQ(note.GetCategoryCode(), "Legal");
  // An unknown code does not leave category 4 in place; it moves the note to the default category.
  note.SetCategoryCode("No such code");
  EXPECT_EQ(note.GetQvCategoryId(), 3) << "the default category";
}

TEST_F(CEMQvNoteBusinessRulesTest, FlagsTypeAndOwnerName) {
  TQvNote& note = NewNote();
  // With neither a contact nor an occupant set, the type falls through to "Grave".
  EXPECT_EQ(note.GetNoteType(), "Grave");
  EXPECT_EQ(note.GetAssocName(), "");
  note.SetAlertYnBool(true);
  EXPECT_EQ(note.GetAlertYn(), "y");
  // The numbers are not 0 and 1: a flag that is set gives 1, and one that is not gives 2, as the
  // untouched secure flag shows.
  EXPECT_EQ(note.GetAlertNbr(), 1);
  EXPECT_EQ(note.GetSecureNbr(), 2);

  note.SetContactId(10);
  EXPECT_EQ(note.GetNoteType(), "Contact");
  EXPECT_EQ(note.GetAssocName(), "Ann Smith");
  EXPECT_EQ(note.GetAssocSortName(), "Smith, Ann");
  // The contact id stays set, so the note now has two possible owners and the type and name must
  // both follow the occupant.
  note.SetOccupantId(500);
  EXPECT_EQ(note.GetNoteType(), "Occupant") << "the occupant comes first";
  EXPECT_EQ(note.GetAssocSortName(), "Jones, Bob");
  // There is no fallback: contact 10 is still set, yet a missing occupant gives an empty name.
  note.SetOccupantId(501);
  EXPECT_EQ(note.GetAssocName(), "") << "an occupant that is not found";
}

}  // namespace
}  // namespace cem

// The notes and note categories tables QV_NOTES and QV_NOTE_CATEGORIES on a
// fresh database: NULL references, whole-day note dates, the category key
// carried into its notes, the quick-add of a category, the notes page from a
// joined from text, and the upper-case columns the database keeps.
#include "cem/ddl/QvNotesModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvNoteCategoriesModels.h"
#include "cem/ddl/QvNoteCategoriesStore.h"
#include "cem/ddl/QvNotesStore.h"
#include "cem/ddl/TracingStoreTest.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace cem {
namespace {

using QvNotesModelsTest = TracingStoreTest;

// A row added in memory gets the temporary key -1, and its unset references hold NullInteger
// instead of 0, so a missing reference can't be taken for a key.
TEST_F(QvNotesModelsTest, NewNoteHoldsNullReferencesAndFailsValidateOnItsUpperCopies) {
  TStorage& store = OpenStore();
  TCustomQvNote* note = QvNotesCache(store)->Add();
  EXPECT_EQ(note->GetQvNoteId(), -1);
  for (std::int32_t reference :
       {note->GetPlotId(), note->GetOccupantId(), note->GetContactId(), note->GetQvCategoryId()}) {
    EXPECT_EQ(reference, NullInteger);
  }
  // -657434.0 is 1 January 0100 counted in days from 30 December 1899, the same day that the next
  // test sees written as '1/1/0100'.
  EXPECT_EQ(note->GetNoteDate(), -657434.0) << "the blank date";
  EXPECT_EQ(note->GetNoteCreatedUser(), "SYSDBA");
  note->SetNote("Call the family");
  // The check respects letter case: 'Y' is refused, while rows elsewhere in these tests hold 'y'
  // and 'n'.
  note->SetAlertYn("Y");
  rtl::TStringList results;
  note->Validate(&results);
  // The two upper-case copies are reported because the model leaves them blank until the database
  // fills them, so a note with a good text still fails here. The assertion on the count also
  // guards the indexed reads below.
  ASSERT_EQ(results.Count(), 3);
  EXPECT_EQ(results[0], "'Y' is not in the list of allowed AlertYn values.");
  EXPECT_EQ(results[1], "NoteUpper may not be blank. Please enter a NoteUpper.");
  EXPECT_EQ(results[2], "CodeUpperDn may not be blank. Please enter a CodeUpperDn.");
}

// Follows one note through an insert and an update, to show that NullInteger becomes SQL null on
// the way out and comes back as NullInteger.
TEST_F(QvNotesModelsTest, NullReferencesAreWrittenAsNullAndReadBackAsTheSentinel) {
  Database().RunSql(
      "insert into QV_NOTE_CATEGORIES values (4, 'Family', 'Family matters', 'FAMILY', 'n');");
  TStorage& store = OpenStore();
  TCustomQvNote* note = QvNotesCache(store)->Add();
  note->SetNote("Plain");
  note->SetContactId(12);
  note->SetQvCategoryId(4);
  store.ApplyUpdates();
  const std::string insert = TakeStatements().at(0);
  // rfind with position 0 yields 0 just when the statement starts with this text. The prefix stops
  // at the opening quote of NOTE_CREATED_DATE, so the comparison doesn't depend on a timestamp.
  // The temporary key -1 has already become 1.
  EXPECT_EQ(insert.rfind("insert into QV_NOTES     (QV_NOTE_ID,PLOT_ID,OCCUPANT_ID,CONTACT_ID,"
                         "QV_CATEGORY_ID,NOTE,NOTE_DATE,SECURE_YN,ALERT_YN,NOTE_CREATED_DATE,"
                         "NOTE_CREATED_USER,LAST_EDIT_DATE,LAST_EDIT_USER,NOTE_UPPER,"
                         "CODE_UPPER_DN,SYSTEM_CREATED_YN)values (1,null,null,12,4,'Plain',"
                         "'1/1/0100','n','n','",
                         0),
            0u)
      << insert;

  TCustomQvNote* read = TCustomQvNote_ByPK(store, 1);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetPlotId(), NullInteger);
  EXPECT_EQ(read->GetOccupantId(), NullInteger);
  EXPECT_EQ(read->GetContactId(), 12);
  EXPECT_EQ(read->GetNoteUpper(), "PLAIN") << "kept by the database";
  EXPECT_EQ(read->GetCodeUpperDn(), "FAMILY") << "the category's code, kept by the database";
  // Taking the category away must send null, not the sentinel's number. The where part below names
  // the key and also the old value 4 of the changed column, so a row whose category had changed
  // meanwhile would not match.
  read->SetQvCategoryId(NullInteger);
  store.ApplyUpdates();
  EXPECT_EQ(TakeStatements(),
            Lines{"update QV_NOTES    set QV_CATEGORY_ID = null  where  QV_NOTE_ID = 1 "
                  "and QV_CATEGORY_ID = 4"});
  // Joining text to a null gives null in SQL, so coalesce is needed to see the row. The empty
  // brackets show that the database cleared the copied code along with the reference.
  EXPECT_EQ(Committed("select coalesce(QV_CATEGORY_ID, -1) || ' [' || CODE_UPPER_DN || ']' "
                      "from QV_NOTES"),
            Lines{"-1 []"});
}

// The setter drops the time of day, so a later hour of the same day leaves the row equal to its
// stored state and ApplyUpdates has nothing to send.
TEST_F(QvNotesModelsTest, NoteDateKeepsWholeDaysAndTheSameDayAgainIsNoUpdate) {
  Database().RunSql(
      "insert into QV_NOTES (QV_NOTE_ID, NOTE, NOTE_DATE, SECURE_YN, ALERT_YN, "
      "NOTE_CREATED_DATE, NOTE_CREATED_USER, LAST_EDIT_DATE, LAST_EDIT_USER, NOTE_UPPER, "
      "CODE_UPPER_DN, SYSTEM_CREATED_YN) values (3, 'n', '2024-05-01', 'n', 'n', "
      "'2024-05-01 15:30:00', 'SYSDBA', '2024-05-01 15:30:00', 'SYSDBA', 'N', '', 'n');");
  TStorage& store = OpenStore();
  TCustomQvNote* note = TCustomQvNote_ByPK(store, 3);
  ASSERT_NE(note, nullptr);
  const rtl::TDateTime day = note->GetNoteDate();
  // The cast to an integer cuts off a fraction, so the two sides are equal just for a date at
  // midnight.
  EXPECT_EQ(day, static_cast<double>(static_cast<long long>(day)));
  note->SetNoteDate(day + 0.375);  // 09:00 the same day
  EXPECT_EQ(note->GetNoteDate(), day);
  EXPECT_FALSE(HasChanged(store, note));
  // Empties the trace, so that the next take shows what ApplyUpdates alone has sent.
  TakeStatements();
  store.ApplyUpdates();
  EXPECT_EQ(TakeStatements(), Lines{});
}

// Notes can refer to a category that isn't saved yet through its temporary key. On saving, the
// category's -1 becomes 1 and the notes must follow, or they would refer to a key that no row
// holds.
TEST_F(QvNotesModelsTest, NewCategoryKeyIsCarriedIntoItsNotes) {
  TStorage& store = OpenStore();
  TCustomQvNoteCategory* category = QvNoteCategoriesCache(store)->Add();
  category->SetCode("Family");
  category->SetDescr("Family matters");
  ASSERT_EQ(category->GetQvCategoryId(), -1);
  for (const char* text : {"one", "two"}) {
    TCustomQvNote* note = QvNotesCache(store)->Add();
    note->SetNote(text);
    // -1 is the key the category holds at this moment, as asserted above.
    note->SetQvCategoryId(-1);
  }
  store.ApplyUpdates();

  EXPECT_EQ(Committed("select QV_CATEGORY_ID || ' ' || CODE_UPPER from QV_NOTE_CATEGORIES"),
            Lines{"1 FAMILY"});
  // Both notes arrive with category 1 and with its upper-case code, which neither the notes nor
  // the category were given here.
  EXPECT_EQ(Committed("select QV_NOTE_ID || ' ' || QV_CATEGORY_ID || ' ' || CODE_UPPER_DN "
                      "from QV_NOTES order by QV_NOTE_ID"),
            (Lines{"1 1 FAMILY", "2 1 FAMILY"}));

  // A category's new code reaches its notes.
  TCustomQvNoteCategory* read = TCustomQvNoteCategory_ByPK(store, 1);
  ASSERT_NE(read, nullptr);
  read->SetCode("Kin");
  store.ApplyUpdates();
  // The distinct select gives a single line just when both notes carry the new code; one left at
  // FAMILY would add a second line.
  EXPECT_EQ(Committed("select distinct CODE_UPPER_DN from QV_NOTES"), Lines{"KIN"});
}

// ApplyNoteCategories writes the categories and leaves other pending rows alone, so a category can
// be saved while a note is still being edited.
TEST_F(QvNotesModelsTest, QuickAddedCategoryIsWrittenAloneWithItsDrawnKey) {
  TStorage& store = OpenStore();
  TCustomQvNote* pending = QvNotesCache(store)->Add();
  pending->SetNote("not saved by the quick-add");
  const int key = NextValueFor_qv_note_category_ids(store);
  TCustomQvNoteCategory* category = QvNoteCategoriesCache(store)->Add();
  // Replaces the temporary key from Add with the one drawn from the database, so the key is known
  // before the row is written.
  category->SetQvCategoryId(key);
  category->SetCode("Legal");
  category->SetDescr("Legal notes");
  TakeStatements();
  store.ApplyNoteCategories();

  const Lines statements = TakeStatements();
  ASSERT_EQ(statements.size(), 1u);
  // CODE_UPPER is sent empty; the upper-case text is left to the database.
  EXPECT_EQ(statements[0],
            "insert into QV_NOTE_CATEGORIES     (QV_CATEGORY_ID,CODE,DESCR,CODE_UPPER,"
            "DEFAULT_NOTE_CATEGORY_YN)values (1,'Legal','Legal notes','','n')");
  EXPECT_EQ(Committed("select count(*) from QV_NOTES"), Lines{"0"});
  EXPECT_EQ(QvNotesCache(store)->Count(), 1) << "the pending note waits for the full save";
}

// Notes 1 and 2 have the alert flag 'y' and note 3 has 'n', so the joined query must return two of
// the three rows, filled from the notes table though the join also brings in category columns.
TEST_F(QvNotesModelsTest, NotesPageFromAJoinedFromTextHoldsNotesRowsOnly) {
  Database().RunSql(
      "insert into QV_NOTE_CATEGORIES values (4, 'Family', 'Family', 'FAMILY', 'n');"
      "insert into QV_NOTE_CATEGORIES values (5, 'Legal', 'Legal', 'LEGAL', 'n');"
      "insert into QV_NOTES (QV_NOTE_ID, CONTACT_ID, QV_CATEGORY_ID, NOTE, NOTE_DATE, "
      "SECURE_YN, ALERT_YN, NOTE_CREATED_DATE, NOTE_CREATED_USER, LAST_EDIT_DATE, "
      "LAST_EDIT_USER, NOTE_UPPER, CODE_UPPER_DN, SYSTEM_CREATED_YN) "
      "values (1, 8, 4, 'a', '2024-01-01', 'n', 'y', current_timestamp, 'SYSDBA', "
      "current_timestamp, 'SYSDBA', '', '', 'n');"
      "insert into QV_NOTES (QV_NOTE_ID, CONTACT_ID, QV_CATEGORY_ID, NOTE, NOTE_DATE, "
      "SECURE_YN, ALERT_YN, NOTE_CREATED_DATE, NOTE_CREATED_USER, LAST_EDIT_DATE, "
      "LAST_EDIT_USER, NOTE_UPPER, CODE_UPPER_DN, SYSTEM_CREATED_YN) "
      "values (2, 8, 5, 'b', '2024-01-02', 'n', 'y', current_timestamp, 'SYSDBA', "
      "current_timestamp, 'SYSDBA', '', '', 'n');"
      "insert into QV_NOTES (QV_NOTE_ID, CONTACT_ID, QV_CATEGORY_ID, NOTE, NOTE_DATE, "
      "SECURE_YN, ALERT_YN, NOTE_CREATED_DATE, NOTE_CREATED_USER, LAST_EDIT_DATE, "
      "LAST_EDIT_USER, NOTE_UPPER, CODE_UPPER_DN, SYSTEM_CREATED_YN) "
      "values (3, 8, 4, 'c', '2024-01-03', 'n', 'n', current_timestamp, 'SYSDBA', "
      "current_timestamp, 'SYSDBA', '', '', 'n');");
  TStorage& store = OpenStore();
  // 2147483647 is the largest 32-bit integer, which makes the first page hold every matching row.
  // The empty last argument asks for no order.
  TQvNotes* alerts = TQvNotes_ByCreateFirstPageSQL(
      store,
      "from QV_NOTE_CATEGORIES c join QV_NOTES on QV_NOTES.QV_CATEGORY_ID = c.QV_CATEGORY_ID "
      "where QV_NOTES.CONTACT_ID = 8 and QV_NOTES.Alert_Yn = 'y'",
      2147483647, "");
  ASSERT_EQ(alerts->Count(), 2);
  EXPECT_EQ(alerts->GetItem(0)->GetQvNoteId(), 1);
  EXPECT_EQ(alerts->GetItem(1)->GetQvNoteId(), 2);
  EXPECT_EQ(alerts->GetItem(1)->GetNote(), "b");
  // The items share the cached rows' values but are not paired with them.
  TCustomQvNote* cached = QvNotesCache(store)->FindItemPK(2);
  ASSERT_NE(cached, nullptr);
  EXPECT_NE(alerts->GetItem(1)->SyncKeyId(), cached->SyncKeyId());
  // An edit made through the cached row shows in the page item at once, because the values are
  // shared and not copied.
  cached->SetNote("edited");
  EXPECT_EQ(alerts->GetItem(1)->GetNote(), "edited");

  // The alert flag sorts before the date: notes 2 and 1 come first with 'y', newest first, and
  // note 3 comes last with 'n' although its date is the latest.
  TQvNotes* newest = TQvNotes_ByCreateFirstPage(store, 2147483647, "Contact_ID = 8",
                                                "alert_yn desc, note_date desc");
  ASSERT_EQ(newest->Count(), 3);
  EXPECT_EQ(newest->GetItem(0)->GetQvNoteId(), 2);
  EXPECT_EQ(newest->GetItem(2)->GetQvNoteId(), 3);
}

}  // namespace
}  // namespace cem

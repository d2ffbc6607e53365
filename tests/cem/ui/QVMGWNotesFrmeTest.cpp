// The notes page on a stored grave: notes added in the grid reach the
// database with the grave's save, blank ones do not; header clicks and the
// radio buttons reorder and refill the lists; typed categories and dates are
// checked.
#include "cem/ui/graves/QVMGWNotesFrme.h"

#include <gtest/gtest.h>

#include <QRadioButton>

#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/QVWorkspaceViews.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/notes/NotesGridView.h"
#include "cem/ui/notes/QVNoteUtils.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinGridDataSource.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/FormatSettings.h"

namespace cem {
namespace notes_frame_test {

// The grid utilities of the notes grids set the process-wide delete
// question; a test gives the one it found back.
class ScopedDeleteConfirmation {
 public:
  // Reads the question at construction, so the guard has to exist before the first notes grid is
  // made.
  ScopedDeleteConfirmation() : found_(zin::GridDeleteConfirmation()) {}
  ~ScopedDeleteConfirmation() { zin::SetGridDeleteConfirmation(found_); }
  // A copy would put the found question back a second time, at the end of its own life.
  ScopedDeleteConfirmation(const ScopedDeleteConfirmation&) = delete;
  ScopedDeleteConfirmation& operator=(const ScopedDeleteConfirmation&) = delete;

 private:
  std::string found_;
};

class QVMGWNotesFrmeTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // Levels are stored packed, so the literals go through the same packing as the application's;
    // the empty level 4 is packed too.
    auto level = [](const char* text) { return zin::SqlQuote(TCEMGraveUtils::PackCemLevel(text)); };
    // The entry classes are named before the store opens, and FindById below relies on the grave
    // table yielding TCEMGrave objects.
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    UseContactEntryClasses();
    OpenStore();
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME,"
        " LEVEL5NAME) values ('OAK', 'Oakwood', 'Oakwood', 'Sec', 'Row', 'Lot', 'Space');"
        "insert into QV_NOTE_CATEGORIES values (4, 'Family', 'Family matters', 'FAMILY', 'y');"
        "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID) values "
        "('OAK', 'Oakwood', " +
        level("A") + ", " + level("1") + ", " + level("") + ", " + level("2") +
        ", 1);"
        "insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, NOTE, SECURE_YN, ALERT_YN, NOTE_DATE,"
        "QV_CATEGORY_ID) values (101, 1, 'Older note', 'n', 'n', date '2020-01-02', 4);"
        "insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, NOTE, SECURE_YN, ALERT_YN, NOTE_DATE,"
        "QV_CATEGORY_ID) values (102, 1, 'Newer note', 'n', 'n', date '2023-06-07', 4);");
    // The views pointer is process-wide and now points into this fixture, so the earlier one is
    // kept for TearDown to put back.
    previous_views_ = SetWorkspaceViews(&views_);
    // The store owns the grave; this is a bare pointer that is no longer valid once ApplyUpdates
    // has freed the entry.
    grave_ = TCEMGrave::FindById(Store(), 1);
    ASSERT_NE(grave_, nullptr);
    rules_ = std::make_unique<TCEMGraveBusinessRules>(grave_);
  }
  void TearDown() override {
    // The rules were built on the grave, so they go while the store that holds it is still open.
    rules_.reset();
    SetWorkspaceViews(previous_views_);
    LookupStoreTest::TearDown();
  }
  class Views : public IQVWorkspaceViews {
   public:
    std::string StepCaption(int) const override { return {}; }
    void SwitchToView(int) override {}
    TMode Mode() const override { return mode; }
    // Public so that a test can switch the workspace to edit mode.
    TMode mode = TMode::mViewMode;
  };
  std::unique_ptr<TQVMGWNotesFrame> MakeFrame() {
    // The frame is handed a bare pointer to the rules, which the fixture keeps.
    auto frame = std::make_unique<TQVMGWNotesFrame>(nullptr, &Store());
    frame->SetBusinessRules(rules_.get());
    frame->DisplayData(rules_.get());
    // What the binding manager does once every view is bound.
    rules_->Publisher().UpdateAll();
    return frame;
  }
  static NotesGridView& Grid(TQVMGWNotesFrame& frame, const char* name = "cxgvGraveNotes") {
    return zin::uitest::Child<NotesGridView>(frame, name);
  }
  static zin::TZINCXGDataSource& Source(TQVMGWNotesFrame& frame) {
    // Counts on the grid's model being this data source; the cast result is used unchecked.
    return *qobject_cast<zin::TZINCXGDataSource*>(Grid(frame).model());
  }
  static std::vector<std::string> Notes(TQVMGWNotesFrame& frame) {
    std::vector<std::string> notes;
    zin::TZINCXGDataSource& source = Source(frame);
    for (int row = 0; row < source.rowCount(); ++row) {
      // Column 0 holds the note text. Rows are read in grid order, so comparing the lists also
      // checks the sorting.
      notes.push_back(source.index(row, 0).data(Qt::EditRole).toString().toStdString());
    }
    return notes;
  }

  // Declared first and so destroyed last of these members, after the frames local to the tests are
  // gone.
  ScopedDeleteConfirmation delete_confirmation_;
  Views views_;
  IQVWorkspaceViews* previous_views_ = nullptr;
  TCEMGrave* grave_ = nullptr;
  std::unique_ptr<TCEMGraveBusinessRules> rules_;
  zin::uitest::ScopedOptions options_;
  zin::ScopedRecordingDialogs dialogs_;
};

TEST_F(QVMGWNotesFrmeTest, ANoteAddedInTheGridIsWrittenWithTheGraveAndBlankOnesAreDropped) {
  auto frame = MakeFrame();
  // The 2023 note comes before the 2020 one: the list starts with the newest.
  ASSERT_EQ(Notes(*frame), (std::vector<std::string>{"Newer note", "Older note"}));
  // Editing has to be opened in each place: the workspace views, the rules, the grave itself and
  // the frame's controls.
  views_.mode = TMode::mEditMode;
  rules_->SetMode(TMode::mEditMode);
  grave_->SetModelReadonly(false);
  frame->EnableControls(true);

  zin::TZINCXGDataSource& source = Source(*frame);
  source.AppendRecord();
  // Taken before the second append: two stored notes and the new one make 3 rows, so the index is
  // 2.
  const int added = source.rowCount() - 1;
  source.setData(source.index(added, 0), "Call the family first");
  source.AppendRecord();  // left blank
  // Four rows go in and three remain, as the blank note is dropped here, before the store is
  // applied.
  frame->UpdateData();
  EXPECT_EQ(source.rowCount(), 3);

  // The apply frees the grave: the rules go first, as the workspace's do.
  frame->SetBusinessRules(nullptr);
  rules_.reset();
  Store().ApplyUpdates();
  // The new note sorts after 2023-06-07 although the test gave it no date. From here on grave_
  // must not be used.
  EXPECT_EQ(Committed("select NOTE from QV_NOTES where PLOT_ID = 1 order by NOTE_DATE"),
            (std::vector<std::string>{"Older note", "Newer note", "Call the family first"}));
  EXPECT_EQ(Committed("select QV_CATEGORY_ID from QV_NOTES where NOTE = 'Call the family first'"),
            std::vector<std::string>{"4"})
      << "a new note takes the default category";
  frame->SetBusinessRules(nullptr);
}

TEST_F(QVMGWNotesFrmeTest, HeaderClicksReorderTheNotesOnlyInViewMode) {
  auto frame = MakeFrame();
  frame->EnableControls(false);
  // Column 1 is the date. The click turns the newest-first list round to oldest first.
  frame->GraveNotesHeaderClick(1);
  EXPECT_EQ(grave_->NoteOrderBy(), "note_date");
  EXPECT_EQ(Notes(*frame), (std::vector<std::string>{"Older note", "Newer note"}));

  frame->EnableControls(true);
  // With the controls enabled the same click leaves the order as it was.
  frame->GraveNotesHeaderClick(1);
  EXPECT_EQ(grave_->NoteOrderBy(), "note_date");
  frame->SetBusinessRules(nullptr);
}

TEST_F(QVMGWNotesFrmeTest, RadioButtonsChooseWhoseNotesTheSecondGridLists) {
  auto frame = MakeFrame();
  NotesGridView& addnl = Grid(*frame, "cxgvAddnlNotes");
  EXPECT_EQ(addnl.HeaderGlyph(3), 0) << "the alert mark heads the A column";
  EXPECT_EQ(addnl.HeaderGlyph(4), 1);
  EXPECT_EQ(addnl.CellPicture(3), 0) << "the A column's image numbers show the alert mark";
  EXPECT_EQ(addnl.CellPicture(4), 1);
  EXPECT_EQ(Grid(*frame).CellPicture(3), -1) << "the grave notes' A column is a check box";
  // click() raises the button's signals as a press would, so the handler changes the grave's note
  // kind and the grid's caption.
  zin::uitest::Child<QRadioButton>(*frame, "rbOccNotes").click();
  EXPECT_EQ(grave_->AddnlNoteKind(), TQVAddnlNotesKind::ankOccupants);
  EXPECT_EQ(addnl.HeaderCaption(0), "Occupant Notes");
  zin::uitest::Child<QRadioButton>(*frame, "rbReservedNotes").click();
  EXPECT_EQ(grave_->AddnlNoteKind(), TQVAddnlNotesKind::ankReservedContacts);
  EXPECT_EQ(addnl.HeaderCaption(0), "Reserved Contact Notes");

  // Column 7 cannot be sorted by and answers with a message; column 1 sorts by date as in the
  // first grid.
  frame->AddnlNotesHeaderClick(7);
  EXPECT_EQ(dialogs_->LastText(), "Cannot sort by Last Edited column.");
  frame->AddnlNotesHeaderClick(1);
  EXPECT_EQ(grave_->AddNoteOrderBy(), "note_date");
  frame->SetBusinessRules(nullptr);
}

TEST_F(QVMGWNotesFrmeTest, TypedCategoriesAndDatesAreCheckedAndReplaced) {
  auto frame = MakeFrame();
  frame->EnableControls(true);
  TQVNoteUtils& utils = frame->GraveNotesUtils();
  // The validators rewrite the value in place: typed goes in, kept is what must stand there
  // afterwards, error tells if a refusal is reported.
  struct Case {
    const char* typed;
    const char* kept;
    bool error;
  };
  // A blank takes the default category without an error, while an unknown name is replaced by it
  // and reported.
  for (const Case& c : {Case{"", "Family", false}, Case{"Family", "Family", false},
                        Case{"Nonsense", "Family", true}}) {
    SCOPED_TRACE(c.typed);
    std::string value = c.typed;
    std::string error_text;
    bool error = false;
    utils.OnCatValidate(value, error_text, error);
    EXPECT_EQ(value, c.kept);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(error_text, c.error ? TQVNoteUtils::kInvalidCategory : "");
  }
  // The cases below hold c_str() pointers into this string, so it has to outlive the loop. It
  // comes from the store's date, not the test machine's clock.
  const std::string today = rtl::DateToStr(Store().CurrentDate());
  // Blank becomes today without an error, a valid date stays as typed, and 13/45/2024 becomes
  // today with an error.
  for (const Case& c : {Case{"", today.c_str(), false}, Case{"3/4/2024", "3/4/2024", false},
                        Case{"13/45/2024", today.c_str(), true}}) {
    SCOPED_TRACE(c.typed);
    std::string value = c.typed;
    std::string error_text;
    bool error = false;
    utils.OnDateValidate(value, error_text, error);
    EXPECT_EQ(value, c.kept);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(error_text.empty(), !c.error);
  }
  frame->SetBusinessRules(nullptr);
}

}  // namespace notes_frame_test
}  // namespace cem

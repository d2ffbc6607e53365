// The notes grid controller: sort order texts of header clicks, the locks
// and looks of system and alert notes, and the alert-and-secured question.
#include "cem/ui/notes/QVNoteUtils.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <utility>

#include "cem/ui/notes/NotesGridView.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {
namespace note_utils_test {

// The grid utilities of the notes grids set the process-wide delete
// question; a test gives the one it found back.
class ScopedDeleteConfirmation {
 public:
  ScopedDeleteConfirmation() : found_(zin::GridDeleteConfirmation()) {}
  ~ScopedDeleteConfirmation() { zin::SetGridDeleteConfirmation(found_); }
  // A copy would write the saved text back a second time, perhaps over a value set in between, so
  // copying is ruled out.
  ScopedDeleteConfirmation(const ScopedDeleteConfirmation&) = delete;
  ScopedDeleteConfirmation& operator=(const ScopedDeleteConfirmation&) = delete;

 private:
  std::string found_;
};

class QVNoteUtilsTest : public ::testing::Test {
 protected:
  // Constructed before the test body and destroyed after it, so the old question is restored once
  // the grid utilities of the test are gone.
  ScopedDeleteConfirmation delete_confirmation_;
};

using Style = TQVNoteUtils::TRowStyle;

TEST_F(QVNoteUtilsTest, HeaderClicksGiveOrderTextsAndToggleOnlyTheSameColumn) {
  TQVNoteUtils utils;
  // Sorting by header works only outside edit mode, so the controls are switched to viewing first.
  utils.EnableControls(false);
  struct Click {
    int column;
    const char* order;
  };
  // Date three times, then Category, then the alert column twice.
  constexpr Click kClicks[] = {{1, "note_date"},
                               {1, "note_date desc "},
                               {1, "note_date"},
                               {2, "Code_Upper_Dn"},
                               {3, "alert_yn, note_date "},
                               {3, "alert_yn desc , note_date  desc "},
                               {0, "note_upper"},
                               {4, "secure_yn"},
                               {4, "secure_yn desc "},
                               {7, ""}};
  // The clicks share one object, so their order matters: a repeated column flips the direction, a
  // new column starts ascending, and column 7 has no order text. The alert column flips alert_yn
  // and note_date together. Spaces are compared too, as in the trailing one of "note_date desc ".
  for (const Click& click : kClicks) {
    SCOPED_TRACE(click.column);
    EXPECT_EQ(utils.OnColumnHeaderClick(click.column), click.order);
  }
}

TEST_F(QVNoteUtilsTest, HeaderClicksInEditModeGiveNothingAndKeepTheDirection) {
  TQVNoteUtils utils;
  utils.EnableControls(false);
  EXPECT_EQ(utils.OnColumnHeaderClick(1), "note_date");
  // Neither click may be remembered. Had the one on column 1 counted, the last click would flip
  // back to ascending; had column 2 become the sorted one, column 1 would start afresh, also
  // ascending. Only ignored clicks lead to the descending text.
  utils.EnableControls(true);
  EXPECT_EQ(utils.OnColumnHeaderClick(1), "");
  EXPECT_EQ(utils.OnColumnHeaderClick(2), "");
  utils.EnableControls(false);
  EXPECT_EQ(utils.OnColumnHeaderClick(1), "note_date desc ")
      << "the clicks in edit mode changed nothing";
}

// A grid of notes as the binder would give it: note, date, category,
// alert, secured, four audit columns and the system flag.
class NotesGrid {
 public:
  struct Row {
    const char* note;
    // Variants let one grid carry booleans or the numbers 1 and 2, the two forms of the marks that
    // the tests below use.
    QVariant alert;
    QVariant secured;
    bool system;
  };
  // At least ten columns are needed, because the system flag is written to index 9. Every cell
  // gets an item first, so the fixed positions exist.
  explicit NotesGrid(std::initializer_list<Row> rows, int columns = 10) : model(0, columns) {
    for (const Row& row : rows) {
      QList<QStandardItem*> items;
      for (int c = 0; c < columns; ++c) items.append(new QStandardItem);
      items[0]->setData(row.note, Qt::EditRole);
      items[1]->setData("5/1/2024", Qt::EditRole);
      items[3]->setData(row.alert, Qt::EditRole);
      items[4]->setData(row.secured, Qt::EditRole);
      items[9]->setData(row.system, Qt::EditRole);
      model.appendRow(items);
    }
    view.setModel(&model);
  }
  // Declared before the view, so it is destroyed after it: setModel does not take ownership, and
  // the view must not outlive its model.
  QStandardItemModel model;
  NotesGridView view;
};

TEST_F(QVNoteUtilsTest, SystemNotesLookAndLockAsSystemNotesEvenWhenTheyAreAlerts) {
  zin::uitest::ScopedOptions options;
  NotesGrid grid({{"plain", false, false, false},
                  {"alert", true, false, false},
                  {"system alert", true, false, true}});
  TQVNoteUtils utils;
  utils.SetBandedTableView(&grid.view);
  EXPECT_EQ(utils.OnGetContentStyle(0), Style::rsNone);
  EXPECT_EQ(utils.OnGetContentStyle(1), Style::rsAlert);
  // Row 2 is both alert and system, and the system look wins. GetStyleForSystemCols knows only
  // that look, so the plain alert in row 1 gets none.
  EXPECT_EQ(utils.OnGetContentStyle(2), Style::rsSystem);
  EXPECT_EQ(utils.GetStyleForSystemCols(1), Style::rsNone);
  EXPECT_EQ(utils.GetStyleForSystemCols(2), Style::rsSystem);

  auto can_edit = [&](int row, int column) {
    return grid.view.CanEdit(grid.model.index(row, column));
  };
  utils.EnableControls(false);
  EXPECT_FALSE(can_edit(1, 0)) << "view mode locks the note columns";
  EXPECT_EQ(utils.GetCellHint(1), "alert");

  utils.EnableControls(true);
  // The lock depends on the focused row, so CheckIfCanEdit is called after each move. Going from
  // the system note to row 1 must lift the lock again; one that stayed would block ordinary notes.
  grid.view.setCurrentIndex(grid.model.index(2, 0));
  utils.CheckIfCanEdit();
  for (int column = 0; column <= 4; ++column) EXPECT_FALSE(can_edit(2, column)) << column;
  EXPECT_EQ(grid.view.contextMenuPolicy(), Qt::NoContextMenu);
  grid.view.setCurrentIndex(grid.model.index(1, 0));
  utils.CheckIfCanEdit();
  EXPECT_TRUE(can_edit(1, 0));
  EXPECT_TRUE(can_edit(1, 3));
  EXPECT_EQ(utils.GetCellHint(1), "") << "no hint while editing";
}

TEST_F(QVNoteUtilsTest, AdditionalNotesMarkAlertsByNumber) {
  zin::uitest::ScopedOptions options;
  // Here 1 means alert and 2 means none. A plain test for non-zero would mark both rows, so the
  // number itself has to be compared.
  NotesGrid grid({{"owner alert", 1, 2, false}, {"owner note", 2, 2, false}}, 11);
  TQVNoteUtils utils;
  utils.SetBandedTableView(&grid.view);
  EXPECT_EQ(utils.OnGetContentStyle(0), Style::rsAlert);
  EXPECT_EQ(utils.OnGetContentStyle(1), Style::rsNone);
}

// An image-number column shows the mark for 1 and nothing for 2: the
// number itself is never drawn.
TEST_F(QVNoteUtilsTest, ImageNumberColumnsShowTheMarkAndNeverTheNumber) {
  NotesGrid grid({{"owner alert", 1, 2, false}, {"owner note", 2, 2, false}}, 11);
  grid.view.resize(900, 200);
  auto cell = [&grid](int row, int column) {
    return zin::uitest::InkIn(grid.view, grid.model.index(row, column));
  };
  // Taken before the pictures are set: it proves that a drawn 2 leaves dark ink, without which the
  // zero counts below would prove nothing.
  EXPECT_GT(cell(1, 3).dark, 0) << "a plain column draws its number";

  grid.view.SetCellPicture(3, TQVNotesDataModule::kAlertPicture);
  grid.view.SetCellPicture(4, TQVNotesDataModule::kSecuredPicture);
  EXPECT_GT(cell(0, 3).red, 20) << "the alert mark";
  // These three cells all hold 2 and must stay blank. The trace reads 13, 4 and 14, the row times
  // ten plus the column.
  for (const auto& [row, column] : {std::pair{1, 3}, std::pair{0, 4}, std::pair{1, 4}}) {
    SCOPED_TRACE(row * 10 + column);
    EXPECT_EQ(cell(row, column).dark, 0);
    EXPECT_EQ(cell(row, column).red, 0);
  }
}

TEST_F(QVNoteUtilsTest, AlertAndSecuredNotesAreSavedOnlyOnYes) {
  zin::uitest::ScopedOptions options;
  zin::ScopedRecordingDialogs dialogs;
  NotesGrid grid({{"both", true, true, false}, {"alert only", true, false, false}});
  TQVNoteUtils utils;
  utils.SetBandedTableView(&grid.view);

  EXPECT_TRUE(utils.CanSave(1));
  // Without a focused row, given as -1, there is nothing to ask about and saving goes ahead.
  EXPECT_TRUE(utils.CanSave(-1));
  EXPECT_EQ(dialogs->Count(), 0) << "only alert plus secured asks";
  dialogs->Answer(zin::mrNo);
  EXPECT_FALSE(utils.CanSave(0));
  ASSERT_EQ(dialogs->Count(), 1);
  EXPECT_EQ(dialogs->Records()[0].message.key, TQVNoteUtils::kAlertSecureWarningKey);
  EXPECT_EQ(dialogs->LastText(), TQVNoteUtils::kAlertSecureWarning);
  dialogs->Answer(zin::mrYes);
  // This overload takes the two marks directly instead of a row, and must ask the same question;
  // Yes lets the note be saved.
  EXPECT_TRUE(utils.CanSave(true, true));
}

}  // namespace note_utils_test
}  // namespace cem

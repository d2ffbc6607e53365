// Writing a long note as an office clerk does: into the notes grid of a
// grave, and into the notes of a new occupant while recording a burial;
// the clerk tabs out of the note and saves, and the database holds exactly
// the one note typed, whole.
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <string>

#include "commons/ui/UITestSupport.h"
#include "desktop/QVMainFrm.h"
#include "workflow/DemoGraves.h"
#include "workflow/WorkflowSession.h"

namespace workflow {
namespace {

// A note longer than the grid's column shows, written as several sentences
// one after the other, the way a clerk keeps a long story in one note.
const std::string kLongNote =
    "Family asked that the headstone be cleaned before Memorial Day. "
    "The daughter will call again in April to confirm the date. "
    "Stone is granite, lettering worn on the left side; the mason quoted "
    "for re-cutting and will send the estimate by mail. "
    "Keep the flowers on the grave until the family collects them.";

class NotesWorkflowTest : public WorkflowTest {
 protected:
  // Types `note` into the grid's blank row and tabs out of its cell.
  void TypeNoteAndTabOut(QTableView& notes, const std::string& note) {
    TypeIntoBlankRow(notes, note);
    Key(Qt::Key_Tab);
  }

  // A click on the tab of `tabs` whose caption contains `caption`.
  void ClickTab(QTabWidget& tabs, const QString& caption) {
    QTabBar* bar = tabs.tabBar();
    for (int i = 0; i < bar->count(); ++i) {
      if (bar->tabText(i).remove('&').contains(caption)) {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
        WaitFor([&] { return tabs.currentIndex() == i; }, "the tab " + caption.toStdString(), 5s);
        return;
      }
    }
    throw std::runtime_error("no tab " + caption.toStdString());
  }

  std::string SoldGravePlotId() {
    return Sql(std::string("select PLOT_ID from CEMPLOT where ") + kSoldGraveKey);
  }
};

TEST_F(NotesWorkflowTest, ALongGraveNoteTabbedOutOfIsSavedOnceAndWhole) {
  LogIn();
  OpenGraveOfOwner("Oak Hill Cemetery", "N", kSoldGrave);
  const std::string notes_of_grave = "from QV_NOTES where PLOT_ID = " + SoldGravePlotId();
  const int before = std::stoi(Sql("select count(*) " + notes_of_grave));
  ClickItem("lbSteps", "Notes");
  auto& notes = Find<QTableView>("frameNotes/cxgvGraveNotes");
  ClickAction("actEdit");
  WaitFor([&] { return notes.editTriggers() != QAbstractItemView::NoEditTriggers; },
          "the grave in edit mode");
  TypeNoteAndTabOut(notes, kLongNote);
  ClickAction("actSave");
  WaitFor([&] { return std::stoi(Sql("select count(*) " + notes_of_grave)) > before; },
          "the note saved");

  EXPECT_EQ(std::stoi(Sql("select count(*) " + notes_of_grave)), before + 1);
  EXPECT_EQ(Sql("select count(*) " + notes_of_grave + " and trim(coalesce(NOTE, '')) = ''"), "0");
  EXPECT_EQ(Sql("select NOTE " + notes_of_grave + " order by QV_NOTE_ID desc"), kLongNote);
}

TEST_F(NotesWorkflowTest, ALongNoteOfANewOccupantTabbedOutOfIsSavedOnceAndWhole) {
  LogIn();
  OpenGraveOfOwner("Oak Hill Cemetery", "N", kSoldGrave);
  auto& occupants = Find<QTableView>("cxgvOccupants");
  ClickAction("actEdit");
  WaitFor([&] { return occupants.editTriggers() != QAbstractItemView::NoEditTriggers; },
          "the grave in edit mode");
  const std::string all_notes = "select count(*) from QV_NOTES";
  const int before = std::stoi(Sql(all_notes));

  bool filled = false;
  WhenModal("TQVNewOccupantRecordForm", [&](QWidget& form) {
    Type(Find<QLineEdit>("edtOccDodStr", &form), "12/1/2026");
    ClickTab(Find<QTabWidget>("pgcOccInfo", &form), "Notes");
    TypeNoteAndTabOut(Find<QTableView>("cxgvOccNotes", &form), kLongNote);
    Click(Find<QWidget>("btnOK", &form));
    filled = true;
  });
  // The occupant's name typed into the grid's blank row opens the form.
  Window().activateWindow();
  Click(occupants);
  WaitFor([&] { return occupants.model()->rowCount() > 0; }, "a blank occupant row", 5s);
  ClickCell(occupants, occupants.model()->rowCount() - 1, 0);
  TypeText(occupants, "R");
  WaitFor([&] { return occupants.viewport()->isAncestorOf(QApplication::focusWidget()); },
          "the name cell's editor", 5s);
  TypeText(*QApplication::focusWidget(), "osa Nunez");
  Key(Qt::Key_Return);
  WaitFor([&] { return filled && !Shown("btnOK"); }, "the new occupant form to close");
  ClickAction("actSave");
  const std::string occupant =
      std::string("select OCCUPANT_ID from CEMOCC where ") + kSoldGraveOccupants;
  WaitFor([&] { return Sql(occupant) != "<no row>"; }, "the occupant saved");
  const std::string notes_of_occupant = "from QV_NOTES where OCCUPANT_ID = " + Sql(occupant);
  WaitFor([&] { return std::stoi(Sql(all_notes)) > before; }, "the occupant's note saved");

  EXPECT_EQ(std::stoi(Sql(all_notes)), before + 1);
  EXPECT_EQ(Sql("select count(*) " + notes_of_occupant), "1");
  EXPECT_EQ(Sql("select NOTE " + notes_of_occupant), kLongNote);
}

// An occupant's alert note, listed among the grave's additional notes,
// shows the alert mark in its alert column and nothing in its secured one:
// those columns hold image numbers (1 set, 2 not), never shown as numbers.
TEST_F(NotesWorkflowTest, AnOccupantsAlertNoteShowsTheAlertMarkAmongTheGravesNotes) {
  const std::string occupant =
      Sql("select OCCUPANT_ID from CEMOCC where OCCLNAME = 'O''Brien' and OCCFNAME = 'Thomas'");
  Exec(
      {"insert into QV_NOTES (QV_NOTE_ID, OCCUPANT_ID, NOTE, SECURE_YN, ALERT_YN, NOTE_DATE,"
       " QV_CATEGORY_ID) values (9001, " +
       occupant + ", 'Call the family before any work', 'n', 'y', date '2024-05-01', 1)"});
  LogIn();
  OpenGraveOfOwner("Oak Hill Cemetery", "O'Brien", "OAKHILL-1-1-1");
  ClickItem("lbSteps", "Notes");
  Click("frameNotes/rbOccNotes");
  auto& notes = Find<QTableView>("frameNotes/cxgvAddnlNotes");
  WaitFor([&] { return notes.model() != nullptr && notes.model()->rowCount() == 1; },
          "the occupant's note listed");

  // Red ink and dark ink (a drawn number) inside a cell of the first row.
  auto ink = [&notes](int column) {
    return zin::uitest::InkIn(notes, notes.model()->index(0, column));
  };
  EXPECT_GT(ink(3).red, 20) << "the alert mark";
  EXPECT_EQ(ink(3).dark, 0) << "no number beside it";
  EXPECT_EQ(ink(4).red + ink(4).dark, 0) << "an unsecured note's column stays empty";
  EXPECT_EQ(Sql("select ALERT_YN || SECURE_YN from QV_NOTES where QV_NOTE_ID = 9001"), "yn");
}

}  // namespace
}  // namespace workflow

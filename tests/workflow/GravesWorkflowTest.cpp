// The graves workspace as an office clerk uses it: log in, open Graves with
// its key, find a grave by its owner through the quick search, open it,
// change a field and save; the grave's row holds the change.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <string>

#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ui/IncCombo.h"
#include "workflow/WorkflowSession.h"

namespace workflow {
namespace {

class GravesWorkflowTest : public WorkflowTest {
 protected:
  // Opens O'Brien's grave, puts it in edit mode and types `maker` into the
  // memorial maker on its Care Plan page; answers that edit.
  QLineEdit& EditTheMemorialMaker(const std::string& maker) {
    LogIn();
    OpenGraveOfOwner("Oak Hill Cemetery", "O'Brien", "OAKHILL-1-1-1");
    ClickItem("lbSteps", "Care Plan");
    auto& edit = Find<QLineEdit>("edtMemmanufacturerStr");
    ClickAction("actEdit");
    WaitFor([&] { return !edit.isReadOnly() && edit.isEnabled(); }, "the grave in edit mode");
    Type(edit, maker);
    return edit;
  }

  // Saves with the toolbar's Save; answers the maker stored for the grave.
  std::string SaveAndReadTheStoredMaker(const QLineEdit& edit) {
    ClickAction("actSave");
    WaitFor([&] { return edit.isReadOnly() || !edit.isEnabled(); }, "the grave saved");
    return Sql(
        "select MEMMANUFACTURER from CEMPLOT where CODE = 'OAK' and "
        "LEVEL2 = '0000000000001' and LEVEL3 = '0000000000001' and "
        "LEVEL4 = '0000000000001'");
  }
};

TEST_F(GravesWorkflowTest, AGraveFoundByItsOwnerTakesAnEditedFieldOnSave) {
  QLineEdit& maker = EditTheMemorialMaker("Granite Works");
  EXPECT_EQ(SaveAndReadTheStoredMaker(maker), "Granite Works");
}

// Esc on an open drop-down list closes the list and nothing more: the
// grave stays in edit mode with what was typed, and Save stores it.
TEST_F(GravesWorkflowTest, EscOnAnOpenDropDownClosesItAndKeepsTheEdit) {
  QLineEdit& maker = EditTheMemorialMaker("Granite Works");

  ClickItem("lbSteps", "General");
  auto& status = Find<zin::TIncCombo>("cbStatuscode");
  // The window active, as the person's clicks leave it: the list's edit
  // then has the keyboard focus.
  Window().activateWindow();
  WaitFor([this] { return QApplication::activeWindow() == &Window(); }, "the main window active");
  Click(*status.DropDownButton());
  WaitFor([&] { return status.DroppedDownWindowVisible(); }, "the status list open");
  Key(Qt::Key_Escape);
  WaitFor([&] { return !status.DroppedDownWindowVisible(); }, "the status list closed");
  EXPECT_FALSE(maker.isReadOnly()) << "Esc on the open list cancelled the grave's edit";
  EXPECT_EQ(SaveAndReadTheStoredMaker(maker), "Granite Works");
}

// A grave with an alert note shows the red mark in its header; a click on
// it takes the person to the grave's notes, the alert among them.
TEST_F(GravesWorkflowTest, TheAlertMarkOfAGraveOpensItsNotes) {
  LogIn();
  OpenGraveOfOwner("Oak Hill Cemetery", "Evans", "OAKHILL-1-5-7");
  auto& alert = Find<QWidget>("lblAlertText");
  Click(alert);
  auto& steps = Find<QListWidget>("lbSteps");
  WaitFor([&] { return steps.currentItem() != nullptr && steps.currentItem()->text() == "Notes"; },
          "the Notes step chosen");
  auto& notes = Find<QTableView>("cxgvGraveNotes");
  WaitFor([&] { return notes.model() != nullptr && notes.model()->rowCount() > 0; },
          "the grave's notes shown");
}

}  // namespace
}  // namespace workflow

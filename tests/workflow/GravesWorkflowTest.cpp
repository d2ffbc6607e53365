// The graves workspace as an office clerk uses it: log in, open Graves with
// its key, find a grave by its owner through the quick search, open it,
// change a field and save; the grave's row holds the change.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ui/IncCombo.h"
#include "workflow/WorkflowSession.h"

namespace workflow {
namespace {

class GravesWorkflowTest : public WorkflowTest {};

TEST_F(GravesWorkflowTest, AGraveFoundByItsOwnerTakesAnEditedFieldOnSave) {
  LogIn();
  OpenGraveOfOwner("Oak Hill Cemetery", "O'Brien", "OAKHILL-1-1-1");

  ClickItem("lbSteps", "Care Plan");
  auto& maker = Find<QLineEdit>("edtMemmanufacturerStr");
  ClickAction("actEdit");
  WaitFor([&] { return !maker.isReadOnly() && maker.isEnabled(); }, "the grave in edit mode");
  Type(maker, "Granite Works");
  ClickAction("actSave");
  WaitFor([&] { return maker.isReadOnly() || !maker.isEnabled(); }, "the grave saved");

  EXPECT_EQ(Sql("select MEMMANUFACTURER from CEMPLOT where CODE = 'OAK' and "
                "LEVEL2 = '0000000000001' and LEVEL3 = '0000000000001' and "
                "LEVEL4 = '0000000000001'"),
            "Granite Works");
}

// Esc on an open drop-down list closes the list and nothing more: the
// grave stays in edit mode with what was typed, and Save stores it.
TEST_F(GravesWorkflowTest, EscOnAnOpenDropDownClosesItAndKeepsTheEdit) {
  LogIn();
  OpenGraveOfOwner("Oak Hill Cemetery", "O'Brien", "OAKHILL-1-1-1");
  ClickItem("lbSteps", "Care Plan");
  auto& maker = Find<QLineEdit>("edtMemmanufacturerStr");
  ClickAction("actEdit");
  WaitFor([&] { return !maker.isReadOnly() && maker.isEnabled(); }, "the grave in edit mode");
  Type(maker, "Granite Works");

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

  ClickAction("actSave");
  WaitFor([&] { return maker.isReadOnly() || !maker.isEnabled(); }, "the grave saved");
  EXPECT_EQ(Sql("select MEMMANUFACTURER from CEMPLOT where CODE = 'OAK' and "
                "LEVEL2 = '0000000000001' and LEVEL3 = '0000000000001' and "
                "LEVEL4 = '0000000000001'"),
            "Granite Works");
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

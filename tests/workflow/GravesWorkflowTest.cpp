// The graves workspace as an office clerk uses it: log in, open Graves with
// its key, find a grave by its owner through the quick search, open it,
// change a field and save; the grave's row holds the change.
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

#include "commons/ddl/ZinBusinessRules.h"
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

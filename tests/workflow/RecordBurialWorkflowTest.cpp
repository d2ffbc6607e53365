// Recording a burial as an office clerk does: open a sold grave, type the
// new occupant's name into the grave's occupants grid, fill the new occupant
// form that opens, save the grave; the occupant's row, the grave's status
// and the interment number are checked in the database.
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "commons/ddl/ZinBusinessRules.h"
#include "desktop/QVMainFrm.h"
#include "workflow/DemoGraves.h"
#include "workflow/WorkflowSession.h"

namespace workflow {
namespace {

class RecordBurialWorkflowTest : public WorkflowTest {
 protected:
  // Opens the sold grave in edit mode, found by its owner.
  void OpenSoldGraveForEdit() {
    LogIn();
    OpenGraveOfOwner("Oak Hill Cemetery", "N", kSoldGrave);
    auto& occupants = Find<QTableView>("cxgvOccupants");
    ClickAction("actEdit");
    WaitFor([&] { return occupants.editTriggers() != QAbstractItemView::NoEditTriggers; },
            "the grave in edit mode");
  }

  // Types `name` into the occupants grid's blank row and confirms it, as a
  // person does; the new occupant form opens from there.
  void TypeOccupantName(const std::string& name) {
    TypeIntoBlankRow(Find<QTableView>("cxgvOccupants"), name);
    Key(Qt::Key_Return);
  }

  // A person's click lands in the window they look at: it is the active one.
  void ActivateMainWindow() {
    Window().activateWindow();
    WaitFor([this] { return QApplication::activeWindow() == &Window(); }, "the main window active",
            5s);
  }

  // Fills the new occupant form: last and first name come from the grid;
  // the funeral home is chosen and the interment number left to the program.
  void FillNewOccupantForm(QWidget& form, const std::string& funeral_home) {
    Type(Find<QLineEdit>("cbFuneralhomecode", &form), funeral_home);
    Key(Qt::Key_Tab);
    Type(Find<QLineEdit>("edtOccDodStr", &form), "12/1/2026");
    Click(Find<QWidget>("btnOK", &form));
  }

  int SoldGraveOccupantCount() {
    return std::stoi(Sql(std::string("select count(*) from CEMOCC where ") + kSoldGraveOccupants));
  }
};

TEST_F(RecordBurialWorkflowTest, ABurialOnASoldGraveKeepsItsStatusAndStoresTheFuneralHome) {
  // The counter the interment numbers are drawn from, past every number in use.
  Exec({"update QV_OPTIONS set NEXT_INTERMENT_NUMBER = 500",
        "update CEMOCC set INTERMENT = '0000000500' where OCCCEMCODE = 'OAK' and OCCIDNBR = 101"});
  OpenSoldGraveForEdit();
  bool filled = false;
  WhenModal("TQVNewOccupantRecordForm", [&](QWidget& form) {
    FillNewOccupantForm(form, "O'Connor Funeral Home");
    filled = true;
  });
  TypeOccupantName("Rosa Nunez");
  WaitFor([&] { return filled && !Shown("btnOK"); }, "the new occupant form to close");
  ClickAction("actSave");
  WaitFor([&] { return SoldGraveOccupantCount() == 1; }, "the occupant saved");

  EXPECT_EQ(Sql(std::string("select STATUSCODE from CEMPLOT where ") + kSoldGraveKey), "2");
  const std::string where = std::string(" from CEMOCC where ") + kSoldGraveOccupants;
  EXPECT_EQ(Sql("select OCCLNAME" + where), "Nunez");
  EXPECT_EQ(Sql("select FUNERALHOMECODE" + where), "1");
  const std::string interment = Sql("select INTERMENT" + where);
  EXPECT_NE(interment, "<null>");
  EXPECT_EQ(Sql("select count(*) from CEMOCC where INTERMENT = '" + interment + "'"), "1");
}

TEST_F(RecordBurialWorkflowTest, TheFirstBurialOnTheDemoDrawsAnIntermentNumberFromItsCounter) {
  // The demo as it is made: the organisation's counter, no number in use.
  ASSERT_EQ(Sql("select count(*) from CEMOCC where INTERMENT is not null"), "0");
  ASSERT_EQ(Sql("select NEXT_INTERMENT_NUMBER from QV_OPTIONS"), "1");
  OpenSoldGraveForEdit();
  bool filled = false;
  WhenModal("TQVNewOccupantRecordForm", [&](QWidget& form) {
    FillNewOccupantForm(form, "O'Connor Funeral Home");
    filled = true;
  });
  TypeOccupantName("Rosa Nunez");
  WaitFor([&] { return filled && !Shown("btnOK"); }, "the new occupant form to close");
  ClickAction("actSave");
  WaitFor([&] { return SoldGraveOccupantCount() == 1; }, "the occupant saved");

  EXPECT_NE(Sql(std::string("select INTERMENT from CEMOCC where ") + kSoldGraveOccupants),
            "<null>");
  EXPECT_EQ(Sql("select NEXT_INTERMENT_NUMBER from QV_OPTIONS"), "2");
}

TEST_F(RecordBurialWorkflowTest, ARefusedNameStaysInTheGridAndAGoodOneThenSaves) {
  OpenSoldGraveForEdit();
  // The last name is written in a script the database cannot hold.
  bool filled = false;
  WhenModal("TQVNewOccupantRecordForm", [&](QWidget& form) {
    auto& last_name = Find<QLineEdit>("edtOcclname", &form);
    last_name.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&last_name, Qt::Key_A, Qt::ControlModifier);
    TypeText(last_name, QString::fromUtf8("王"));
    Click(Find<QWidget>("btnOK", &form));
    filled = true;
  });
  TypeOccupantName("Xiuying Wang");
  WaitFor([&] { return filled && !Shown("btnOK"); }, "the new occupant form to close");
  auto& occupants = Find<QTableView>("cxgvOccupants");
  Answer("cannot be held in the database", zin::mrOk);
  ClickAction("actSave");
  WaitFor(
      [&] { return !Messages().empty() && Messages().back().find("fewer") == std::string::npos; },
      "the save to be refused");
  const std::string refusal = Messages().back();
  ASSERT_EQ(SoldGraveOccupantCount(), 0) << refusal;
  ASSERT_GT(occupants.model()->rowCount(), 0) << "the refused occupant is still shown";
  EXPECT_EQ(CellText(occupants, 0, 0), "王, Xiuying");

  // The person types the name again in the same row; the occupant typed
  // before is replaced, and the save goes through.
  Answer("Changing this name will delete the prior occupant", zin::mrYes);
  filled = false;
  WhenModal("TQVNewOccupantRecordForm", [&](QWidget& form) {
    Click(Find<QWidget>("btnOK", &form));
    filled = true;
  });
  EXPECT_NE(occupants.editTriggers(), QAbstractItemView::NoEditTriggers) << "still editing";
  ActivateMainWindow();
  ClickCell(occupants, 0, 0);
  TypeText(occupants, "X");
  WaitFor([&] { return occupants.viewport()->isAncestorOf(QApplication::focusWidget()); },
          "the name cell's editor", 5s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  TypeText(*QApplication::focusWidget(), "Xiuying Wang");
  Key(Qt::Key_Return);
  WaitFor([&] { return filled && CellText(occupants, 0, 0) == "Wang, Xiuying"; },
          "the corrected name");
  ClickAction("actSave");
  WaitFor([&] { return SoldGraveOccupantCount() == 1; }, "the corrected occupant saved");
  EXPECT_EQ(Sql(std::string("select OCCLNAME from CEMOCC where ") + kSoldGraveOccupants), "Wang");
}

TEST_F(RecordBurialWorkflowTest, CancellingTheNewOccupantFormLeavesNothingAndSaysNothing) {
  OpenSoldGraveForEdit();
  bool cancelled = false;
  WhenModal("TQVNewOccupantRecordForm", [&](QWidget& form) {
    Click(Find<QWidget>("btnCancel", &form));
    cancelled = true;
  });
  TypeOccupantName("Rosa Nunez");
  auto& occupants = Find<QTableView>("cxgvOccupants");
  WaitFor([&] { return cancelled && occupants.model()->rowCount() == 0; },
          "the cancelled row to go");
  ClickAction("actSave");
  EXPECT_EQ(SoldGraveOccupantCount(), 0);
  EXPECT_EQ(Sql(std::string("select STATUSCODE from CEMPLOT where ") + kSoldGraveKey), "2");
}

}  // namespace
}  // namespace workflow

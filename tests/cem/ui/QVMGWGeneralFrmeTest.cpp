/*
 * Drives TQVMGWGeneralFrame against the test database and checks what it shows, refuses and
 * stores. A test asks Rules() for a grave by plot number, hands it to the frame through Show() and
 * in most cases DisplayData(), then reads the widgets by object name. Edits travel the other way:
 * WriteBackAndApply() pushes them out and Committed() reads the tables back. A fake main window
 * supplies the mode and records the forms to open, while dialogs_ holds the message texts, so
 * refusals can be compared word for word.
 */
#include "cem/ui/graves/QVMGWGeneralFrme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "QVMGWFramesTestSupport.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/ui/graves/QVMGWGeneralGrids.h"
#include "cem/ui/graves/QVMGWLoadSaveOccupantsUnit.h"
#include "cem/ui/graves/QVMainFormLink.h"
#include "cem/ui/lookup/QVNewPersonEntry.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinGridComboColumn.h"

namespace cem {
namespace {

using zin::uitest::Child;

// The main window as the frame sees it: a mode, and the forms it was asked
// to open.
class FakeMainForm : public IQVMainFormLink {
 public:
  TMode Mode() const override { return mode; }
  // Nothing is opened here. The key is flattened to text so that a test can compare the whole list
  // of calls with ==, which checks their order and number too.
  void LoadSecondaryFormClassName(const std::string& class_name,
                                  const TZinPKInfo& pk_info) override {
    opened.emplace_back(class_name, pk_info.ToString());
  }
  // Tests set this directly, even while a frame is attached; the frame gets the new value the next
  // time it calls Mode().
  TMode mode = TMode::mViewMode;
  std::vector<std::pair<std::string, std::string>> opened;
};

class QVMGWGeneralFrmeTest : public QVMGWFramesTest {
 protected:
  static QTableView& Grid(TQVMGWGeneralFrame& frame, const char* name) {
    return Child<QTableView>(frame, name);
  }
  // Reads from the model and not from the view, so the value of a hidden column can be checked as
  // well.
  static QString Cell(TQVMGWGeneralFrame& frame, const char* grid, int row, int column) {
    QAbstractItemModel* model = Grid(frame, grid).model();
    return model->index(row, column).data().toString();
  }
  // Emits the view's signal directly instead of simulating a mouse. The row is always 0, so the
  // grid must hold at least one record for the index to be valid.
  static void DoubleClickRow(TQVMGWGeneralFrame& frame, const char* grid) {
    QTableView& view = Grid(frame, grid);
    emit view.doubleClicked(view.model()->index(0, 0));
  }
  // Which of the level controls are shown (levels 2 to 5).
  static std::vector<bool> LevelsShown(TQVMGWGeneralFrame& frame) {
    // isHidden() reports whether the control itself was hidden. isVisible() would also be false
    // whenever a parent is not on screen, which says nothing about the levels.
    std::vector<bool> shown;
    for (const char* name : {"cbLevel2Str", "edtLevel3Str", "edtLevel4Str", "edtLevel5Str"}) {
      shown.push_back(!Child<QWidget>(frame, name).isHidden());
    }
    return shown;
  }
};

TEST_F(QVMGWGeneralFrmeTest, DisplayShowsTheGraveItsListsAndTheLevelsItsCemeteryNames) {
  TQVMGWGeneralFrame frame;
  TCEMGraveBusinessRules& oak = Rules(1);
  Show(frame, oak);
  frame.DisplayData(&oak, true, true, true);

  EXPECT_EQ(frame.CemCode(), "OAK");
  EXPECT_EQ(Child<QLineEdit>(frame, "edtLevel3Str").text(), "1");
  EXPECT_EQ(Child<QLineEdit>(frame, "cbStatuscode").text(), "Vacant");
  EXPECT_EQ(Child<QLabel>(frame, "lblCemLevel2Name").text(), "Sec");
  // OAK uses levels 2 and 3 only, so the last two of the four controls are hidden.
  EXPECT_EQ(LevelsShown(frame), (std::vector<bool>{true, true, false, false}));
  EXPECT_FALSE(frame.LevelChanged());

  // ASSERT stops the test here if the row is missing, because the cell checks that follow read row
  // 0.
  ASSERT_EQ(Grid(frame, "cxgvOwners").model()->rowCount(), 1);
  EXPECT_TRUE(Cell(frame, "cxgvOwners", 0, 0).contains("Baker"));
  EXPECT_EQ(Cell(frame, "cxgvOwners", 0, 10), "1");
  EXPECT_EQ(frame.NbrOccupants(), 1);
  EXPECT_TRUE(Cell(frame, "cxgvOccupants", 0, 0).contains("Smith"));
  ASSERT_EQ(Grid(frame, "cxgvQVPlotReservedContacts").model()->rowCount(), 1);
  EXPECT_EQ(Cell(frame, "cxgvQVPlotReservedContacts", 0, 9), "1");
  EXPECT_FALSE(Grid(frame, "cxgvQVPlotReservedContacts").isHidden()) << "OAK shows reserved graves";
  // Owners' phone, mobile, fax and ids are hidden by default; the alert is shown.
  EXPECT_TRUE(Grid(frame, "cxgvOwners").isColumnHidden(5));
  EXPECT_FALSE(Grid(frame, "cxgvOwners").isColumnHidden(8));
  EXPECT_TRUE(Grid(frame, "cxgvOwners").isColumnHidden(10));

  // Switching to a cemetery that names all levels shows all four.
  frame.SetBusinessRules(nullptr);
  TCEMGraveBusinessRules& elm = Rules(2);
  Show(frame, elm);
  // The same frame is used again, so the controls hidden for OAK must come back and its owner row
  // must disappear.
  frame.DisplayData(&elm, true, true, true);
  EXPECT_EQ(frame.CemCode(), "ELM");
  EXPECT_EQ(LevelsShown(frame), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(Grid(frame, "cxgvOwners").model()->rowCount(), 0);
  EXPECT_TRUE(Grid(frame, "cxgvQVPlotReservedContacts").isHidden());
}

TEST_F(QVMGWGeneralFrmeTest, EditingKeepsAFixedAddressReadOnlyAndAStoredChangePersists) {
  // The new type is stored and the lookup's record count reset before the frame is built, since
  // the test later picks key 3 in cbSitetypecode.
  Database().RunSql("insert into CEMSTYPE (SITETYPECODE, SITETYPENAME) values (3, 'Lawn');");
  ComboCemSType().ResetRecordCount();
  TQVMGWGeneralFrame frame;
  TCEMGraveBusinessRules& rules = Rules(1, TMode::mEditMode);
  Show(frame, rules);
  frame.DisplayData(&rules, true, true, true);
  // focusWidget() only reports a widget in the active window, so the frame has to be shown and
  // activated before the focus check.
  frame.show();
  QApplication::setActiveWindow(&frame);

  // OAK does not let a grave's address change.
  EXPECT_TRUE(Child<QLineEdit>(frame, "cbCode").isReadOnly());
  EXPECT_TRUE(Child<QLineEdit>(frame, "cbLevel2Str").isReadOnly());
  EXPECT_TRUE(Child<QLineEdit>(frame, "edtLevel3Str").isReadOnly());
  EXPECT_TRUE(Child<QPushButton>(frame, "btnAssign").isEnabled());
  // The address controls are read-only here, so the first control to take the focus is the status.
  frame.FocusFirstControl();
  EXPECT_EQ(QApplication::focusWidget(), &Child<QWidget>(frame, "cbStatuscode"));

  Child<zin::TIncCombo>(frame, "cbSitetypecode").SetKeyValueOrItem("3");
  WriteBackAndApply(frame);
  EXPECT_EQ(Committed("select SITETYPECODE from CEMPLOT where PLOT_ID = 1"),
            std::vector<std::string>{"3"});
}

TEST_F(QVMGWGeneralFrmeTest,
       CanSaveRefusesStatusesThatDoNotFitTheOwnersAndGravesTheCemeteryRefuses) {
  struct Case {
    int plot_id;
    TMode mode;
    std::string message;
  };
  // Each grave contradicts its own status: plot 2 is refused as Sold with no owner, plot 1 as
  // Vacant with one owner.
  const Case cases[] = {
      {2, TMode::mEditMode,
       "To use a status of Sold, there must be at least one owner assigned to the grave.  Please "
       "add an owner or change the status type."},
      {1, TMode::mEditMode,
       "To use a status of Vacant, there cannot be any owners assigned to the grave.  Please "
       "remove the owners or change the status type."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plot_id);
    // Cleared on each pass so that LastText() cannot return the message of the previous case.
    dialogs_->Clear();
    TQVMGWGeneralFrame frame;
    TCEMGraveBusinessRules& rules = Rules(c.plot_id, c.mode);
    Show(frame, rules);
    frame.DisplayData(&rules, true, true, true);
    EXPECT_FALSE(frame.CanSave(&rules));
    EXPECT_EQ(dialogs_->LastText(), c.message);
    frame.SetBusinessRules(nullptr);
  }

  // ELM takes no new graves: refused while the main window adds one.
  FakeMainForm main_form;
  // The main window's mode decides here, not that of the rules: the rules stay in edit mode for
  // both calls, and only main_form.mode changes between them.
  main_form.mode = TMode::mAddMode;
  dialogs_->Clear();
  TQVMGWGeneralFrame frame;
  frame.SetMainForm(&main_form);
  TCEMGraveBusinessRules& rules = Rules(2, TMode::mEditMode);
  Show(frame, rules);
  EXPECT_FALSE(frame.CanSave(nullptr));
  EXPECT_EQ(dialogs_->LastText(), TQVMGWGeneralFrame::kNoNewGravesMsg);
  main_form.mode = TMode::mEditMode;
  dialogs_->Clear();
  // Plot 2 was refused above for its status when its rules were passed. With nullptr that check
  // does not apply, which leaves the new-grave check alone under test.
  EXPECT_TRUE(frame.CanSave(nullptr));
  EXPECT_EQ(dialogs_->Count(), 0);
}

TEST_F(QVMGWGeneralFrmeTest, ADoubleClickedRowOpensItsRecordOnlyInViewModeAndWhileTraversalIsOn) {
  FakeMainForm main_form;
  TQVMGWGeneralFrame frame;
  frame.SetMainForm(&main_form);
  TCEMGraveBusinessRules& rules = Rules(1);
  Show(frame, rules);
  frame.DisplayData(&rules, true, true, true);

  DoubleClickRow(frame, "cxgvOwners");
  DoubleClickRow(frame, "cxgvOccupants");
  DoubleClickRow(frame, "cxgvQVPlotReservedContacts");
  // Owners and reserved contacts both lead to the contact form, keyed by contact_id. An occupant
  // is keyed by cemetery code, number and level, here OAK, 5 and 1.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"TQVMCWForm", "contact_id = 1"},
      {"TQVMOWForm", TCEMOccPKInfo("OAK", 5, 1).ToString()},
      {"TQVMCWForm", "contact_id = 1"},
  };
  EXPECT_EQ(main_form.opened, expected);

  // Emptied so that the checks below see only the clicks that follow.
  main_form.opened.clear();
  main_form.mode = TMode::mEditMode;
  DoubleClickRow(frame, "cxgvOccupants");
  EXPECT_EQ(dialogs_->LastText(),
            "You must save this record before you may go to the Occupants view.");
  EXPECT_TRUE(main_form.opened.empty());

  // Back in view mode, where the same click opened a form before, so only DisableTraversal() can
  // be what stops it.
  main_form.mode = TMode::mViewMode;
  frame.DisableTraversal();
  DoubleClickRow(frame, "cxgvOwners");
  EXPECT_TRUE(main_form.opened.empty());
}

TEST_F(QVMGWGeneralFrmeTest, AnOwnerGridChangeReloadsTheOwnersButNotTheShownOccupants) {
  TQVMGWGeneralFrame frame;
  TCEMGraveBusinessRules& rules = Rules(1);
  // DisplayData() is not called in this test; the update made through Show() is enough to fill the
  // grids.
  Show(frame, rules);
  EXPECT_EQ(Grid(frame, "cxgvOwners").model()->rowCount(), 1) << "a full update reloads the grids";
  EXPECT_EQ(frame.NbrOccupants(), 1);
  // Adds a second owner and a second occupant behind the frame's back. The counts then tell the
  // grids apart: owners go from 1 to 2 because they are reloaded, occupants stay at 1 because they
  // are not.
  Database().RunSql(R"SQL(
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (2, 'Cole', 'Cy');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (2, 'OAK', 'D1', 'Y');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCUPANT_ID)
  values ('OAK', 5, 2, 'Smith', 'Carl', 4);
)SQL");
  rules.Publisher().NotifyPubProp("OwnerGrid");
  rules.Publisher().UpdateUI();
  EXPECT_EQ(Grid(frame, "cxgvOwners").model()->rowCount(), 2);
  EXPECT_EQ(frame.NbrOccupants(), 1) << "the grave's occupants are shown already";
}

TEST_F(QVMGWGeneralFrmeTest, WhileEditingANewOccupantRowTakesANameAndSaveWritesItWithTheGrave) {
  Database().RunSql("insert into CEMDEED (DEEDCEMCODE, DEEDNBR) values ('OAK', 'D1');");
  TCEMDataModule module;
  TQVMGWGeneralFrame frame;
  TCEMGraveBusinessRules& rules = Rules(1, TMode::mEditMode);
  Show(frame, rules);
  frame.DisplayData(&rules, true, true, true);
  // Replaces the entry form. It accepts only "Jane Doe" and returns the name parts as NAME=value
  // lines; for another name it returns false, as a cancelled form would.
  frame.SetShowNewOccupantForm([](TQVNewOccupantEntry& entry) {
    if (entry.NameToAdd != "Jane Doe") return false;
    entry.NewOccData.Add("EDTOCCLNAME=Doe");
    entry.NewOccData.Add("EDTOCCFNAME=Jane");
    return true;
  });
  // Owners and reserved contacts are picked from the address book.
  for (const char* name : {"cxgvOwners", "cxgvQVPlotReservedContacts", "cxgvOccupants"}) {
    EXPECT_NE(dynamic_cast<zin::GridComboColumn*>(Grid(frame, name).itemDelegateForColumn(0)),
              nullptr)
        << name;
  }
  QTableView& grid = Grid(frame, "cxgvOccupants");
  QAbstractItemModel& model = *grid.model();
  EXPECT_NE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable) << "Ann Smith is stored";
  // Row 0 is the stored occupant. Row 1 will take the accepted name, and row 2 stays blank to show
  // that a blank row is not saved.
  for (int row : {1, 2}) model.insertRows(row, 1);
  EXPECT_TRUE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
  // ValidateOccupantName() is given no row, so the current index has to be placed on the new row
  // first.
  grid.setCurrentIndex(model.index(1, 0));
  std::string name = "Jane Doe";
  std::string error;
  EXPECT_TRUE(frame.ValidateOccupantName(name, error));
  // The name is passed by reference and rewritten from the form's data, last name first.
  EXPECT_EQ(name, "Doe, Jane");
  grid.setCurrentIndex(model.index(2, 0));
  name = "Joe Roe";
  EXPECT_FALSE(frame.ValidateOccupantName(name, error));
  EXPECT_EQ(error, "") << "a cancelled form is not an error";

  // The order matters: the frame's data goes to the rules, then to the database, and AfterSave()
  // comes last, before the occupants are counted again.
  frame.UpdateData(&rules);
  WriteBackAndApply(frame);
  frame.AfterSave();
  // Jane is stored at level 2, the next after Ann's level 1, under the same occupant number 5.
  EXPECT_EQ(Committed("select OCCFNAME || ' ' || OCCLEVEL from CEMOCC where OCCCEMCODE = 'OAK' "
                      "and OCCIDNBR = 5 order by OCCLEVEL"),
            (std::vector<std::string>{"Ann 1", "Jane 2"}));
  // Saving an occupant leaves the deed's owners as they were.
  EXPECT_EQ(Committed("select CONTACT_ID from QV_CONTACTS_DEEDS"), std::vector<std::string>{"1"});
  EXPECT_EQ(frame.NbrOccupants(), 2) << "the blank row is gone after the save";
}

TEST_F(QVMGWGeneralFrmeTest, AReservedContactWhoIsAnOccupantOrHoldsAnotherGraveIsRefused) {
  // Contact 2 holds a reservation at another grave and contact 3 is linked to the occupant OAK, 5,
  // level 1. Levels are stored padded with zeros to 13 digits, while the expected message shows
  // them as 1-1-1-1.
  Database().RunSql(R"SQL(
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (2, 'Cole', 'Cy');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (3, 'Dunn', 'Di');
insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, CONTACT_ID)
  values (2, 'ELMHILL', '0000000000001', '0000000000001', '0000000000001', '0000000000001', 2);
insert into QV_CONTACTS_OCCUPANTS (CONTACT_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL) values (3, 'OAK', 5, 1);
)SQL");
  TQVMGWGeneralFrame frame;
  TCEMGraveBusinessRules& rules = Rules(1, TMode::mEditMode);
  Show(frame, rules);
  frame.DisplayData(&rules, true, true, true);
  QTableView& grid = Grid(frame, "cxgvQVPlotReservedContacts");
  struct Case {
    int contact_id;
    std::string error;
  };
  // An empty error marks a contact that must be accepted; the loop derives the expected result and
  // the expected cell from it.
  const Case cases[] = {
      {1, ""},  // reserved already, for this very grave
      {2,
       "This contact already has a reserved grave location ELMHILL-1-1-1-1. A contact may not "
       "have more than one reserved space."},
      {3,
       "This contact is already an occupant at grave location OAKHILL-1-1. Reserved spaces are "
       "not permitted if the contact is already an occupant."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contact_id);
    const int row = AppendGridRecord(grid);
    grid.setCurrentIndex(grid.model()->index(row, 0));
    // The contact is identified by the id in the current row. The name is "someone" in all cases,
    // so it cannot be what makes the results differ.
    SetGridCell(grid, row, kReservedContactId, std::to_string(c.contact_id));
    std::string name = "someone";
    std::string error;
    EXPECT_EQ(frame.ValidateReservedName(name, error), c.error.empty());
    EXPECT_EQ(error, c.error);
    // Lets pending events run before the grid is read, so that work left to the event loop is
    // finished.
    QCoreApplication::processEvents();
    // A refused contact's row is replaced by an empty one.
    EXPECT_EQ(GridCellText(grid, GridRecordCount(grid) - 1, kReservedContactId),
              c.error.empty() ? std::to_string(c.contact_id) : "");
  }
}

// The record dialog of a new person, cancelled.
class CancelledNewPerson : public INewPersonEntry {
 public:
  // Agrees to the new name so that the frame goes on to EnterNewPerson(), where the cancel
  // happens.
  bool ConfirmNewName(const std::string&, const std::string&) override { return true; }
  // An empty optional stands for the cancelled dialog. The counter proves that the dialog was
  // really reached.
  std::optional<TNewPersonData> EnterNewPerson(const std::string&, const std::string&) override {
    ++dialogs;
    return std::nullopt;
  }
  int dialogs = 0;
};

TEST_F(QVMGWGeneralFrmeTest, ACancelledNewReservedContactRefusesTheNameWithoutAnAbort) {
  // The test keeps its own shared pointer to read the counter after the call.
  auto entry = std::make_shared<CancelledNewPerson>();
  InstallNewPersonEntry(entry);
  TQVMGWGeneralFrame frame;
  TCEMGraveBusinessRules& rules = Rules(1, TMode::mEditMode);
  Show(frame, rules);
  frame.DisplayData(&rules, true, true, true);
  QTableView& grid = Grid(frame, "cxgvQVPlotReservedContacts");
  const int row = AppendGridRecord(grid);
  grid.setCurrentIndex(grid.model()->index(row, 0));
  std::string name = "<Add New>";
  std::string error;
  // Starts as true, so the later EXPECT_FALSE holds only if the call really returned false.
  bool accepted = true;
  // The grid's cell check runs inside Qt's event handling, which no
  // exception may cross.
  EXPECT_NO_THROW(accepted = frame.ValidateReservedName(name, error));
  EXPECT_FALSE(accepted);
  EXPECT_EQ(entry->dialogs, 1);
  EXPECT_EQ(GridCellText(grid, row, kReservedContactId), "");
  // The entry is installed through a free function and would outlive this test, so it is removed
  // again. The checks above are EXPECTs, which let the test reach this line even when one fails.
  InstallNewPersonEntry(nullptr);
}

}  // namespace
}  // namespace cem

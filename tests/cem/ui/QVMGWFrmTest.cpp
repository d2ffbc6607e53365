/*
 * Drives the grave workspace as a person would, on a seeded database: searching, opening, editing,
 * mapping, adding images, scanning and printing. The fixture opens the store and logs in; a test
 * then builds a TQVMGWForm, picks a grave with Open() and triggers the form's own actions and
 * buttons. Results are read from the controls, from the grave behind GraveRules(), from committed
 * rows through Committed(), and from the recorded dialogs. Rights, map view factories and stored
 * grid layouts are set before the form is built. Hooks that reach beyond one form are put back at
 * the end of the test that sets them.
 */
#include "cem/ui/graves/QVMGWFrm.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cem/rules/CEMDataModule.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/rules/CEMimageBusinessRules.h"
#include "cem/rules/CEMmapBusinessRules.h"
#include "cem/rules/qvEsriUserOptionsBusinessRules.h"
#include "cem/ui/filters/QVCemeteryRangeFilterFrame.h"
#include "cem/ui/filters/QVGravesFilterFrm.h"
#include "cem/ui/graves/QVMGWImageFrme.h"
#include "cem/ui/graves/QVMGWListViewExecUnit.h"
#include "cem/ui/graves/QVMGWListViewFrm.h"
#include "cem/ui/graves/QVMGWQuickSearchFrm.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/maps/QVDrawingTool.h"
#include "cem/ui/maps/QVMapViewFactory.h"
#include "cem/ui/maps/QVMappingFrm.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinListBoxFilterFrame.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/ui/ZinSaneScanner.h"
#include "commons/ui/ZinScannerHooks.h"
#include "commons/ui/ZinSecondaryForm.h"
#include "commons/utils/ZinStringsSql.h"
#include "support/RightsLogin.h"
#include "support/ScopedMonitoringSwitch.h"
#include "support/TestDatabase.h"
#include "support/TestRows.h"

namespace cem {
namespace {

using testsupport::Lines;
using zin::uitest::Action;
using zin::uitest::Child;

// Four graves in two cemeteries. St. Mary lets graves be deleted but not
// added or edited; Oak Hill allows everything.
constexpr const char* kWorkspaceSeed = R"SQL(
insert into CEMSTAT (STATUSCODE, STATUSNAME, SELECTED_FOR_EXPORT_YN) values (1, 'Available', 'Y');
insert into CEMSTAT (STATUSCODE, STATUSNAME, SELECTED_FOR_EXPORT_YN) values (2, 'Sold', 'Y');
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, ISPRIMARYCEMETERY, ISACTIVE)
  values ('OAK', 'Oak Hill', 'OAKHILL', 'Section', 'Lot', 'Y', 'Y');
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, ISPRIMARYCEMETERY, ISACTIVE,
                   ALLOWADDGRAVESYN, ALLOWEDITGRAVESYN, ALLOWDELETEGRAVESYN)
  values ('STM', 'St. Mary', 'STMARY', 'Block', 'Row', 'N', 'Y', 'n', 'n', 'y');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, MEMMANUFACTURER, STATUSCODE)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000', 1,
          'Stone', 1);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, MEMMANUFACTURER, STATUSCODE)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000002', '0000000000000', '0000000000000', 2,
          'Granite', 2);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, MEMMANUFACTURER, STATUSCODE)
  values ('OAK', 'OAKHILL', '0000000000002', '0000000000001', '0000000000000', '0000000000000', 3,
          'Marble', 1);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, MEMMANUFACTURER, STATUSCODE)
  values ('STM', 'STMARY', '0000000000001', '0000000000001', '0000000000000', '0000000000000', 4,
          'Slate', 2);
)SQL";

// The store opened with the desktop's grave classes, and the rights of a
// user who holds all of them (or, with `Login(false)`, none).
class QVMGWFrmTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    Database().RunSql(kWorkspaceSeed);
    // Both cemeteries keep their images in the test's folder.
    images_ = Database().Folder() + "/images";
    // A cemetery without an image folder locks New and Edit for the whole workspace, so both
    // cemeteries get one here. The test of a missing folder takes St. Mary's away again.
    std::filesystem::create_directories(images_);
    Database().RunSql("insert into CEMIMGSP (IMGSEARCHPATHNBR, IMGSEARCHPATH) values (1, '" +
                      images_ + "'); update CEMCF set DEFAULTIMGSEARCHPATHNBR = 1;");
    UseContactEntryClasses();
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    UseEntryClass(kCemimageTable, TCEMimg::StaticClassInfo());
    UseEntryClass(kCemmapTable, TCEMmap::StaticClassInfo());
    UseViewEntryClass("QvListCemplotEntryClass", TQVListQvPlot::StaticClassInfo());
    // As in the desktop, the data module numbers the deed a saved grave gets.
    module_.SetUseIBEvents(false);
    // The connection string and the entry classes above are in place before OpenStore(), and the
    // login comes last, once the database is seeded and the store is open.
    rtl::TStringList params;
    params.Add("USERNAME=SYSDBA");
    params.Add("DATABASENAME=" + DatabasePath());
    module_.AssignConnectionString(params);
    OpenStore();
    Login(true);
  }
  void TearDown() override {
    // The grids of the workspace set the program's delete question.
    zin::SetGridDeleteConfirmation(delete_confirmation_);
    // The login is connected to the test database, so it ends before the base class tears down.
    login_.reset();
    LookupStoreTest::TearDown();
  }

  // Every right (the database owner) or none (no rights module).
  void Login(bool all_rights) {
    // Connected either way: the connection also holds the domain catalogue
    // the workspace reads.
    login_.reset();
    login_.emplace(Database().Folder(), DatabasePath());
    // Taking the rights module away after the login leaves the connection up but no rights to be
    // found. A later Login(true) builds a new login.
    if (!all_rights) zin::SetZinIbxAuthDataModule(nullptr);
  }

  // Reads the text the grid displays. Rows follow the list's current order; in the tests below
  // column 1 is the location and column 2 the status name.
  static std::string Cell(TQVMGWForm& form, int row, int column) {
    const QAbstractItemModel* model = Grid(form)->model();
    return model->data(model->index(row, column)).toString().toStdString();
  }
  static QTableView* Grid(TQVMGWForm& form) { return form.findChild<QTableView*>("cxgvDisplay"); }
  static int Rows(TQVMGWForm& form) { return form.ZINListView().ItemCount(); }
  // The row counts within the current list, not the database: row 0 is OAKHILL-1-1 in the full
  // list, but STMARY-1-1 after a search for St. Mary.
  static void Open(TQVMGWForm& form, int row) {
    form.ZINListView().SetSelectedItemIndex(row);
    form.ViewClick(nullptr, TQVMGWForm::kGeneral);
  }
  static std::string ShownLocation(TQVMGWForm& form) {
    const TCEMGraveBusinessRules* rules = form.GraveRules();
    // With no grave shown the result is empty, so a comparison fails with a readable message
    // instead of following a null pointer.
    return rules == nullptr ? std::string() : rules->CEMGrave()->GetLocation();
  }
  // Gives Oak Hill one scanned map, a white 160 x 120 picture in `dir`, and
  // places grave 1 on it at (30, 40); `more_sql` runs before the grave moves.
  void UseScannedMapOfOakHill(const QTemporaryDir& dir, const std::string& more_sql = "") {
    const QString plan = dir.path() + "/plan.png";
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    // A failed ASSERT returns from this helper alone and not from the test, so callers check
    // HasFatalFailure() before they go on.
    ASSERT_TRUE(image.save(plan));
    Database().RunSql(
        "update CEMCF set MAPTITLE = 'Plan' where CODE = 'OAK';\n"
        "insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPLISTORDER, MAPTITLE, MAPFILENAME) "
        "values ('OAK', 1, 1, 'Plan', " +
        zin::SqlQuote(plan.toStdString()) + ");\n" + more_sql +
        "update CEMPLOT set MAPCODE = 1, XCOORDINATE = 30, YCOORDINATE = 40 "
        "where PLOT_ID = 1;\n");
  }
  static void Search(TQVMGWQuickSearchForm& quick, const char* cemetery, const char* status) {
    Child<QComboBox>(quick, "cbCemeteryName").setCurrentText(cemetery);
    auto& statuses = Child<QComboBox>(quick, "cbStatus");
    // A status that is not in the list gives index -1, which clears the selection. An empty status
    // therefore means either the blank entry or no selection, and adds no condition to the search.
    statuses.setCurrentIndex(statuses.findText(status));
    QTest::mouseClick(&Child<QPushButton>(quick, "btnSearch"), Qt::LeftButton);
  }

  // The rights module reads the server's users from its security database,
  // which another test process's embedded engine may hold.
  testsupport::SecurityDatabaseLock security_lock_;
  TCEMDataModule module_;
  zin::ScopedRecordingDialogs dialogs_;
  // Read when the fixture is constructed, before a workspace grid can change the process-wide
  // question; TearDown() writes it back.
  const std::string delete_confirmation_ = zin::GridDeleteConfirmation();
  testsupport::ScopedMonitoringSwitch monitoring_;  // a rights module sets it process-wide
  // Declared after the security lock and the monitoring switch. Members are destroyed in reverse
  // order, so a login still open at that point ends before either of them is given back.
  std::optional<testsupport::RightsLogin> login_;
  std::string images_;
};

TEST_F(QVMGWFrmTest, OpensOverTheListAndAQuickSearchByCemeteryShowsItsGraveOnTheGeneralPage) {
  TQVMGWForm form;
  TQVMGWQuickSearchForm quick;
  form.SetQuickSearchForm(&quick);
  EXPECT_EQ(form.windowTitle(), "Manage Graves");
  ASSERT_EQ(Rows(form), 4) << dialogs_->LastText();
  // The list area is open while no grave has been chosen, and opening a grave collapses it, as
  // checked again after Open() below.
  EXPECT_FALSE(form.Rollout()->Collapsed());
  EXPECT_EQ(Cell(form, 0, 1), "OAKHILL-1-1");
  EXPECT_EQ(Cell(form, 1, 2), "Sold");

  Search(quick, "St. Mary", "");
  ASSERT_EQ(Rows(form), 1) << form.Filter();
  EXPECT_EQ(Cell(form, 0, 1), "STMARY-1-1");
  Open(form, 0);
  EXPECT_TRUE(form.Rollout()->Collapsed());
  EXPECT_EQ(Child<QTabWidget>(form, "pgcMain").currentWidget()->objectName(), "tbsGeneral");
  EXPECT_EQ(ShownLocation(form), "STMARY-1-1");

  // Cemetery and status together; a cemetery name that names none is no condition.
  Search(quick, "Oak Hill", "Available");
  // Oak Hill has three graves, of which 1 and 3 are Available and 2 is Sold, so the two conditions
  // together leave two rows.
  EXPECT_EQ(Rows(form), 2);
  Search(quick, "Nowhere", "");
  // The unknown name drops the cemetery condition and the empty status adds none, so the four
  // seeded graves are back.
  EXPECT_EQ(Rows(form), 4);
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

TEST_F(QVMGWFrmTest, EditSaveWritesTheGraveAndCancelPutsTheShownValuesBack) {
  TQVMGWForm form;
  Open(form, 0);
  // The maker's name is edited on the care plan page. The control is taken once and must keep
  // showing the right value through the save and the cancel that follow.
  form.ViewClick(nullptr, TQVMGWForm::kCarePlan);
  auto& maker = Child<QLineEdit>(form, "edtMemmanufacturerStr");
  ASSERT_EQ(maker.text(), "Stone");
  Action(form, "actEdit").trigger();
  ASSERT_EQ(form.Mode(), zin::TMode::mEditMode) << dialogs_->LastText();
  EXPECT_FALSE(maker.isReadOnly());
  maker.setText("Basalt");
  Action(form, "actSave").trigger();
  ASSERT_EQ(form.Mode(), zin::TMode::mViewMode) << dialogs_->LastText();
  // Checked in the database as well as in the control, since the control would show Basalt even if
  // nothing had been stored.
  EXPECT_EQ(Committed("select MEMMANUFACTURER from CEMPLOT where PLOT_ID = 1"), Lines{"Basalt"});
  EXPECT_EQ(ShownLocation(form), "OAKHILL-1-1");
  EXPECT_EQ(maker.text(), "Basalt");

  Action(form, "actEdit").trigger();
  maker.setText("Onyx");
  Action(form, "actCancel").trigger();
  EXPECT_EQ(form.Mode(), zin::TMode::mViewMode);
  // Cancel goes back to the last saved value, Basalt, and not to the Stone the test began with.
  EXPECT_EQ(maker.text(), "Basalt");
  EXPECT_EQ(Committed("select MEMMANUFACTURER from CEMPLOT where PLOT_ID = 1"), Lines{"Basalt"});
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

// A person adds a note by entering the empty notes grid while editing.
TEST_F(QVMGWFrmTest, EnteringTheNotesGridWhileEditingAddsANoteThatSaveWrites) {
  TQVMGWForm form;
  form.show();
  Open(form, 0);
  Action(form, "actEdit").trigger();
  ASSERT_EQ(form.Mode(), zin::TMode::mEditMode) << dialogs_->LastText();
  form.ViewClick(nullptr, TQVMGWForm::kNotes);
  auto& grid = Child<QTableView>(form, "cxgvGraveNotes");
  ASSERT_NE(grid.model(), nullptr);
  EXPECT_EQ(grid.model()->rowCount(), 0);
  // The focus event is sent straight to the grid, so the test does not depend on the window system
  // giving this window the focus. sendEvent delivers it before returning, and the new row is there
  // at once.
  QFocusEvent enter(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(&grid, &enter);
  ASSERT_EQ(grid.model()->rowCount(), 1);
  // The text goes in through the model, as the grid's editor would put it there. The new note has
  // to reach the grave's save by itself, since the test does not write it separately.
  grid.model()->setData(grid.model()->index(0, 0), "Walk note");
  Action(form, "actSave").trigger();
  ASSERT_EQ(form.Mode(), zin::TMode::mViewMode) << dialogs_->LastText();
  EXPECT_EQ(Committed("select NOTE from QV_NOTES where PLOT_ID = 1"), Lines{"Walk note"});
}

// The status filter of the search no longer holds the saved grave: the
// search widens to the grave's cemetery from its location on, and the grave
// is shown on the General page.
TEST_F(QVMGWFrmTest, ASavedGraveThatLeftTheSearchIsFoundAgain) {
  TQVMGWForm form;
  TQVMGWQuickSearchForm quick;
  form.SetQuickSearchForm(&quick);
  Search(quick, "Oak Hill", "Available");
  ASSERT_EQ(Rows(form), 2);
  // The search lists graves 1 and 3, so row 1 is grave 3 at OAKHILL-2-1.
  Open(form, 1);
  ASSERT_EQ(ShownLocation(form), "OAKHILL-2-1");
  // Off the General page, whose status control would write its value back.
  form.ViewClick(nullptr, TQVMGWForm::kCarePlan);
  Action(form, "actEdit").trigger();
  // Status 2 is Sold. Once saved, the grave no longer meets the search for Available ones, which
  // is the situation under test.
  form.GraveRules()->CEMGrave()->SetStatuscode(2);
  Action(form, "actSave").trigger();
  ASSERT_EQ(form.Mode(), zin::TMode::mViewMode) << dialogs_->LastText();
  EXPECT_EQ(Committed("select STATUSCODE from CEMPLOT where PLOT_ID = 3"), Lines{"2"});
  EXPECT_EQ(ShownLocation(form), "OAKHILL-2-1");
  EXPECT_EQ(Child<QTabWidget>(form, "pgcMain").currentWidget()->objectName(), "tbsGeneral");
  bool listed = false;
  // The position of the grave in the widened list is not part of the rule, so the rows are
  // searched for its location.
  for (int row = 0; row < Rows(form); ++row) listed |= Cell(form, row, 1) == "OAKHILL-2-1";
  EXPECT_TRUE(listed);
}

TEST_F(QVMGWFrmTest, SortsByAColumnBothWaysAndRefusesTheGlyphColumns) {
  TQVMGWForm form;
  // The first click on a column sorts ascending and the second on the same column descending:
  // Available comes first, then Sold.
  form.ListColumnClick(2);
  EXPECT_EQ(form.OrderByPropertyName(), "StatusnameUpper");
  EXPECT_EQ(Cell(form, 0, 2), "Available");
  form.ListColumnClick(2);
  EXPECT_EQ(Cell(form, 0, 2), "Sold");
  form.ListColumnClick(TQVMGWListViewExec::kAttachmentsColumn);
  EXPECT_EQ(dialogs_->LastText(), "Cannot sort by Attachments");
  // A refused column must leave the order in force alone, both its name and its direction, so Sold
  // is still on top.
  EXPECT_EQ(form.OrderByPropertyName(), "StatusnameUpper");
  EXPECT_EQ(Cell(form, 0, 2), "Sold");
}

// The grid is laid out again when the workspace attaches its list to it:
// the person's layout must survive that.
TEST_F(QVMGWFrmTest, TheListKeepsThePersonsColumnsUntilResetToDefault) {
  zin::uitest::ScopedOptions options;
  zin::SetGridLayoutDatabaseCheck([] { return true; });
  // Takes the check away again even when an assertion ends the test early. It is declared before
  // the form, so the form is destroyed first.
  struct CheckOff {
    ~CheckOff() { zin::SetGridLayoutDatabaseCheck(nullptr); }
  } check_off;
  const char* section = "TQVMGWListViewForm_cxgvDisplay";
  // A stored column entry is its width, an ampersand, and Y or N for visible. 80&N hides the owner
  // name in column 4, and 90&Y shows the map title in column 9 at 90 pixels. Both are written
  // before the form exists because it reads them while being built.
  options.User().WriteString(section, "cxgvDisplay_OwnerName", "80&N");
  options.User().WriteString(section, "cxgvDisplay_MapTitle", "90&Y");
  TQVMGWForm form;
  QTableView* grid = Grid(form);
  EXPECT_TRUE(grid->isColumnHidden(0));
  EXPECT_TRUE(grid->isColumnHidden(3));
  EXPECT_TRUE(grid->isColumnHidden(4));
  EXPECT_FALSE(grid->isColumnHidden(9));
  EXPECT_EQ(grid->columnWidth(9), 90);
  EXPECT_FALSE(grid->isColumnHidden(1));

  Child<QAction>(form, "ResetGridtoDefault1").trigger();
  // The reset turns both columns round: the owner name is shown again and the map title hidden.
  // Column 0 stays hidden, so that is its default and not part of the person's layout.
  EXPECT_FALSE(grid->isColumnHidden(4));
  EXPECT_TRUE(grid->isColumnHidden(9));
  EXPECT_TRUE(grid->isColumnHidden(0));
  // The entry itself must be gone, since a leftover one would bring the old layout back in the
  // next workspace. The given default is returned when there is none.
  EXPECT_EQ(options.User().ReadString(section, "cxgvDisplay_OwnerName", "<none>"), "<none>");
}

TEST(QVMGWListViewExecTest, SortOrderOfEachColumn) {
  struct Case {
    int column;
    std::string field, property;
  };
  const Case cases[] = {
      {1,
       "qv_list_cemplot.level1,qv_list_cemplot.level2,qv_list_cemplot.level3,"
       "qv_list_cemplot.level4,qv_list_cemplot.level5",
       "Level1, Level2, Level3, Level4, Level5"},
      {2, "STATUSNAME_UPPER", "StatusnameUpper"},
      {6, "RESERVED_NAMES_UPPER_DN", "ReservedNamesUpperDn"},
      {9, "MapTitle", "MapTitle"},
      {10, "", ""},
      {11, "", ""},
      {0, "before", "before"},
      {12, "before", "before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    // The starting values tell a column that clears the order from one that is not handled:
    // columns 10 and 11 give empty texts, while 0 and 12 leave "before" standing. The old message
    // must be emptied in each case.
    std::string field = "before", property = "before", message = "old message";
    TQVMGWListViewExec::FieldAndPropertyForColumn(c.column, field, property, message);
    EXPECT_EQ(field, c.field);
    EXPECT_EQ(property, c.property);
    EXPECT_EQ(message, "");
  }
}

TEST_F(QVMGWFrmTest, NewEditAndDeleteFollowTheCemeterySetupAndTheEditRight) {
  struct Case {
    bool rights;
    int row;
    bool add, edit, remove;
  };
  // Rows by location: OAKHILL 1-1, 1-2, 2-1, then STMARY 1-1.
  const Case cases[] = {
      {true, 0, true, true, true},
      {true, 3, false, false, true},
      {false, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rights " << c.rights << " row " << c.row);
    // The login changes before the form is built, so each case gets a fresh workspace under its
    // own rights.
    Login(c.rights);
    TQVMGWForm form;
    Open(form, c.row);
    EXPECT_EQ(Action(form, "actNew").isEnabled(), c.add);
    EXPECT_EQ(Action(form, "actEdit").isEnabled(), c.edit);
    EXPECT_EQ(Action(form, "actDelete").isEnabled(), c.remove);
    EXPECT_EQ(Child<QPushButton>(form, "btnEdit").isEnabled(), c.edit);
  }
}

TEST_F(QVMGWFrmTest, AMapPickStoresAGeoIdOrCoordinatesOnlyOnTheGravesOwnCemetery) {
  TQVMGWForm form;
  Open(form, 0);
  Action(form, "actEdit").trigger();
  TCEMGrave& grave = *form.GraveRules()->CEMGrave();
  const std::int32_t map_code = grave.GetMapcode();
  // With -999 for both coordinates the number is a geo id: 77 goes to the grave and its map code
  // stays as it was. With real coordinates, as in the next call, the same argument is the map
  // code.
  form.MapSide().AssignMapLocation("OAK", 77, -999, -999);
  EXPECT_EQ(grave.GetPlotGeoID(), 77);
  EXPECT_EQ(grave.GetMapcode(), map_code);
  form.MapSide().AssignMapLocation("OAK", 5, 120, 340);
  EXPECT_EQ(grave.GetMapcode(), 5);
  EXPECT_EQ(grave.GetXcoordinate(), 120);
  EXPECT_EQ(grave.GetYcoordinate(), 340);
  // The grave belongs to Oak Hill, so a pick on St. Mary is refused. The refusal has to come
  // before the grave is touched, which is why the map code must still be 5 and not 6.
  EXPECT_THROW(form.MapSide().AssignMapLocation("STM", 6, 1, 1), zin::rules::EValidationException);
  EXPECT_EQ(grave.GetMapcode(), 5);
  Action(form, "actCancel").trigger();
}

TEST_F(QVMGWFrmTest, WithScannedMapsTheMapPageLocatesTheGraveAndAPickSetsItsCoordinates) {
  QTemporaryDir dir;
  UseScannedMapOfOakHill(dir);
  if (HasFatalFailure()) return;
  TQVMGWForm form;
  auto& map = Child<TQVMappingFrame>(form, "frameMap");
  Open(form, 0);
  ASSERT_EQ(ShownLocation(form).rfind("OAKHILL", 0), 0u);
  form.ViewClick(nullptr, TQVMGWForm::kMap);
  // Opening the map page is enough to load the cemetery's map and put the pin at the stored point
  // (30, 40); no button is pressed.
  EXPECT_EQ(map.MapCode(), 1);
  EXPECT_EQ(map.MapBitmap().size(), QSize(160, 120));
  EXPECT_TRUE(map.DrawingTool().PinDrawn());
  EXPECT_EQ(map.DrawingTool().PinGraveLocation(), QPoint(30, 40));

  Action(form, "actEdit").trigger();
  TCEMGrave& grave = *form.GraveRules()->CEMGrave();
  // The frame is now waiting for a point. Releasing the mouse at (70, 90) supplies it and ends the
  // assignment, so a later click would not move the grave again.
  map.AssignGrave(&grave);
  map.MapMouseUp(70, 90);
  EXPECT_FALSE(map.IsAssigning());
  EXPECT_EQ(grave.GetXcoordinate(), 70);
  EXPECT_EQ(grave.GetYcoordinate(), 90);
  // The cancel drops the picked coordinates. The reference to the grave is not used beyond this
  // point.
  Action(form, "actCancel").trigger();
}

TEST_F(QVMGWFrmTest, TheGeneralPagesMapButtonsLocateAssignAndUnAssignTheGrave) {
  QTemporaryDir dir;
  // Oak Hill has GIS maps (a geo id of a real grave location); St. Mary none.
  UseScannedMapOfOakHill(
      dir,
      "insert into QV_GIS_GEO_IDS (QV_GIS_GEO_ID, GIS_GEO_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, "
      "LEVEL5) values (1, 5001, 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', "
      "'0000000000000');\n");
  if (HasFatalFailure()) return;
  TQVMGWForm form;
  auto& map = Child<TQVMappingFrame>(form, "frameMap");
  auto& locate = Child<QPushButton>(form, "btnLocate");
  // The first grave has a map code on a cemetery with GIS maps.
  Open(form, 0);
  ASSERT_TRUE(locate.isEnabled());
  // Locate starts from the General page and must show the stored map with the pin at the grave's
  // point, without the map page being opened first.
  QTest::mouseClick(&locate, Qt::LeftButton);
  EXPECT_EQ(map.MapCode(), 1);
  EXPECT_TRUE(map.DrawingTool().PinDrawn());
  EXPECT_EQ(map.DrawingTool().PinGraveLocation(), QPoint(30, 40));

  // Back on the General page (the map view allows no editing).
  form.ViewClick(nullptr, TQVMGWForm::kGeneral);
  Action(form, "actEdit").trigger();
  ASSERT_EQ(form.Mode(), zin::TMode::mEditMode) << dialogs_->LastText();
  TCEMGrave& grave = *form.GraveRules()->CEMGrave();
  // Pressing Assign only starts the assignment; the coordinates change when the map receives the
  // point.
  QTest::mouseClick(&Child<QPushButton>(form, "btnAssign"), Qt::LeftButton);
  EXPECT_TRUE(map.IsAssigning()) << dialogs_->LastText();
  map.MapMouseUp(70, 90);
  EXPECT_EQ(grave.GetXcoordinate(), 70);
  EXPECT_EQ(grave.GetYcoordinate(), 90);
  auto& unassign = Child<QPushButton>(form, "btnUnAssign");
  ASSERT_TRUE(unassign.isEnabled());
  // Taking the grave off the map sets the map code and the coordinates to 0. With nothing left to
  // locate or remove, both buttons switch off at once, while the grave is still being edited.
  QTest::mouseClick(&unassign, Qt::LeftButton);
  EXPECT_EQ(grave.GetMapcode(), 0);
  EXPECT_EQ(grave.GetXcoordinate(), 0);
  EXPECT_FALSE(locate.isEnabled());
  EXPECT_FALSE(unassign.isEnabled());
  Action(form, "actCancel").trigger();
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

TEST_F(QVMGWFrmTest, AssignWithoutACemeteryOnANewGraveIsRefused) {
  TQVMGWForm form;
  Action(form, "actNew").trigger();
  ASSERT_EQ(form.Mode(), zin::TMode::mAddMode) << dialogs_->LastText();
  // Clears the combo so that no cemetery is chosen, whatever the new grave started with.
  Child<zin::TIncCombo>(form, "cbCode").Clear();
  QTest::mouseClick(&Child<QPushButton>(form, "btnAssign"), Qt::LeftButton);
  EXPECT_NE(dialogs_->LastText().find("Please select a cemetery before assigning a map location"),
            std::string::npos)
      << dialogs_->LastText();
  // The refusal left the form in add mode, so the new grave is dropped here before the form goes
  // away.
  Action(form, "actCancel").trigger();
}

// A map view whose map cannot be opened.
class FailingMapView : public QWidget, public IMapping {
 public:
  using QWidget::QWidget;
  // Counted before the exception is thrown, so failed attempts count too. The test uses it to tell
  // one failed attempt from repeated ones.
  int opened = 0;
  bool IsAssigning() const override { return false; }
  void LocateAddingGrave(const std::string&, int, int, int) override {}
  void LocatePlot(TQVListQvPlot*) override {}
  void LocateGrave(TCEMGrave*) override {}
  void AssignPlot(TQVListQvPlot*) override {}
  void AssignGrave(TCEMGrave*) override {}
  void AssignAddingGrave(const std::string&) override {}
  void CancelAssign() override {}
  void ShowGraves(std::string&, const IMapInfoPtr&) override {}
  void ShowGravesJoined(std::string&, const std::string&, const IMapInfoPtr&) override {}
  void MapAreaResized(int, int) override {}
  void ShowPlotMap(TQVListQvPlot*) override {}
  void ShowGraveMap(TCEMGrave*) override {}
  void ShowMapOfPlotId(int) override {
    ++opened;
    // The first text is for the person and must turn up in the dialog; the second carries the
    // detail.
    throw EQVMapOpenError("The map source cannot be opened.", "no such folder");
  }
  // A reload takes the same failing path and is counted with the openings.
  void ReloadMapOfPlotId(int plot_id) override { ShowMapOfPlotId(plot_id); }
};

TEST_F(QVMGWFrmTest, AMapThatFailsToOpenIsSwitchedOffWithTheReason) {
  FailingMapView* view = nullptr;
  SetMapViewFactory([&view](QWidget* parent, IMappingHost&, TStorage&) {
    // One object serves as both the widget and the map interface. Its Qt parent deletes it, so the
    // test keeps a plain pointer and uses it while the form exists.
    view = new FailingMapView(parent);
    return TQVMapView{view, view};
  });
  // Both settings reach beyond this form. Without putting them back, later tests would get the
  // failing view or find maps switched off.
  struct Restore {
    ~Restore() {
      SetMapViewFactory({});
      SetMapFunctionalityDisabled(false);
    }
  } restore;
  TQVMGWForm form;
  ASSERT_NE(view, nullptr);
  // A child of a window that is not shown is never visible. Without this call the check that the
  // rollout is hidden would pass whatever the form did.
  form.show();
  auto* rollout = form.findChild<QWidget*>("MapRollout");
  ASSERT_NE(rollout, nullptr);
  Open(form, 0);
  EXPECT_EQ(view->opened, 1);
  EXPECT_TRUE(MapFunctionalityDisabled());
  EXPECT_FALSE(rollout->isVisible());
  EXPECT_NE(dialogs_->LastText().find("The map source cannot be opened. Map functionality is "
                                      "temporarily disabled until map configuration has been "
                                      "corrected"),
            std::string::npos)
      << dialogs_->LastText();
  // Once switched off, the map no longer follows the record.
  Open(form, 1);
  EXPECT_EQ(view->opened, 1);
}

// Oak Hill's GIS map: one grave layer, the graves 1 and 3 on it as the
// features 5001 and 5003; grave 1 also lies on a scanned map.
constexpr const char* kOakGisMap = R"SQL(
insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (1, 'Oak', 'oak.gdb', 1);
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN, ID_ATTRIBUTE_NAME)
  values (1, 1, 'Graves', 'y', 'GEOID');
insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN)
  values (1, 1, 'OAK', 1, 'y');
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (1, 1, 1, 5001);
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (2, 1, 3, 5003);
update CEMPLOT set MAPCODE = 1 where PLOT_ID = 1;
)SQL";

// A GIS map view that counts the graves the workspace asks it to locate.
class CountingGisMapView : public QWidget, public IMapping {
 public:
  using QWidget::QWidget;
  // Expected to stay 0 throughout the test: showing the map and picking graves must not turn into
  // a request to locate one.
  int located = 0;
  bool IsAssigning() const override { return false; }
  void LocateAddingGrave(const std::string&, int, int, int) override {}
  void LocatePlot(TQVListQvPlot*) override {}
  void LocateGrave(TCEMGrave*) override { ++located; }
  void AssignPlot(TQVListQvPlot*) override {}
  void AssignGrave(TCEMGrave*) override {}
  void AssignAddingGrave(const std::string&) override {}
  void CancelAssign() override {}
  void ShowGraves(std::string&, const IMapInfoPtr&) override {}
  void ShowGravesJoined(std::string&, const std::string&, const IMapInfoPtr&) override {}
  void MapAreaResized(int, int) override {}
  void ShowPlotMap(TQVListQvPlot*) override {}
  void ShowGraveMap(TCEMGrave*) override {}
  void ShowMapOfPlotId(int) override {}
  void ReloadMapOfPlotId(int) override {}
};

TEST_F(QVMGWFrmTest, GravesPickedOnTheGisMapBecomeTheListAndOnePickedGraveOpens) {
  Database().RunSql(kOakGisMap);
  // The GIS setting and the factory below are in place before the form is built, which is when the
  // workspace sets up its map side.
  EsriUserOptions().SetUseESRI(true);
  CountingGisMapView* view = nullptr;
  TQVMGWForm::TPickedGraves picked;
  TQVMGWForm::SetMapViewFactory(
      [&](QWidget* parent, IMappingHost&, TQVMGWForm::TPickedGraves on_picked) -> QWidget* {
        view = new CountingGisMapView(parent);
        // Keeps the workspace's own callback, so the test can report picked graves just as the map
        // view would. It belongs to the form and is called only while that exists.
        picked = std::move(on_picked);
        return view;
      });
  struct Restore {
    ~Restore() {
      TQVMGWForm::SetMapViewFactory({});
      FreeEsriUserOptions();
    }
  } restore;
  TQVMGWForm form;
  form.show();
  Open(form, 0);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(picked);

  // The map page shows the map without locating the grave: the graves a
  // filter or a pick marked stay marked.
  form.ViewClick(nullptr, TQVMGWForm::kMap);
  EXPECT_EQ(view->located, 0);

  // The features 5001 and 5003 belong to the graves 1 and 3 in the seeded map. The list becomes
  // exactly those two; grave 2 of the same cemetery is left out.
  picked("OAK", "5001,5003");
  ASSERT_EQ(Rows(form), 2) << form.Filter();
  EXPECT_EQ(Cell(form, 0, 1), "OAKHILL-1-1");
  EXPECT_EQ(Cell(form, 1, 1), "OAKHILL-2-1");
  EXPECT_EQ(view->located, 0);

  // A single picked grave is listed and also opened on the General page, while two picked graves
  // only changed the list.
  picked("OAK", "5003");
  ASSERT_EQ(Rows(form), 1) << form.Filter();
  EXPECT_EQ(ShownLocation(form), "OAKHILL-2-1");
  EXPECT_EQ(Child<QTabWidget>(form, "pgcMain").currentWidget()->objectName(), "tbsGeneral");
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

TEST_F(QVMGWFrmTest, AMissingImageFolderLocksNewAndEditAndSaysWhichCemeteryOnce) {
  Database().RunSql("update CEMCF set DEFAULTIMGSEARCHPATHNBR = null where CODE = 'STM';");
  TQVMGWForm form;
  form.show();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The message does not come from show() itself but through the event loop, so events are run
  // until it arrives. The limit of five seconds turns a missing message into a failed assertion
  // instead of a hang.
  while (dialogs_->Count() == 0 && std::chrono::steady_clock::now() < deadline) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  ASSERT_EQ(dialogs_->Count(), 1);
  const std::string text = dialogs_->LastText();
  EXPECT_NE(text.find("One or more image directories are not set in cemetery setup."),
            std::string::npos);
  // Oak Hill has its folder; St. Mary has none.
  EXPECT_NE(text.find("\r\nCemetery: St. Mary - Image Directory"), std::string::npos) << text;
  EXPECT_EQ(text.find("Oak Hill"), std::string::npos) << text;
  EXPECT_TRUE(form.DisableAddEdit());
  // Row 0 is in Oak Hill, which has its folder and allows everything. New and Edit are locked all
  // the same: one cemetery without a folder locks them for the whole workspace.
  Open(form, 0);
  EXPECT_FALSE(Action(form, "actNew").isEnabled());
  EXPECT_FALSE(Action(form, "actEdit").isEnabled());
  // Showing the window a second time must not repeat the message, so the count stays at 1 after
  // events have run again.
  form.hide();
  form.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs_->Count(), 1);
}

TEST_F(QVMGWFrmTest, TheNameButtonCyclesTheNameKindsAndEmptiesTheName) {
  TQVMGWQuickSearchForm quick;
  auto& name = Child<QLineEdit>(quick, "edtContactName");
  auto& button = Child<QToolButton>(quick, "btnName");
  EXPECT_EQ(button.text(), "Owner L. Name:");
  // The button steps from owner to occupant to reserved and back to owner. The name is filled in
  // before each step because a change of kind has to empty it.
  for (const char* caption : {"Occ L. Name:", "Rsvd L. Name:", "Owner L. Name:"}) {
    name.setText("Smith");
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.text(), caption);
    EXPECT_EQ(name.text(), "");
  }
  // Choosing the kind it has keeps the name.
  name.setText("Smith");
  Child<QAction>(quick, "miOwnerLName").trigger();
  EXPECT_EQ(name.text(), "Smith");
  // Choosing another kind from the menu follows the same rule as the button: the caption changes
  // and the name typed for the old kind goes.
  Child<QAction>(quick, "miRsvdLName").trigger();
  EXPECT_EQ(button.text(), "Rsvd L. Name:");
  EXPECT_EQ(name.text(), "");
}

TEST_F(QVMGWFrmTest, AShortNameAsksFirstAndNoStopsTheSearch) {
  TQVMGWForm form;
  TQVMGWQuickSearchForm quick;
  form.SetQuickSearchForm(&quick);
  struct Case {
    const char* name;
    bool asks;
  };
  // Characters count, not bytes.
  for (const Case& c : {Case{"", false}, Case{"ab", true}, Case{"Öz", true}, Case{"abc", false},
                        Case{"Öst", false}}) {
    SCOPED_TRACE(c.name);
    dialogs_->Clear();
    // A filter no search would produce marks the starting point. If it is still there the search
    // was stopped; if it has changed the search ran.
    form.SetFilter("1=0");
    // The short names with an umlaut check how length is counted. Öz has two characters but three
    // bytes in UTF-8, so counting bytes would let it pass without the question.
    Child<QLineEdit>(quick, "edtContactName").setText(QString::fromUtf8(c.name));
    // No is prepared in each round, but it takes effect only for the two-character names. The
    // empty name means no name condition and is not asked about.
    dialogs_->Answer(zin::mrNo);
    quick.ExecuteSearch();
    EXPECT_EQ(dialogs_->Count(), c.asks ? 1 : 0);
    if (c.asks) {
      EXPECT_EQ(dialogs_->LastText(),
                "Searching for a owner name with fewer than 3 characters could result in a long "
                "wait for the results to be found.  Do you want to continue with this search?");
      EXPECT_EQ(form.Filter(), "1=0");
    } else {
      EXPECT_NE(form.Filter(), "1=0");
    }
  }
}

// Advanced adjusts the workspace's filter through the graves filter dialog.
TEST_F(QVMGWFrmTest, AdvancedListsTheGravesTheFilterDialogChose) {
  TQVMGWForm form;
  TQVMGWQuickSearchForm quick;
  form.SetQuickSearchForm(&quick);
  // Runs in place of the dialog's modal loop, fills the dialog in and presses OK. The cast throws
  // if the Advanced button should open some other dialog.
  zin::SetModalFormRunner([](zin::TZinSecondaryForm& dialog) {
    auto& filter = dynamic_cast<TQVGravesFilterForm&>(dialog);
    auto& range = Child<TQVCemeteryRangeFilterFrame>(filter, "frameCem");
    Child<QRadioButton>(range, "rbSelectedCem").click();
    // Cemeteries may already be selected, so the list is cleared first and Oak Hill ends up as the
    // only choice.
    zin::ClearListBoxSelection(range.CemList());
    range.CemList()->findItems("Oak Hill", Qt::MatchExactly).front()->setSelected(true);
    // Selecting an item from code sends no click, so the frame's click handler is called by hand;
    // it is what makes the frame take up the new selection before the level fields are filled.
    range.lbCemClick();
    Child<QLineEdit>(filter, "cbBeginLevel2").setText("1");
    Child<QLineEdit>(filter, "cbEndLevel2").setText("1");
    Child<zin::TZinListBoxFilterFrame>(filter, "frameStatus").SetSelectedKeyValues("1");
    Child<QPushButton>(filter, "btnOK").click();
    return dialog.ModalResult();
  });
  struct RestoreRunner {
    ~RestoreRunner() { zin::SetModalFormRunner(nullptr); }
  } restore_runner;
  // The same conditions are counted directly in the database. Of Oak Hill's graves, 1 and 2 lie in
  // section 1 and only grave 1 is Available, so one row is expected.
  const Lines expected = Committed(
      "select count(*) from CEMPLOT where CODE = 'OAK' and LEVEL2 = '0000000000001' and "
      "STATUSCODE = 1");
  Child<QPushButton>(quick, "btnAdvanced").click();
  EXPECT_EQ(Lines{std::to_string(Rows(form))}, expected) << dialogs_->LastText();
  EXPECT_EQ(Cell(form, 0, 1), "OAKHILL-1-1");
}

TEST_F(QVMGWFrmTest, AdvancedFollowsTheSearchButtons) {
  TQVMGWQuickSearchForm quick;
  auto& advanced = Child<QPushButton>(quick, "btnAdvanced");
  EXPECT_TRUE(advanced.isEnabled());
  quick.SetDisableButtons(true);
  EXPECT_FALSE(advanced.isEnabled());
  quick.SetDisableButtons(false);
  EXPECT_TRUE(advanced.isEnabled());
}

// Two pictures imported on the images page are saved with the grave, taken
// into the cemetery's image folder, and shown again after a reload.
TEST_F(QVMGWFrmTest, ImagesImportedWhileEditingAreSavedWithTheGrave) {
  const std::string incoming = Database().Folder() + "/incoming";
  std::filesystem::create_directories(incoming);
  TQVMGWForm form;
  Open(form, 0);
  Action(form, "actEdit").trigger();
  ASSERT_EQ(form.Mode(), zin::TMode::mEditMode) << dialogs_->LastText();
  form.ViewClick(nullptr, TQVMGWForm::kImages);
  auto& images = Child<TQVMGWImageFrame>(form, "frameImages");
  for (const char* name : {"north.jpg", "south.jpg"}) {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    const std::string file = incoming + "/" + name;
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
    // The recorded answer carries the file name, so the file question inside the import is
    // answered with this picture. It is set anew for each file.
    dialogs_->Answer(zin::mrOk, false, file);
    Action(images, "actImport").trigger();
  }
  ASSERT_EQ(images.RowCount(), 2) << dialogs_->LastText();
  Action(form, "actSave").trigger();
  ASSERT_EQ(form.Mode(), zin::TMode::mViewMode) << dialogs_->LastText();
  // The two pictures are numbered from 1 in the order of their import, and the grave's attachment
  // flag below is set by the same save.
  EXPECT_EQ(Committed("select IMGSEQ from CEMIMAGE order by IMGSEQ"), (Lines{"1", "2"}));
  EXPECT_EQ(Committed("select ATTACHMENTS_YN from CEMPLOT where PLOT_ID = 1"), Lines{"y"});
  for (const std::string& stored : Committed("select IMGFILENAME from CEMIMAGE")) {
    // The stored name is turned into a path on disk before the lookup. The file must be in the
    // cemetery's folder, as the grave may not depend on the folder it was imported from.
    EXPECT_TRUE(std::filesystem::exists(images_ + "/" + TZinImageUtils::DiskPathOf(stored)))
        << stored;
  }
  EXPECT_EQ(images.RowCount(), 2) << "the saved grave shows its images";
}

// A page scanned from SANE's test device is saved with the grave into the
// cemetery's image folder, and a workspace opened afterwards lists it.
TEST_F(QVMGWFrmTest, APageScannedFromTheTestDeviceIsKeptWithTheGrave) {
  // SANE reads its configuration once per process: only its test backend.
  const std::filesystem::path sane_config =
      std::filesystem::temp_directory_path() / ("qvmgw-sane-" + std::to_string(::getpid()));
  std::filesystem::create_directories(sane_config);
  // The temporary stream closes at the end of this statement, so the configuration is on disk
  // before the scanner is first used. The process id in the folder's name keeps parallel test
  // processes apart.
  std::ofstream(sane_config / "dll.conf") << "test\n";
  const char* old_config = std::getenv("SANE_CONFIG_DIR");
  // The old value is copied because the pointer from getenv may no longer be valid after the
  // setenv below.
  const std::optional<std::string> saved_config =
      old_config != nullptr ? std::optional<std::string>(old_config) : std::nullopt;
  ::setenv("SANE_CONFIG_DIR", sane_config.c_str(), 1);
  // Replaces the scan dialog with a fixed request to the test device, so no person has to choose
  // one. The cancel flag stays false, and the scan runs to its end.
  const zin::ImageScanner previous = zin::SetImageScanner([](QWidget*) {
    zin::TZinSaneScanRequest request;
    request.DeviceName = "test:0";
    request.Mode = "Gray";
    request.Resolution = "50";
    const std::atomic<bool> cancel{false};
    return zin::SaneScan(request, cancel);
  });
  {
    TQVMGWForm form;
    Open(form, 0);
    Action(form, "actEdit").trigger();
    ASSERT_EQ(form.Mode(), zin::TMode::mEditMode) << dialogs_->LastText();
    form.ViewClick(nullptr, TQVMGWForm::kImages);
    auto& images = Child<TQVMGWImageFrame>(form, "frameImages");
    // Brings the enabled state of the actions up to date first, since triggering a disabled action
    // does nothing.
    images.UpdateActions();
    Action(images, "actAcquireImage").trigger();
    ASSERT_EQ(images.RowCount(), 1) << dialogs_->LastText();
    Action(form, "actSave").trigger();
    ASSERT_EQ(form.Mode(), zin::TMode::mViewMode) << dialogs_->LastText();
  }
  zin::SetImageScanner(previous);
  // A variable that was not set before is removed and not left empty, so the environment is as the
  // test found it.
  if (saved_config) {
    ::setenv("SANE_CONFIG_DIR", saved_config->c_str(), 1);
  } else {
    ::unsetenv("SANE_CONFIG_DIR");
  }
  std::error_code ignored;
  // The overload with an error code does not throw, so a folder that cannot be removed does not
  // fail the test.
  std::filesystem::remove_all(sane_config, ignored);
  const Lines stored = Committed("select IMGFILENAME from CEMIMAGE");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(images_ + "/" + TZinImageUtils::DiskPathOf(stored[0])))
      << stored[0];
  // The first form was destroyed with its block. This one has to find the page from the database
  // and the image folder alone.
  TQVMGWForm reopened;
  Open(reopened, 0);
  reopened.ViewClick(nullptr, TQVMGWForm::kImages);
  EXPECT_EQ(Child<TQVMGWImageFrame>(reopened, "frameImages").RowCount(), 1);
}

TEST_F(QVMGWFrmTest, PrintRunsTheDeedReportOnTheDeedPageAndTheGraveReportElsewhere) {
  std::vector<std::pair<bool, std::string>> printed;
  const TGravesReportPrinter previous =
      SetGravesReportPrinter([&printed](bool deed_report, const TQVListQvPlot* row) {
        // Notes which report was asked for and for which grave. A call without a row would be
        // recorded as "none" and fail the comparison below.
        printed.emplace_back(deed_report, row == nullptr ? "none" : row->GetLocation());
      });
  TQVMGWForm form;
  ASSERT_EQ(Rows(form), 4) << dialogs_->LastText();
  Open(form, 1);
  QPushButton& print = Child<QPushButton>(form, "btnPrint");
  ASSERT_TRUE(print.isEnabled());
  print.click();
  // Only the page changes between the two clicks. The row is the same grave 2 at OAKHILL-1-2, so
  // the page alone decides between the deed report and the grave report.
  form.ViewClick(nullptr, TQVMGWForm::kDeed);
  print.click();
  EXPECT_EQ(printed, (std::vector<std::pair<bool, std::string>>{{false, "OAKHILL-1-2"},
                                                                {true, "OAKHILL-1-2"}}));
  // A program started without the reports says so rather than doing nothing.
  SetGravesReportPrinter(nullptr);
  print.click();
  SetGravesReportPrinter(previous);
  EXPECT_EQ(dialogs_->LastText(),
            "Reports cannot be printed: this program was started without them.");
  // The third click found no printer, so nothing was added to the two recorded reports.
  EXPECT_EQ(printed.size(), 2u);
}

}  // namespace
}  // namespace cem

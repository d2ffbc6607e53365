// The mass edit wizard's road through its pages with a user who holds the
// rights: refusals on the first page, the review of the chosen graves, the
// save and the count of changed graves.
#include "cem/ui/masstools/QVMGWMassEditToolFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTableView>
#include <optional>

#include "cem/rules/QVUtils.h"
#include "cem/ui/filters/QVCemeteryRangeFilterFrame.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/lookup/QVComboCemSType.h"
#include "cem/ui/lookup/QVComboCemStat.h"
#include "cem/ui/masstools/QVMGWMassEditUnit.h"
#include "cem/ui/masstools/ToolHostTestSupport.h"
#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "rtl/Exceptions.h"
#include "support/RightsLogin.h"
#include "support/ScopedMonitoringSwitch.h"

namespace cem {
namespace mass_edit_wizard_test {

// Drives the wizard form through its own step method against a small seeded database, then checks
// the page shown, the messages and the committed rows. SetUp stores two graves, opens the store
// and logs in. Most cases then build a form, name graves by plot id or by the range frame, set a
// new value and call ToReview; one more actNextExecute on the review page saves. Message boxes are
// recorded in dialogs_, so an answer has to be given before the step that asks.
class QVMGWMassEditToolFrmTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // Grave 1 is Sold and grave 2 already Vacant, so setting both to Vacant changes just one. Both
    // have levels 2 and 3 filled, because the mass edit leaves out graves with no address below
    // level 1.
    Database().RunSql(R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME)
  values ('OAK', 'Oakwood', 'OAKHILL', 'Sec', 'Row', '', '');
insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSNAME_UPPER) values (1, 'Sold', 'SOLD');
insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSNAME_UPPER) values (2, 'Vacant', 'VACANT');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, STATUSCODE)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000',
  1, 1);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, STATUSCODE)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000002', '0000000000000', '0000000000000',
  2, 2);
)SQL");
    ComboCemStat().ResetRecordCount();
    ComboCemSType().ResetRecordCount();
    OpenStore();
    // The owner holds every right.
    login_.emplace(Database().Folder(), DatabasePath());
  }
  void TearDown() override {
    // The login was built on this database's folder and path, so it ends before the base class
    // tears the fixture down.
    login_.reset();
    ComboCemStat().ResetRecordCount();
    ComboCemSType().ResetRecordCount();
    // The status list keeps the statuses it read for every later reader.
    ClearStatusCache();
    LookupStoreTest::TearDown();
  }
  static QWidget* Page(TQVMGWMassEditToolForm& form) {
    return zin::uitest::Child<QStackedWidget>(form, "pgcWizard").currentWidget();
  }
  static std::string PageName(TQVMGWMassEditToolForm& form) {
    return Page(form)->objectName().toStdString();
  }
  // Main page to the review: no backup.
  static void ToReview(TQVMGWMassEditToolForm& form) {
    // Two steps lead from the main page to the review. The helper checks neither, so each test
    // asserts the page it ended on.
    form.actNextExecute();
    zin::uitest::Child<QCheckBox>(form, "ckbBackupData").setChecked(false);
    form.actNextExecute();
  }

  // Members are destroyed in reverse order, so the lock and the monitoring guard declared here
  // outlive the login.
  testsupport::SecurityDatabaseLock security_lock_;
  // The connection module switches statement monitoring; the test gives it back.
  testsupport::ScopedMonitoringSwitch monitoring_;
  // Optional, so that the login can start after the data is stored and end at a chosen point in
  // TearDown.
  std::optional<testsupport::RightsLogin> login_;
  zin::uitest::ScopedOptions options_;
  zin::ScopedRecordingDialogs dialogs_;
};

TEST_F(QVMGWMassEditToolFrmTest, ChangesTheTickedGravesAndCountsThem) {
  TQVMGWMassEditToolForm form(Store());
  ASSERT_FALSE(form.Refused());
  form.SetPlotIDs({1, 2});
  zin::uitest::Child<QLineEdit>(form, "cbStatuscode").setText("Vacant");
  ToReview(form);
  ASSERT_EQ(PageName(form), "tbsSelectGraves") << dialogs_->LastText();
  EXPECT_EQ(form.Grid().rowCount(), 2);
  // A grave's new status is picked from the statuses.
  auto& view = zin::uitest::Child<QTableView>(form, "cxgvGraves");
  const QModelIndex cell = form.Grid().index(0, TQVMassEditGridModel::cxgvNewStatus);
  // The editor's parent is the viewport, but the pointer deletes it first, while the form still
  // exists.
  std::unique_ptr<QWidget> editor(
      view.itemDelegateForColumn(cell.column())->createEditor(view.viewport(), {}, cell));
  auto* statuses = qobject_cast<QComboBox*>(editor.get());
  ASSERT_NE(statuses, nullptr);
  // Two seeded statuses give two entries; an added blank entry would make three.
  EXPECT_EQ(statuses->count(), 2);
  EXPECT_EQ(statuses->itemText(0).toStdString(), "Sold");
  // The test ticks nothing itself, so grave 1's row must arrive ticked. Of the two rows only grave
  // 1 goes from 1 to 2; grave 2 is 2 already and is not counted.
  form.actNextExecute();
  EXPECT_EQ(PageName(form), "tbsFinished");
  EXPECT_EQ(zin::uitest::Child<QLabel>(form, "lblRecordsChanged").text().toStdString(),
            "1 record has been changed.");
  EXPECT_EQ(Committed("select STATUSCODE from CEMPLOT order by PLOT_ID"),
            (std::vector<std::string>{"2", "2"}));
  EXPECT_TRUE(form.Changed());
}

TEST_F(QVMGWMassEditToolFrmTest, FirstPageRefusalsReturnToIt) {
  {
    SCOPED_TRACE("no value to change");
    TQVMGWMassEditToolForm form(Store());
    form.SetPlotIDs({1});
    ToReview(form);
    EXPECT_EQ(PageName(form), "tbsMain");
    EXPECT_EQ(dialogs_->LastText(),
              "You must enter at least one data field to change to continue.");
  }
  {
    SCOPED_TRACE("a whole cemetery, declined");
    TQVMGWMassEditToolForm form(Store());
    auto& cemeteries = zin::uitest::Child<TQVCemeteryRangeFilterFrame>(form, "frameCem");
    cemeteries.CemList()->setCurrentRow(0);
    // Setting the current row in code raises no click, so the click handler is called by hand.
    cemeteries.lbCemClick();
    zin::uitest::Child<QLineEdit>(form, "cbStatuscode").setText("Vacant");
    // The question comes up inside ToReview, so the answer is set before it.
    dialogs_->Answer(zin::mrNo);
    ToReview(form);
    EXPECT_EQ(dialogs_->LastText(),
              "Not entering a grave address could affect a large number of records.  Do you "
              "wish to continue?");
    EXPECT_EQ(PageName(form), "tbsMain");
  }
  {
    SCOPED_TRACE("a new date that is no date");
    TQVMGWMassEditToolForm form(Store());
    form.SetPlotIDs({1});
    // February has 29 days in 2020, so the text has the shape of a date and fails on the day
    // alone.
    zin::uitest::Child<QLineEdit>(form, "edtDateofstatusStr").setText("2/30/2020");
    EXPECT_THROW(ToReview(form), zin::rules::EValidationException);
    EXPECT_EQ(PageName(form), "tbsMain");
  }
  // One check covers all three blocks: the graves keep their seeded statuses 1 and 2.
  EXPECT_EQ(Committed("select STATUSCODE from CEMPLOT order by PLOT_ID"),
            (std::vector<std::string>{"1", "2"}));
}

TEST_F(QVMGWMassEditToolFrmTest, MadeByClassNameItReadsTheStoreOfItsHost) {
  TestToolHost host(Store(), TMode::mViewMode);
  // As the main window makes it: by class name, with only an owner.
  auto* form = new TQVMGWMassEditToolForm(&host);
  ASSERT_FALSE(form->Refused());
  const QListWidget& cemeteries =
      *zin::uitest::Child<TQVCemeteryRangeFilterFrame>(*form, "frameCem").CemList();
  // The seeded cemetery in the list shows that the form found the host's store, since no store was
  // passed to it.
  ASSERT_EQ(cemeteries.count(), 1);
  EXPECT_EQ(cemeteries.item(0)->text().toStdString(), "Oakwood");
  // Deleting the form takes it off its parent's child list, so the host does not delete it again.
  delete form;
  // A plain widget as parent offers no store, and the constructor asserts instead of making a form
  // without one.
  QWidget no_host;
  EXPECT_THROW(TQVMGWMassEditToolForm{&no_host}, rtl::EAssertionFailed);
}

}  // namespace mass_edit_wizard_test
}  // namespace cem

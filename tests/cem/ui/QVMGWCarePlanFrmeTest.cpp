/*
 * Tests the care plan page of a grave on a real test database: a memorial edit reaching CEMPLOT, a
 * lookup table change refilling one combo, and the estimate box following the placed date. Tests
 * that need a grave take its rules from Rules() and bind the frame with Show(). An edit is
 * committed through WriteBackAndApply(), which ends the use of those rules.
 */
#include "cem/ui/graves/QVMGWCarePlanFrme.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <string>
#include <vector>

#include "QVMGWFramesTestSupport.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinOwnControls.h"

namespace cem {
namespace {

using zin::uitest::Child;

using QVMGWCarePlanFrmeTest = QVMGWFramesTest;

TEST_F(QVMGWCarePlanFrmeTest, ShowsTheMemorialAndAStoredEditPersists) {
  TQVMGWCarePlanFrame frame;
  TCEMGraveBusinessRules& rules = Rules(1, TMode::mEditMode);
  Show(frame, rules);
  EXPECT_EQ(Child<QLineEdit>(frame, "edtMemmanufacturerStr").text(), "Rock Co");

  Child<QLineEdit>(frame, "edtMemmaterialStr").setText("Granite");
  WriteBackAndApply(frame);
  EXPECT_EQ(Committed("select MEMMATERIAL from CEMPLOT where PLOT_ID = 1"),
            std::vector<std::string>{"Granite"});
}

TEST_F(QVMGWCarePlanFrmeTest, ATableChangeReloadsOnlyTheComboOfThatTable) {
  TQVMGWCarePlanFrame frame;
  auto& plans = Child<zin::TIncCombo>(frame, "cbPurchasePlanCode");
  auto& types = Child<zin::TIncCombo>(frame, "cbMemtypecode");
  const int plans_before = plans.Items().Count();
  const int types_before = types.Items().Count();
  Database().RunSql(
      "insert into CEMPPLAN (PURCHASEPLANCODE, PURCHASEPLANNAME) values (7, 'Monthly');"
      "insert into CEMMTYPE (MEMTYPECODE, MEMTYPENAME) values (8, 'Upright');");
  // The observer is called by hand for the plans table alone, though both tables got a row.
  // Reloading both combos would raise the type count too and fail the last check.
  ComboCemPPlan().ObserverChanged(&ComboCemPPlan().TableObserver());
  EXPECT_EQ(plans.Items().Count(), plans_before + 1);
  EXPECT_EQ(types.Items().Count(), types_before);
}

TEST_F(QVMGWCarePlanFrmeTest, TheDatePlacedKeepsItsEstimateBoxInStepEvenInViewMode) {
  TQVMGWCarePlanFrame frame;
  TCEMGraveBusinessRules& rules = Rules(1);
  Show(frame, rules);
  auto& date = Child<zin::TZINCalendarEdit>(frame, "edtMemdateplacedStr");
  auto& estimate = Child<zin::TTestZinCheckBoxv3>(frame, "chkMemdateplacedestBool");
  date.setText("1/2/2020");
  estimate.setChecked(true);
  date.setText("");
  EXPECT_FALSE(estimate.isChecked());
}

}  // namespace
}  // namespace cem

/*
 * Tests the contacts filter form, which turns a person's choices into TContactOutputOptions. One
 * test works the form directly and fills the options twice, before and after a cemetery is chosen.
 * The other goes through ShowContactsFilter with a replaced modal runner and looks at the options
 * after the OK.
 */
#include "cem/ui/filters/QVContactsFilterFrm.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QRadioButton>

#include "cem/ui/filters/QVCemeteryRangeFilterFrame.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {
namespace {

class QVContactsFilterFrmTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, ISPRIMARYCEMETERY, ISACTIVE) "
        "values ('OAK', 'Oak Hill', 'OAKHILL', 'Section', 'N', 'Y');");
    OpenStore();
  }
  void TearDown() override {
    // Removes the runner set by a test, so later dialogs do not reach its lambda.
    zin::SetModalFormRunner(nullptr);
    LookupStoreTest::TearDown();
  }

  zin::ScopedRecordingDialogs dialogs;
  zin::uitest::ScopedOptions options;
};

TEST_F(QVContactsFilterFrmTest, TheGraveAssociationNeedsACemetery) {
  TQVContactsFilterForm form(nullptr, &Store());
  auto* owner = form.findChild<QRadioButton*>("rbOwner");
  TContactOutputOptions output;
  form.FillOutputOptions(output);
  EXPECT_EQ(output.SearchCriteria.GraveLocationType, TQVGraveLocationType::gltNone);
  EXPECT_EQ(output.SearchCriteria.ContactStatus, TQVContactStatus::csLiving);
  // No cemetery is selected yet, so the owner choice is disabled and the location type stays at
  // none.
  EXPECT_FALSE(owner->isEnabled());

  auto* cem = form.findChild<TQVCemeteryRangeFilterFrame*>("frameCem");
  cem->findChild<QRadioButton*>("rbSelectedCem")->click();
  cem->CemList()->item(0)->setSelected(true);
  // Selecting an item from code is not a click, so the handler is called directly to let the form
  // react.
  cem->lbCemClick();
  form.findChild<zin::TIncCombo*>("cbContactStatus")->setText("Both");
  form.FillOutputOptions(output);
  EXPECT_TRUE(owner->isChecked());
  EXPECT_EQ(output.SearchCriteria.GraveLocationType, TQVGraveLocationType::gltOwner);
  EXPECT_EQ(output.SearchCriteria.ContactStatus, TQVContactStatus::csAll);
  // Contacts are restricted by the deed's cemetery code, here OAK, not by the level 1 name
  // OAKHILL.
  EXPECT_EQ(output.SearchCriteria.CemRangeSQL, " (cd.DeedCemCode = 'OAK')");
  EXPECT_EQ(output.OrderByField1, "Name");
}

TEST_F(QVContactsFilterFrmTest, ASummaryHidesTheNotePrintOptions) {
  TContactInputOptions input;
  input.ShowPrintBy = true;
  input.ShowPrintNoteOptions = true;
  input.OrderByServicePlan = true;
  zin::SetModalFormRunner([](zin::TZinSecondaryForm& form) {
    // Checked while the dialog is open.
    EXPECT_EQ(form.findChild<zin::TIncCombo*>("cbSortBy2")->text(), "Grave Address");
    return zin::mrOk;
  });
  TContactOutputOptions output;
  ASSERT_TRUE(ShowContactsFilter(
      input, output,
      [](bool& detail, bool& summary) {
        // The callback receives both flags by reference; at this point summary is already chosen
        // and detail is not.
        EXPECT_FALSE(detail);
        EXPECT_TRUE(summary);
      },
      &Store()));
  EXPECT_TRUE(output.ShowSummary);
  // The input was passed with this flag on, so the call itself switched it off for the summary.
  EXPECT_FALSE(input.ShowPrintNoteOptions);
  // The part before the comma sorts by name with the contact id as the last tie-breaker; Location
  // comes from the second choice, "Grave Address".
  EXPECT_EQ(output.OrderFields,
            "Last_Name_Upper;First_Name_Upper;Suffix_Upper;ContactID , Location");
}

}  // namespace
}  // namespace cem

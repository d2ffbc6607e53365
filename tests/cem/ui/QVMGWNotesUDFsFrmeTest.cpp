/*
 * Exercises a grave's notes and user-defined-field frame against a test database: captions, combo
 * entries and date fields. The fixture writes catalogue rows for UDA1 before a test builds its
 * frame, since the captions are checked before any rules are shown. A test then gets rules for
 * plot 1, shows them in the frame, finds controls by object name and acts on them. The first test
 * also follows a value through the binder to the committed column. The second replaces the modal
 * dialog with a runner, and teardown removes it.
 */
#include "cem/ui/graves/QVMGWNotesUDFsFrme.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>
#include <string>
#include <vector>

#include "QVMGWFramesTestSupport.h"
#include "cem/rules/QVUserFieldDefs.h"
#include "cem/ui/setup/QVUserFieldDefsFrme.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/ui/ZinSecondaryForm.h"

namespace cem {
namespace {

using zin::uitest::Child;

// The combo's entries in alphabetical order.
std::vector<std::string> Entries(zin::TIncCombo& combo) {
  // Sorting lets the tests compare the contents of a combo without depending on the order in which
  // it was filled.
  std::vector<std::string> entries = combo.Items().ToVector();
  std::sort(entries.begin(), entries.end());
  return entries;
}

class QVMGWNotesUDFsFrmeTest : public QVMGWFramesTest {
 protected:
  void SetUp() override {
    QVMGWFramesTest::SetUp();
    Database().RunSql(
        "update SYSFIELD set FIELDALIAS = 'Colour', FIELDENTRYRULE = 'L' "
        "where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA1';"
        "insert into SYSFVAL (TABLENAME, FIELDNAME, FIELDVALUE) values ('CEMPLOT', 'UDA1', 'Red');"
        "insert into SYSFVAL (TABLENAME, FIELDNAME, FIELDVALUE) values ('CEMPLOT', 'UDA1', "
        "'Blue');");
  }
  void TearDown() override {
    // The runner is shared state that outlives a test, so a lambda left installed would answer the
    // dialogs of the next one.
    zin::SetModalFormRunner(nullptr);
    QVMGWFramesTest::TearDown();
  }
};

TEST_F(QVMGWNotesUDFsFrmeTest, TheCatalogueCaptionsTheFieldsAndTheCaptionsStayOutOfTheBinder) {
  TQVMGWNotesUDFsFrame frame;
  auto& caption = Child<QLineEdit>(frame, "cxedtUDA1Str");
  // Without the preferences right: no leading blanks and no edit button.
  EXPECT_EQ(caption.text(), "Colour");
  // An assertion rather than an expectation, because first() on an empty list is invalid.
  ASSERT_FALSE(caption.actions().isEmpty());
  EXPECT_FALSE(caption.actions().first()->isVisible());
  EXPECT_EQ(Child<QLineEdit>(frame, "cxedtUDD2").text(), "User Date 2");
  auto& colour = Child<zin::TIncCombo>(frame, "cbUda1");
  EXPECT_EQ(Entries(colour), (std::vector<std::string>{"Blue", "Red"}));
  EXPECT_TRUE(colour.ComboButtonVisible());
  EXPECT_FALSE(Child<zin::TIncCombo>(frame, "cbUdn1").ComboButtonVisible()) << "an Edit field";

  zin::TZINUIBinder& binder = frame.UIBinder();
  EXPECT_FALSE(binder.IsMapped(&caption));
  EXPECT_FALSE(binder.IsMapped(&Child<QLineEdit>(frame, "cxedtUDD1")));
  EXPECT_TRUE(binder.IsMapped(&Child<QLineEdit>(frame, "edtUdd1")))
      << "the date, not its caption, binds to Udd1";

  TCEMGraveBusinessRules& rules = Rules(1, TMode::mEditMode);
  Show(frame, rules);
  EXPECT_EQ(colour.text(), "Red");
  // Choosing an entry changes only the control; the column holds Blue once the write-back and the
  // apply have run.
  colour.SetKeyValueOrItem("Blue");
  WriteBackAndApply(frame);
  EXPECT_EQ(Committed("select UDA1 from CEMPLOT where PLOT_ID = 1"),
            std::vector<std::string>{"Blue"});
}

TEST_F(QVMGWNotesUDFsFrmeTest, SavingTheFieldDialogRecaptionsTheFieldAndRefillsItsCombo) {
  TQVMGWNotesUDFsFrame frame;
  TCEMGraveBusinessRules& rules = Rules(1, TMode::mEditMode);
  Show(frame, rules);
  auto& colour = Child<zin::TIncCombo>(frame, "cbUda1");
  ASSERT_EQ(colour.text(), "Red");
  zin::SetModalFormRunner([](zin::TZinSecondaryForm& form) {
    auto& defs = *form.findChild<TQVUserFieldDefsFrame*>();
    Child<QLineEdit>(defs, "edtFieldAlias").setText("Shade");
    auto& rule = Child<QComboBox>(defs, "cbEntryRule");
    rule.setCurrentIndex(rule.findText("Lookup Only"));
    QAbstractItemModel* values = defs.ValuesGrid()->model();
    // Row 1 is the second value of the list Blue, Red.
    values->setData(values->index(1, 0), "Crimson");  // Red becomes Crimson
    return static_cast<int>(zin::mrOk);
  });
  // The trigger runs the dialog through the runner above and returns when it answers OK, so the
  // lines below already see the new caption and entries.
  Child<QLineEdit>(frame, "cxedtUDA1Str").actions().first()->trigger();

  EXPECT_EQ(Child<QLineEdit>(frame, "cxedtUDA1Str").text(), "  Shade");
  EXPECT_EQ(Entries(colour), (std::vector<std::string>{"Blue", "Crimson"}));
  EXPECT_EQ(colour.text(), "") << "a lookup-only field drops a value no longer listed";
}

TEST_F(QVMGWNotesUDFsFrmeTest, DatesMoveTheirEstimateBoxesOnlyWhileEditing) {
  TQVMGWNotesUDFsFrame frame;
  TCEMGraveBusinessRules& rules = Rules(1);
  Show(frame, rules);
  auto& date = Child<zin::TZINCalendarEdit>(frame, "edtUdd1");
  auto& estimate = Child<zin::TTestZinCheckBoxv3>(frame, "ckbUdd1estBool");
  estimate.setChecked(true);
  date.setText("");
  EXPECT_TRUE(estimate.isChecked()) << "view mode leaves the box alone";

  rules.SetMode(TMode::mEditMode);
  // The date is empty at this point, so it is filled first: clearing it again has to be a real
  // change for the box to react.
  date.setText("1/2/2020");
  date.setText("");
  EXPECT_FALSE(estimate.isChecked());
}

}  // namespace
}  // namespace cem

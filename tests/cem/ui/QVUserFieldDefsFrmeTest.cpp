/*
 * Tests the frame that edits a user field's caption, entry rule and lookup values, both inside the
 * dialog opened by EditUserDefinedField and alone over a UserFieldDefsRules. The fixture seeds
 * field UDA1 of CEMPLOT and replaces the modal form runner, so a lambda edits the frame and
 * returns the dialog's result. The tests then compare the returned options with the rows in the
 * database. The last test covers the small window shown while a value is being replaced.
 */
#include "cem/ui/setup/QVUserFieldDefsFrme.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTest>

#include "cem/rules/QVUserFieldDefs.h"
#include "cem/rules/QVUserFieldsUnit.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/setup/QVNewEditUDFFrm.h"
#include "cem/ui/setup/qvUserFieldDefsStatusFrm.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/ZinSysUtils.h"

namespace cem {
namespace {

class QVUserFieldDefsFrmeTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // The rows are written before OpenStore, so they are already there when the store is opened.
    // Red goes in before Blue, which lets a test see that the grid sorts its values.
    Database().RunSql(
        "update SYSFIELD set FIELDALIAS = 'Colour', FIELDENTRYRULE = 'L' "
        "where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA1';"
        "insert into SYSFVAL (TABLENAME, FIELDNAME, FIELDVALUE) values ('CEMPLOT', 'UDA1', 'Red');"
        "insert into SYSFVAL (TABLENAME, FIELDNAME, FIELDVALUE) values ('CEMPLOT', 'UDA1', "
        "'Blue');");
    OpenStore();
  }
  void TearDown() override {
    // The runner outlives a single test, so it is reset here; otherwise a later dialog would be
    // answered by this test's lambda.
    zin::SetModalFormRunner(nullptr);
    LookupStoreTest::TearDown();
  }
  // Answers the dialog after `fill` changed it.
  void AnswerWith(int result, std::function<void(TQVUserFieldDefsFrame&)> fill) {
    // Captures fill and result by value, because the runner is called only after AnswerWith has
    // returned.
    zin::SetModalFormRunner([=](zin::TZinSecondaryForm& form) {
      fill(*form.findChild<TQVUserFieldDefsFrame*>());
      return result;
    });
  }
  static QLineEdit* Caption(TQVUserFieldDefsFrame& frame) {
    return frame.findChild<QLineEdit*>("edtFieldAlias");
  }
  static QComboBox* Rule(TQVUserFieldDefsFrame& frame) {
    return frame.findChild<QComboBox*>("cbEntryRule");
  }
  static QString Value(TQVUserFieldDefsFrame& frame, int row) {
    return frame.ValuesGrid()->model()->index(row, 0).data().toString();
  }
  // Writes through the model's setData, the way a cell editor does, so the model can react by
  // opening another row.
  static void SetValue(TQVUserFieldDefsFrame& frame, int row, const char* value) {
    QAbstractItemModel* model = frame.ValuesGrid()->model();
    model->setData(model->index(row, 0), value);
  }
  // Drops the store's models and reads the table itself. The values come back sorted, so
  // expectations do not depend on the order of insertion.
  std::vector<std::string> StoredValues() {
    Store().ClearModels();
    return Committed(
        "select FIELDVALUE from SYSFVAL where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA1' "
        "order by FIELDVALUE");
  }

  zin::ScopedRecordingDialogs dialogs;
  zin::uitest::ScopedOptions options;
};

TEST_F(QVUserFieldDefsFrmeTest, OkSavesTheBoundCaptionRuleAndValues) {
  // This body runs later, inside EditUserDefinedField. A failing ASSERT in it leaves only the
  // lambda, and the dialog is still answered with OK.
  AnswerWith(zin::mrOk, [](TQVUserFieldDefsFrame& frame) {
    EXPECT_EQ(Caption(frame)->text(), "Colour");
    EXPECT_EQ(Caption(frame)->maxLength(), 58);  // the caption domain less two
    EXPECT_EQ(Rule(frame)->currentText(), "Lookup and Edit");
    ASSERT_EQ(frame.ValuesGrid()->model()->rowCount(), 2);
    EXPECT_EQ(Value(frame, 0), "Blue");
    EXPECT_EQ(frame.ValuesGrid()->model()->headerData(0, Qt::Horizontal).toString(), "Values");
    Caption(frame)->setText("Shade");
    // Row 1 held Red, so this replaces a stored value, whereas Green in the new row 2 adds one.
    SetValue(frame, 1, "Crimson");  // typing into the last row opens another
    EXPECT_EQ(frame.ValuesGrid()->model()->rowCount(), 3);
    SetValue(frame, 2, "Green");
  });
  TUDFOptions options("CEMPLOT", "UDA1");
  ASSERT_TRUE(EditUserDefinedField(options));
  EXPECT_EQ(options.FFldAlias, "Shade");
  EXPECT_EQ(options.FFldType, "L");
  // Blue is kept, Red has become Crimson and Green is new. A blank row left open at the end of the
  // grid is not returned as a value.
  EXPECT_EQ(options.FFldVals.ToVector(), (std::vector<std::string>{"Blue", "Crimson", "Green"}));
  EXPECT_EQ(StoredValues(), (std::vector<std::string>{"Blue", "Crimson", "Green"}));
  EXPECT_EQ(Committed("select FIELDALIAS || FIELDENTRYRULE from SYSFIELD "
                      "where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA1'"),
            std::vector<std::string>{"ShadeL"});
}

TEST_F(QVUserFieldDefsFrmeTest, WrongEntriesOrCancelSaveNothing) {
  AnswerWith(zin::mrOk, [](TQVUserFieldDefsFrame& frame) {
    Caption(frame)->setText("Shade");
    // Differs from the Blue in row 0 only by case, which is enough to count as a duplicate.
    SetValue(frame, 1, "blue");
  });
  TUDFOptions options("CEMPLOT", "UDA1");
  try {
    EditUserDefinedField(options);
    // Reached only when nothing was thrown; the OK answer alone must not let the duplicate
    // through.
    FAIL() << "no error";
  } catch (const zin::EZinSimpleOrDetailException& e) {
    EXPECT_EQ(std::string(e.what()), std::string(UserFieldDefsRules::kDuplicateValues) + "\r\n");
  }
  // Pink would be a valid value, so only the cancel keeps it from being saved.
  AnswerWith(zin::mrCancel, [](TQVUserFieldDefsFrame& frame) { SetValue(frame, 1, "Pink"); });
  EXPECT_FALSE(EditUserDefinedField(options));
  // Checked after both attempts, so neither the refused OK nor the cancel may have left a trace,
  // in the values or in the caption.
  EXPECT_EQ(StoredValues(), (std::vector<std::string>{"Blue", "Red"}));
  EXPECT_EQ(Committed("select FIELDALIAS from SYSFIELD where TABLENAME = 'CEMPLOT' "
                      "and FIELDNAME = 'UDA1'"),
            std::vector<std::string>{"Colour"});
}

TEST_F(QVUserFieldDefsFrmeTest, TheRuleDecidesWhatMayBeEntered) {
  zin::uitest::ScopedOptions scoped;
  UserFieldDefinition definition;
  UserFieldDefsRules rules(&definition, Store());
  TQVUserFieldDefsFrame frame;
  ASSERT_TRUE(rules.Load("CEMPLOT", "UDD1"));  // a date field
  frame.SetRules(&rules);
  EXPECT_FALSE(Rule(frame)->isEnabled());
  EXPECT_FALSE(frame.ValuesGrid()->isEnabled());
  // Unbinds the frame from the date field's rules before it is given those of the text field.
  frame.SetRules(nullptr);

  UserFieldDefinition text;
  UserFieldDefsRules text_rules(&text, Store());
  ASSERT_TRUE(text_rules.Load("CEMPLOT", "UDA2"));
  frame.SetRules(&text_rules);
  EXPECT_TRUE(Rule(frame)->isEnabled());
  EXPECT_EQ(Rule(frame)->currentText(), "Edit");
  EXPECT_FALSE(frame.ValuesGrid()->isEnabled());
  Rule(frame)->setCurrentIndex(1);
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the signal
  // is sent by hand to make the frame take over the rule.
  emit Rule(frame)->activated(1);  // Lookup Only, as a person picks it
  EXPECT_EQ(text.GetEntryRule(), "O");
  EXPECT_TRUE(frame.ValuesGrid()->isEnabled());
  frame.AddValueRow("Oak");  // a filled last row opens a blank one
  // One call leaves two rows: Oak, marked as inserted, and the blank one after it.
  ASSERT_EQ(text.GetValues()->Count(), 2);
  EXPECT_EQ(text.GetValues()->Row(0)->GetInserted(), "Y");
  EXPECT_EQ(text.GetValues()->Row(1)->GetValue(), "");
  // The text definition and its rules are declared after the frame and so are destroyed before it.
  // Without this the frame would be left holding a dangling pointer.
  frame.SetRules(nullptr);
}

// The rename's progress window shows the two values where the person cannot
// change them, over a busy bar.
TEST(qvUserFieldDefsStatusFormTest, ShowsTheValuesBeingReplacedReadOnly) {
  zin::uitest::ScopedOptions scoped;
  TqvUserFieldDefsStatusForm status;
  status.setStatusMessage("Red", "Crimson");
  EXPECT_EQ(status.OldValue(), "Red");
  EXPECT_EQ(status.NewValue(), "Crimson");
  auto& replacing = zin::uitest::Child<QLineEdit>(status, "edtReplacing");
  auto& with = zin::uitest::Child<QLineEdit>(status, "edtWith");
  EXPECT_EQ(replacing.text(), "Red");
  EXPECT_EQ(with.text(), "Crimson");
  EXPECT_TRUE(replacing.isReadOnly());
  EXPECT_TRUE(with.isReadOnly());
  auto& bar = zin::uitest::Child<QProgressBar>(status, "pbAnimation");
  // A QProgressBar whose minimum and maximum are both 0 shows a moving busy indicator instead of a
  // percentage.
  EXPECT_EQ(bar.minimum(), 0);
  EXPECT_EQ(bar.maximum(), 0);
}

}  // namespace
}  // namespace cem

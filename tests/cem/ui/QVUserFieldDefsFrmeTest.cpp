#include "cem/ui/QVUserFieldDefsFrme.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include "cem/ddl/SysfieldModels.h"
#include "cem/rules/RulesTestSupport.h"
#include "cem/ui/QVNewEditUDFFrm.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/ZinSysUtils.h"

namespace cem {
namespace {

struct Rename {
  std::string table, field, old_value, new_value;
  bool operator==(const Rename&) const = default;
};

class QVUserFieldDefsFrmeTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(
        "update SYSFIELD set FIELDALIAS = 'Colour', FIELDENTRYRULE = 'L' "
        "where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA1';"
        "insert into SYSFVAL (TABLENAME, FIELDNAME, FIELDVALUE) values ('CEMPLOT', 'UDA1', 'Red');"
        "insert into SYSFVAL (TABLENAME, FIELDNAME, FIELDVALUE) values ('CEMPLOT', 'UDA1', 'Blue');");
    OpenStore();
  }
  void TearDown() override {
    zin::SetModalFormRunner(nullptr);
    RulesStoreTest::TearDown();
  }
  // Answers the dialog after `fill` changed it.
  void AnswerWith(int result, std::function<void(TQVUserFieldDefsFrame&)> fill) {
    zin::SetModalFormRunner([=](zin::TZinSecondaryForm& form) {
      fill(*form.findChild<TQVUserFieldDefsFrame*>());
      return result;
    });
  }
  static QString Text(TQVUserFieldDefsFrame& frame, const char* name) {
    if (auto* edit = frame.findChild<QLineEdit*>(name)) return edit->text();
    return frame.findChild<QComboBox*>(name)->currentText();
  }
  static void SetValue(TQVUserFieldDefsFrame& frame, int row, const char* value) {
    frame.ValuesGrid()->item(row, 0)->setText(value);
  }

  zin::ScopedRecordingDialogs dialogs;
  zin::uitest::ScopedOptions options;
  std::vector<Rename> renames;
  TUDFValueCascade Recorder() {
    return [this](const std::string& t, const std::string& f, const std::string& o,
                  const std::string& n) { renames.push_back({t, f, o, n}); };
  }
};

TEST_F(QVUserFieldDefsFrmeTest, OkSavesCaptionRuleAndValuesAndCascadesRenames) {
  AnswerWith(zin::mrOk, [](TQVUserFieldDefsFrame& frame) {
    EXPECT_EQ(Text(frame, "edtFieldalias"), "Colour");
    EXPECT_EQ(Text(frame, "cbFieldentryrule"), "Lookup and Edit");
    ASSERT_EQ(frame.ValuesGrid()->rowCount(), 2);
    EXPECT_EQ(frame.ValuesGrid()->item(0, 0)->text(), "Blue");
    EXPECT_EQ(frame.findChild<QLineEdit*>("edtFieldalias")->maxLength(), 58);
    frame.findChild<QLineEdit*>("edtFieldalias")->setText("Shade");
    SetValue(frame, 1, "Crimson");
    frame.AddValueRow("Green");  // added here: never cascaded
  });
  TUDFDialogResult result;
  ASSERT_TRUE(EditUserDefinedField("CEMPLOT", "UDA1", result, Recorder()));
  EXPECT_EQ(renames, (std::vector<Rename>{{"CEMPLOT", "UDA1", "Red", "Crimson"}}));
  EXPECT_EQ(result.FldAlias, "Shade");
  EXPECT_EQ(result.FldType, "L");
  EXPECT_EQ(result.FldVals, (std::vector<std::string>{"Blue", "Crimson", "Green"}));
  Store().ClearModels();
  EXPECT_EQ(Committed("select FIELDALIAS || FIELDENTRYRULE from SYSFIELD "
                      "where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA1'"),
            std::vector<std::string>{"ShadeL"});
  EXPECT_EQ(Committed("select FIELDVALUE from SYSFVAL where TABLENAME = 'CEMPLOT' "
                      "and FIELDNAME = 'UDA1' order by FIELDVALUE"),
            (std::vector<std::string>{"Blue", "Crimson", "Green"}));
}

TEST_F(QVUserFieldDefsFrmeTest, WrongEntriesSaveNothing) {
  AnswerWith(zin::mrOk, [](TQVUserFieldDefsFrame& frame) {
    frame.findChild<QLineEdit*>("edtFieldalias")->setText("Shade");
    SetValue(frame, 1, "blue");
  });
  TUDFDialogResult result;
  try {
    EditUserDefinedField("CEMPLOT", "UDA1", result, Recorder());
    FAIL() << "no error";
  } catch (const zin::EZinSimpleOrDetailException& e) {
    EXPECT_EQ(std::string(e.what()), kDuplicateValuesMessage + std::string("\r\n"));
  }
  EXPECT_TRUE(renames.empty());

  AnswerWith(zin::mrCancel, [](TQVUserFieldDefsFrame& frame) { SetValue(frame, 1, "Pink"); });
  EXPECT_FALSE(EditUserDefinedField("CEMPLOT", "UDA1", result, Recorder()));
  Store().ClearModels();
  EXPECT_EQ(Committed("select FIELDALIAS from SYSFIELD where TABLENAME = 'CEMPLOT' "
                      "and FIELDNAME = 'UDA1'"),
            std::vector<std::string>{"Colour"});
  EXPECT_EQ(Committed("select count(*) from SYSFVAL"), std::vector<std::string>{"2"});
}

TEST_F(QVUserFieldDefsFrmeTest, OnlyTextFieldsWithALookupRuleTakeValues) {
  TQVUserFieldDefsFrame frame;
  auto* rule = frame.findChild<QComboBox*>("cbFieldentryrule");
  TCustomSysfield* date = TSysFld::FindByTableandField("CEMPLOT", "UDD1");
  ASSERT_NE(date, nullptr);
  frame.DisplayData(*date);
  frame.EnableControls(true);
  EXPECT_FALSE(rule->isEnabled());
  EXPECT_FALSE(frame.ValuesGrid()->isEnabled());

  TCustomSysfield* text = TSysFld::FindByTableandField("CEMPLOT", "UDA2");
  frame.DisplayData(*text);
  frame.EnableControls(true);
  EXPECT_TRUE(rule->isEnabled());
  EXPECT_EQ(rule->currentText(), "Edit");
  EXPECT_FALSE(frame.ValuesGrid()->isEnabled());
  rule->setCurrentIndex(1);  // Lookup Only
  EXPECT_TRUE(frame.ValuesGrid()->isEnabled());
  rtl::TStringList errors;
  frame.ValidData(errors);
  EXPECT_EQ(errors.Text(), kLookupOnlyNeedsValuesMessage + std::string("\r\n"));
  frame.AddValueRow("  ");  // a blank row is a row
  errors.Clear();
  frame.ValidData(errors);
  EXPECT_EQ(errors.Count(), 0);
}

}  // namespace
}  // namespace cem

#include "commons/ui/ZinSetControlEditMode.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "commons/ui/IncCombo.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZINTestCurrencyEditv3.h"
#include "commons/ui/ZinEnabler.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/ui/ZinRadioGroup.h"

namespace zin {
namespace {

// A form with a panel of inputs, a hidden panel and a group box of buttons.
class EditModeForm : public ::testing::Test {
 protected:
  EditModeForm() {
    name = new QLineEdit("Smith", &panel);
    notes = new QPlainTextEdit("Moved in 1990", &panel);
    price = new TZINTestCurrencyEditv3(&panel);
    price->SetFloatValue(25);
    date = new TZINCalendarEdit(&panel);
    combo = new TIncCombo(&panel);
    combo->AddItemValuePair("Occupied", "1");
    combo->SetKeyValue("1");
    own_check = new TTestZinCheckBoxv3("Estimated", &panel);
    own_check->setChecked(true);
    plain_check = new QCheckBox("Veteran", &panel);
    plain_check->setChecked(true);
    radio = new QRadioButton("Cremated", &panel);
    radio->setChecked(true);
    hidden_edit = new QLineEdit(&hidden);
    hidden.hide();
    save = new QPushButton("Save", &buttons);
  }

  QWidget form;
  QFrame panel{&form};
  QWidget hidden{&form};
  QGroupBox buttons{&form};
  QLineEdit* name;
  QPlainTextEdit* notes;
  TZINTestCurrencyEditv3* price;
  TZINCalendarEdit* date;
  TIncCombo* combo;
  TTestZinCheckBoxv3* own_check;
  QCheckBox* plain_check;
  QRadioButton* radio;
  QLineEdit* hidden_edit;
  QPushButton* save;
  TZinSetControlEditMode mode;
};

TEST_F(EditModeForm, ReadOnlyModeLocksInputsWithTheReadOnlyColourAndEditModeFreesThem) {
  mode.SetControls(&form, false, false);
  EXPECT_TRUE(name->isReadOnly());
  EXPECT_TRUE(notes->isReadOnly());
  EXPECT_TRUE(combo->isReadOnly());
  EXPECT_EQ(TEnabler::ColorOf(name), mode.ReadOnlyColor());
  EXPECT_FALSE(price->isEnabled());
  EXPECT_TRUE(price->isReadOnly());
  EXPECT_EQ(price->palette().color(QPalette::Disabled, QPalette::Base), mode.ReadOnlyColor());
  EXPECT_FALSE(date->isEnabled());
  EXPECT_TRUE(own_check->isEnabled());  // keeps its look, refuses changes
  EXPECT_TRUE(own_check->ReadOnly());
  EXPECT_FALSE(plain_check->isEnabled());
  EXPECT_FALSE(radio->isEnabled());
  EXPECT_TRUE(hidden_edit->isReadOnly());  // not limited to visible controls

  mode.SetControls(&form, true, false);
  EXPECT_FALSE(name->isReadOnly());
  EXPECT_EQ(TEnabler::ColorOf(name), mode.EditableColor());
  EXPECT_TRUE(price->isEnabled());
  EXPECT_FALSE(price->isReadOnly());
  EXPECT_TRUE(date->isEnabled());
  EXPECT_FALSE(own_check->ReadOnly());
  EXPECT_TRUE(plain_check->isEnabled());
}

TEST_F(EditModeForm, IgnoredAndHiddenControlsKeepTheirStateWithEverythingInside) {
  mode.AddControlToIgnore(&panel);
  mode.SetControls(&form, false, true);
  EXPECT_FALSE(name->isReadOnly());
  EXPECT_FALSE(hidden_edit->isReadOnly());
  mode.RemoveControlToIgnore(nullptr);
  mode.SetControls(&form, false, false);
  EXPECT_TRUE(name->isReadOnly());
  EXPECT_TRUE(hidden_edit->isReadOnly());
}

TEST_F(EditModeForm, ClearEmptiesEveryInputAndButtonsFollowTheMode) {
  mode.ClearControls(&form);
  EXPECT_EQ(name->text(), "");
  EXPECT_EQ(notes->toPlainText(), "");
  EXPECT_EQ(price->text(), "");
  EXPECT_EQ(combo->text(), "");
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_FALSE(own_check->isChecked());
  EXPECT_FALSE(plain_check->isChecked());
  EXPECT_FALSE(radio->isChecked());  // unchecked although exclusive

  mode.SetButtonControls(&form, false);
  EXPECT_FALSE(save->isEnabled());
  EXPECT_TRUE(name->isEnabled());  // only buttons change
  mode.SetButtonControls(&form, true);
  EXPECT_TRUE(save->isEnabled());
}

TEST(ZinSetControlEditMode, ReadOnlyColourDependsOnTheScreenDepthOnly) {
  EXPECT_EQ(TZinSetControlEditMode::ReadOnlyColorFor(8), TEnabler::ButtonFaceColor());
  EXPECT_EQ(TZinSetControlEditMode::ReadOnlyColorFor(4), TEnabler::ButtonFaceColor());
  EXPECT_EQ(TZinSetControlEditMode::ReadOnlyColorFor(16), QColor(221, 221, 221));
  EXPECT_EQ(TZinSetControlEditMode::ReadOnlyColorFor(32), QColor(221, 221, 221));
}

}  // namespace
}  // namespace zin

/*
 * Tests switching a whole form between viewing and editing, clearing its inputs, and setting the
 * options of grid views. The fixture builds one form with many kinds of control, and the mode
 * object is given the form and reaches the controls nested in its panels. How a control is locked
 * depends on its kind: text inputs turn read-only and change colour, others are disabled, and the
 * rollout goes the opposite way. Ignored controls, and hidden ones on request, are passed over
 * together with what they contain.
 */
#include "commons/ui/ZinSetControlEditMode.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "commons/ui/IncCombo.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZINRollout.h"
#include "commons/ui/ZINTestCurrencyEditv3.h"
#include "commons/ui/ZinControlValues.h"
#include "commons/ui/ZinEnabler.h"
#include "commons/ui/ZinKeyedComboBox.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/ui/ZinRadioGroup.h"

namespace zin {
namespace {

// A form with a panel of inputs, a hidden panel and a group box of buttons.
class EditModeForm : public ::testing::Test {
 protected:
  // The controls are created with a parent that owns them, so the fixture deletes none. The inputs
  // that the clearing test checks start filled or checked, so that clearing them shows.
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
    rollout = new TZINRollout(&form);
  }

  QWidget form;
  // The containers are declared after the form so that they are destroyed before it. A parent
  // destroyed first would try to delete these members, which are not heap objects.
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
  TZINRollout* rollout;
  TZinSetControlEditMode mode;
};

TEST_F(EditModeForm, ReadOnlyModeLocksInputsWithTheReadOnlyColourAndEditModeFreesThem) {
  // The second argument is the edit mode and the third limits the change to visible controls.
  mode.SetControls(&form, false, false);
  EXPECT_TRUE(name->isReadOnly());
  EXPECT_TRUE(notes->isReadOnly());
  EXPECT_TRUE(combo->isReadOnly());
  EXPECT_EQ(TEnabler::ColorOf(name), mode.ReadOnlyColor());
  EXPECT_FALSE(price->isEnabled());
  EXPECT_TRUE(price->isReadOnly());
  // A disabled control is painted from the palette's Disabled group, so the read-only colour has
  // to be set there to be seen.
  EXPECT_EQ(price->palette().color(QPalette::Disabled, QPalette::Base), mode.ReadOnlyColor());
  EXPECT_FALSE(date->isEnabled());
  EXPECT_TRUE(own_check->isEnabled());  // keeps its look, refuses changes
  EXPECT_TRUE(own_check->ReadOnly());
  EXPECT_FALSE(plain_check->isEnabled());
  EXPECT_FALSE(radio->isEnabled());
  EXPECT_TRUE(hidden_edit->isReadOnly());  // not limited to visible controls
  EXPECT_TRUE(rollout->isEnabled());       // the list works while only viewing

  mode.SetControls(&form, true, false);
  EXPECT_FALSE(name->isReadOnly());
  EXPECT_EQ(TEnabler::ColorOf(name), mode.EditableColor());
  // The price edit was locked twice, by being disabled and by its read-only flag, and both have to
  // be undone.
  EXPECT_TRUE(price->isEnabled());
  EXPECT_FALSE(price->isReadOnly());
  EXPECT_TRUE(date->isEnabled());
  EXPECT_FALSE(own_check->ReadOnly());
  EXPECT_TRUE(plain_check->isEnabled());
  EXPECT_FALSE(rollout->isEnabled());  // and is locked while editing
}

TEST_F(EditModeForm, IgnoredAndHiddenControlsKeepTheirStateWithEverythingInside) {
  mode.AddControlToIgnore(&panel);
  // The edit called name is spared because its panel is on the ignore list, and hidden_edit
  // because the third argument leaves out hidden controls.
  mode.SetControls(&form, false, true);
  EXPECT_FALSE(name->isReadOnly());
  EXPECT_FALSE(hidden_edit->isReadOnly());
  // Passing nullptr empties the ignore list instead of removing one entry, so the panel's edit is
  // locked by the next call.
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

TEST_F(EditModeForm, ClearingAKeyedComboForgetsItsKeyAndRebuildsItsList) {
  auto* keyed = new TZinKeyedComboBox(&panel);
  keyed->addItem("Lot", 4);
  keyed->setCurrentIndex(0);
  // The key 4 is held twice, as the item's data and in the Tag property, and clearing has to reset
  // the tag as well as the current index.
  keyed->setProperty("Tag", 4);
  int fills = 0;
  // The list starts with one item and this handler leaves two, so a count of 2 afterwards shows
  // that the refill took place.
  keyed->OnInitPopup = [&fills](QComboBox* sender) {
    ++fills;
    sender->clear();
    sender->addItem("Lot", 4);
    sender->addItem("Row", 5);
  };
  auto* by_text = new QComboBox(&panel);
  // This tag marks a combo bound by its text and is not a key, so it must survive the clearing
  // that resets the keyed combo's tag to 0.
  by_text->setProperty("Tag", kComboBoundByText);
  by_text->addItem("North");
  mode.ClearControls(&form);
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(keyed->count(), 2);
  // Qt makes the first item added to an empty combo box the current one, so -1 here means that the
  // selection was cleared after the refill.
  EXPECT_EQ(keyed->currentIndex(), -1);
  EXPECT_EQ(ControlTag(keyed), 0);
  EXPECT_EQ(by_text->currentIndex(), -1);
  EXPECT_EQ(ControlTag(by_text), kComboBoundByText);  // still bound by its text
}

TEST(ZinSetControlEditMode, GridViewsFollowTheModeAndWhatMayBeAddedOrDeleted) {
  QTableView view;
  TZinSetControlEditMode mode;
  // The three flags are the edit mode, whether rows may be added and whether they may be deleted.
  mode.SetTableViewGridControl(&view, true, false, true);
  TGridViewOptions options = GridViewOptions(&view);
  EXPECT_TRUE(options.Editing);
  EXPECT_TRUE(options.ImmediateEditor);
  EXPECT_TRUE(options.Deleting);
  EXPECT_FALSE(options.Appending);
  EXPECT_FALSE(options.Inserting);
  // The new item row shows in edit mode even though adding is not allowed here.
  EXPECT_TRUE(options.NewItemRowVisible);
  EXPECT_TRUE(options.CellSelection);
  // With this trigger Qt opens the editor as soon as a cell becomes current, which is how the view
  // carries out ImmediateEditor.
  EXPECT_TRUE(view.editTriggers().testFlag(QAbstractItemView::CurrentChanged));
  EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectItems);

  // The banded view keeps its cell selection whatever the mode.
  mode.SetBandedTableViewGridControl(&view, false, true, true);
  options = GridViewOptions(&view);
  EXPECT_FALSE(options.Editing);
  // Outside edit mode the permissions count for nothing: adding and deleting were both allowed in
  // this call, yet both stay off.
  EXPECT_FALSE(options.Deleting);
  EXPECT_FALSE(options.Appending);
  EXPECT_FALSE(options.NewItemRowVisible);
  EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_TRUE(options.CellSelection);
  mode.SetBandedTableViewGridControl(&view, true, true, false);
  options = GridViewOptions(&view);
  EXPECT_TRUE(options.Appending);
  EXPECT_TRUE(options.Inserting);
  EXPECT_FALSE(options.Deleting);

  // These are the flags the banded view was first given, but here viewing also gives up cell
  // selection and selects whole rows.
  mode.SetTableViewGridControl(&view, false, true, true);
  options = GridViewOptions(&view);
  EXPECT_FALSE(options.Editing);
  EXPECT_FALSE(options.Appending);
  EXPECT_FALSE(options.CellSelection);
  EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST(ZinSetControlEditMode, ReadOnlyColourDependsOnTheScreenDepthOnly) {
  // The change comes somewhere above 8 bits and no later than 16: depths 4 and 8 use the button
  // face, while 16 and 32 share one fixed grey.
  EXPECT_EQ(TZinSetControlEditMode::ReadOnlyColorFor(8), TEnabler::ButtonFaceColor());
  EXPECT_EQ(TZinSetControlEditMode::ReadOnlyColorFor(4), TEnabler::ButtonFaceColor());
  EXPECT_EQ(TZinSetControlEditMode::ReadOnlyColorFor(16), QColor(221, 221, 221));
  EXPECT_EQ(TZinSetControlEditMode::ReadOnlyColorFor(32), QColor(221, 221, 221));
}

}  // namespace
}  // namespace zin

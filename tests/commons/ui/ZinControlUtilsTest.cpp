/*
 * Calls free helper functions for list boxes, combos, edits and check boxes on bare widgets that
 * are not shown. The tests share no fixture or state; each makes its controls, calls the helper
 * and reads the outcome back from the widget or from output parameters. Several run one after
 * another on the same widget, so the order of the steps matters within a test.
 */
#include "commons/ui/ZinControlUtils.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include "commons/ui/IncCombo.h"
#include "commons/ui/TestZINComboBox.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinOwnControls.h"

namespace zin {
namespace {

TEST(ZinControlUtilsTest, ListBoxSelectionBecomesAQuotedList) {
  QListWidget list;
  list.setSelectionMode(QAbstractItemView::MultiSelection);
  list.addItems({"A", "B", "C"});
  list.item(0)->setSelected(true);
  list.item(1)->setSelected(true);
  // Starts at a value that no selection can give, so the test sees that the count is really
  // written.
  int count = -1;
  std::string text;
  ListBoxSelectionToText(&list, ",", "'", false, nullptr, count, text);
  EXPECT_EQ(text, "'A','B'");
  EXPECT_EQ(count, 2);
  const rtl::TStringList values{"1", "2", "3"};
  // True takes all items whether selected or not, and the text comes from the value list by item
  // index instead of from the box.
  ListBoxSelectionToText(&list, ",", "", true, &values, count, text);
  EXPECT_EQ(text, "1,2,3");
  ClearListBoxSelection(&list);
  // The text still holds "1,2,3" from the call before; an empty selection has to overwrite it.
  ListBoxSelectionToText(&list, ",", "'", false, nullptr, count, text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(count, 0);
}

TEST(ZinControlUtilsTest, KeyValuesOfTheThreeComboKinds) {
  TTestZINComboBox box;
  box.setEditable(true);
  box.AddItemValuePair("Oak", "10");
  box.AddItemValuePair("Elm", "20");
  box.setCurrentIndex(-1);
  // Setting the edit text leaves the current index at -1, so the key "20" can only come from
  // looking the text up among the items.
  box.setEditText("Elm");  // typed, not selected
  EXPECT_EQ(GetComboKeyValue(&box), "20");
  box.setEditText("   ");
  EXPECT_EQ(GetComboKeyValue(&box), "");
  // A key that no item has clears both the selection and the text.
  SetComboKeyValue(&box, "99");
  EXPECT_EQ(box.currentIndex(), -1);
  EXPECT_EQ(box.currentText(), "");

  QComboBox plain;
  // A plain QComboBox carries its key as the item's user data; the number 7 comes back as text.
  plain.addItem("Oak", 7);
  EXPECT_EQ(GetComboKeyValue(&plain), "7");

  TIncCombo inc;
  inc.AddItemValuePair("Oak", "12");
  inc.AddItemValuePair("Elm", "x");
  SetComboKeyValue(&inc, "12");
  EXPECT_EQ(GetComboKeyValue(&inc), "12");
  EXPECT_EQ(GetComboKeyInt(&inc), 12);
  SetComboKeyValue(&inc, "x");
  // The key "x" is no number and reads as 0.
  EXPECT_EQ(GetComboKeyInt(&inc), 0);
  SetComboKeyValue(&inc, "none");
  EXPECT_EQ(inc.text(), "");
}

TEST(ZinControlUtilsTest, ValidateComboTextRefusesTextsThatAreNoItem) {
  TTestZINComboBox box;
  box.setEditable(true);
  box.AddItemValuePair("Oak", "10");
  box.AddItemValuePair("Elm", "20");
  box.setEditText("Oak");
  EXPECT_NO_THROW(ValidateComboText(&box, "", ""));
  box.setEditText("Pine");
  try {
    // The blank message falls back to the standard one, and the key "20" names the item to show
    // after the refusal, so "Pine" is replaced by "Elm".
    ValidateComboText(&box, " ", "20");
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(), kNotAValidRecordMessage);
  }
  EXPECT_EQ(box.currentText(), "Elm");
}

TEST(ZinControlUtilsTest, SmallHelpers) {
  QComboBox empty;
  // A combo without items reads back as csSimple even after csDropDownList was asked for.
  SetComboBoxStyle(&empty, TComboBoxStyle::csDropDownList);
  EXPECT_EQ(ComboBoxStyle(&empty), TComboBoxStyle::csSimple);

  QWidget form;
  auto* panel = new QWidget(&form);
  auto* edit = new QLineEdit(panel);
  // The edit sits inside the panel, so the search has to go up more than one parent; a control is
  // not its own child.
  EXPECT_TRUE(IsChildOf(edit, &form));
  EXPECT_FALSE(IsChildOf(edit, edit));

  edit->setText("Smith");
  edit->selectAll();
  ClearEditSelection(edit);
  EXPECT_FALSE(edit->hasSelectedText());

  QLineEdit source;
  source.setMaxLength(12);
  source.setObjectName("edtSource");
  QLineEdit target;
  target.setObjectName("edtTarget");
  // Properties such as the maximum length are copied, but the target keeps its own name.
  CloneComponent(&source, &target);
  EXPECT_EQ(target.maxLength(), 12);
  EXPECT_EQ(target.objectName(), "edtTarget");
}

TEST(ZinControlUtilsTest, EstimatedCheckBoxFollowsItsDateEdit) {
  TZINCalendarEdit date;
  TTestZinCheckBoxv3 est;
  est.setChecked(true);
  // The last argument says whether editing is allowed. An empty date unchecks the box and locks
  // it, a filled one unlocks it.
  UpdateDateEstCheckBox(&date, &est, true);  // editable, empty date
  EXPECT_FALSE(est.isChecked());
  EXPECT_TRUE(est.ReadOnly());
  date.setText("1/2/2020");
  UpdateDateEstCheckBox(&date, &est, true);
  EXPECT_FALSE(est.ReadOnly());
  UpdateDateEstCheckBox(&date, &est, false);
  EXPECT_FALSE(est.isEnabled());
  EXPECT_TRUE(est.ReadOnly());
  // A read-only date keeps the box disabled even when editing is allowed.
  date.setReadOnly(true);
  UpdateDateEstCheckBox(&date, &est, true);
  EXPECT_FALSE(est.isEnabled());
}

}  // namespace
}  // namespace zin

/*
 * Fills radio groups with caption and value pairs and checks their column layout, their selection
 * and their response to real mouse clicks. The selected value, the item index and the checked
 * button are three views of one selection, so the tests change one and read another.
 */
#include "commons/ui/ZinRadioGroup.h"

#include <gtest/gtest.h>

#include <QTest>

#include "commons/ui/UITestSupport.h"

namespace zin {
namespace {

TEST(ZinRadioGroupTest, ColumnsAreClampedAndFillTopToBottom) {
  TZinRadioGroup group;
  group.resize(300, 160);
  group.SetColumns(0);
  EXPECT_EQ(group.Columns(), 1);
  group.SetColumns(20);
  EXPECT_EQ(group.Columns(), 16);
  group.SetColumns(2);
  // Seven items in two columns need four rows (7 / 2 rounded up), so items 0 to 3 form the left
  // column and 4 to 6 the right one.
  for (int i = 0; i < 7; ++i)
    group.AddItemvaluePair("Item " + std::to_string(i), std::to_string(i));
  const auto& b = group.Buttons();
  ASSERT_EQ(b.size(), 7);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(b[i]->x(), b[0]->x()) << i;
  for (int i = 5; i < 7; ++i) EXPECT_EQ(b[i]->x(), b[4]->x()) << i;
  EXPECT_GT(b[4]->x(), b[0]->x());
  EXPECT_EQ(b[4]->y(), b[0]->y());
  EXPECT_GT(b[3]->y(), b[2]->y());
}

TEST(ZinRadioGroupTest, SelectedValueAndItemIndex) {
  TZinRadioGroup group;
  group.resize(200, 100);
  group.AddItemvaluePair("Yes", "Y");
  group.AddItemvaluePair("No", "N");
  group.AddItemvaluePair("Unknown", "U");
  group.SetSelectedValue("N");
  EXPECT_EQ(group.ItemIndex(), 1);
  EXPECT_TRUE(group.Buttons()[1]->isChecked());
  // The empty value matches no item and leaves the selection alone, whereas the unknown "Q" below
  // clears it.
  group.SetSelectedValue("");
  EXPECT_EQ(group.ItemIndex(), 1);
  group.SetSelectedValue("Q");
  EXPECT_EQ(group.ItemIndex(), -1);
  EXPECT_EQ(group.SelectedValue(), "");
  group.SetItemIndex(5);
  EXPECT_EQ(group.ItemIndex(), -1);
  for (auto* button : group.Buttons()) EXPECT_FALSE(button->isChecked());
}

TEST(ZinRadioGroupTest, ClickingSelectsAndDisablingMakesButtonsReadOnly) {
  TZinRadioGroup group;
  group.resize(200, 100);
  group.AddItemvaluePair("Yes", "Y");
  group.AddItemvaluePair("No", "N");
  group.show();
  QTest::mouseClick(group.Buttons()[1], Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_EQ(group.SelectedValue(), "N");
  group.SetGroupEnabled(false);
  // The buttons stay enabled but turn read-only, so the click still reaches the button and must be
  // refused there.
  EXPECT_TRUE(group.Buttons()[0]->ReadOnly());
  EXPECT_TRUE(group.Buttons()[0]->isEnabled());
  QTest::mouseClick(group.Buttons()[0], Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_EQ(group.SelectedValue(), "N");
}

}  // namespace
}  // namespace zin

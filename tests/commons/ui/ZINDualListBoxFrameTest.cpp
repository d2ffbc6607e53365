#include "commons/ui/ZINDualListBoxFrame.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

namespace zin {
namespace {

rtl::TStringList Lines(std::initializer_list<const char*> lines) {
  rtl::TStringList list;
  for (const char* line : lines) list.Add(line);
  return list;
}

std::string Joined(const rtl::TStringList& list) {
  std::string text;
  for (int i = 0; i < list.Count(); ++i) text += (i ? "," : "") + list[i];
  return text;
}

void Select(QListWidget* list, const char* text) {
  auto found = list->findItems(text, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << text;
  list->setCurrentItem(found.first());
}

TEST(ZINDualListBoxFrameTest, EditBringsViewAlongAndRemovingViewTakesEditBack) {
  TZINDualListBoxFrame frame;
  frame.SetAllItems(Lines({"qv_edit_graves=N", "qv_view_graves=N", "qv_view_reports=N"}));
  EXPECT_EQ(frame.AllItems().Count(), 3);
  Select(frame.lbAll, "qv_edit_graves");
  frame.actAddButtonExecute();
  EXPECT_EQ(Joined(frame.ThisRecordItems()), "qv_edit_graves,qv_view_graves");
  EXPECT_EQ(Joined(frame.AllItems()), "qv_view_reports");

  Select(frame.lbThisRecord, "qv_view_graves");
  frame.actRemoveButtonExecute();
  EXPECT_EQ(frame.ThisRecordItems().Count(), 0);
  EXPECT_EQ(frame.AllItems().Count(), 3);
}

TEST(ZINDualListBoxFrameTest, WithoutThePairingItemsMoveOneAtATime) {
  TZINDualListBoxFrame frame;
  frame.DeleteVieworEditAlso = false;
  frame.SetAllItems(Lines({"qv_edit_graves", "qv_view_graves"}));
  Select(frame.lbAll, "qv_edit_graves");
  frame.actAddButtonExecute();
  EXPECT_EQ(Joined(frame.ThisRecordItems()), "qv_edit_graves");
  EXPECT_EQ(Joined(frame.AllItems()), "qv_view_graves");
}

TEST(ZINDualListBoxFrameTest, ChosenItemsLeaveAllAndButtonsFollowTheLists) {
  TZINDualListBoxFrame frame;
  frame.SetAllItems(Lines({"A=1", "B=2", "C=3"}));
  frame.SetThisRecordItems(Lines({"B"}));
  EXPECT_EQ(Joined(frame.AllItems()), "A,C");
  EXPECT_FALSE(frame.btnAdd->isEnabled());
  EXPECT_TRUE(frame.btnRemoveAll->isEnabled());
  frame.actAddAllExecute();
  EXPECT_EQ(frame.AllItems().Count(), 0);
  EXPECT_FALSE(frame.btnAddAll->isEnabled());
  frame.actRemoveAllExecute();
  EXPECT_EQ(Joined(frame.AllItems()), "A,B,C");
  EXPECT_FALSE(frame.btnRemoveAll->isEnabled());
}

}  // namespace
}  // namespace zin

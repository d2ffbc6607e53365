/*
 * Checks a frame that moves items between a list of all items and the list of those chosen for a
 * record. Each test fills the lists, selects a row in the list widget found by objectName, runs an
 * action directly or through a menu, and compares the resulting lists. The selection must come
 * before the action, because a single move acts on the current row. The buttons and menu items are
 * checked to follow the state of the lists.
 */
#include "commons/ui/ZINDualListBoxFrame.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "commons/ui/UITestSupport.h"

namespace zin {
namespace {

using uitest::Child;

rtl::TStringList Lines(std::initializer_list<const char*> lines) {
  rtl::TStringList list;
  for (const char* line : lines) list.Add(line);
  return list;
}

// Puts a list into one comma-separated text, so that one comparison covers both its content and
// its order.
std::string Joined(const rtl::TStringList& list) {
  std::string text;
  for (int i = 0; i < list.Count(); ++i) text += (i ? "," : "") + list[i];
  return text;
}

// Exactly one row must match, so a missing or duplicate text fails. ASSERT_EQ returns from this
// helper only: first() is not reached on an empty result, but the calling test goes on.
void Select(QListWidget* list, const char* text) {
  auto found = list->findItems(text, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << text;
  list->setCurrentItem(found.first());
}

TEST(ZINDualListBoxFrameTest, EditBringsViewAlongAndRemovingViewTakesEditBack) {
  TZINDualListBoxFrame frame;
  // The part from "=" on is not in the lists read back: "qv_edit_graves=N" comes back as
  // "qv_edit_graves".
  frame.SetAllItems(Lines({"qv_edit_graves=N", "qv_view_graves=N", "qv_view_reports=N"}));
  EXPECT_EQ(frame.AllItems().Count(), 3);
  Select(&Child<QListWidget>(frame, "lbAll"), "qv_edit_graves");
  frame.actAddButtonExecute();
  EXPECT_EQ(Joined(frame.ThisRecordItems()), "qv_edit_graves,qv_view_graves");
  EXPECT_EQ(Joined(frame.AllItems()), "qv_view_reports");

  // The pairing also works in reverse: the edit item cannot stay chosen without its view item, so
  // removing one row returns both and the count goes from 1 to 3.
  Select(&Child<QListWidget>(frame, "lbThisRecord"), "qv_view_graves");
  frame.actRemoveButtonExecute();
  EXPECT_EQ(frame.ThisRecordItems().Count(), 0);
  EXPECT_EQ(frame.AllItems().Count(), 3);
}

TEST(ZINDualListBoxFrameTest, WithoutThePairingItemsMoveOneAtATime) {
  TZINDualListBoxFrame frame;
  // DeleteVieworEditAlso is on unless changed, as the test above relies on; it must be off before
  // the move.
  frame.DeleteVieworEditAlso = false;
  frame.SetAllItems(Lines({"qv_edit_graves", "qv_view_graves"}));
  Select(&Child<QListWidget>(frame, "lbAll"), "qv_edit_graves");
  frame.actAddButtonExecute();
  EXPECT_EQ(Joined(frame.ThisRecordItems()), "qv_edit_graves");
  EXPECT_EQ(Joined(frame.AllItems()), "qv_view_graves");
}

TEST(ZINDualListBoxFrameTest, ChosenItemsLeaveAllAndButtonsFollowTheLists) {
  TZINDualListBoxFrame frame;
  frame.SetAllItems(Lines({"A=1", "B=2", "C=3"}));
  // The chosen items are set after the full list, since they are taken out of it. "B" matches the
  // entry "B=2" by its name.
  frame.SetThisRecordItems(Lines({"B"}));
  EXPECT_EQ(Joined(frame.AllItems()), "A,C");
  // Add needs a selected row and none is selected yet, while Remove All needs only a list that is
  // not empty.
  EXPECT_FALSE(Child<QPushButton>(frame, "btnAdd").isEnabled());
  EXPECT_TRUE(Child<QPushButton>(frame, "btnRemoveAll").isEnabled());
  frame.actAddAllExecute();
  EXPECT_EQ(frame.AllItems().Count(), 0);
  EXPECT_FALSE(Child<QPushButton>(frame, "btnAddAll").isEnabled());
  frame.actRemoveAllExecute();
  // B was chosen before A and C, yet it returns to its place between them.
  EXPECT_EQ(Joined(frame.AllItems()), "A,B,C");
  EXPECT_FALSE(Child<QPushButton>(frame, "btnRemoveAll").isEnabled());
}

// Joins the item texts with "|" and writes a separator as "-", so one comparison covers texts,
// order and grouping.
std::string MenuTexts(const QMenu* menu) {
  std::string text;
  for (const QAction* item : menu->actions()) {
    text += (text.empty() ? "" : "|") + (item->isSeparator() ? "-" : item->text().toStdString());
  }
  return text;
}

// Returns the menu's own action, still owned by the menu, or null if no item has that text.
QAction* MenuItem(const QMenu* menu, const char* text) {
  for (QAction* item : menu->actions()) {
    if (item->text() == text) return item;
  }
  return nullptr;
}

TEST(ZINDualListBoxFrameTest, TheListMenusRunTheButtonsAndFollowTheirState) {
  TZINDualListBoxFrame frame;
  EXPECT_EQ(MenuTexts(&Child<QMenu>(frame, "pmAll")), "Add -->");
  EXPECT_EQ(MenuTexts(&Child<QMenu>(frame, "pmThisRecord")),
            "Move Up|Move Down|-|<-- Remove|Property");
  frame.SetAllItems(Lines({"A", "B"}));
  // Both actions are fetched once and checked again after each step, so their state must change in
  // place.
  QAction* add = MenuItem(&Child<QMenu>(frame, "pmAll"), "Add -->");
  QAction* remove = MenuItem(&Child<QMenu>(frame, "pmThisRecord"), "<-- Remove");
  EXPECT_FALSE(add->isEnabled());
  Select(&Child<QListWidget>(frame, "lbAll"), "A");
  EXPECT_TRUE(add->isEnabled());
  add->trigger();
  EXPECT_EQ(Joined(frame.ThisRecordItems()), "A");
  Select(&Child<QListWidget>(frame, "lbThisRecord"), "A");
  EXPECT_TRUE(Child<QAction>(frame, "actProperty").isEnabled());
  EXPECT_TRUE(remove->isEnabled());
  remove->trigger();
  EXPECT_EQ(frame.ThisRecordItems().Count(), 0);
  EXPECT_FALSE(remove->isEnabled());
  EXPECT_FALSE(Child<QAction>(frame, "actProperty").isEnabled());
}

}  // namespace
}  // namespace zin

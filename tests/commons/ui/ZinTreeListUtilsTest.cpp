/*
 * Covers helpers that fill trees from separated paths, find nodes by text, size list columns and
 * switch tab pages. The tree tests turn the widget into an indented text with the state number of
 * each node, so structure and state are compared in one go. The column tests fix the widget's
 * width and compare exact pixels, and the page test counts change signals to see whether a switch
 * really took place.
 */
#include "commons/ui/ZinTreeListUtils.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QTabBar>

namespace zin {
namespace {

// "text:state" of each node, children indented under their parent.
std::string Outline(const QTreeWidgetItem* item, int depth = 0) {
  // The two overloads work together: the tree version starts this one at depth 0 for each top
  // node, and it calls itself one level deeper for the children.
  std::string text = std::string(depth * 2, ' ') + item->text(0).toStdString() + ":" +
                     std::to_string(item->data(0, kStateIndexRole).toInt()) + "\n";
  for (int i = 0; i < item->childCount(); ++i) text += Outline(item->child(i), depth + 1);
  return text;
}

std::string Outline(const QTreeWidget& tree) {
  std::string text;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) text += Outline(tree.topLevelItem(i));
  return text;
}

TEST(ZinTreeListUtilsTest, FillsATreeFromPathsWithAndWithoutTheLeaves) {
  rtl::TStringList paths;
  for (const char* line : {"A\\B\\C", "A\\B\\D", "A\\E", "F"}) paths.Add(line);
  QTreeWidget tree;
  FillTreeFromPaths(&tree, true, "\\", paths);
  // Shared beginnings are merged into one node. State 2 marks a node with children, 1 one without.
  EXPECT_EQ(Outline(tree), "A:2\n  B:2\n    C:1\n    D:1\n  E:1\nF:1\n");
  // A second fill replaces the first. Without the leaves, A\B\C and A\B\D both end at B, A\E ends
  // at A, and F leaves nothing; B now has no children, so its state drops to 1.
  FillTreeFromPaths(&tree, false, "\\", paths);
  EXPECT_EQ(Outline(tree), "A:2\n  B:1\n");
  EXPECT_EQ(NodePath(tree.topLevelItem(0)->child(0), "\\"), "A\\B");
}

TEST(ZinTreeListUtilsTest, AQuotedPartKeepsItsSeparator) {
  rtl::TStringList paths;
  // Unescaped, the line is Reports\"Sales\2026"\Summary=1. The quotes hold Sales\2026 together and
  // are dropped, as is the =1 after the last part.
  paths.Add("Reports\\\"Sales\\2026\"\\Summary=1");
  QTreeWidget tree;
  FillTreeFromPaths(&tree, true, "\\", paths);
  EXPECT_EQ(Outline(tree), "Reports:2\n  Sales\\2026:2\n    Summary:1\n");
}

TEST(ZinTreeListUtilsTest, SelectsEveryNodeOfThatText) {
  rtl::TStringList paths;
  for (const char* line : {"A\\X", "B\\X"}) paths.Add(line);
  QTreeWidget tree;
  tree.setSelectionMode(QAbstractItemView::MultiSelection);
  FillTreeFromPaths(&tree, true, "\\", paths);
  SelectTreeNodeByText(&tree, "X");
  EXPECT_EQ(tree.selectedItems().size(), 2);
  SelectTreeNodeByText(nullptr, "X");
}

TEST(ZinTreeListUtilsTest, StretchingShrinksTheColumnDownToOnePixel) {
  QTreeWidget list;
  list.setColumnCount(2);
  list.header()->setStretchLastSection(false);
  list.resize(300, 200);
  list.show();
  list.setColumnWidth(0, 250);
  list.setColumnWidth(1, 200);
  StretchListViewColumn(&list, -1, false);  // an empty list: no scroll bar
  // Column 0 leaves 300 - 250 = 50 pixels, and 4 more go off, giving 46.
  EXPECT_EQ(list.columnWidth(1), 300 - 250 - 4);
  list.setColumnWidth(0, 400);
  StretchListViewColumn(&list, -1, false);
  // Column 0 alone is now wider than the list, so the remainder is negative and the width stops at
  // 1.
  EXPECT_EQ(list.columnWidth(1), 1);
}

TEST(ZinTreeListUtilsTest, ProportionalColumnsFollowTheirWeights) {
  QTreeWidget list;
  list.setColumnCount(2);
  list.header()->setStretchLastSection(false);
  list.resize(404, 200);
  list.headerItem()->setData(0, kColumnWeightRole, 1);
  list.headerItem()->setData(1, kColumnWeightRole, 3);
  ProportionalListViewColumns(&list);
  // The weights 1 and 3 share 404 pixels: 404 / 4 = 101 for one part, 303 for three.
  EXPECT_EQ(list.columnWidth(0), 101);
  // 303 by weight, then the last column gives back the room of the frame.
  EXPECT_EQ(list.columnWidth(1), 303 - 4);
}

TEST(ZinTreeListUtilsTest, ARefusedPageChangeLeavesThePage) {
  QTabWidget pages;
  pages.addTab(new QLabel("one"), "One");
  pages.addTab(new QLabel("two"), "Two");
  int changes = 0;
  QObject::connect(&pages, &QTabWidget::currentChanged, [&] { ++changes; });
  EXPECT_FALSE(ActivatePageWithEvents(&pages, 1, [](bool& allow) { allow = false; }));
  EXPECT_EQ(pages.currentIndex(), 0);
  EXPECT_EQ(changes, 0);
  // Page 0 is already current, so nothing changes and the answer is false.
  EXPECT_FALSE(ActivatePageWithEvents(&pages, 0));
  EXPECT_TRUE(ActivatePageWithEvents(&pages, 1, [](bool&) {}));
  EXPECT_EQ(pages.currentIndex(), 1);
  EXPECT_EQ(changes, 1);
  SetAllTabsVisible(&pages, false);
  EXPECT_FALSE(pages.tabBar()->isTabVisible(0));
  // Hiding the tabs must not move the user to another page.
  EXPECT_EQ(pages.currentIndex(), 1);
}

}  // namespace
}  // namespace zin

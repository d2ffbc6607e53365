/*
 * Builds trees from separated paths, reads and selects their nodes, sizes list columns and
 * switches tab pages. FillTreeFromPaths feeds each path level by level to CompareLevel, which
 * tells from the previous path whether a new node is needed and at which depth.
 * ProportionalListViewColumns sets the widths by weight and leaves the remainder to
 * StretchListViewColumn. The functions keep no state between calls; what lasts is stored in the
 * widgets and their item data.
 */
#include "commons/ui/ZinTreeListUtils.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTabBar>
#include <cmath>

#include "commons/ui/ZinLockWindow.h"
#include "commons/utils/ZinStringsLists.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

int Level(const QTreeWidgetItem* item) {
  int level = 0;
  for (const QTreeWidgetItem* p = item->parent(); p != nullptr; p = p->parent()) ++level;
  return level;
}

// A new node starts as a leaf with state 1 and raises its parent to 2, so the states are right
// after each insertion.
QTreeWidgetItem* AddNode(QTreeWidget* tree, QTreeWidgetItem* parent, const std::string& text) {
  auto* item = parent == nullptr ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(parent);
  item->setText(0, QString::fromStdString(text));
  item->setData(0, kStateIndexRole, 1);
  if (parent != nullptr) parent->setData(0, kStateIndexRole, 2);
  return item;
}

}  // namespace

// Expects at least level + 1 parts, and calls for levels 0, 1, 2 in turn for one path. Each call
// then leaves the previous path long enough for the next, and Add puts the new part exactly at
// index level.
void CompareLevel(int level, const rtl::TStringList& parts, rtl::TStringList& previous,
                  std::string& text, int& found_level) {
  found_level = -1;
  text.clear();
  for (int j = 0; j <= level; ++j) {
    if (previous.Count() < level + 1) {
      found_level = level;
      text = parts[level];
      previous.Add(parts[level]);
      return;
    }
    if (previous[j] != parts[j]) {
      found_level = j;
      text = parts[j];
      previous.SetStrings(j, parts[j]);
      // Blanking the deeper parts makes an equally named child under a new parent count as new.
      // After A, B, X the path A, C, X turns the previous path into A, C, blank at level 1, so X
      // is found again at level 2.
      for (int k = j + 1; k < previous.Count(); ++k) previous.SetStrings(k, "");
      return;
    }
  }
}

// Each path is compared with the one before it only, so paths with a common prefix must be
// adjacent to share nodes. With "/" and include_last, the lines A/B, C, A/D give two separate A
// nodes.
void FillTreeFromPaths(QTreeWidget* tree, bool include_last, const std::string& separator,
                       const rtl::TStringList& paths) {
  tree->setUpdatesEnabled(false);
  try {
    tree->clear();
    rtl::TStringList previous;
    QTreeWidgetItem* last = nullptr;
    for (int line = 0; line < paths.Count(); ++line) {
      const std::string& whole = paths[line];
      const std::string name = whole.find('=') == std::string::npos ? whole : paths.Names(line);
      rtl::TStringList parts;
      SplitQuoted(name, separator, parts);
      if (parts.Count() == 0 || (parts.Count() == 1 && !include_last)) continue;
      const int used = include_last ? parts.Count() : parts.Count() - 1;
      for (int i = 0; i < used; ++i) {
        std::string text;
        int level = -1;
        CompareLevel(i, parts, previous, text, level);
        // This prefix already has its node from the previous path.
        if (level < 0) continue;
        if (last == nullptr || (last->parent() == nullptr && level == 0)) {
          last = AddNode(tree, nullptr, text);
        } else if (level == Level(last)) {
          last = AddNode(tree, last->parent(), text);
        } else if (level == Level(last) + 1) {
          last = AddNode(tree, last, text);
        } else {
          // The new node is shallower than the last one, so climb to the ancestor at its level and
          // add it beside that. With the last node at A/B/C, a level of 1 stops at B and adds
          // under A; a level of 0 stops at A and adds a top-level node.
          QTreeWidgetItem* ancestor = last->parent();
          while (ancestor != nullptr && Level(ancestor) > level) ancestor = ancestor->parent();
          QTreeWidgetItem* under = ancestor == nullptr ? nullptr : ancestor->parent();
          last = AddNode(tree, under, text);
        }
      }
    }
  } catch (...) {
    // Updates must be switched on again before the exception leaves, or the tree would stay
    // frozen. It keeps the nodes added so far.
    tree->setUpdatesEnabled(true);
    tree->repaint();
    throw;
  }
  tree->setUpdatesEnabled(true);
}

std::string NodePath(const QTreeWidgetItem* node, const std::string& separator) {
  if (node == nullptr) return {};
  std::string path = node->text(0).toStdString();
  for (const QTreeWidgetItem* p = node->parent(); p != nullptr; p = p->parent()) {
    const std::string text = p->text(0).toStdString();
    if (!rtl::Trim(text).empty()) path = text + separator + path;
  }
  return rtl::Trim(path);
}

void SelectTreeNodeByText(QTreeWidget* tree, const std::string& text) {
  if (tree == nullptr) return;
  const QString wanted = QString::fromStdString(text);
  // The search goes on after a match, so with several matches the last one ends up current.
  // Whether the earlier ones stay selected depends on the tree's selection mode.
  for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
    if ((*it)->text(0) != wanted) continue;
    (*it)->setExpanded(false);
    tree->setCurrentItem(*it);
    (*it)->setSelected(true);
  }
}

void StretchListViewColumn(QTreeWidget* list, int column_index, bool scroll_bar_when_full) {
  const int columns = list->columnCount();
  if (columns == 0) return;
  int sum = 0;
  for (int i = 0; i < columns; ++i) sum += list->columnWidth(i);
  // Both -1 and an index past the end fall back to the last column.
  const int column = column_index >= 0 && column_index < columns - 1 ? column_index : columns - 1;
  ScreenLock lock;
  // An empty list has a row hint of -1; the lower bound of 1 keeps the division below valid.
  const int row_height = std::max(1, list->sizeHintForRow(0));
  const int visible_rows = list->viewport()->height() / row_height;
  const int items = list->topLevelItemCount();
  const bool scroll_bar = scroll_bar_when_full ? items >= visible_rows : items > visible_rows;
  const int extra = list->width() - sum - (scroll_bar ? 21 : 4);
  const int width = list->columnWidth(column);
  // A list 400 wide with three columns of 100 and no scroll bar has 96 to spare, so the column
  // becomes 196. At a width of 200 the result would be -4, and the column gets 1.
  const int stretched = extra + width > 0 ? width + extra : 1;
  // The header would otherwise keep a style's minimum section width.
  if (stretched < list->header()->minimumSectionSize()) list->header()->setMinimumSectionSize(1);
  list->setColumnWidth(column, stretched);
}

void ProportionalListViewColumns(QTreeWidget* list) {
  const int columns = list->columnCount();
  QTreeWidgetItem* header = list->headerItem();
  int sum = 0;
  for (int i = 0; i < columns; ++i) sum += header->data(i, kColumnWeightRole).toInt();
  if (sum <= 0) {
    StretchListViewColumn(list, 0, false);
    return;
  }
  for (int i = 0; i < columns; ++i) {
    // Weights 1 and 3 in a list 400 wide give 100 and 300. The final stretch then trims the last
    // column to 296 without a scroll bar, which also absorbs rounding differences.
    const double share = double(list->width()) * header->data(i, kColumnWeightRole).toInt() / sum;
    list->setColumnWidth(i, static_cast<int>(std::lround(share)));
  }
  StretchListViewColumn(list, -1, false);
}

bool ActivatePageWithEvents(QTabWidget* pages, int page,
                            const std::function<void(bool& allow_change)>& on_changing) {
  if (pages->currentIndex() == page) return false;
  // Starts as true, so a handler that leaves the flag alone agrees to the change.
  bool allow = true;
  if (on_changing) on_changing(allow);
  if (!allow) return false;
  pages->setCurrentIndex(page);
  return true;
}

void SetAllTabsVisible(QTabWidget* pages, bool visible) {
  // Only the tab buttons go: the pages stay reachable through the current index.
  for (int i = 0; i < pages->count(); ++i) pages->tabBar()->setTabVisible(i, visible);
}

}  // namespace zin

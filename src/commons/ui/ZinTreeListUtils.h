// Helpers the framework's forms share for trees, lists and page controls:
// filling a tree from path-like names, a node's path, selecting nodes by
// text, sizing list columns to fill the list or by weights, switching tab
// pages through an asking handler, and showing or hiding all tabs.
// A list view is a QTreeWidget used as a flat list; a column's weight is the
// header item's data kColumnWeightRole. UI thread only.
#pragma once

#include <QTabWidget>
#include <QTreeWidget>
#include <functional>
#include <string>

#include "rtl/StringList.h"

namespace zin {

// Tree items filled from paths carry 1 (a leaf) or 2 (a node with children).
inline constexpr int kStateIndexRole = Qt::UserRole + 78;
inline constexpr int kColumnWeightRole = Qt::UserRole + 79;

// Compares the first `level` + 1 parts of a path with the previous path and
// updates it: `found_level` is the first differing level (or `level` when the
// previous path is shorter) with its text, -1 when equal up to `level`.
void CompareLevel(int level, const rtl::TStringList& parts, rtl::TStringList& previous,
                  std::string& text, int& found_level);
// Clears the tree and adds one node per distinct path prefix. Each line's
// name part (the whole line when it has no "=") is split at `separator`
// (quoted parts kept together); without `include_last` the last part of each
// path is left out, and a path of one part adds nothing.
void FillTreeFromPaths(QTreeWidget* tree, bool include_last, const std::string& separator,
                       const rtl::TStringList& paths);
// The node's text after its ancestors' texts (blank ones skipped), each
// followed by the separator, trimmed.
std::string NodePath(const QTreeWidgetItem* node, const std::string& separator);
// Collapses and selects every node whose text equals `text`.
void SelectTreeNodeByText(QTreeWidget* tree, const std::string& text);
// Lets one column (the last unless `column_index` names another but the last)
// take the width the others leave, allowing for a vertical scroll bar when
// the list is full (`scroll_bar_when_full`) or over full; at least 1 pixel.
void StretchListViewColumn(QTreeWidget* list, int column_index, bool scroll_bar_when_full);
// Shares the width by the columns' weights, then stretches the last column;
// with all weights 0 the first column is stretched.
void ProportionalListViewColumns(QTreeWidget* list);
// Makes `page` current after `on_changing` (when given) allowed it; false
// when it already was current or the change was refused. The tab widget's
// currentChanged signal is the change event.
bool ActivatePageWithEvents(QTabWidget* pages, int page,
                            const std::function<void(bool& allow_change)>& on_changing = {});
void SetAllTabsVisible(QTabWidget* pages, bool visible);

}  // namespace zin

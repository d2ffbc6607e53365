// The list of a browse/edit form, whatever control shows it.
//
// A list form shows its page either in a plain list (`lvDisplay`, a
// QTreeWidget used as a flat list view) or in a grid (`cxgDisplay`, a
// QTableWidget); both may be attached, and every operation acts on each
// attached control. Every row carries the model it shows: a list item holds it
// in its data (kRowModelRole of column 0), a grid row in the data of its
// cell in column 0. The controls belong to the list form; the models to the
// store. UI thread only.
#pragma once

#include <QTableWidget>
#include <QTreeWidget>
#include <functional>

namespace zin {

class TCustomModel;

// The item data role that holds a row's model.
inline constexpr int kRowModelRole = Qt::UserRole + 77;

// Fills the columns of a new list item.
using TZinListViewItemDisplayEvent = std::function<void(QObject* sender, QTreeWidgetItem* item)>;
// Fills the cells of a new grid row; the model is already in column 0.
using TZinListViewDevExDisplayEvent =
    std::function<void(QObject* sender, int item_index, TCustomModel* data)>;

class TZinBusinessRollupListView {
 public:
  TZinBusinessRollupListView() = default;
  TZinBusinessRollupListView(const TZinBusinessRollupListView&) = delete;
  TZinBusinessRollupListView& operator=(const TZinBusinessRollupListView&) = delete;

  QTreeWidget* lvDisplay = nullptr;
  QTableWidget* cxgDisplay = nullptr;
  TZinListViewItemDisplayEvent OnDisplayListViewitem;
  TZinListViewDevExDisplayEvent OnDisplayDevExItem;

  bool ListViewAssigned() const { return lvDisplay != nullptr || cxgDisplay != nullptr; }
  int ItemCount() const;
  int FocusedItemIndex() const;
  void SetFocusedItemIndex(int index);
  // The grid's current row when a grid is attached, else the list's selected item.
  int SelectedItemIndex() const;
  // Below 0: ignored.
  void SetSelectedItemIndex(int index);
  bool CanFocus() const;

  void Clear();
  // Updates off while a page is added, on again afterwards.
  void StartUpdates();
  void EndUpdates();
  void DisplayItemInList(TCustomModel* data);
  // The model of row `index`, -1 for the selected row; nullptr when none.
  TCustomModel* SelectedData(int index) const;
  // The row that holds `data` (the grid's answer wins); -1 when none.
  int FindData(const TCustomModel* data) const;
  void Setfocus();
  // Nothing on the initial focusing; else the controls that can take the focus.
  void FocusListView(bool initial_focus);
  // With `adjust_evenly` the columns share the width by their weights; else
  // one column (the last when out of range) takes what the others leave.
  void AdjustListViewColumns(bool adjust_evenly, bool test_equal, int column_to_adjust);
};

}  // namespace zin

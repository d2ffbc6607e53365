// The list of a browse/edit form, whatever view shows it.
//
// The adapter owns the list's model (`BrowseListModel`: the columns and the
// copies of the page's rows) and shows it in the table view of the list form
// it is attached to (`lvDisplay`, a QTableView used as a flat list or a
// grid). The form counts, selects, focuses, fills and searches rows through
// it. The view belongs to the list form; when the list form goes, the
// adapter lets go of it. UI thread only.
#pragma once

#include <QPointer>
#include <QTableView>
#include <memory>
#include <string>

#include "commons/ui/BrowseListModel.h"

namespace zin {

class TCustomModel;

class TZinBusinessRollupListView {
 public:
  TZinBusinessRollupListView();
  ~TZinBusinessRollupListView();
  TZinBusinessRollupListView(const TZinBusinessRollupListView&) = delete;
  TZinBusinessRollupListView& operator=(const TZinBusinessRollupListView&) = delete;

  // Shows the model in `view` (nullptr: detaches the view shown so far).
  void Attach(QTableView* view);
  QTableView* lvDisplay() const { return view_; }
  BrowseListModel& Model() { return *model_; }
  const BrowseListModel& Model() const { return *model_; }

  bool ListViewAssigned() const { return view_ != nullptr; }
  int ItemCount() const { return model_->RowCount(); }
  // The view's current row; -1 without one.
  int FocusedItemIndex() const;
  void SetFocusedItemIndex(int index);
  // The selected row; -1 when none.
  int SelectedItemIndex() const;
  // Below 0: ignored. Selects the row and scrolls it into view.
  void SetSelectedItemIndex(int index);
  bool CanFocus() const;

  void Clear() { model_->Clear(); }
  // The rows displayed until EndUpdates reach the view as one page.
  void StartUpdates() { model_->BeginPage(); }
  void EndUpdates() { model_->EndPage(); }
  void DisplayItemInList(const TCustomModel& data) { model_->Append(data); }
  // The list's copy of row `index`, -1 for the selected row; nullptr when
  // none. Valid until the list is cleared or refilled.
  TCustomModel* SelectedData(int index) const;
  // The row whose values equal `data`'s; -1 when none.
  int FindData(const TCustomModel& data) const { return model_->FindRow(data); }
  // The header text of a column; empty outside the columns.
  std::string ColumnCaption(int column) const;
  void Setfocus();
  // Nothing on the initial focusing; else the view when it can take the focus.
  void FocusListView(bool initial_focus);
  // With `adjust_evenly` the columns share the width by their weights and the
  // last takes what rounding leaves; else one column (the last when out of
  // range) takes what the others leave, never less than its own width.
  void AdjustListViewColumns(bool adjust_evenly, int column_to_adjust);

 private:
  std::unique_ptr<BrowseListModel> model_;
  QPointer<QTableView> view_;
};

}  // namespace zin

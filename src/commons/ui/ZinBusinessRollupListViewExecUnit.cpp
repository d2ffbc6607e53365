/*
 * Keeps the rows in a model of its own and drives a table view that it merely borrows. Counts and
 * row data come from the model, while selection, focus and column widths live in the view, so
 * those methods work only between Attach and the end of the view. The QPointer turns null when the
 * view is destroyed; from then on queries answer -1, false or nullptr and commands do nothing.
 */
#include "commons/ui/ZinBusinessRollupListViewExecUnit.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <cmath>

namespace zin {

namespace {

// isVisible is also false when a parent is hidden, so a list on a hidden page does not count as
// focusable.
bool Focusable(const QWidget* widget) {
  return widget->isEnabled() && widget->isVisible() && widget->focusPolicy() != Qt::NoFocus;
}

}  // namespace

TZinBusinessRollupListView::TZinBusinessRollupListView()
    : model_(std::make_unique<BrowseListModel>()) {}

// Takes the model out of the view while the model still exists; the members are destroyed after
// this body.
TZinBusinessRollupListView::~TZinBusinessRollupListView() { Attach(nullptr); }

void TZinBusinessRollupListView::Attach(QTableView* view) {
  // The old view loses its model only if it still shows this one; a model set by other code stays.
  if (view_ != nullptr && view_->model() == model_.get()) view_->setModel(nullptr);
  view_ = view;
  if (view_ == nullptr) return;
  view_->setModel(model_.get());
  // Widths are set after setModel, because the header has no columns to size before it.
  for (int i = 0; i < model_->ColumnCount(); ++i) {
    view_->setColumnWidth(i, model_->Column(i).width);
  }
}

int TZinBusinessRollupListView::FocusedItemIndex() const {
  if (view_ == nullptr) return -1;
  const QModelIndex current = view_->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void TZinBusinessRollupListView::SetFocusedItemIndex(int index) {
  if (view_ == nullptr) return;
  // NoUpdate moves the current row without touching the selection, so FocusedItemIndex and
  // SelectedItemIndex can differ.
  view_->selectionModel()->setCurrentIndex(model_->index(index, 0), QItemSelectionModel::NoUpdate);
}

int TZinBusinessRollupListView::SelectedItemIndex() const {
  if (view_ == nullptr) return -1;
  const QModelIndexList rows = view_->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TZinBusinessRollupListView::SetSelectedItemIndex(int index) {
  // An index past the last row is ignored just like a negative one, and the earlier selection
  // stays.
  if (view_ == nullptr || index < 0 || index >= ItemCount()) return;
  const QModelIndex row = model_->index(index, 0);
  view_->selectionModel()->setCurrentIndex(
      row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->scrollTo(row);
}

bool TZinBusinessRollupListView::CanFocus() const { return view_ != nullptr && Focusable(view_); }

TCustomModel* TZinBusinessRollupListView::SelectedData(int index) const {
  if (view_ == nullptr) return nullptr;
  return model_->Row(index == -1 ? SelectedItemIndex() : index);
}

std::string TZinBusinessRollupListView::ColumnCaption(int column) const {
  return column >= 0 && column < model_->ColumnCount() ? model_->Column(column).header
                                                       : std::string();
}

void TZinBusinessRollupListView::Setfocus() {
  if (CanFocus()) view_->setFocus();
}

void TZinBusinessRollupListView::FocusListView(bool initial_focus) {
  if (!initial_focus) Setfocus();
}

void TZinBusinessRollupListView::AdjustListViewColumns(bool adjust_evenly, int column_to_adjust) {
  if (view_ == nullptr) return;
  const int columns = model_->ColumnCount();
  if (columns == 0) return;
  QHeaderView* header = view_->horizontalHeader();
  // With 4 columns, column 3 stretches when `adjust_evenly` is set or when the requested column is
  // -1 or 7; a request for 1 is taken as given.
  const int stretched = adjust_evenly || column_to_adjust < 0 || column_to_adjust >= columns
                            ? columns - 1
                            : column_to_adjust;
  if (adjust_evenly) {
    int sum = 0;
    for (int i = 0; i < columns; ++i) sum += model_->Column(i).weight;
    const int width = view_->viewport()->width();
    // Weights 1, 2, 1 in a 401 pixel viewport give 100 and 201 pixels, and the last column gets
    // the remaining 100. The mode becomes Interactive first, since a stretched section ignores a
    // set width. A weight sum of 0 skips the loop and so the division.
    for (int i = 0; sum > 0 && i < columns - 1; ++i) {
      header->setSectionResizeMode(i, QHeaderView::Interactive);
      view_->setColumnWidth(
          i, static_cast<int>(std::lround(double(width) * model_->Column(i).weight / sum)));
    }
  }
  // The header gives the stretched column what the others leave, scroll bar
  // included, and follows every later resize itself; but when the others
  // leave less than the column's own width it keeps that width and the list
  // scrolls, rather than squeezing the column until nothing of it can be read.
  // (A resize of the list comes back here.)
  int others = 0;
  for (int i = 0; i < columns; ++i) {
    if (i != stretched && !header->isSectionHidden(i)) others += header->sectionSize(i);
  }
  // With a 500 pixel viewport and 420 taken by the others, 80 are left: a column whose own width
  // is 100 does not stretch but keeps its 100, and the list scrolls.
  const int own = model_->Column(stretched).width;
  const bool room = view_->viewport()->width() - others >= own;
  for (int i = 0; i < columns; ++i) {
    header->setSectionResizeMode(
        i, i == stretched && room ? QHeaderView::Stretch : QHeaderView::Interactive);
  }
  // Works only because the loop above has already made this column Interactive.
  if (!room) view_->setColumnWidth(stretched, own);
}

}  // namespace zin

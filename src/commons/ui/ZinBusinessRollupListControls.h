// The list part of the record task form (`TZINBusinessRollupForm`): setting
// up the grid of a list form (single row selection, no editing, no grid
// lines, rows drawn by the form), hearing its clicks, and the order a click
// on a column header asks for.
//
// The list form and its grid belong to the form (Qt owns them); the grid's
// draw delegate belongs to the grid. `TZinBusinessRollupListView` is the
// form's; this part only attaches it. UI thread only.
#pragma once

#include <QStyleOptionViewItem>
#include <functional>

class QObject;
class QTableView;
class QWidget;

namespace zin {

class TZinBusinessRollupListView;

// What the form wants to hear of its list.
struct BusinessRollupListEvents {
  std::function<void()> double_clicked;
  std::function<void()> clicked;
  // The selection changed.
  std::function<void()> selection_changed;
  std::function<void(int column)> column_clicked;
  // How row `row` is drawn.
  std::function<void(int row, QStyleOptionViewItem& option)> draw_row;
};

// Sets up every grid inside `list_form` (in a page control, only inside its
// first page) and attaches `list_view` to it; `key_filter` watches the
// grid's events (keys and resizes), and `context` (the form) ends the
// connections when it goes. Throws rtl::EAssertionFailed for a page control
// without pages.
void AttachBusinessRollupList(QWidget* list_form, TZinBusinessRollupListView& list_view,
                              QObject* key_filter, QObject* context,
                              const BusinessRollupListEvents& events);

// The column the list is sorted by and its direction. Each form keeps its
// own, so that a click in one open form never turns the order of another.
class ListSortState {
 public:
  // No column sorted yet; the next one sorts ascending.
  void Reset() {
    last_column_ = -1;
    ascending_ = true;
  }
  // A click on `column`: the column sorted last turns its direction,
  // another sorts ascending.
  void Click(int column) {
    if (column == last_column_) {
      ascending_ = !ascending_;
    } else {
      ascending_ = true;
      last_column_ = column;
    }
  }
  bool Ascending() const { return ascending_; }

 private:
  int last_column_ = -1;
  bool ascending_ = true;
};

}  // namespace zin

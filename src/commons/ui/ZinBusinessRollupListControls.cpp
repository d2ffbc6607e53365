/*
 * Finds the grid in a list form and makes it ready for browsing. AttachBusinessRollupList walks
 * down through tab pages and child widgets until it meets a table view, then hands it to
 * AttachGrid. That sets the view's behaviour, gives it the list view's model and ties its signals
 * to the form's callbacks. Drawing takes another path: the delegate asks `draw_row` whenever a
 * row's style is prepared. Callbacks left empty are skipped.
 */
#include "commons/ui/ZinBusinessRollupListControls.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>

#include "commons/ui/ZinBusinessRollupListViewExecUnit.h"
#include "rtl/Exceptions.h"

namespace zin {

namespace {

// Draws the list's rows the way the form says.
class ListDrawDelegate : public QStyledItemDelegate {
 public:
  ListDrawDelegate(std::function<void(int, QStyleOptionViewItem&)> draw_row, QObject* parent)
      : QStyledItemDelegate(parent), draw_row_(std::move(draw_row)) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    // The base class fills the option from the model first, so that `draw_row_` can override its
    // fonts and colours; in the other order its changes would be overwritten.
    QStyledItemDelegate::initStyleOption(option, index);
    if (draw_row_) draw_row_(index.row(), *option);
  }

 private:
  std::function<void(int, QStyleOptionViewItem&)> draw_row_;
};

void AttachGrid(QTableView* list, TZinBusinessRollupListView& list_view, QObject* key_filter,
                QObject* context, const BusinessRollupListEvents& events) {
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->verticalHeader()->hide();
  list->setShowGrid(false);
  list->setWordWrap(false);
  list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list->installEventFilter(key_filter);
  list->setAlternatingRowColors(false);
  // The list is passed as parent because setItemDelegate does not take ownership.
  list->setItemDelegate(new ListDrawDelegate(events.draw_row, list));
  list->horizontalHeader()->setSectionsClickable(true);
  list->horizontalHeader()->setHighlightSections(false);
  // Attach has to come before the selectionChanged connection below: setModel gives the view a new
  // selection model, and a connection made earlier would not hear it.
  list_view.Attach(list);
  // Each lambda holds its own copy of the callback, so `events` need not outlive this call.
  QObject::connect(list, &QTableView::doubleClicked, context, [on = events.double_clicked] {
    if (on) on();
  });
  QObject::connect(list, &QTableView::clicked, context, [on = events.clicked] {
    if (on) on();
  });
  QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, context,
                   [on = events.selection_changed] {
                     if (on) on();
                   });
  QObject::connect(list->horizontalHeader(), &QHeaderView::sectionClicked, context,
                   [on = events.column_clicked](int column) {
                     if (on) on(column);
                   });
}

}  // namespace

void AttachBusinessRollupList(QWidget* list_form, TZinBusinessRollupListView& list_view,
                              QObject* key_filter, QObject* context,
                              const BusinessRollupListEvents& events) {
  // Tested before the general child walk, which would otherwise descend into the pages behind the
  // first as well.
  if (auto* tabs = qobject_cast<QTabWidget*>(list_form)) {
    if (tabs->count() == 0) {
      throw rtl::EAssertionFailed(
          "There must be at least one page control defined in the list view form");
    }
    AttachBusinessRollupList(tabs->widget(0), list_view, key_filter, context, events);
    return;
  }
  if (auto* list = qobject_cast<QTableView*>(list_form)) {
    AttachGrid(list, list_view, key_filter, context, events);
    return;
  }
  // Children can also be layouts or other plain objects; the cast passes over them.
  for (QObject* child : list_form->children()) {
    if (auto* widget = qobject_cast<QWidget*>(child)) {
      AttachBusinessRollupList(widget, list_view, key_filter, context, events);
    }
  }
}

}  // namespace zin

/*
 * Turns the edit state and the list's position into enabled and disabled tool bar actions. The
 * constructor binds the keys and adds a hidden label for the filter mark; after that the form
 * pushes state in, through ApplyEditActions for the record commands and UpdateSteps or the
 * disabling methods for the steps. The enabled flags of the borrowed actions are the only place
 * that state is kept, so CanSave and CanEdit read it back from them. ActionForListKey only picks
 * the action for a key and does not look at whether it is enabled.
 */
#include "commons/ui/ZinBusinessRollupActions.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QToolBar>
#include <QWidget>

#include "commons/ui/ZinBrowseEditState.h"

namespace zin {

BusinessRollupActions::BusinessRollupActions(const Set& actions, QToolBar* tool_bar, QWidget* form)
    : actions_(actions), tool_bar_(tool_bar) {
  // Ctrl+S saves and Esc cancels while the focus is in this form, so that a
  // form stacked over another, or a list form elsewhere in the window, never
  // answers the same key.
  actions_.save->setShortcut(QKeySequence::Save);
  actions_.cancel->setShortcut(QKeySequence(Qt::Key_Escape));
  for (QAction* action : {actions_.save, actions_.cancel}) {
    // Qt judges this context by the widgets an action was added to, so the action must also be
    // added to the form; on the tool bar alone the key would not answer from the form's other
    // controls.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    form->addAction(action);
  }
  auto* filter_mark = new QLabel(tool_bar_);
  filter_mark->setObjectName("lblActiveFilter");
  filter_mark->setContentsMargins(8, 0, 8, 0);
  filter_mark_ = tool_bar_->addWidget(filter_mark);
  filter_mark_->setVisible(false);
}

bool BusinessRollupActions::CanSave() const { return actions_.save->isEnabled(); }

bool BusinessRollupActions::CanEdit() const { return actions_.edit->isEnabled(); }

void BusinessRollupActions::SetActiveFilterName(const std::string& name) {
  // A widget on a tool bar shows and hides through its action.
  if (auto* mark = qobject_cast<QLabel*>(tool_bar_->widgetForAction(filter_mark_)))
    mark->setText(name.empty() ? QString() : "Filter: " + QString::fromStdString(name));
  filter_mark_->setVisible(!name.empty());
}

void BusinessRollupActions::ApplyEditActions(const BrowseEditActions& allowed) {
  actions_.cancel->setEnabled(allowed.cancel);
  actions_.save->setEnabled(allowed.save);
  actions_.new_record->setEnabled(allowed.new_record);
  actions_.edit->setEnabled(allowed.edit);
  actions_.delete_record->setEnabled(allowed.delete_record);
}

void BusinessRollupActions::UpdateSteps(const Position& position) {
  actions_.prior_page->setEnabled(!position.bof);
  actions_.next_page->setEnabled(!position.eof);
  // On the last page the end is its last row: with 40 rows, row 39 is the end and row 38 is not.
  // Fewer than two rows leave nowhere to go, whatever is selected.
  const bool at_end =
      position.eof && (position.selected == position.count - 1 || position.count < 2);
  const bool at_start = position.bof && position.selected <= 0;
  actions_.next_record->setEnabled(position.idle && !at_end);
  actions_.last_record->setEnabled(position.idle && !at_end);
  actions_.prior_record->setEnabled(position.idle && !at_start);
  actions_.first_record->setEnabled(position.idle && !at_start);
  // First page follows the record position, not just bof: on the first page with row 5 selected it
  // stays enabled, although Prior page is off.
  actions_.first_page->setEnabled(position.idle && !at_start);
  actions_.last_page->setEnabled(position.idle && !at_end);
}

void BusinessRollupActions::Disable(std::initializer_list<QAction*> actions) {
  for (QAction* action : actions) action->setEnabled(false);
}

void BusinessRollupActions::DisableSteps() {
  Disable({actions_.prior_record, actions_.next_record, actions_.next_page, actions_.prior_page,
           actions_.first_page, actions_.last_page, actions_.last_record, actions_.first_record});
}

void BusinessRollupActions::DisableStepsForNewSearch() {
  Disable({actions_.first_page, actions_.last_page, actions_.prior_page, actions_.next_page,
           actions_.prior_record, actions_.next_record});
}

void BusinessRollupActions::KeepOnlyFirstAndLastPage() {
  Disable({actions_.prior_record, actions_.next_record, actions_.prior_page, actions_.next_page,
           actions_.last_record, actions_.first_record});
}

QAction* BusinessRollupActions::ActionForListKey(int key, int selected, int count) const {
  switch (key) {
    case Qt::Key_Up:
      return actions_.prior_record;
    case Qt::Key_Down:
      return actions_.next_record;
    case Qt::Key_PageUp:
      // Within the page the list pages itself; at its top the prior record
      // is on the page before.
      return selected <= 0 ? actions_.prior_record : nullptr;
    case Qt::Key_PageDown:
      return selected == count - 1 || count < 2 ? actions_.next_record : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace zin

// The browse/edit form's record and page moves: the navigation actions and
// the list's keys.
#include "commons/ui/ZinBusinessRollupFrm.h"

#include <QKeyEvent>

#include <QAction>

#include "commons/ui/ZinBusinessRollupActions.h"

namespace zin {

// Navigation actions.

void TZINBusinessRollupForm::actNextRecordExecute() {
  if (!FZINListView->ListViewAssigned()) return;
  // Without a selection the index is -1, so Next starts at row 0.
  int row = FZINListView->SelectedItemIndex() + 1;
  // With 20 rows and row 19 selected, row becomes 20: the next page is loaded and its row 0 is
  // taken. An empty page ends the move before anything is selected.
  if (row >= FZINListView->ItemCount()) {
    NextPage();
    row = 0;
    if (!HasListRows()) return;
  }
  SelectRow(row);
  DisplayCurrentItem();
  AfterNavigate();
}

void TZINBusinessRollupForm::actPriorRecordExecute() {
  if (!FZINListView->ListViewAssigned()) return;
  // Row 0 gives -1 and no selection gives -2; both go to the prior page.
  int row = FZINListView->SelectedItemIndex() - 1;
  if (row < 0) {
    PriorPage();
    if (!HasListRows()) return;
    // Counted after PriorPage, because the last row depends on how many rows the new page holds.
    row = FZINListView->ItemCount() - 1;
  }
  SelectRow(row);
  DisplayCurrentItem();
  AfterNavigate();
}

// Stays on the page shown; only actFirstPageExecute changes the page.
void TZINBusinessRollupForm::actFirstRecordExecute() {
  if (!FZINListView->ListViewAssigned()) return;
  SelectRow(0);
  DisplayCurrentItem();
  AfterNavigate();
}

void TZINBusinessRollupForm::actLastRecordExecute() {
  if (!FZINListView->ListViewAssigned()) return;
  SelectRow(FZINListView->ItemCount() - 1);
  DisplayCurrentItem();
  AfterNavigate();
}

void TZINBusinessRollupForm::actNextPageExecute() {
  if (!FZINListView->ListViewAssigned()) return;
  NextPage();
  SelectRow(0);
  // Runs for an empty page as well, so that the display follows the list, whereas AfterNavigate
  // needs rows.
  DisplayCurrentItem();
  if (HasListRows()) AfterNavigate();
}

void TZINBusinessRollupForm::actPriorPageExecute() {
  if (!FZINListView->ListViewAssigned()) return;
  PriorPage();
  SelectRow(0);
  DisplayCurrentItem();
  if (HasListRows()) AfterNavigate();
}

void TZINBusinessRollupForm::actFirstPageExecute() {
  if (!FZINListView->ListViewAssigned()) return;
  FirstPage();
  SelectRow(0);
  DisplayCurrentItem();
  if (HasListRows()) AfterNavigate();
}

void TZINBusinessRollupForm::actLastPageExecute() {
  if (!FZINListView->ListViewAssigned()) return;
  LastPage();
  // The count belongs to the page LastPage has just loaded, so this line cannot move above it.
  SelectRow(FZINListView->ItemCount() - 1);
  DisplayCurrentItem();
  if (HasListRows()) AfterNavigate();
}

void TZINBusinessRollupForm::ListKeyDown(QKeyEvent* event, bool& handled) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    handled = true;
    ListDblClick();
    return;
  }
  QAction* action = actions_->ActionForListKey(event->key(), FZINListView->SelectedItemIndex(),
                                               FZINListView->ItemCount());
  if (action == nullptr) return;
  // The key counts as handled even when its action is disabled; otherwise the table view would
  // move its own selection past the form's rules.
  handled = true;
  if (action->isEnabled()) action->trigger();
}

bool TZINBusinessRollupForm::eventFilter(QObject* watched, QEvent* event) {
  // The list's own size decides the column widths, once its layout placed it.
  if (event->type() == QEvent::Resize && watched == FZINListView->lvDisplay()) {
    FZINListView->AdjustListViewColumns(FAdjustListViewEvenly, FListViewColumnToAdjust);
  }
  if (event->type() == QEvent::KeyPress && watched == FZINListView->lvDisplay()) {
    bool handled = false;
    ListKeyDown(static_cast<QKeyEvent*>(event), handled);
    // Returning true keeps the key from the view. A resize is never swallowed here, since the view
    // still has to lay itself out.
    if (handled) return true;
  }
  return TZINCustomForm::eventFilter(watched, event);
}

}  // namespace zin

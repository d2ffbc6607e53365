// The browse/edit form's record and page moves: the navigation actions and
// the list's keys.
#include "commons/ui/ZinBusinessRollupFrm.h"

#include <QKeyEvent>

#include "ui_ZinBusinessRollupFrm.h"

namespace zin {

// Navigation actions.

void TZINBusinessRollupForm::actNextRecordExecute() {
  if (!FZINListView->ListViewAssigned()) return;
  int row = FZINListView->SelectedItemIndex() + 1;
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
  int row = FZINListView->SelectedItemIndex() - 1;
  if (row < 0) {
    PriorPage();
    if (!HasListRows()) return;
    row = FZINListView->ItemCount() - 1;
  }
  SelectRow(row);
  DisplayCurrentItem();
  AfterNavigate();
}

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
  SelectRow(FZINListView->ItemCount() - 1);
  DisplayCurrentItem();
  if (HasListRows()) AfterNavigate();
}

void TZINBusinessRollupForm::ListKeyDown(QKeyEvent* event, bool& handled) {
  const int selected = FZINListView->SelectedItemIndex();
  const int count = FZINListView->ItemCount();
  auto run = [&](QAction* action) {
    handled = true;
    if (action->isEnabled()) action->trigger();
  };
  switch (event->key()) {
    case Qt::Key_Up:
      run(FUi->actPriorRecord);
      break;
    case Qt::Key_Down:
      run(FUi->actNextRecord);
      break;
    case Qt::Key_PageUp:
      if (selected <= 0) run(FUi->actPriorRecord);
      break;
    case Qt::Key_PageDown:
      if (selected == count - 1 || count < 2) run(FUi->actNextRecord);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      handled = true;
      ListDblClick();
      break;
    default:
      break;
  }
}

bool TZINBusinessRollupForm::eventFilter(QObject* watched, QEvent* event) {
  // The list's own size decides the column widths, once its layout placed it.
  if (event->type() == QEvent::Resize && watched == FZINListView->lvDisplay()) {
    FZINListView->AdjustListViewColumns(FAdjustListViewEvenly, FListViewColumnToAdjust);
  }
  if (event->type() == QEvent::KeyPress && watched == FZINListView->lvDisplay()) {
    bool handled = false;
    ListKeyDown(static_cast<QKeyEvent*>(event), handled);
    if (handled) return true;
  }
  return TZINCustomForm::eventFilter(watched, event);
}

}  // namespace zin

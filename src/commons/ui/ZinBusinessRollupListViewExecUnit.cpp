#include "commons/ui/ZinBusinessRollupListViewExecUnit.h"

#include "commons/ui/ZinTreeListUtils.h"

namespace zin {

namespace {

TCustomModel* ModelOf(const QVariant& value) {
  return static_cast<TCustomModel*>(value.value<void*>());
}

bool Focusable(const QWidget* widget) {
  return widget->isEnabled() && widget->isVisible() && widget->focusPolicy() != Qt::NoFocus;
}

}  // namespace

int TZinBusinessRollupListView::ItemCount() const {
  if (lvDisplay != nullptr) return lvDisplay->topLevelItemCount();
  if (cxgDisplay != nullptr) return cxgDisplay->rowCount();
  return 0;
}

int TZinBusinessRollupListView::FocusedItemIndex() const {
  if (lvDisplay != nullptr) {
    QTreeWidgetItem* item = lvDisplay->currentItem();
    return item == nullptr ? -1 : lvDisplay->indexOfTopLevelItem(item);
  }
  if (cxgDisplay != nullptr) return cxgDisplay->currentRow();
  return -1;
}

void TZinBusinessRollupListView::SetFocusedItemIndex(int index) {
  if (cxgDisplay != nullptr) cxgDisplay->setCurrentCell(index, 0);
  if (lvDisplay != nullptr) lvDisplay->setCurrentItem(lvDisplay->topLevelItem(index));
}

int TZinBusinessRollupListView::SelectedItemIndex() const {
  if (cxgDisplay != nullptr) return cxgDisplay->currentRow();
  if (lvDisplay != nullptr) {
    const QList<QTreeWidgetItem*> selected = lvDisplay->selectedItems();
    return selected.isEmpty() ? -1 : lvDisplay->indexOfTopLevelItem(selected.first());
  }
  return -1;
}

void TZinBusinessRollupListView::SetSelectedItemIndex(int index) {
  if (index < 0) return;
  if (lvDisplay != nullptr) {
    if (QTreeWidgetItem* item = lvDisplay->topLevelItem(index)) {
      lvDisplay->setCurrentItem(item);
      item->setSelected(true);
      lvDisplay->scrollToItem(item);
    }
  }
  if (cxgDisplay != nullptr) cxgDisplay->setCurrentCell(index, 0);
}

bool TZinBusinessRollupListView::CanFocus() const {
  if (cxgDisplay != nullptr) return Focusable(cxgDisplay);
  if (lvDisplay != nullptr) return Focusable(lvDisplay);
  return false;
}

void TZinBusinessRollupListView::Clear() {
  if (lvDisplay != nullptr) lvDisplay->clear();
  if (cxgDisplay != nullptr) cxgDisplay->setRowCount(0);
}

void TZinBusinessRollupListView::StartUpdates() {
  if (cxgDisplay != nullptr) cxgDisplay->setUpdatesEnabled(false);
}

void TZinBusinessRollupListView::EndUpdates() {
  if (cxgDisplay != nullptr) cxgDisplay->setUpdatesEnabled(true);
}

void TZinBusinessRollupListView::DisplayItemInList(TCustomModel* data) {
  if (lvDisplay != nullptr) {
    auto* item = new QTreeWidgetItem(lvDisplay);
    item->setData(0, kRowModelRole, QVariant::fromValue(static_cast<void*>(data)));
    if (OnDisplayListViewitem) OnDisplayListViewitem(lvDisplay, item);
  }
  if (cxgDisplay != nullptr) {
    const int row = cxgDisplay->rowCount();
    cxgDisplay->insertRow(row);
    auto* cell = new QTableWidgetItem;
    cell->setData(kRowModelRole, QVariant::fromValue(static_cast<void*>(data)));
    cxgDisplay->setItem(row, 0, cell);
    if (OnDisplayDevExItem) OnDisplayDevExItem(cxgDisplay, row, data);
  }
}

TCustomModel* TZinBusinessRollupListView::SelectedData(int index) const {
  if (lvDisplay != nullptr) {
    const int row = index == -1 ? SelectedItemIndex() : index;
    QTreeWidgetItem* item = row < 0 ? nullptr : lvDisplay->topLevelItem(row);
    return item == nullptr ? nullptr : ModelOf(item->data(0, kRowModelRole));
  }
  if (cxgDisplay != nullptr) {
    const int row = index == -1 ? cxgDisplay->currentRow() : index;
    if (row < 0 || row >= cxgDisplay->rowCount()) return nullptr;
    QTableWidgetItem* cell = cxgDisplay->item(row, 0);
    return cell == nullptr ? nullptr : ModelOf(cell->data(kRowModelRole));
  }
  return nullptr;
}

int TZinBusinessRollupListView::FindData(const TCustomModel* data) const {
  int found = -1;
  if (lvDisplay != nullptr) {
    for (int i = 0; i < lvDisplay->topLevelItemCount(); ++i) {
      if (ModelOf(lvDisplay->topLevelItem(i)->data(0, kRowModelRole)) == data) {
        found = i;
        break;
      }
    }
  }
  if (cxgDisplay != nullptr) {
    found = -1;
    for (int i = 0; i < cxgDisplay->rowCount(); ++i) {
      QTableWidgetItem* cell = cxgDisplay->item(i, 0);
      if (cell != nullptr && ModelOf(cell->data(kRowModelRole)) == data) {
        found = i;
        break;
      }
    }
  }
  return found;
}

void TZinBusinessRollupListView::Setfocus() {
  if (cxgDisplay != nullptr && Focusable(cxgDisplay)) cxgDisplay->setFocus();
  if (lvDisplay != nullptr && Focusable(lvDisplay)) lvDisplay->setFocus();
}

void TZinBusinessRollupListView::FocusListView(bool initial_focus) {
  if (initial_focus) return;
  if (lvDisplay != nullptr && Focusable(lvDisplay)) lvDisplay->setFocus();
  if (cxgDisplay != nullptr && Focusable(cxgDisplay)) cxgDisplay->setFocus();
}

void TZinBusinessRollupListView::AdjustListViewColumns(bool adjust_evenly, bool test_equal,
                                                       int column_to_adjust) {
  if (lvDisplay == nullptr) return;
  if (adjust_evenly) {
    ProportionalListViewColumns(lvDisplay);
  } else {
    StretchListViewColumn(lvDisplay, column_to_adjust, test_equal);
  }
}

}  // namespace zin

#include "commons/ui/ZINDualListBoxFrame.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace zin {

namespace {

std::string TextOf(QListWidget* list, int row) { return list->item(row)->text().toStdString(); }

bool Holds(QListWidget* list, const QString& text) {
  return !list->findItems(text, Qt::MatchExactly).isEmpty();
}

std::string ReplaceFirst(std::string text, const std::string& what, const std::string& with) {
  const auto at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// A control that runs `action` and follows its enabled state.
void Follow(QAction* action, QWidget* control) {
  control->setEnabled(action->isEnabled());
  QObject::connect(action, &QAction::enabledChanged, control, &QWidget::setEnabled);
}

// A menu item with its own caption that runs `action` and follows its state.
void AddMenuItem(QMenu* menu, const char* caption, QAction* action) {
  QAction* item = menu->addAction(caption);
  item->setEnabled(action->isEnabled());
  QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
  QObject::connect(action, &QAction::enabledChanged, item, &QAction::setEnabled);
}

void ShowMenuOf(QListWidget* list, QMenu* menu) {
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(
      list, &QWidget::customContextMenuRequested, menu,
      [list, menu](const QPoint& at) { menu->popup(list->viewport()->mapToGlobal(at)); });
}

}  // namespace

TZINDualListBoxFrame::TZINDualListBoxFrame(QWidget* parent) : QWidget(parent) {
  setObjectName("TZINDualListBoxFrame");
  lblAllCodes = new QLabel("All", this);
  lblAllCodes->setObjectName("lblAllCodes");
  lblThisRecordCodes = new QLabel("This Record", this);
  lblThisRecordCodes->setObjectName("lblThisRecordCodes");
  lbAll = new QListWidget(this);
  lbAll->setObjectName("lbAll");
  lbAll->setSortingEnabled(true);
  lbThisRecord = new QListWidget(this);
  lbThisRecord->setObjectName("lbThisRecord");
  auto action = [this](const char* name, const char* caption, const char* hint,
                       void (TZINDualListBoxFrame::*handler)()) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setToolTip(hint);
    if (handler != nullptr)
      connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
  };
  actAddButton =
      action("actAddButton", ">", "Add Item", &TZINDualListBoxFrame::actAddButtonExecute);
  actRemoveButton =
      action("actRemoveButton", "<", "Remove Item", &TZINDualListBoxFrame::actRemoveButtonExecute);
  actAddAll = action("actAddAll", ">>", "Add All Items", &TZINDualListBoxFrame::actAddAllExecute);
  actRemoveAll =
      action("actRemoveAll", "<<", "Remove All Items", &TZINDualListBoxFrame::actRemoveAllExecute);
  actProperty = action("actProperty", "Property", "", nullptr);
  auto button = [this](const char* name, QAction* a) {
    auto* b = new QPushButton(a->text(), this);
    b->setObjectName(name);
    b->setToolTip(a->toolTip());
    b->setMaximumWidth(40);
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    Follow(a, b);
    return b;
  };
  btnAdd = button("btnAdd", actAddButton);
  btnRemove = button("btnRemove", actRemoveButton);
  btnAddAll = button("btnAddAll", actAddAll);
  btnRemoveAll = button("btnRemoveAll", actRemoveAll);
  pmAll = new QMenu(this);
  pmAll->setObjectName("pmAll");
  AddMenuItem(pmAll, "Add -->", actAddButton);
  pmThisRecord = new QMenu(this);
  pmThisRecord->setObjectName("pmThisRecord");
  pmThisRecord->addAction("Move Up");
  pmThisRecord->addAction("Move Down");
  pmThisRecord->addSeparator();
  AddMenuItem(pmThisRecord, "<-- Remove", actRemoveButton);
  pmThisRecord->addAction(actProperty);
  ShowMenuOf(lbAll, pmAll);
  ShowMenuOf(lbThisRecord, pmThisRecord);
  auto* buttons = new QVBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {btnAdd, btnRemove, btnAddAll, btnRemoveAll}) buttons->addWidget(b);
  buttons->addStretch(1);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblAllCodes, 0, 0);
  layout->addWidget(lblThisRecordCodes, 0, 2);
  layout->addWidget(lbAll, 1, 0);
  layout->addLayout(buttons, 1, 1);
  layout->addWidget(lbThisRecord, 1, 2);

  connect(lbAll, &QListWidget::itemSelectionChanged, this, [this] { actUpdateUIExecute(); });
  connect(lbThisRecord, &QListWidget::itemSelectionChanged, this, [this] { actUpdateUIExecute(); });
  connect(lbAll, &QListWidget::itemDoubleClicked, this, [this] {
    actUpdateUIExecute();
    if (actAddButton->isEnabled()) actAddButtonExecute();
  });
  connect(lbThisRecord, &QListWidget::itemDoubleClicked, this, [this] {
    actUpdateUIExecute();
    if (actRemoveButton->isEnabled()) actRemoveButtonExecute();
  });
  actUpdateUIExecute();
}

rtl::TStringList TZINDualListBoxFrame::AllItems() const {
  rtl::TStringList items;
  for (int i = 0; i < lbAll->count(); ++i) items.Add(TextOf(lbAll, i));
  return items;
}

rtl::TStringList TZINDualListBoxFrame::ThisRecordItems() const {
  rtl::TStringList items;
  for (int i = 0; i < lbThisRecord->count(); ++i) items.Add(TextOf(lbThisRecord, i));
  return items;
}

void TZINDualListBoxFrame::SetAllItems(const rtl::TStringList& value) {
  lbAll->clear();
  for (int i = 0; i < value.Count(); ++i) {
    const std::string& line = value[i];
    const auto equals = line.find('=');
    lbAll->addItem(
        QString::fromStdString(equals == std::string::npos ? line : line.substr(0, equals)));
  }
  actUpdateUIExecute();
}

void TZINDualListBoxFrame::SetThisRecordItems(const rtl::TStringList& value) {
  for (int i = 0; i < value.Count(); ++i) lbThisRecord->addItem(QString::fromStdString(value[i]));
  for (int i = 0; i < lbThisRecord->count(); ++i)
    for (QListWidgetItem* item : lbAll->findItems(lbThisRecord->item(i)->text(), Qt::MatchExactly))
      delete item;
  actUpdateUIExecute();
}

void TZINDualListBoxFrame::SetAllCodesCaption(const std::string& caption) {
  lblAllCodes->setText(QString::fromStdString(caption));
}

void TZINDualListBoxFrame::SetThisRecordCaption(const std::string& caption) {
  lblThisRecordCodes->setText(QString::fromStdString(caption));
}

int TZINDualListBoxFrame::PairedItem(QListWidget* list, std::string& text) {
  for (int i = 0; i < list->count(); ++i) {
    const std::string item = TextOf(list, i);
    if (text.find(item) != std::string::npos || item.find(text) != std::string::npos) {
      text = item;
      return i;
    }
  }
  return -1;
}

void TZINDualListBoxFrame::Move(QListWidget* from, int row, QListWidget* to) {
  QListWidgetItem* item = from->takeItem(row);
  if (!Holds(to, item->text())) to->addItem(item->text());
  delete item;
}

void TZINDualListBoxFrame::actAddButtonExecute() {
  const int row = lbAll->currentRow();
  if (row < 0) return;
  const std::string selected = TextOf(lbAll, row);
  Move(lbAll, row, lbThisRecord);
  lbThisRecord->setFocus();
  if (DeleteVieworEditAlso && selected.find("edit") != std::string::npos) {
    // Who may edit may also view.
    std::string view = ReplaceFirst(selected, "edit", "view");
    const int pair = PairedItem(lbAll, view);
    if (pair >= 0) Move(lbAll, pair, lbThisRecord);
  }
  actUpdateUIExecute();
}

void TZINDualListBoxFrame::actRemoveButtonExecute() {
  const int row = lbThisRecord->currentRow();
  if (row < 0) return;
  const std::string selected = TextOf(lbThisRecord, row);
  Move(lbThisRecord, row, lbAll);
  if (DeleteVieworEditAlso && selected.find("view") != std::string::npos) {
    // Who may not view may not edit either.
    for (int pass = 0; pass < 2; ++pass) {
      std::string edit = ReplaceFirst(selected, "view", "edit");
      const int pair = PairedItem(lbThisRecord, edit);
      if (pair >= 0) Move(lbThisRecord, pair, lbAll);
    }
  }
  actUpdateUIExecute();
}

void TZINDualListBoxFrame::actAddAllExecute() {
  while (lbAll->count() > 0) {
    lbThisRecord->addItem(lbAll->item(0)->text());
    delete lbAll->takeItem(0);
  }
  actUpdateUIExecute();
}

void TZINDualListBoxFrame::actRemoveAllExecute() {
  while (lbThisRecord->count() > 0) {
    lbAll->addItem(lbThisRecord->item(0)->text());
    delete lbThisRecord->takeItem(0);
  }
  actUpdateUIExecute();
}

void TZINDualListBoxFrame::actUpdateUIExecute() {
  const bool all_selected = lbAll->currentRow() >= 0 && lbAll->currentItem()->isSelected();
  const bool this_selected =
      lbThisRecord->currentRow() >= 0 && lbThisRecord->currentItem()->isSelected();
  actAddButton->setEnabled(all_selected);
  actRemoveButton->setEnabled(this_selected && lbThisRecord->count() > 0);
  actProperty->setEnabled(this_selected && lbThisRecord->count() > 0);
  actRemoveAll->setEnabled(lbThisRecord->count() > 0);
  actAddAll->setEnabled(lbAll->count() > 0);
  if (all_selected && Holds(lbThisRecord, lbAll->currentItem()->text())) {
    actAddButton->setEnabled(false);
  }
}

}  // namespace zin

#include "commons/ui/ZINDualListBoxFrame.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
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
  auto button = [this](const char* name, const char* caption, const char* hint) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setMaximumWidth(40);
    return b;
  };
  btnAdd = button("btnAdd", ">", "Add Item");
  btnRemove = button("btnRemove", "<", "Remove Item");
  btnAddAll = button("btnAddAll", ">>", "Add All Items");
  btnRemoveAll = button("btnRemoveAll", "<<", "Remove All Items");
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

  connect(btnAdd, &QPushButton::clicked, this, [this] { actAddButtonExecute(); });
  connect(btnRemove, &QPushButton::clicked, this, [this] { actRemoveButtonExecute(); });
  connect(btnAddAll, &QPushButton::clicked, this, [this] { actAddAllExecute(); });
  connect(btnRemoveAll, &QPushButton::clicked, this, [this] { actRemoveAllExecute(); });
  connect(lbAll, &QListWidget::itemSelectionChanged, this, [this] { actUpdateUIExecute(); });
  connect(lbThisRecord, &QListWidget::itemSelectionChanged, this, [this] { actUpdateUIExecute(); });
  connect(lbAll, &QListWidget::itemDoubleClicked, this, [this] {
    actUpdateUIExecute();
    if (btnAdd->isEnabled()) actAddButtonExecute();
  });
  connect(lbThisRecord, &QListWidget::itemDoubleClicked, this, [this] {
    actUpdateUIExecute();
    if (btnRemove->isEnabled()) actRemoveButtonExecute();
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
    lbAll->addItem(QString::fromStdString(equals == std::string::npos ? line : line.substr(0, equals)));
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
  const bool this_selected = lbThisRecord->currentRow() >= 0 && lbThisRecord->currentItem()->isSelected();
  btnAdd->setEnabled(all_selected);
  btnRemove->setEnabled(this_selected && lbThisRecord->count() > 0);
  btnRemoveAll->setEnabled(lbThisRecord->count() > 0);
  btnAddAll->setEnabled(lbAll->count() > 0);
  if (all_selected && Holds(lbThisRecord, lbAll->currentItem()->text())) btnAdd->setEnabled(false);
}

}  // namespace zin

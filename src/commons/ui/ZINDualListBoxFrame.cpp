/*
 * Moves texts between two list widgets and keeps the buttons and menus in step with them. Buttons
 * and the add and remove menu items trigger shared actions, the actions run the Execute methods,
 * and those change the lists through Move or, for the "all" pair, directly. Each change ends in
 * actUpdateUIExecute, which works out the enabled state from the lists alone; the actions then
 * pass that state to their buttons and menu items. Fill "All" before "This Record", since only
 * SetThisRecordItems takes assigned texts out of "All".
 */
#include "commons/ui/ZINDualListBoxFrame.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <utility>

#include "ui_ZINDualListBoxFrame.h"

namespace zin {

namespace {

// The row must exist: item() answers null for a row out of range, and the result is used
// unchecked.
std::string TextOf(QListWidget* list, int row) { return list->item(row)->text().toStdString(); }

bool Holds(QListWidget* list, const QString& text) {
  return !list->findItems(text, Qt::MatchExactly).isEmpty();
}

// Replaces the first occurrence only, so "edit user edits" becomes "view user edits"; a text
// without `what` comes back unchanged.
std::string ReplaceFirst(std::string text, const std::string& what, const std::string& with) {
  const auto at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// A control that runs `action` and follows its enabled state.
void Follow(QAction* action, QWidget* control) {
  // The state is copied once by hand because enabledChanged fires only on later changes.
  control->setEnabled(action->isEnabled());
  QObject::connect(action, &QAction::enabledChanged, control, &QWidget::setEnabled);
}

// A menu item with its own caption that runs `action` and follows its state.
void AddMenuItem(QMenu* menu, const char* caption, QAction* action) {
  // A separate item is made, not the action itself added, so that the menu can show a caption of
  // its own.
  QAction* item = menu->addAction(caption);
  item->setEnabled(action->isEnabled());
  QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
  QObject::connect(action, &QAction::enabledChanged, item, &QAction::setEnabled);
}

void ShowMenuOf(QListWidget* list, QMenu* menu) {
  // The position arrives in viewport coordinates, so it is mapped through the viewport and not
  // through the list. The menu is the context object, which ends the connection when the menu
  // goes.
  QObject::connect(
      list, &QWidget::customContextMenuRequested, menu,
      [list, menu](const QPoint& at) { menu->popup(list->viewport()->mapToGlobal(at)); });
}

}  // namespace

TZINDualListBoxFrame::TZINDualListBoxFrame(QWidget* parent)
    : QWidget(parent), FUi(std::make_unique<Ui::ZINDualListBoxFrame>()) {
  FUi->setupUi(this);
  connect(FUi->actAddButton, &QAction::triggered, this, [this] { actAddButtonExecute(); });
  connect(FUi->actRemoveButton, &QAction::triggered, this, [this] { actRemoveButtonExecute(); });
  connect(FUi->actAddAll, &QAction::triggered, this, [this] { actAddAllExecute(); });
  connect(FUi->actRemoveAll, &QAction::triggered, this, [this] { actRemoveAllExecute(); });
  const std::pair<QPushButton*, QAction*> buttons[] = {{FUi->btnAdd, FUi->actAddButton},
                                                       {FUi->btnRemove, FUi->actRemoveButton},
                                                       {FUi->btnAddAll, FUi->actAddAll},
                                                       {FUi->btnRemoveAll, FUi->actRemoveAll}};
  for (auto [button, action] : buttons) {
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    Follow(action, button);
  }
  pmAll = new QMenu(this);
  pmAll->setObjectName("pmAll");
  AddMenuItem(pmAll, "Add -->", FUi->actAddButton);
  pmThisRecord = new QMenu(this);
  pmThisRecord->setObjectName("pmThisRecord");
  pmThisRecord->addAction("Move Up");
  pmThisRecord->addAction("Move Down");
  pmThisRecord->addSeparator();
  AddMenuItem(pmThisRecord, "<-- Remove", FUi->actRemoveButton);
  pmThisRecord->addAction(FUi->actProperty);
  ShowMenuOf(FUi->lbAll, pmAll);
  ShowMenuOf(FUi->lbThisRecord, pmThisRecord);

  connect(FUi->lbAll, &QListWidget::itemSelectionChanged, this, [this] { actUpdateUIExecute(); });
  connect(FUi->lbThisRecord, &QListWidget::itemSelectionChanged, this,
          [this] { actUpdateUIExecute(); });
  // The state is refreshed first, so the test below speaks of the row just clicked; a text that
  // "This Record" already holds leaves the action disabled and the double click does nothing.
  connect(FUi->lbAll, &QListWidget::itemDoubleClicked, this, [this] {
    actUpdateUIExecute();
    if (FUi->actAddButton->isEnabled()) actAddButtonExecute();
  });
  connect(FUi->lbThisRecord, &QListWidget::itemDoubleClicked, this, [this] {
    actUpdateUIExecute();
    if (FUi->actRemoveButton->isEnabled()) actRemoveButtonExecute();
  });
  // Sets the first enabled states; without it they would stay as the form design left them until a
  // selection changes.
  actUpdateUIExecute();
}

TZINDualListBoxFrame::~TZINDualListBoxFrame() = default;

rtl::TStringList TZINDualListBoxFrame::AllItems() const {
  rtl::TStringList items;
  for (int i = 0; i < FUi->lbAll->count(); ++i) items.Add(TextOf(FUi->lbAll, i));
  return items;
}

rtl::TStringList TZINDualListBoxFrame::ThisRecordItems() const {
  rtl::TStringList items;
  for (int i = 0; i < FUi->lbThisRecord->count(); ++i) items.Add(TextOf(FUi->lbThisRecord, i));
  return items;
}

// Replaces the whole list. Only the part before the first "=" is kept, so "A=B=C" gives "A", and a
// line without "=" is taken whole. Texts already in "This Record" are not filtered out here.
void TZINDualListBoxFrame::SetAllItems(const rtl::TStringList& value) {
  FUi->lbAll->clear();
  for (int i = 0; i < value.Count(); ++i) {
    const std::string& line = value[i];
    const auto equals = line.find('=');
    FUi->lbAll->addItem(
        QString::fromStdString(equals == std::string::npos ? line : line.substr(0, equals)));
  }
  actUpdateUIExecute();
}

void TZINDualListBoxFrame::SetThisRecordItems(const rtl::TStringList& value) {
  for (int i = 0; i < value.Count(); ++i)
    FUi->lbThisRecord->addItem(QString::fromStdString(value[i]));
  // Runs over all of "This Record", not just the new lines, so texts assigned earlier leave "All"
  // too. Deleting a QListWidgetItem also removes it from its list, and findItems gave a separate
  // list, so the loop is not disturbed.
  for (int i = 0; i < FUi->lbThisRecord->count(); ++i)
    for (QListWidgetItem* item :
         FUi->lbAll->findItems(FUi->lbThisRecord->item(i)->text(), Qt::MatchExactly))
      delete item;
  actUpdateUIExecute();
}

void TZINDualListBoxFrame::SetAllCodesCaption(const std::string& caption) {
  FUi->lblAllCodes->setText(QString::fromStdString(caption));
}

void TZINDualListBoxFrame::SetThisRecordCaption(const std::string& caption) {
  FUi->lblThisRecordCodes->setText(QString::fromStdString(caption));
}

// `text` is both input and output: on a match it is overwritten with the item's full text, on -1
// it is unchanged. The first match in list order wins, even if a later item is equal to the text.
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

// Takes the row out of `from` in every case, but adds its text to `to` only when it is not there
// yet, so a move creates no duplicate. takeItem hands over ownership, hence the delete; the row
// must be valid.
void TZINDualListBoxFrame::Move(QListWidget* from, int row, QListWidget* to) {
  QListWidgetItem* item = from->takeItem(row);
  if (!Holds(to, item->text())) to->addItem(item->text());
  delete item;
}

void TZINDualListBoxFrame::actAddButtonExecute() {
  const int row = FUi->lbAll->currentRow();
  if (row < 0) return;
  // Copied before Move, which deletes the item; the pairing below still needs the text.
  const std::string selected = TextOf(FUi->lbAll, row);
  Move(FUi->lbAll, row, FUi->lbThisRecord);
  FUi->lbThisRecord->setFocus();
  if (DeleteVieworEditAlso && selected.find("edit") != std::string::npos) {
    // Who may edit may also view.
    std::string view = ReplaceFirst(selected, "edit", "view");
    // For "edit orders" this looks for "view orders" among the items left in "All". The match on
    // "edit" is case-sensitive, so "Edit orders" moves alone.
    const int pair = PairedItem(FUi->lbAll, view);
    if (pair >= 0) Move(FUi->lbAll, pair, FUi->lbThisRecord);
  }
  actUpdateUIExecute();
}

// Mirror of the add, but the pairing runs one way: removing a "view" text takes "edit" along,
// while removing an "edit" text leaves its "view" assigned.
void TZINDualListBoxFrame::actRemoveButtonExecute() {
  const int row = FUi->lbThisRecord->currentRow();
  if (row < 0) return;
  const std::string selected = TextOf(FUi->lbThisRecord, row);
  Move(FUi->lbThisRecord, row, FUi->lbAll);
  if (DeleteVieworEditAlso && selected.find("view") != std::string::npos) {
    // Who may not view may not edit either.
    for (int pass = 0; pass < 2; ++pass) {
      // Rebuilt in each pass because PairedItem overwrites it with the item it found. A pass moves
      // one item at most, so up to two matching items go back.
      std::string edit = ReplaceFirst(selected, "view", "edit");
      const int pair = PairedItem(FUi->lbThisRecord, edit);
      if (pair >= 0) Move(FUi->lbThisRecord, pair, FUi->lbAll);
    }
  }
  actUpdateUIExecute();
}

void TZINDualListBoxFrame::actAddAllExecute() {
  while (FUi->lbAll->count() > 0) {
    // The text is read before takeItem and delete destroy the item. Taking row 0 each time keeps
    // the order and ends the loop when the list is empty.
    FUi->lbThisRecord->addItem(FUi->lbAll->item(0)->text());
    delete FUi->lbAll->takeItem(0);
  }
  actUpdateUIExecute();
}

void TZINDualListBoxFrame::actRemoveAllExecute() {
  while (FUi->lbThisRecord->count() > 0) {
    FUi->lbAll->addItem(FUi->lbThisRecord->item(0)->text());
    delete FUi->lbThisRecord->takeItem(0);
  }
  actUpdateUIExecute();
}

void TZINDualListBoxFrame::actUpdateUIExecute() {
  // A list can have a current row that is not selected, so both are checked; the row test comes
  // first because currentItem() is null without one.
  const bool all_selected =
      FUi->lbAll->currentRow() >= 0 && FUi->lbAll->currentItem()->isSelected();
  const bool this_selected =
      FUi->lbThisRecord->currentRow() >= 0 && FUi->lbThisRecord->currentItem()->isSelected();
  FUi->actAddButton->setEnabled(all_selected);
  FUi->actRemoveButton->setEnabled(this_selected && FUi->lbThisRecord->count() > 0);
  FUi->actProperty->setEnabled(this_selected && FUi->lbThisRecord->count() > 0);
  FUi->actRemoveAll->setEnabled(FUi->lbThisRecord->count() > 0);
  FUi->actAddAll->setEnabled(FUi->lbAll->count() > 0);
  // Overrides the state set above: a text already assigned cannot be added again.
  if (all_selected && Holds(FUi->lbThisRecord, FUi->lbAll->currentItem()->text())) {
    FUi->actAddButton->setEnabled(false);
  }
}

}  // namespace zin

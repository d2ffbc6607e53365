/*
 * Keeps a radio choice, a multi-select list and a parallel list of row keys together, and turns
 * the selection into one text and back. Joined texts come from JoinSelected; saved choices go
 * through Restore, which splits the text and selects the matching rows. Row i belongs to key i by
 * position alone, so rows and keys must be filled in the same order. Both radio buttons lead to
 * rbSelAllClick, which clears the list's selection unless FRestoringFilter is set, so code that
 * selects rows has to check the button first or set that flag.
 */
#include "commons/ui/ZinListBoxFilterFrame.h"

#include <QListWidget>

#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsLists.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"
#include "ui_ZinListBoxFilterFrame.h"

namespace zin {

namespace {

// The brush of the panel behind the choice.
const QColor kSilver(0xC0, 0xC0, 0xC0);

}  // namespace

TZinListBoxFilterFrame::TZinListBoxFilterFrame(QWidget* parent)
    : TZINFrame(parent), FUi(std::make_unique<Ui::ZinListBoxFilterFrame>()) {
  FUi->setupUi(this);
  FUi->pnlItems->SetShapeBrush(kSilver);
  FUi->pnlItems->SetShapeVisible(true);
  // Checking a radio button runs its click handler, whether the person or
  // the program checked it; unchecking does not.
  for (QRadioButton* button :
       {static_cast<QRadioButton*>(FUi->rbAll), static_cast<QRadioButton*>(FUi->rbSelected)}) {
    connect(button, &QRadioButton::toggled, this, [this, button](bool checked) {
      if (checked) rbSelAllClick(button);
    });
  }
  connect(FUi->lbItems, &QListWidget::itemClicked, this,
          [this](QListWidgetItem*) { lbItemsClick(FUi->lbItems); });
}

TZinListBoxFilterFrame::~TZinListBoxFilterFrame() = default;

void TZinListBoxFilterFrame::SetDoSelected(bool value) {
  if (value) {
    FUi->rbSelected->setChecked(true);
  } else {
    FUi->rbAll->setChecked(true);
  }
  // A button that was already checked signals no toggle, so this call makes sure the handler runs.
  // When the state does change, the handler runs twice, first with the button as sender and then
  // with none.
  rbSelAllClick(nullptr);
}

bool TZinListBoxFilterFrame::SelectedChecked() const { return FUi->rbSelected->isChecked(); }

void TZinListBoxFilterFrame::SetAllCaption(const std::string& caption) {
  FUi->rbAll->setText(QString::fromStdString(caption));
}

void TZinListBoxFilterFrame::SetSelectedCaption(const std::string& caption) {
  FUi->rbSelected->setText(QString::fromStdString(caption));
}

rtl::TStringList TZinListBoxFilterFrame::ListItems() const {
  rtl::TStringList items;
  for (int i = 0; i < FUi->lbItems->count(); ++i) {
    items.Add(FUi->lbItems->item(i)->text().toStdString());
  }
  return items;
}

void TZinListBoxFilterFrame::SetListItems(const rtl::TStringList& items) {
  FUi->lbItems->clear();
  for (int i = 0; i < items.Count(); ++i) FUi->lbItems->addItem(QString::fromStdString(items[i]));
}

void TZinListBoxFilterFrame::SetListKeyValues(const rtl::TStringList& keys) {
  FListBoxKeyValues.Assign(keys);
}

// Rows are taken in list order, not in the order they were clicked. With quoting on and "," as
// separator, selected rows A and O'Neil give 'A','O''Neil'. A row beyond the end of the key list
// counts as an empty key.
std::string TZinListBoxFilterFrame::JoinSelected(bool keys) const {
  std::string text;
  bool first = true;
  for (int i = 0; i < FUi->lbItems->count(); ++i) {
    if (!FUi->lbItems->item(i)->isSelected()) continue;
    const std::string value = keys ? (i < FListBoxKeyValues.Count() ? FListBoxKeyValues[i] : "")
                                   : FUi->lbItems->item(i)->text().toStdString();
    if (!first) text += FSepChar;
    // A quote inside a value is doubled, as in any SQL literal.
    text += FAddQuote ? SqlQuote(value) : value;
    // A flag is used, not a test for empty text, because the first value may itself be empty and
    // still needs a separator after it.
    first = false;
  }
  return text;
}

std::string TZinListBoxFilterFrame::SelectedItems() const { return JoinSelected(false); }

std::string TZinListBoxFilterFrame::SelectedItemsNoQuote() {
  const bool add_quote = FAddQuote;
  // JoinSelected reads the member flag, so it is switched off for this one call and then put back.
  FAddQuote = false;
  std::string text = JoinSelected(false);
  FAddQuote = add_quote;
  return text;
}

std::string TZinListBoxFilterFrame::SelectedKeyValues() const { return JoinSelected(true); }

void TZinListBoxFilterFrame::SetSelectedKeyValues(const std::string& value) {
  Restore(value, false);
}

void TZinListBoxFilterFrame::Restore(const std::string& value, bool by_text) {
  if (rtl::Trim(value).empty()) {
    SetInitialStates();
    return;
  }
  rtl::TStringList items;
  SplitQuoted(value, FSepChar, items);
  const auto comparable = [this](const std::string& text) {
    // With quoting on, quotes are dropped from both sides, so row O'Neil matches item O''Neil:
    // both compare as ONeil.
    return FAddQuote ? StrReplaceAll(text, "'", "") : text;
  };
  for (int i = 0; i < FUi->lbItems->count(); ++i) {
    const std::string row = by_text ? FUi->lbItems->item(i)->text().toStdString()
                                    : (i < FListBoxKeyValues.Count() ? FListBoxKeyValues[i] : "");
    for (int j = 0; j < items.Count(); ++j) {
      if (comparable(row) != comparable(items[j])) continue;
      FUi->lbItems->item(i)->setSelected(true);
      // Checking "Selected" runs rbSelAllClick at once, which would clear the row just selected;
      // the flag holds that back.
      FRestoringFilter = true;
      FUi->rbSelected->setChecked(true);
      FRestoringFilter = false;
    }
  }
}

const rtl::TStringList& TZinListBoxFilterFrame::SelectedItemsList() {
  FSelectedItemsList.Clear();
  for (int i = 0; i < FUi->lbItems->count(); ++i) {
    if (FUi->lbItems->item(i)->isSelected()) {
      FSelectedItemsList.Add(FUi->lbItems->item(i)->text().toStdString());
    }
  }
  return FSelectedItemsList;
}

const rtl::TStringList& TZinListBoxFilterFrame::SelectedKeysList() {
  FSelectedKeysList.Clear();
  for (int i = 0; i < FUi->lbItems->count(); ++i) {
    // A row without a key is left out here, whereas JoinSelected writes an empty value for it.
    if (FUi->lbItems->item(i)->isSelected() && i < FListBoxKeyValues.Count()) {
      FSelectedKeysList.Add(FListBoxKeyValues[i]);
    }
  }
  return FSelectedKeysList;
}

void TZinListBoxFilterFrame::SetSelectedItemsList(const rtl::TStringList& items) {
  FSelectedItemsList.Assign(items);
  // An empty list becomes a blank text and so checks "All".
  Restore(JoinStrings(FSelectedItemsList, FSepChar), true);
}

void TZinListBoxFilterFrame::SetSelectedKeysList(const rtl::TStringList& keys) {
  FSelectedKeysList.Assign(keys);
  Restore(JoinStrings(FSelectedKeysList, FSepChar), false);
}

void TZinListBoxFilterFrame::Clear() {
  FUi->lbItems->clear();
  FListBoxKeyValues.Clear();
  FSelectedItemsList.Clear();
  FSelectedKeysList.Clear();
}

void TZinListBoxFilterFrame::AddItemValuePair(const std::string& item, const std::string& value) {
  FUi->lbItems->addItem(QString::fromStdString(item));
  FListBoxKeyValues.Add(value);
}

void TZinListBoxFilterFrame::SetInitialStates() {
  FUi->rbAll->setChecked(true);
  rbSelAllClick(this);
}

void TZinListBoxFilterFrame::SelectAll() {
  // The button comes first: its handler clears the selection, so the other order would lose the
  // rows.
  FUi->rbSelected->setChecked(true);
  for (int i = 0; i < FUi->lbItems->count(); ++i) FUi->lbItems->item(i)->setSelected(true);
}

void TZinListBoxFilterFrame::UncheckAll() { ClearListBoxSelection(FUi->lbItems); }

void TZinListBoxFilterFrame::rbSelAllClick(QObject* sender) {
  if (FOnSelected) FOnSelected(sender);
  FUi->lbItems->setEnabled(FUi->rbSelected->isChecked());
  // Switching to "Selected" clears as well, so a fresh choice starts with no rows selected.
  if (!FRestoringFilter) ClearListBoxSelection(FUi->lbItems);
}

void TZinListBoxFilterFrame::lbItemsClick(QObject* sender) {
  if (FOnSelected) FOnSelected(sender);
}

}  // namespace zin

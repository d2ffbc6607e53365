/*
 * Completes typed text from a list of entries and keeps the text, FItemIndex, FValue and the
 * drop-down list in step. Entries, objects, values and key values are parallel lists joined by
 * position, so sorting has to move them together. ItemsChanged measures, sorts and matches again
 * after a change, unless FLoading or an open update holds it back. With a filler attached, typing
 * starts a timer, and LoadList then fetches the entries for the typed part. Leaving the edit gives
 * FZinComboAdd and then FZinComboValidate their turn.
 */
#include "commons/ui/IncCombo.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QScrollBar>
#include <algorithm>

#include "commons/ui/ZinDialogs.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Leading characters in which the two texts agree, each compared in upper case.
int CommonPrefix(const QString& a, const QString& b) {
  int j = 0;
  while (j < a.size() && j < b.size() && a[j].toUpper() == b[j].toUpper()) ++j;
  return j;
}

}  // namespace

// A tab anywhere makes tab the separator and semicolons plain text; otherwise the semicolon
// separates. Empty parts are kept, so an empty text yields one empty column.
rtl::TStringList SplitColumns(const std::string& text) {
  const char separator = text.find('\t') != std::string::npos ? '\t' : ';';
  rtl::TStringList columns;
  std::string::size_type start = 0;
  while (true) {
    const auto pos = text.find(separator, start);
    columns.Add(text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
    if (pos == std::string::npos) break;
    start = pos + 1;
  }
  return columns;
}

// An empty part repeats the width before it, or 0 at the start: "10;;5" gives 10, 10, 5. A blank
// text gives no widths, which makes LayoutChanged use the measured ones; a negative or unreadable
// number throws.
std::vector<int> ParseColumnWidths(const std::string& text) {
  std::vector<int> widths;
  if (rtl::Trim(text).empty()) return widths;
  const rtl::TStringList parts = SplitColumns(text);
  for (int i = 0; i < parts.Count(); ++i) {
    const std::string part = rtl::Trim(parts[i]);
    if (part.empty()) {
      widths.push_back(widths.empty() ? 0 : widths.back());
      continue;
    }
    int value = 0;
    if (!rtl::TryStrToInt(part, value) || value < 0) throw EInvalidColumnWidth();
    widths.push_back(value);
  }
  return widths;
}

// ---- list window

TIncDropDownList::TIncDropDownList(TCustomIncListBoxCombo* combo)
    : QTableWidget(nullptr), FCombo(combo) {
  // The window does not take the focus, so keys keep going to the combo, which moves the list's
  // current row itself.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setObjectName(combo->objectName() + "List");
}

// Table rows are entry indexes plus this offset; code that sets or reads the current row has to
// apply it.
int TIncDropDownList::FirstDataRow() const { return FCombo->DropDownOptions().Titles ? 1 : 0; }

void TIncDropDownList::LayoutChanged() {
  TListBoxOptions& options = FCombo->DropDownOptions();
  const int entries = FCombo->Items().Count();
  const int columns = options.ColCount > 0 ? options.ColCount : std::max(1, options.AutoColCount);
  const int first = FirstDataRow();
  setColumnCount(columns);
  setRowCount(std::max(1, entries) + first);
  setShowGrid(options.ColLines || options.RowLines);
  const QFontMetrics metrics(font());
  const int row_height = metrics.height() + 3 + (options.RowLines ? 1 : 0);
  if (options.Titles) {
    const rtl::TStringList titles = SplitColumns(options.TitleText);
    for (int c = 0; c < columns; ++c) {
      auto* item = new QTableWidgetItem(c < titles.Count() ? Q(titles[c]) : QString());
      item->setBackground(palette().color(QPalette::Button));
      QFont bold = font();
      bold.setBold(true);
      item->setFont(bold);
      item->setFlags(Qt::ItemIsEnabled);
      setItem(0, c, item);
    }
  }
  for (int r = 0; r < entries; ++r) {
    const rtl::TStringList parts = SplitColumns(FCombo->Items()[r]);
    for (int c = 0; c < columns; ++c) {
      setItem(r + first, c, new QTableWidgetItem(c < parts.Count() ? Q(parts[c]) : QString()));
    }
  }
  for (int r = 0; r < rowCount(); ++r) setRowHeight(r, row_height);
  // MaxRows 0 still shows one row, and so does an empty list. With MaxRows 8 and 20 entries the
  // height covers 8 rows, the title row if there is one, and 4 pixels, and the list scrolls.
  const int data_rows = options.MaxRows == 0 ? 1 : std::min(options.MaxRows, std::max(1, entries));
  const int height = data_rows * row_height + (options.Titles ? row_height : 0) + 4;
  const std::vector<int> chars = ParseColumnWidths(options.ColWidths);
  const int zero = metrics.horizontalAdvance('0');
  int sum = 0;
  std::vector<int> widths(columns);
  for (int c = 0; c < columns; ++c) {
    if (c < static_cast<int>(chars.size())) {
      widths[c] = chars[c] * zero + 4;
    } else if (c < static_cast<int>(options.AutoColWidths.size())) {
      widths[c] = options.AutoColWidths[c] + 4;
    } else {
      widths[c] = 40;
    }
    sum += widths[c];
  }
  const bool scrolling = entries > data_rows;
  sum += 4 + (scrolling ? verticalScrollBar()->sizeHint().width() : 0);
  // Width -1 means the combo's width, 0 the larger of content and combo; other values are pixels.
  // The last column takes up the difference, which can be negative: with sum 222 it grows by 78
  // for width 300 and shrinks by 22 for width 200.
  int width = options.Width;
  if (width == -1) width = FCombo->width();
  if (width == 0) width = std::max(sum, FCombo->width());
  widths[columns - 1] += width - sum;
  for (int c = 0; c < columns; ++c) setColumnWidth(c, std::max(0, widths[c]));
  setVerticalScrollBarPolicy(scrolling ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  resize(width, height);
}

void TIncDropDownList::CenterCurrentRow() {
  if (currentRow() >= 0) scrollToItem(item(currentRow(), 0), QAbstractItemView::PositionAtCenter);
}

void TIncDropDownList::mouseReleaseEvent(QMouseEvent* e) {
  QTableWidget::mouseReleaseEvent(e);
  // A click on the title row gives -1 and selects nothing, yet the list closes all the same.
  const int row = currentRow() - FirstDataRow();
  if (row >= 0 && row < FCombo->Items().Count() && FCombo->CanModify()) FCombo->SetItemIndex(row);
  FCombo->CloseUp();
}

// ---- list-box combo

TCustomIncListBoxCombo::TCustomIncListBoxCombo(QWidget* parent)
    : TCustomIncCombo(parent), FListTimer(new QTimer(this)) {
  // Each start begins the wait anew, so LoadList runs once typing has paused for 250 ms and not
  // for each key.
  FListTimer->setInterval(250);
  FListTimer->setSingleShot(true);
  connect(FListTimer, &QTimer::timeout, this, &TCustomIncListBoxCombo::LoadList);
}

// The list is created without a parent and later attached to the window, not to the combo, so the
// combo has to delete it.
TCustomIncListBoxCombo::~TCustomIncListBoxCombo() { delete FListBox; }

int TCustomIncListBoxCombo::AddItemValuePair(const std::string& item,
                                             const std::string& key_value) {
  return AddItemValueObjectPair(item, key_value, nullptr);
}

int TCustomIncListBoxCombo::AddItemValueObjectPair(const std::string& item,
                                                   const std::string& key_value,
                                                   std::unique_ptr<rtl::TObject> object) {
  FItems.Add(item);
  // SetItems leaves FObjects empty; padding with nulls puts the new object at its entry's
  // position. After three plain entries, the fourth entry's object gets index 3.
  FObjects.resize(FItems.Count() - 1);
  FObjects.push_back(std::move(object));
  // Taken before ItemsChanged, which may sort, so the returned index is the place at insertion.
  const int index = FKeyValues.Add(key_value);
  ItemsChanged();
  return index;
}

rtl::TObject* TCustomIncListBoxCombo::ItemObject(int index) const {
  return index >= 0 && index < static_cast<int>(FObjects.size()) ? FObjects[index].get() : nullptr;
}

// The first column, split off by the same separator rule as in SplitColumns, is what is searched
// and shown in the edit: "Berlin;DE" gives "Berlin". The index must be valid.
std::string TCustomIncListBoxCombo::ItemName(int index) const {
  const std::string& item = FItems[index];
  const char separator = item.find('\t') != std::string::npos ? '\t' : ';';
  return item.substr(0, item.find(separator));
}

void TCustomIncListBoxCombo::Clear() {
  SetTextLow({});
  FObjects.clear();
  FItems.Clear();
  FKeyValues.Clear();
  FValues.Clear();
  FItemIndex = -1;
  FValue.clear();
  ItemsChanged();
}

// Unlike Clear this keeps the text, key values and values and does not call ItemsChanged, so
// callers that refill measure the columns themselves.
void TCustomIncListBoxCombo::ClearItems() {
  FObjects.clear();
  FItems.Clear();
  FItemIndex = -1;
}

void TCustomIncListBoxCombo::SetItems(const rtl::TStringList& items) {
  FItems = items;
  FObjects.clear();
  ItemsChanged();
}

void TCustomIncListBoxCombo::SetValues(const rtl::TStringList& values) {
  FValues = values;
  ItemsChanged();
}

void TCustomIncListBoxCombo::SetUseValues(bool value) {
  FUseValues = value;
  ItemsChanged();
}

void TCustomIncListBoxCombo::SetSorted(bool value) {
  FOptions.Sorted = value;
  if (value) Sort();
}

void TCustomIncListBoxCombo::SetDropDownColWidths(const std::string& widths) {
  // Called for its exception alone: a bad text throws here and the old widths stay.
  ParseColumnWidths(widths);
  FOptions.ColWidths = widths;
}

void TCustomIncListBoxCombo::MeasureColumns() {
  const QFontMetrics metrics(font());
  FOptions.AutoColWidths.clear();
  FOptions.AutoColCount = 1;
  auto measure = [&](const std::string& text) {
    const rtl::TStringList parts = SplitColumns(text);
    FOptions.AutoColCount = std::max(FOptions.AutoColCount, parts.Count());
    if (static_cast<int>(FOptions.AutoColWidths.size()) < parts.Count()) {
      FOptions.AutoColWidths.resize(parts.Count(), 0);
    }
    for (int c = 0; c < parts.Count(); ++c) {
      FOptions.AutoColWidths[c] =
          std::max(FOptions.AutoColWidths[c], metrics.horizontalAdvance(Q(parts[c])) + 8);
    }
  };
  if (FOptions.Titles) measure(FOptions.TitleText);
  for (int i = 0; i < FItems.Count(); ++i) measure(FItems[i]);
}

// A parallel list moves along only when it has one element per entry; with another length its
// positions cannot be matched to entries and it stays put.
void TCustomIncListBoxCombo::SwapEntries(int i, int j) {
  FItems.Exchange(i, j);
  if (static_cast<int>(FObjects.size()) == FItems.Count()) std::swap(FObjects[i], FObjects[j]);
  if (FValues.Count() == FItems.Count()) FValues.Exchange(i, j);
  if (FKeyValues.Count() == FItems.Count()) FKeyValues.Exchange(i, j);
}

// Sorts by the first column alone. The pivot is held as a copy of the text because the swaps move
// entries, its own included. Entries equal to the pivot may be swapped, so equal names can change
// order.
void TCustomIncListBoxCombo::QuickSort(int l, int r) {
  int i = l;
  int j = r;
  const std::string pivot = ItemName((l + r) / 2);
  while (i <= j) {
    while (rtl::AnsiCompareText(ItemName(i), pivot) < 0) ++i;
    while (rtl::AnsiCompareText(ItemName(j), pivot) > 0) --j;
    if (i <= j) {
      if (i != j) SwapEntries(i, j);
      ++i;
      --j;
    }
  }
  if (l < j) QuickSort(l, j);
  if (i < r) QuickSort(i, r);
}

void TCustomIncListBoxCombo::Sort() {
  if (FItems.Count() > 1) QuickSort(0, FItems.Count() - 1);
}

// The call that brings the counter to 0 reports the change; a surplus call is ignored.
void TCustomIncListBoxCombo::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) ItemsChanged();
}

// Sorting comes before SyncText, because the index found there is a position in the sorted list.
// FInItemsChanged stops a nested call from starting the work again.
void TCustomIncListBoxCombo::ItemsChanged() {
  if (FInItemsChanged || FLoading || FUpdateCount > 0) return;
  FInItemsChanged = true;
  MeasureColumns();
  if (FOptions.Sorted) Sort();
  SyncText(true);
  FInItemsChanged = false;
}

void TCustomIncListBoxCombo::SyncText(bool force) {
  if (force && FUseValues && !FValue.empty()) {
    // The copy is needed: SetValue takes a reference, and SetItemIndex may clear or replace FValue
    // before SetValue reads its argument for the last time.
    const std::string value = FValue;
    SetValue(value);
    return;
  }
  TCustomIncCombo::SyncText(force);
}

// Sets FBestMatch to the entry sharing the longest prefix with the search text, and FItemIndex
// only if the whole search text matched. With entries present, an empty search text leaves the
// former match untouched.
void TCustomIncListBoxCombo::FindBestMatch(bool) {
  if (FLoading) return;
  if (FItems.Count() == 0) {
    FBestMatch = 0;
    FItemIndex = -1;
    FValue.clear();
    SetSearchResult({});
    return;
  }
  const QString search = SearchText();
  if (search.isEmpty()) return;
  // "-1" stands for no preferred entry. A selected entry that still fits the text is preferred by
  // its key, so a choice among equal names survives further typing.
  FSaveKeyValue = "-1";
  int best = 0;
  if (FKeyValues.Count() > 0 && FItemIndex >= 0 && FItemIndex < FKeyValues.Count() &&
      Q(ItemName(FItemIndex)).startsWith(search, Qt::CaseInsensitive)) {
    FSaveKeyValue = FKeyValues[FItemIndex];
    best = FItemIndex;
  }
  const bool preferred = FSaveKeyValue != "-1";
  int best_j = 0;
  int candidate = best;
  for (int i = 0; i < FItems.Count(); ++i) {
    const int j = CommonPrefix(Q(ItemName(i)), search);
    if (preferred) {
      // With >= a later equal match replaces an earlier one until the preferred key is reached:
      // with "Smith" under keys 7 and 9, key 9 selected and "Smi" typed, entry 0 gives j = 3,
      // entry 1 gives 3 again and ends the loop. The > in the other branch keeps the first of
      // equal matches.
      if (j >= best_j && j > 0) {
        candidate = i;
        best_j = j;
        if (i < FKeyValues.Count() && FKeyValues[i] == FSaveKeyValue) break;
      }
    } else if (j > best_j) {
      candidate = i;
      best_j = j;
    }
  }
  best = candidate;
  FBestMatch = best;
  SetSearchResult(Q(ItemName(best)));
  // A partial match leaves FBestMatch for highlighting the list but selects nothing: "Bex" beside
  // "Berlin" has best_j = 2 of 3, so FItemIndex becomes -1.
  if (best_j == search.size() && best_j > 0) {
    FItemIndex = best;
    FValue = FUseValues ? (best < FValues.Count() ? FValues[best] : std::string()) : ItemName(best);
  } else {
    FItemIndex = -1;
    FValue.clear();
  }
  if (FListBox) {
    const int row = (FItemIndex >= 0 ? FItemIndex : FBestMatch) + FListBox->FirstDataRow();
    // The table may still have the row count of its last layout, so the row is capped.
    FListBox->setCurrentCell(std::min(row, FListBox->rowCount() - 1), 0);
    FListBox->CenterCurrentRow();
  }
}

void TCustomIncListBoxCombo::AfterMatch() {
  // Where blank is not allowed, csIncSearch falls back to the first entry instead of leaving the
  // edit empty.
  if (text().isEmpty() && Style() == TComboStyle::csIncSearch && FItems.Count() > 0 &&
      !CanBeBlank()) {
    SetFound(true);
    SetTextLow(Q(ItemName(0)));
    FItemIndex = 0;
    FValue = FUseValues ? (FValues.Count() > 0 ? FValues[0] : std::string()) : ItemName(0);
    if (FListBox) FListBox->setCurrentCell(FListBox->FirstDataRow(), 0);
    selectAll();
  }
}

void TCustomIncListBoxCombo::SetItemIndex(int value) {
  // Selecting the same entry again does nothing, but -1 is carried out even with nothing selected,
  // to clear leftover text. An index past the end is ignored.
  if (value == FItemIndex && value != -1) return;
  if (value >= FItems.Count()) return;
  const bool was_selected = FItemIndex >= 0;
  if (value < 0) {
    SetFound(false);
    SetTextLow({});
    FValue.clear();
    if (was_selected) {
      FItemIndex = -1;
      SetEditing(true);
    }
  } else {
    FItemIndex = value;
    if (FKeyValues.Count() > 0) {
      FBestMatch = value;
      FSaveKeyValue = value < FKeyValues.Count() ? FKeyValues[value] : "-1";
    }
    if (FListBox) FListBox->setCurrentCell(value + FListBox->FirstDataRow(), 0);
    SetFound(true);
    SetText(Q(ItemName(value)));
    FValue =
        FUseValues ? (value < FValues.Count() ? FValues[value] : std::string()) : ItemName(value);
    AfterMatch();
  }
  selectAll();
}

void TCustomIncListBoxCombo::SetValue(const std::string& value) {
  int index = -1;
  if (FUseValues) {
    for (int i = 0; i < FValues.Count() && index < 0; ++i) {
      if (rtl::AnsiSameText(FValues[i], value)) index = i;
    }
  } else {
    for (int i = 0; i < FItems.Count() && index < 0; ++i) {
      if (ItemName(i) == value) index = i;
    }
  }
  SetItemIndex(index);
  // Set even when no entry was found, so that with FUseValues a later ItemsChanged can look the
  // value up again once its entry has arrived.
  FValue = value;
}

// Needs a selected entry that has a key; KeyValueOrItem also handles the case of no selection.
std::string TCustomIncListBoxCombo::KeyValue() const { return FKeyValues[FItemIndex]; }

void TCustomIncListBoxCombo::SetKeyValue(const std::string& key) {
  SetItemIndex(FKeyValues.IndexOf(key));
}

// With a visible button, and either an adder or no connected new-item handler, the field stands
// for a key; otherwise the text itself is the result. In key mode a text that belongs to no entry
// gives an empty result.
std::string TCustomIncListBoxCombo::KeyValueOrItem() {
  const bool has_new_item_handler =
      isSignalConnected(QMetaMethod::fromSignal(&TCustomIncListBoxCombo::NewItemRequested));
  if (!(ComboButtonVisible() && (FZinComboAdd || !has_new_item_handler))) {
    return text().toStdString();
  }
  const std::string t = text().toStdString();
  if (rtl::Trim(t).empty()) return {};
  if (FItemIndex >= 0 && FItemIndex < FKeyValues.Count()) return FKeyValues[FItemIndex];
  for (int i = 0; i < FItems.Count(); ++i) {
    if (rtl::AnsiSameText(FItems[i], t) && i < FKeyValues.Count()) return FKeyValues[i];
  }
  return {};
}

void TCustomIncListBoxCombo::SetKeyValueOrItem(const std::string& value) {
  const bool has_new_item_handler =
      isSignalConnected(QMetaMethod::fromSignal(&TCustomIncListBoxCombo::NewItemRequested));
  if (!(ComboButtonVisible() && (FZinComboAdd || !has_new_item_handler))) {
    SetComboText(Q(value));
    return;
  }
  const int index = FKeyValues.IndexOf(value);
  if (index >= 0) {
    SetItemIndex(index);
    return;
  }
  // For a key not yet in the list, the filler supplies its text and then the entries for that
  // text, so that the key can be found. A key that is not a number is asked for as 0. Without a
  // filler or a text the edit stays blank.
  SetTextLow({});
  if (!FZinComboList) return;
  const std::string shown = FZinComboList->GetTextValue(rtl::StrToIntDef(value, 0));
  if (shown.empty()) return;
  FLoading = true;
  ClearItems();
  FZinComboList->NewFillList(this, FItems, shown);
  FLoading = false;
  MeasureColumns();
  SetItemIndex(FKeyValues.IndexOf(value));
}

void TCustomIncListBoxCombo::SetZinComboList(TZinComboList* filler, bool owns) {
  // With owns the combo keeps the filler until another is set or the combo is destroyed; otherwise
  // the caller must keep it alive while it is attached.
  FOwnedComboList.reset(owns ? filler : nullptr);
  FZinComboList = filler;
  if (!filler) return;
  SetSorted(true);
  SetStyle(TComboStyle::csIncSearchEdit);
  SetCanBeBlank(true);
  if (const TZinListBoxOptions* wish = filler->ListBoxOptions()) {
    FOptions.Titles = wish->Titles;
    FOptions.TitleText = wish->TitleText;
    FOptions.ColWidths = wish->ColWidths;
    FOptions.Width = wish->Width;
  }
}

void TCustomIncListBoxCombo::SetZinComboAdd(TZinComboAdd* add) {
  // The old adder is unlinked before it is replaced. Linking both here and in SetZinComboValidate
  // makes the order of the two calls irrelevant.
  if (FZinComboAdd) FZinComboAdd->SetZinComboValidate(nullptr);
  FZinComboAdd = add;
  if (FZinComboAdd && FZinComboValidate) FZinComboAdd->SetZinComboValidate(FZinComboValidate);
}

void TCustomIncListBoxCombo::SetZinComboValidate(TZinComboValidate* validate) {
  if (FZinComboAdd) FZinComboAdd->SetZinComboValidate(nullptr);
  FZinComboValidate = validate;
  if (FZinComboAdd && FZinComboValidate) FZinComboAdd->SetZinComboValidate(FZinComboValidate);
}

// Leaves out the completed tail: "Berlin" with "lin" selected gives "Ber". A full selection counts
// as typed, since its left part would be empty.
std::string TCustomIncListBoxCombo::TypedPart() const {
  const QString t = text();
  if (hasSelectedText() && selectedText().size() == t.size()) return t.toStdString();
  if (hasSelectedText()) return t.left(selectionStart()).toStdString();
  return t.left(cursorPosition()).toStdString();
}

void TCustomIncListBoxCombo::SearchTextChanged() {
  if (FZinComboList) FListTimer->start();
}

void TCustomIncListBoxCombo::LoadList() {
  FListTimer->stop();
  if (!FZinComboList) return;
  FLoading = true;
  const QString saved_text = text();
  const int sel_start = hasSelectedText() ? selectionStart() : cursorPosition();
  const int sel_length = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
  const std::string typed = TypedPart();
  ClearItems();
  try {
    FZinComboList->NewFillList(this, FItems, typed);
  } catch (...) {
    // Left set, FLoading would keep ItemsChanged and FindBestMatch switched off.
    FLoading = false;
    throw;
  }
  // ItemsChanged returns early during loading, so its measuring and sorting are done here.
  MeasureColumns();
  if (FOptions.Sorted) Sort();
  SetTextLow(saved_text);
  setSelection(sel_start, sel_length);
  if (sel_length == 0) setCursorPosition(sel_start);
  if (FListBox && FListBox->isVisible()) FListBox->LayoutChanged();
  FLoading = false;
  // Called with FLoading already off, so that matching started from there takes effect.
  FZinComboList->AfterLoadingList(this);
}

void TCustomIncListBoxCombo::ReinitEdit() {
  TCustomIncCombo::ReinitEdit();
  // The value that UndoChanges returns to.
  FOrgValue = FValue;
}

void TCustomIncListBoxCombo::UndoChanges() {
  TCustomIncCombo::UndoChanges();
  FValue = FOrgValue;
}

// TIncCombo::ExitEdit sets AcceptNewItem to true before this call; a missing handler or an
// exception from it turns that into a refusal, and the exception goes no further.
void TCustomIncListBoxCombo::NewItem() {
  const bool has_handler =
      isSignalConnected(QMetaMethod::fromSignal(&TCustomIncListBoxCombo::NewItemRequested));
  if (!has_handler) {
    SetAcceptNewItem(false);
    return;
  }
  try {
    emit NewItemRequested(this);
  } catch (...) {
    SetAcceptNewItem(false);
  }
}

void TCustomIncListBoxCombo::CreateDropDown() {
  if (!FListBox) FListBox = new TIncDropDownList(this);
}

void TCustomIncListBoxCombo::DestroyDropDown() {
  // The list window stays for the next drop-down; it is freed with the combo.
}

// The font is set before the layout, which takes its heights and widths from it, and the layout
// precedes the choice of a current row. setParent gets the flags because without them Qt would
// embed the list in the window.
void TCustomIncListBoxCombo::ShowDropDown(TDropDownState state) {
  if (ReadOnly() || (FListBox && FListBox->isVisible())) return;
  CreateDropDown();
  // The list is a window of the combo's window (a dialog, a grid's form), so
  // that it stays above that window and takes clicks while a modal dialog
  // blocks every window that is not its own.
  if (FListBox->parentWidget() != window()) FListBox->setParent(window(), FListBox->windowFlags());
  FListBox->setFont(font());
  FListBox->LayoutChanged();
  const int entries = FItems.Count();
  // Same count as data_rows in LayoutChanged; keyPressEvent derives the page step from it, 8 rows
  // giving steps of 7.
  SetVisibleRows(FOptions.MaxRows == 0 ? 1 : std::max(1, std::min(FOptions.MaxRows, entries)));
  const int row = (FItemIndex >= 0 ? FItemIndex : FBestMatch) + FListBox->FirstDataRow();
  FListBox->setCurrentCell(std::min(row, FListBox->rowCount() - 1), 0);
  FListBox->CenterCurrentRow();
  if (FZinComboList) SearchTextChanged();
  TCustomIncCombo::ShowDropDown(state);
}

void TCustomIncListBoxCombo::HideDropDown() {
  TCustomIncCombo::HideDropDown();
  if (FZinComboAdd) {
    // The adder has its turn here, so ExitEdit must not call it again; focusInEvent sets the flag
    // anew.
    FCheckAddAndValidateOnExit = false;
    FZinComboAdd->AddOnTheFly(this, text().toStdString());
  }
}

void TCustomIncListBoxCombo::ExitEdit() {
  if (FItems.Count() == 0 && !text().isEmpty() && FZinComboList) FListTimer->start();
  if (!FCheckAddAndValidateOnExit) return;
  const std::string typed = TypedPart();
  bool added = true;
  if (FZinComboAdd) added = FZinComboAdd->AddOnTheFly(this, typed);
  // Validation follows if the adder reported success or there is no adder.
  if ((added || !FZinComboAdd) && FZinComboValidate) FZinComboValidate->Validate(this, typed);
}

void TCustomIncListBoxCombo::focusInEvent(QFocusEvent* e) {
  FCheckAddAndValidateOnExit = true;
  if (!text().isEmpty() && FZinComboList) FListTimer->start();
  TCustomIncCombo::focusInEvent(e);
}

void TCustomIncListBoxCombo::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  const bool navigation = (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                           key == Qt::Key_PageDown) &&
                          !(e->modifiers() & Qt::AltModifier);
  if (!navigation || FItems.Count() == 0) {
    TCustomIncCombo::keyPressEvent(e);
    return;
  }
  if (!DroppedDown()) {
    // The first key just opens the list; the selection moves from the next one on.
    if (CanDropDown()) DropDown(TDropDownState::dsUserAction);
    return;
  }
  int index = FItemIndex;
  if (index < 0) {
    // With nothing selected the first step lands on the best match itself, not beside it.
    index = FBestMatch;
  } else {
    const int page = std::max(1, VisibleRows() - 1);
    if (key == Qt::Key_PageUp) index = std::max(0, index - page);
    if (key == Qt::Key_PageDown) index = std::min(FItems.Count() - 1, index + page);
    if (key == Qt::Key_Up) index = std::max(0, index - 1);
    if (key == Qt::Key_Down) index = std::min(FItems.Count() - 1, index + 1);
  }
  if (CanModify()) {
    SetItemIndex(index);
  } else if (FListBox) {
    FListBox->setCurrentCell(index + FListBox->FirstDataRow(), 0);
  }
  SetFound(true);
  selectAll();
}

// ---- the published combo

int TIncCombo::IndexOf(const std::string& value) const {
  for (int i = 0; i < Items().Count(); ++i) {
    if (ItemName(i) == value) return i;
  }
  return -1;
}

// Tells entries of equal name apart by their boxed integer; an entry without such an object does
// not match.
int TIncCombo::IndexOfNameAndId(const std::string& value, int id) const {
  for (int i = 0; i < Items().Count(); ++i) {
    const auto* boxed = dynamic_cast<const combo::TInteger*>(ItemObject(i));
    if (boxed && boxed->Value() == id && ItemName(i) == value) return i;
  }
  return -1;
}

void TIncCombo::ExitEdit() {
  SetKeepFocus(false);
  // This flag and AcceptNewItem are set before NewItem, so that a handler can change them. The old
  // text returns only if the item was refused and ResetText is still true; a blank text passes
  // where blank is allowed.
  SetResetText(true);
  if (!Found() && (!CanBeBlank() || !text().isEmpty())) {
    SetAcceptNewItem(true);
    NewItem();
    if (!AcceptNewItem() && ResetText()) UndoChanges();
  }
  // Runs last, so adder and validator work with the text as it stands after a possible undo.
  TCustomIncListBoxCombo::ExitEdit();
}

}  // namespace zin

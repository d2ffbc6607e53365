/*
 * Offers service items in two ways, chosen by comparing the counted items with kThreshold. A short
 * list is loaded whole with the active items; a long one is read a page at a time as the person
 * types, through the shared filler for combos and through editor hooks for grid columns. The grid
 * path keeps the current column and editor as members, and SetGridItems writes each new page to
 * both. The count must therefore be loaded before a control is set up.
 */
#include "cem/ui/lookup/QVComboQvServiceItems.h"

#include <QComboBox>
#include <QLineEdit>

#include "cem/ddl/CEMTableNames.h"
#include "cem/rules/CEMQvServiceItemBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVComboTypeAheadSql.h"
#include "cem/ui/lookup/ComboBoxHooks.h"
#include "cem/ui/lookup/LookupRecipes.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "cem/ui/lookup/QVComboServiceItemsList.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinGridComboColumn.h"

namespace cem {

namespace {

// The most names a grid column gets in one read once the list is long.
constexpr int kPageSize = 100;

// Answers a fill function that holds the lookup by reference and asks it for its store only when
// run, so the lookup must outlive the function. Either list may be null; when both are given, a
// name and its id stand at the same index.
ListFill ActiveItems(const LookupStore& lookup) {
  return [&lookup](rtl::TStringList* items, rtl::TStringList* keys) {
    if (items != nullptr) items->Clear();
    if (keys != nullptr) keys->Clear();
    for (const TNamedId& item : ReadActiveServiceItems(lookup.Store())) {
      if (items != nullptr) items->Add(item.Name);
      if (keys != nullptr) keys->Add(item.Key);
    }
  };
}

}  // namespace

TQVComboConfigureServiceItems::TQVComboConfigureServiceItems()
    : LookupComboConfigure(table_events::kQvServiceItems) {}

void TQVComboConfigureServiceItems::LoadConfiguration() {
  zin::TZinComboConfigure::LoadConfiguration();
  // The count decides between the two ways of listing: 99 items load whole, 100 already switch to
  // paged reading.
  SetRecordCount(CountTypeAheadList(Store(), TTypeAheadList::kServiceItems));
}

void TQVComboConfigureServiceItems::Configure(zin::TCustomIncCombo* combo) {
  zin::TZinComboConfigure::Configure(combo);
  auto* inc = dynamic_cast<zin::TIncCombo*>(combo);
  // A combo of another kind keeps just the base set-up made above.
  if (inc == nullptr) return;
  if (RecordCount() >= kThreshold) {
    inc->SetAutoDropDown(zin::TAutoDropDown::adChanged);
    zin::TListBoxOptions& options = inc->DropDownOptions();
    options.Titles = false;
    options.TitleText.clear();
    options.ColWidths = "30";
    options.Width = 300;
    // Entries left from an earlier short-list set-up go, since from here on the filler supplies
    // the rows.
    inc->ClearItems();
    // The filler is one shared object, so this changes the store for every combo that uses it. It
    // is set before the filler is installed, so that the first search reads the right store.
    ComboListServiceItems().SetStore(&Store());
    inc->SetZinComboList(&ComboListServiceItems());
    inc->SetSorted(false);
  } else {
    // Takes off a filler installed while the list was long; otherwise typing would go on replacing
    // the fixed entries.
    inc->SetZinComboList(nullptr);
    IncComboLook look;
    look.drop_down_width = 300;
    ApplyIncComboRecipe(inc, look, ActiveItems(*this));
  }
  inc->SetZinComboAdd(nullptr);
  inc->SetZinComboValidate(nullptr);
}

void TQVComboConfigureServiceItems::Configure(zin::TZinListBoxFilterFrame* frame) {
  // The frame gets all active items whatever their number; the threshold plays no part here.
  FillFilterFrame(frame, ActiveItems(*this));
  ResetRecordCount();
}

void TQVComboConfigureServiceItems::Configure(zin::GridComboColumn* column) {
  if (column == nullptr) return;
  FGridColumn = column;
  // The old count is dropped and taken anew, so a column configured again can change from the
  // short way to the long one or back.
  ResetRecordCount();
  LoadConfiguration();
  column->SetDropDownAutoWidth(false);
  column->SetDropDownWidth(230);
  column->SetDropDownSizeable(false);
  if (RecordCount() >= kThreshold) {
    // The empty search text gives a first page to show before anything is typed.
    SetGridItems(ReadPagedList(Store(), TTypeAheadList::kServiceItems, "", kPageSize));
  } else {
    std::vector<std::string> names;
    for (const TNamedId& item : ReadActiveServiceItems(Store())) names.push_back(item.Name);
    SetGridItems(names);
  }
  column->SetDropDownListStyle(zin::TDropDownListStyle::lsEditList);
  column->SetImmediatePopup(true);
  column->SetOnInitEditor([this](QComboBox* editor) { InitEditor(editor); });
  // The name is looked up in the store and not among the column's items, because a long list holds
  // just one page and a valid name may lie outside it. Blank text is accepted.
  column->SetOnValidate([this](std::string& display_value, std::string& error_text, bool& error) {
    error = false;
    if (rtl::Trim(display_value).empty()) return;
    if (TQvServiceItem::FindByName(Store(), display_value) == nullptr) {
      error = true;
      error_text = "Please enter a valid service item from the drop down.";
    }
  });
}

void TQVComboConfigureServiceItems::InitEditor(QComboBox* editor) {
  // A QPointer turns null when Qt destroys the editor, so a later SetGridItems holds no dangling
  // pointer.
  FEditor = editor;
  if (RecordCount() < kThreshold) {
    SetComboPopupHandler(editor, nullptr);
    return;
  }
  // Opening the list goes back to the unfiltered first page, in place of the matches of an earlier
  // search.
  SetComboPopupHandler(editor, [this](QComboBox*) {
    SetGridItems(ReadPagedList(Store(), TTypeAheadList::kServiceItems, "", kPageSize));
  });
  // A combo box that is not editable has no line edit, so there is no typing to follow.
  if (editor->lineEdit() == nullptr) return;
  // With the editor as context object the connection ends when the editor is destroyed. textEdited
  // comes from the person's typing and not from setText, so text set by the program starts no
  // search.
  QObject::connect(
      editor->lineEdit(), &QLineEdit::textEdited, editor, zin::GuardedSlot([this, editor] {
        const QLineEdit* edit = editor->lineEdit();
        // Text behind the cursor is left out of the search: "Granite" with the cursor at 3
        // searches for "Gra". With the cursor at 0 or 1 the whole text is used, so the same word
        // at 1 searches for "Granite".
        const int position = edit->cursorPosition();
        const std::string typed =
            (position > 1 ? edit->text().left(position) : edit->text()).toStdString();
        if (rtl::Trim(typed).empty()) return;
        SetGridItems(ReadPagedList(Store(), TTypeAheadList::kServiceItems, typed, kPageSize));
      }));
}

// Keeps the column's items and the current editor's drop-down the same. The editor entries carry
// an empty QVariant, so a grid cell works with names alone and has no ids to read back.
void TQVComboConfigureServiceItems::SetGridItems(const std::vector<std::string>& names) {
  if (FGridColumn == nullptr) return;
  rtl::TStringList& items = FGridColumn->Items();
  items.Clear();
  for (const std::string& name : names) items.Add(name);
  std::vector<std::pair<QString, QVariant>> entries;
  for (const std::string& name : names)
    entries.emplace_back(QString::fromStdString(name), QVariant());
  ReplaceComboItems(FEditor.data(), entries);
}

TQVComboConfigureServiceItems& ComboServiceItems() {
  static TQVComboConfigureServiceItems configuration;
  return configuration;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoinedComboServiceItems =
    TQVComboObservers::Join("ComboServiceItems", &ComboServiceItems());
}  // namespace

}  // namespace cem

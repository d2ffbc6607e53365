/*
 * Fills edit boxes, grid columns and filter frames with the note-category codes and, with
 * FAddOnFly set, lets a person add a code from the list or by typing it. Both ways meet in
 * AddCategory, which asks, saves through the installed entry, refreshes the list and leaves the
 * code in FNewlyEnteredName for its caller to show. A declined add throws EAbort, so the lines
 * after the call do not run. The store must have been given before a list is filled, because each
 * fill reads it again.
 */
#include "cem/ui/lookup/QVComboNoteCategories.h"

#include <QComboBox>
#include <QLineEdit>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/QvNoteCategoriesModels.h"
#include "cem/ddl/QvNoteCategoriesStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVComboOwnersSql.h"
#include "cem/rules/QVComboTypeAheadSql.h"
#include "cem/ui/lookup/ComboBoxHooks.h"
#include "cem/ui/lookup/LookupRecipes.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/ui/ZinDialogService.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinGridComboColumn.h"
#include "rtl/Exceptions.h"

namespace cem {

namespace {

// `code` goes in as the suggested text and comes back trimmed. Cancelling, a blank code or a
// missing cache returns false before anything is added to the cache.
bool AskAndSaveCategory(TStorage& store, std::string& code) {
  zin::InputDialogRequest request;
  request.caption = "New Note Category";
  request.prompt = "Code:";
  request.buttons = {zin::TMsgDlgBtn::mbOK, zin::TMsgDlgBtn::mbCancel};
  request.initial_text = code;
  if (zin::InstalledDialogService().InputDialog(request, code) != zin::mrOk) return false;
  code = rtl::Trim(code);
  if (code.empty()) return false;
  TQvNoteCategories* cache = QvNoteCategoriesCache(store);
  if (cache == nullptr) return false;
  auto* category = cache->Add();
  // The id is drawn from the generator before the save, so the new record has its key when
  // ApplyNoteCategories runs.
  category->SetQvCategoryId(store.GenID("qv_note_category_ids", 1));
  category->SetCode(code);
  category->SetDescr("");
  store.ApplyNoteCategories();
  return true;
}

// Function-local, so it is ready for whichever unit installs an entry first. While it is empty,
// AddCategory falls back to AskAndSaveCategory.
NewNoteCategoryEntry& Installed() {
  static NewNoteCategoryEntry entry;
  return entry;
}

// The returned filler holds `lookup` by reference and asks for its store only when it runs, so the
// configuration must outlive it. Either list may be null. Items and keys are appended in step:
// with the add entry, position 0 is kAddNewEntry with key "-1" and the first category is at
// position 1.
ListFill Categories(const LookupStore& lookup, bool add_entry) {
  return [&lookup, add_entry](rtl::TStringList* items, rtl::TStringList* keys) {
    if (items != nullptr) items->Clear();
    if (keys != nullptr) keys->Clear();
    if (add_entry && items != nullptr) items->Add(kAddNewEntry);
    if (add_entry && keys != nullptr) keys->Add("-1");
    for (const TNamedId& category : ReadNoteCategories(lookup.Store())) {
      if (items != nullptr) items->Add(category.Name);
      if (keys != nullptr) keys->Add(category.Key);
    }
  };
}

}  // namespace

void InstallNewNoteCategoryEntry(NewNoteCategoryEntry entry) { Installed() = std::move(entry); }

TQVComboConfigureNoteCategories::TQVComboConfigureNoteCategories()
    : LookupComboConfigure(table_events::kQvNoteCategories) {}

void TQVComboConfigureNoteCategories::Configure(QComboBox* box) {
  zin::TZinComboConfigure::Configure(static_cast<zin::TCustomIncCombo*>(nullptr));
  if (box == nullptr) return;
  EditBoxLook look;
  // With adding allowed, an unknown code must be able to leave the box, so the check on exit is on
  // only when adding is off.
  look.validate_on_exit = !FAddOnFly;
  look.attach_keys = true;
  ApplyEditBoxRecipe(box, look, Categories(*this, FAddOnFly));
  SetComboPopupHandler(box, [this](QComboBox*) { FNewlyEnteredName.clear(); });
  // AddCategory calls Configure on the same box again. Without this, each round would add another
  // connection and one choice would run CloseUp several times. It drops every connection of
  // `activated`, so other handlers for that signal have to be connected after Configure.
  QObject::disconnect(box, &QComboBox::activated, nullptr, nullptr);
  if (FAddOnFly) {
    QObject::connect(box, &QComboBox::activated, box,
                     zin::GuardedSlot([this, box] { CloseUp(box); }));
  }
}

void TQVComboConfigureNoteCategories::Configure(zin::GridComboColumn* column) {
  if (column == nullptr) return;
  // One instance remembers a single column, the one configured last; the validation handler and
  // AddCategory work on that one.
  FGridColumn = column;
  ResetRecordCount();
  ApplyGridColumnRecipe(column, kGridDropDownWidth, Categories(*this, FAddOnFly));
  column->SetOnInitEditor([this](QComboBox* editor) { InitEditor(editor); });
  if (FAddOnFly) {
    // A typed code that is no category's is added when the cell is left.
    column->SetOnValidate([this](std::string& display_value, std::string& error_text, bool& error) {
      // Blank text is not unknown, so a cell can be emptied without a question. A code already in
      // the column's items passes unchanged.
      const bool unknown =
          !rtl::Trim(display_value).empty() && FGridColumn->Items().IndexOf(display_value) < 0;
      if (display_value != kAddNewEntry && !unknown) return;
      try {
        AddCategory(FEditor.data(), display_value);
        // The entry may have changed the code while saving, so the cell takes the saved one and
        // not the typed one.
        display_value = FNewlyEnteredName;
      } catch (const rtl::EAbort&) {
        // Declined: the cell keeps its old value and nothing is said.
        error = true;
        error_text.clear();
      }
    });
  } else {
    // Removes the handler an earlier Configure may have set while adding was allowed.
    column->SetOnValidate(nullptr);
  }
}

void TQVComboConfigureNoteCategories::InitEditor(QComboBox* editor) {
  FEditor = editor;
  SetComboPopupHandler(editor, [this](QComboBox*) { FNewlyEnteredName.clear(); });
  if (FAddOnFly) {
    QObject::connect(editor, &QComboBox::activated, editor,
                     zin::GuardedSlot([this, editor] { CloseUp(editor); }));
  }
}

void TQVComboConfigureNoteCategories::Configure(zin::TZinListBoxFilterFrame* frame) {
  FillFilterFrame(frame, Categories(*this, false));
  ResetRecordCount();
}

// Ordinary codes need no work here; only the add entry leads on. When the person declines,
// AddCategory throws and the last line is skipped.
void TQVComboConfigureNoteCategories::CloseUp(QComboBox* box) {
  if (box == nullptr || box->currentText().toStdString() != kAddNewEntry) return;
  AddCategory(box, kAddNewEntry);
  box->setEditText(QString::fromStdString(FNewlyEnteredName));
}

// For kAddNewEntry the code starts empty and the question names none; for "Flowers" the question
// is: Add new note category "Flowers" ?
void TQVComboConfigureNoteCategories::AddCategory(QComboBox* box, const std::string& text) {
  if (rtl::Trim(text).empty()) return;
  std::string code = text == kAddNewEntry ? std::string() : text;
  const std::string question = code.empty() ? std::string("Add new note category")
                                            : "Add new note category \"" + code + "\" ?";
  // The entry runs only after a Yes. It takes `code` by reference, so the lines below use the code
  // as it was saved.
  const bool confirmed =
      zin::ShowMessageDialog(question, zin::TMsgDlgType::mtConfirmation,
                             {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}) == zin::mrYes &&
      (Installed() ? Installed()(Store(), code) : AskAndSaveCategory(Store(), code));
  if (!confirmed) {
    if (box != nullptr) box->setEditText({});
    throw rtl::EAbort("");
  }
  // The new category is in the list now.
  const bool grid_editor = box != nullptr && box == FEditor.data() && FGridColumn != nullptr;
  // The cell editor belongs to the column, so the column's items are refilled first and then
  // copied into the open editor. A box of its own goes through Configure instead.
  if (grid_editor) {
    ApplyGridColumnRecipe(FGridColumn, kGridDropDownWidth, Categories(*this, FAddOnFly));
    std::vector<std::pair<QString, QVariant>> entries;
    for (int i = 0; i < FGridColumn->Items().Count(); ++i) {
      entries.emplace_back(QString::fromStdString(FGridColumn->Items()[i]), QVariant());
    }
    ReplaceComboItems(box, entries);
  } else if (box != nullptr) {
    Configure(box);
  }
  if (box != nullptr) {
    // If the refreshed list does not hold the code, findText gives -1 and clears the selection;
    // setEditText then still shows the code.
    box->setCurrentIndex(box->findText(QString::fromStdString(code)));
    box->setEditText(QString::fromStdString(code));
  }
  FNewlyEnteredName = code;
}

TQVComboConfigureNoteCategories& ComboNoteCategories() {
  static TQVComboConfigureNoteCategories configuration;
  return configuration;
}

TQVComboConfigureNoteCategories& ComboNoteCategoriesAddOnFly() {
  // The derived struct exists only to set the flag in its constructor, so the instance is never
  // seen with adding off.
  static struct AddOnFly : TQVComboConfigureNoteCategories {
    AddOnFly() { SetAddOnFly(true); }
  } configuration;
  return configuration;
}

namespace {
// Created with the program, as the lists given the store at log-in must be.
[[maybe_unused]] const bool kReaderComboNoteCategories =
    TQVComboObservers::JoinReader(&ComboNoteCategories());
// As a reader it is given the store with the others but is never registered for table events.
[[maybe_unused]] const bool kReaderComboNoteCategoriesAddOnFly =
    TQVComboObservers::JoinReader(&ComboNoteCategoriesAddOnFly());
}  // namespace

}  // namespace cem

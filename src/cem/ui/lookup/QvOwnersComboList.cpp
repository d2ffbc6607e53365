/*
 * Fills the drop-downs of owner and contact combos while the person types. Both fillers read one
 * page of contacts for the search text and pass it to AddEntries, which writes the rows and, for a
 * combo's own list, the matching ids. The owner filler also drops repeated people. A contact made
 * on the fly can be appended to a filled list without a new search.
 */
#include "cem/ui/lookup/QvOwnersComboList.h"

#include <QApplication>
#include <memory>

#include "cem/ddl/QvContactsModels.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVComboOwnersSql.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/ui/IncCombo.h"
#include "commons/utils/ZinClasses.h"

namespace cem {

namespace {

// Limits the rows read for one search, before duplicates are dropped, so an owner list can show
// fewer entries than this.
constexpr int kPageSize = 100;

// The wait cursor while the statement runs.
struct SqlWait {
  // Qt keeps override cursors on a stack, so each set needs one restore. The destructor sees to
  // that even when the read raises.
  SqlWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~SqlWait() { QApplication::restoreOverrideCursor(); }
  // A copy would restore the cursor twice for one set.
  SqlWait(const SqlWait&) = delete;
  SqlWait& operator=(const SqlWait&) = delete;
};

std::unique_ptr<zin::TZinListBoxOptions> Options(const char* title) {
  auto options = std::make_unique<zin::TZinListBoxOptions>();
  options->Titles = true;
  options->TitleText = title;
  // Four widths for the four titles, in the same order as the fields that EntryOf joins.
  options->ColWidths = "25;15;15;5";
  options->Width = 400;
  return options;
}

// Joins the fields with semicolons in title order, for example "Name;12 Hill Rd;Dover;DE". An
// empty field keeps its semicolon, so the later columns stay in place.
std::string EntryOf(const TCEMContact& contact) {
  return contact.GetSortName() + ";" + contact.GetAddress1Str() + ";" + contact.GetCityStr() + ";" +
         contact.GetStateStr();
}

// Replaces the list with one entry per usable contact. A null collection leaves it empty, and a
// null `seen` means that repeats are kept.
void AddEntries(zin::TCustomIncCombo* combo, rtl::TStringList& list, TQvContacts* contacts,
                zin::TCodeMapper* seen) {
  auto* list_combo = dynamic_cast<zin::TCustomIncListBoxCombo*>(combo);
  // Filling the combo's own entries: their keys go with them.
  const bool own_entries = list_combo != nullptr && &list == &list_combo->Items();
  list.Clear();
  if (own_entries) list_combo->KeyValues().Clear();
  if (contacts == nullptr) return;
  for (int i = 0; i < contacts->Count(); ++i) {
    const auto* contact = dynamic_cast<const TCEMContact*>(contacts->GetItem(i));
    // Id 0 stands for no contact that could be chosen, so such rows get no entry.
    if (contact == nullptr || contact->GetContactId() == 0) continue;
    // With ids 7, 9, 7 the third row is skipped and the list shows 7 and 9, each at its first
    // place.
    if (seen != nullptr && seen->CheckForDuplicate(std::to_string(contact->GetContactId()))) {
      continue;
    }
    if (own_entries) {
      // Text, key and id object are added in one call, so they cannot get out of step.
      list_combo->AddItemValueObjectPair(
          EntryOf(*contact), std::to_string(contact->GetContactId()),
          std::make_unique<zin::combo::TInteger>(contact->GetContactId()));
    } else {
      // A separate list takes the text alone, without ids.
      list.Add(EntryOf(*contact));
    }
  }
}

}  // namespace

TQvOwnersComboList::TQvOwnersComboList() { FListBoxOptions = Options("Owner;Address;City;State"); }

void TQvOwnersComboList::FillList(zin::TCustomIncCombo* combo, rtl::TStringList& list,
                                  const std::string& search_text) {
  // Declared first, so the wait cursor stays until the entries are filled in as well.
  const SqlWait wait;
  // An owner of several deeds comes once.
  zin::TCodeMapper seen;
  AddEntries(combo, list, ReadOwnersWhileTyping(Store(), search_text, kPageSize), &seen);
}

TQvContactsComboList::TQvContactsComboList() {
  FListBoxOptions = Options("Contact;Address;City;State");
}

void TQvContactsComboList::FillList(zin::TCustomIncCombo* combo, rtl::TStringList& list,
                                    const std::string& search_text) {
  const SqlWait wait;
  // No duplicate check is asked for here, so each row read gives its own entry.
  AddEntries(combo, list, ReadContactsWhileTyping(Store(), search_text, kPageSize), nullptr);
}

// Appends to the combo's present entries without clearing them, in the same form as AddEntries
// gives, so the new person can be chosen like the ones read from the store.
void TQvContactsComboList::AddOnTheFlyToList(zin::TCustomIncCombo* combo,
                                             const TCEMContact& contact) {
  auto* list_combo = dynamic_cast<zin::TCustomIncListBoxCombo*>(combo);
  if (list_combo == nullptr) return;
  list_combo->AddItemValueObjectPair(
      EntryOf(contact), std::to_string(contact.GetContactId()),
      std::make_unique<zin::combo::TInteger>(contact.GetContactId()));
  // An open list has to be told that its entries have changed; a missing or hidden one is left
  // alone.
  if (list_combo->ListBox() != nullptr && list_combo->ListBox()->isVisible()) {
    list_combo->ListBox()->LayoutChanged();
  }
}

TQvOwnersComboList& ComboListQvOwners() {
  static TQvOwnersComboList filler;
  return filler;
}

TQvContactsComboList& ComboListQvContacts() {
  static TQvContactsComboList filler;
  return filler;
}

namespace {
// Created with the program, as the lists given the store at log-in must be.
[[maybe_unused]] const bool kReaderComboListQvOwners =
    TQVComboObservers::JoinReader(&ComboListQvOwners());
[[maybe_unused]] const bool kReaderComboListQvContacts =
    TQVComboObservers::JoinReader(&ComboListQvContacts());
}  // namespace

}  // namespace cem

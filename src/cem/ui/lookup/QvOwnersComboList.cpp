#include "cem/ui/lookup/QvOwnersComboList.h"

#include <QApplication>
#include <memory>

#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvContactsStore.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboLookupSql.h"
#include "commons/ui/IncCombo.h"
#include "commons/utils/ZinClasses.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

constexpr int kPageSize = 100;

// The wait cursor while the statement runs.
struct SqlWait {
  SqlWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~SqlWait() { QApplication::restoreOverrideCursor(); }
  SqlWait(const SqlWait&) = delete;
  SqlWait& operator=(const SqlWait&) = delete;
};

std::unique_ptr<zin::TZinListBoxOptions> Options(const char* title) {
  auto options = std::make_unique<zin::TZinListBoxOptions>();
  options->Titles = true;
  options->TitleText = title;
  options->ColWidths = "25;15;15;5";
  options->Width = 400;
  return options;
}

std::string EntryOf(const TCEMContact& contact) {
  return contact.GetSortName() + ";" + contact.GetAddress1Str() + ";" + contact.GetCityStr() + ";" +
         contact.GetStateStr();
}

// Last name (before the first comma) and first name (after it), upper-cased.
std::pair<std::string, std::string> SplitTyped(const std::string& search_text) {
  const std::string upper = rtl::AnsiUpperCase(search_text);
  const std::size_t comma = upper.find(',');
  if (comma == std::string::npos) return {rtl::Trim(upper), std::string()};
  return {rtl::Trim(upper.substr(0, comma)), rtl::Trim(upper.substr(comma + 1))};
}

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
    if (contact == nullptr || contact->GetContactId() == 0) continue;
    if (seen != nullptr && seen->CheckForDuplicate(std::to_string(contact->GetContactId()))) {
      continue;
    }
    if (own_entries) {
      list_combo->AddItemValueObjectPair(
          EntryOf(*contact), std::to_string(contact->GetContactId()),
          std::make_unique<zin::combo::TInteger>(contact->GetContactId()));
    } else {
      list.Add(EntryOf(*contact));
    }
  }
}

}  // namespace

TQvOwnersComboList::TQvOwnersComboList() { FListBoxOptions = Options("Owner;Address;City;State"); }

void TQvOwnersComboList::FillList(zin::TCustomIncCombo* combo, rtl::TStringList& list,
                                  const std::string& search_text) {
  const auto [last, first] = SplitTyped(search_text);
  const std::string from =
      "From QV_CONTACTS join QV_CONTACTS_DEEDS on (QV_CONTACTS_DEEDS.CONTACT_ID = "
      "QV_CONTACTS.CONTACT_ID) ";
  std::string where = "Where (QV_CONTACTS_DEEDS.ISOWNER = 'Y')";
  std::string order;
  if (!last.empty()) {
    where += " and Last_Name_upper like " + PrefixPattern(last, 5);
    if (!first.empty()) where += " and First_Name_upper like " + PrefixPattern(first, 3);
    order = "Last_Name_Upper, First_Name_Upper";
  } else {
    where += " and Last_Name_Upper > ''";
  }
  const SqlWait wait;
  // An owner of several deeds comes once.
  zin::TCodeMapper seen;
  AddEntries(combo, list,
             TQvContacts_ByCreateFirstPageSQL(DefaultStore(), from + where, kPageSize, order),
             &seen);
}

TQvContactsComboList::TQvContactsComboList() {
  FListBoxOptions = Options("Contact;Address;City;State");
}

void TQvContactsComboList::FillList(zin::TCustomIncCombo* combo, rtl::TStringList& list,
                                    const std::string& search_text) {
  const auto [last, first] = SplitTyped(search_text);
  std::string where = "Last_Name_Upper > ''";
  std::string order;
  if (!last.empty()) {
    where = "Last_Name_upper like " + PrefixPattern(last, 3);
    if (!first.empty()) where += " and First_Name_upper like " + PrefixPattern(first, 3);
    order = "Last_Name_Upper, First_Name_Upper";
  }
  const SqlWait wait;
  AddEntries(combo, list, TQvContacts_ByCreateFirstPage(DefaultStore(), kPageSize, where, order),
             nullptr);
}

void TQvContactsComboList::AddOnTheFlyToList(zin::TCustomIncCombo* combo,
                                             const TCEMContact& contact) {
  auto* list_combo = dynamic_cast<zin::TCustomIncListBoxCombo*>(combo);
  if (list_combo == nullptr) return;
  list_combo->AddItemValueObjectPair(
      EntryOf(contact), std::to_string(contact.GetContactId()),
      std::make_unique<zin::combo::TInteger>(contact.GetContactId()));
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

}  // namespace cem

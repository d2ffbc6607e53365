/*
 * Supplies the default steps for filling, extending and checking lookup combos. A fill is wrapped
 * in saving and restoring the selected key, and a typed text goes on to AddItem when the list, the
 * validator and the exclusion test do not claim it. The configuration marks "not loaded" with a
 * record count of -1, which a table change sets again before the subscribers reload.
 */
#include "commons/ui/ZinComboList.h"

#include <algorithm>

#include "commons/ui/IncCombo.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace combo {
RTL_IMPLEMENT_CLASS(TInteger, rtl::TObject)
}  // namespace combo

namespace {

TIncCombo* AsIncCombo(TCustomIncCombo* combo) { return dynamic_cast<TIncCombo*>(combo); }

}  // namespace

// ---- filler

void TZinComboList::SaveSelectedKey(TCustomIncCombo* combo, rtl::TStringList&, const std::string&) {
  TIncCombo* inc = AsIncCombo(combo);
  // With no key values the key saved earlier stays, so a fill that matched no rows does not lose
  // the selection for the next one.
  if (!inc || inc->KeyValues().Count() == 0) return;
  // "-1" stands for no selection, and RestoreSelectedKey then leaves the combo alone.
  FSaveKeyValue = "-1";
  if (inc->ItemIndex() >= 0 && inc->ItemIndex() < inc->KeyValues().Count()) {
    FSaveKeyValue = inc->KeyValues()[inc->ItemIndex()];
  }
}

void TZinComboList::RestoreSelectedKey(TCustomIncCombo* combo, rtl::TStringList&,
                                       const std::string&) {
  TIncCombo* inc = AsIncCombo(combo);
  if (!inc || inc->KeyValues().Count() == 0 || FSaveKeyValue == "-1") return;
  inc->SetKeyValue(FSaveKeyValue);
}

void TZinComboList::NewFillList(TCustomIncCombo* combo, rtl::TStringList& list,
                                const std::string& search_text) {
  SaveSelectedKey(combo, list, search_text);
  FillList(combo, list, search_text);
  RestoreSelectedKey(combo, list, search_text);
}

std::string TZinComboList::GetTextValue(int) { return {}; }

void TZinComboList::AfterLoadingList(TCustomIncCombo*) {}

// A `max_length` of 0 or less leaves the text uncut; with 2, abc gives 'ab%'.
std::string TZinComboList::QuoteLikePattern(const std::string& text, int max_length) {
  // Cut by characters: a cut inside a character would send the server a
  // text that is no valid UTF-8.
  const std::string cut =
      max_length > 0 ? StrLeftChars(text, static_cast<std::size_t>(max_length)) : text;
  return SqlLikePattern({}, cut, "%");
}

// ---- add on the fly

void TZinComboAdd::ItemAdded(int) { ++FNumberAdded; }

bool TZinComboAdd::ExistsInList(TCustomIncCombo* combo, const std::string& typed_text) {
  auto* list_combo = dynamic_cast<TCustomIncListBoxCombo*>(combo);
  if (!list_combo) return false;
  const rtl::TStringList& items = list_combo->Items();
  for (int i = 0; i < items.Count(); ++i) {
    if (rtl::AnsiSameText(items[i], typed_text) || list_combo->ItemName(i) == typed_text) {
      return true;
    }
  }
  return false;
}

bool TZinComboAdd::IsExcludedText(TCustomIncCombo*, const std::string&) { return false; }

bool TZinComboAdd::IsAcceptedByValidator(TCustomIncCombo* combo, const std::string& typed_text) {
  return FZinComboValidate && FZinComboValidate->IsValidValue(combo, typed_text);
}

bool TZinComboAdd::AddOnTheFly(TCustomIncCombo* combo, const std::string& typed_text) {
  const std::string current = combo->text().toStdString();
  if (rtl::Trim(current).empty()) return true;
  // This entry skips the three tests below and goes straight to AddItem, with the combo's text
  // emptied first.
  if (rtl::AnsiUpperCase(current) == "<ADD NEW>") {
    combo->SetTextLow({});
  } else if (ExistsInList(combo, typed_text) || IsAcceptedByValidator(combo, typed_text) ||
             IsExcludedText(combo, typed_text)) {
    return true;
  }
  int new_key = 0;
  const bool added = AddItem(combo, typed_text, new_key);
  if (added) {
    // The count kept here makes the next Reload with this handler skip Configure.
    ItemAdded(new_key);
  } else {
    combo->SetTextLow({});
    combo->selectAll();
    if (combo->isEnabled() && combo->isVisible()) combo->setFocus();
  }
  return added;
}

// ---- validation

std::string TZinComboValidate::GetMessage() {
  return "Value does not exist in the drop down list.\r\rPlease enter or select a value from the "
         "drop down list.";
}

bool TZinComboValidate::IsValidValue(TCustomIncCombo*, const std::string&) { return false; }

void TZinComboValidate::Validate(TCustomIncCombo* combo, const std::string& typed_text) {
  TIncCombo* inc = AsIncCombo(combo);
  if (!inc || !inc->CanDropDown()) return;
  // IsValidValue is asked only when an add handler is attached; otherwise the list alone decides.
  if (inc->ZinComboAdd() && IsValidValue(combo, typed_text)) return;
  const std::string current = inc->text().toStdString();
  if (rtl::Trim(current).empty() || inc->IndexOf(current) >= 0) return;
  // Clearing and focusing come before the throw, which ends the method; `current` was copied
  // earlier for the test.
  inc->SetTextLow({});
  if (inc->isEnabled() && inc->isVisible()) inc->setFocus();
  throw rtl::Exception(GetMessage());
}

// ---- configuration

void TZinComboConfigure::Configure(TCustomIncCombo*) {
  // LoadConfiguration must set a count other than -1 through SetRecordCount, or every call loads
  // again. A count of 0 means loaded but empty.
  if (FRecordCount == -1) LoadConfiguration();
}

void TZinComboConfigure::LoadConfiguration() { FRecordCount = -1; }

void TZinComboConfigure::Reload(TCustomIncCombo* combo, TZinComboAdd* add) {
  if (!add) {
    Reload(combo);
  } else if (add->AnyAdded()) {
    // Resetting limits the skip to one Reload; the next one configures again unless more items
    // were added.
    add->ResetAdded();
  } else {
    Configure(combo);
  }
}

void TZinComboConfigure::Reload(TCustomIncCombo* combo) { Configure(combo); }

// The list shares ownership, so a subscriber lives at least until it is unsubscribed. Null and
// repeated subscribers are ignored.
void TZinComboConfigure::SubscribeToReload(std::shared_ptr<IZinReload> subscriber) {
  if (!subscriber || std::find(FList.begin(), FList.end(), subscriber) != FList.end()) return;
  FList.push_back(std::move(subscriber));
}

void TZinComboConfigure::UnSubscribeToReload(const std::shared_ptr<IZinReload>& subscriber) {
  FList.erase(std::remove(FList.begin(), FList.end(), subscriber), FList.end());
}

void TZinComboConfigure::ObserverChanged(rtl::TObject* sender) {
  // Must come before the calls below, so that a Configure made from ReloadCombos loads afresh.
  ResetRecordCount();
  // A copy lets subscribers come and go during the round; one removed meanwhile stays alive and is
  // still called.
  const auto subscribers = FList;
  for (const auto& subscriber : subscribers) subscriber->ReloadCombos(sender);
}

}  // namespace zin

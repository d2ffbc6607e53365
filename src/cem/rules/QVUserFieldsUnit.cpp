/*
 * Turns rows of the user-defined field catalogue into captions, value lists and control settings.
 * Execute and UserFieldType both build their result through BindingOf, but Execute honours
 * FLoadDropDownValues while UserFieldType ignores it. When that flag is off, GetDropDownValues can
 * fill a list later through UserFieldValues, which does the reading of SYSFVAL for all three.
 * Finder results may be null, which is treated as nothing found.
 */
#include "cem/rules/QVUserFieldsUnit.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/SysfieldModels.h"
#include "cem/ddl/SysfieldStore.h"
#include "cem/ddl/SysfvalModels.h"
#include "cem/ddl/SysfvalStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "commons/ibexpress/QVAuthenticationRights.h"
#include "rtl/PropDeclarations.h"
#include "rtl/SysUtils.h"

namespace cem {

// The match is exact and case-sensitive, so "o", "O " and an empty rule all fall through to
// ukEdit.
TUDFKind UDFKindOf(std::string_view entry_rule) {
  if (entry_rule == kUDFRuleLookupOnly) return TUDFKind::ukLookupOnly;
  if (entry_rule == kUDFRuleLookupAndEdit) return TUDFKind::ukLookupAndEdit;
  return TUDFKind::ukEdit;
}

TUserFieldBinding TQVUserFields::BindingOf(const TCustomSysfield& field,
                                           std::vector<std::string> values) {
  TUserFieldBinding binding;
  binding.FldName = field.GetFieldname();
  binding.LabelCap = field.GetFieldalias();
  binding.EntryRule = field.GetFieldentryrule();
  binding.Kind = UDFKindOf(binding.EntryRule);
  // The two flags decide every setting below. "O" gives a drop-down with the exit check,
  // csIncSearch and no new items; "L" gives a drop-down without the check, csIncSearchEdit and new
  // items; any other rule gives csSimple, no combo button and new items.
  const bool lookup = binding.Kind != TUDFKind::ukEdit;
  const bool lookup_only = binding.Kind == TUDFKind::ukLookupOnly;
  binding.ComboStyle = lookup ? TUDFComboStyle::csDropDown : TUDFComboStyle::csSimple;
  binding.LookupOnlyExitCheck = lookup_only;
  binding.Style =
      lookup_only ? TUDFIncSearchStyle::csIncSearch : TUDFIncSearchStyle::csIncSearchEdit;
  binding.ShowComboButton = lookup ? TUDFShowComboButton::scAlways : TUDFShowComboButton::scNever;
  binding.AcceptsNewItems = !lookup_only;
  // The values are not checked against the kind, so leaving them empty for an Edit field is up to
  // the caller.
  binding.FldValues = std::move(values);
  return binding;
}

void TQVUserFields::Execute(const std::string& tbl_name) {
  // Set before the lookup so that a handler calling FieldHint gets this table; it stays set when
  // the table has no fields.
  FTblName = tbl_name;
  TSysfield* fields = TSysfield_ByTablenameFK(Store(), tbl_name);
  if (fields == nullptr) return;
  // Copy the rows' bindings first: an event handler may read the catalogue
  // again, which may free this result list.
  std::vector<TUserFieldBinding> bindings;
  for (int i = 0; i < fields->Count(); ++i) {
    const TCustomSysfield& field = *fields->GetItem(i);
    std::vector<std::string> values;
    if (FLoadDropDownValues && IsLookupRule(field.GetFieldentryrule())) {
      values = UserFieldValues(tbl_name, field.GetFieldname());
    }
    bindings.push_back(BindingOf(field, std::move(values)));
  }
  // All handlers see one field before the next field starts. A handler that calls Execute again
  // leaves this local list intact but changes FTblName for the remaining fields. An exception from
  // a handler ends the loop.
  for (const TUserFieldBinding& binding : bindings) {
    if (FUserFieldEvent) FUserFieldEvent(*this, binding);
    if (FIncUserFieldEvent) FIncUserFieldEvent(*this, binding);
    if (FOnUserFieldEventWithBtn) FOnUserFieldEventWithBtn(*this, binding);
  }
}

std::string TQVUserFields::AssignLabelCaption(const std::string& tbl_name,
                                              const std::string& fld_name) const {
  const TCustomSysfield* field = TCustomSysfield_ByPK(Store(), tbl_name, fld_name);
  // A field with a blank alias and a missing field look the same here; UserFieldType tells them
  // apart.
  return field == nullptr ? std::string() : field->GetFieldalias();
}

std::string UserFieldCaption(TStorage& store, const std::string& tbl_name,
                             const std::string& fld_name) {
  return TQVUserFields(store).AssignLabelCaption(tbl_name, fld_name);
}

std::vector<rtl::PropInfo> UserFieldLabelProps(const char* tbl_name) {
  std::vector<rtl::PropInfo> props;
  for (const char* kind : {"Uda", "Udn", "Udd"}) {
    for (int n = 1; n <= 4; ++n) {
      const std::string field = rtl::UpperCase(kind) + std::to_string(n);
      // The getter runs the lookup on each read instead of storing a caption. It keeps the
      // tbl_name pointer, not the text, so that text must outlive the properties; the field name
      // is copied because it is local to the loop. For "Uda" and 1, property "Uda1Label" reads
      // field "UDA1".
      props.emplace_back(
          kind + std::to_string(n) + "Label", rtl::prop_detail::DefaultType<std::string>({}),
          [tbl_name, field](const rtl::TObject& object) {
            // A row's caption comes from its own store's catalogue.
            const auto* row = dynamic_cast<const TableModel*>(&object);
            // An object that is not a TableModel has no store of its own, so DefaultStore is used.
            return rtl::prop_detail::ValueTraits<std::string>::Wrap(
                UserFieldCaption(row != nullptr ? StoreOf(*row) : DefaultStore(), tbl_name, field));
          },
          nullptr);
    }
  }
  return props;
}

void TQVUserFields::GetLabelCaptions(const std::string& tbl_name,
                                     rtl::TStringList& captions) const {
  // Cleared before the lookup, so a table without fields does not keep the previous table's
  // captions.
  captions.Clear();
  TSysfield* fields = TSysfield_ByTablenameFK(Store(), tbl_name);
  if (fields == nullptr) return;
  for (int i = 0; i < fields->Count(); ++i) {
    const TCustomSysfield& field = *fields->GetItem(i);
    captions.Add(field.GetFieldname() + "=" + field.GetFieldalias());
  }
}

std::vector<std::string> TQVUserFields::UserFieldValues(const std::string& tbl_name,
                                                        const std::string& fld_name) const {
  std::vector<std::string> values;
  TSysfval* rows = TSysfval_ByTablenameFieldnameFK(Store(), tbl_name, fld_name);
  if (rows == nullptr) return values;
  values.reserve(rows->Count());
  // Copies the texts out, so the result does not depend on how long the finder's rows live.
  for (int i = 0; i < rows->Count(); ++i) values.push_back(rows->GetItem(i)->GetFieldvalue());
  return values;
}

std::optional<TUserFieldBinding> TQVUserFields::UserFieldType(const std::string& tbl_name,
                                                              const std::string& fld_name) const {
  const TCustomSysfield* field = TCustomSysfield_ByPK(Store(), tbl_name, fld_name);
  if (field == nullptr) return std::nullopt;
  std::vector<std::string> values;
  if (IsLookupRule(field->GetFieldentryrule())) values = UserFieldValues(tbl_name, fld_name);
  return BindingOf(*field, std::move(values));
}

void TQVUserFields::GetDropDownValues(const std::string& tbl_name, const std::string& fld_name,
                                      rtl::TStringList& items) const {
  // The count test stops a second drop-down from adding the values twice. A field without values
  // leaves the list empty and is therefore looked up again each time.
  if (FLoadDropDownValues || items.Count() > 0 || tbl_name.empty() || fld_name.empty()) return;
  for (std::string& value : UserFieldValues(tbl_name, fld_name)) items.Add(std::move(value));
}

TUserFieldControlNames TQVUserFields::ControlNames(const std::string& fld_name) const {
  // With extra text "Flt" and field "UDA1", prefix "lbl" gives "lblFltUDA1" and "lblFltUDA1Str".
  const auto pair = [&](const char* prefix) {
    std::string name = prefix + FExtraFldStr + fld_name;
    return std::array<std::string, 2>{name, name + "Str"};
  };
  // The order must match the members CaptionEdit, Label, Combo, since they are filled by position.
  return {pair("cxedt"), pair("lbl"), pair("cb")};
}

std::string TQVUserFields::CaptionEditText(const std::string& label_cap, bool can_edit_prefs) {
  return can_edit_prefs ? "  " + label_cap : label_cap;
}

bool TQVUserFields::CanEditFields() { return zin::CanEditPrefs(); }

std::optional<std::pair<std::string, std::string>> TQVUserFields::ParseFieldHint(
    const std::string& hint) {
  const std::size_t amp = hint.find('&');
  if (amp == std::string::npos) return std::nullopt;
  // Only the first two parts count, as when the hint is split at every "&".
  const std::size_t next = hint.find('&', amp + 1);
  // For "CEMPLOT&UDA1&X", amp is 7 and next is 12, so the second part has 12 - 7 - 1 = 4
  // characters, "UDA1". Parts may be empty: "&" alone gives two empty strings, not nullopt.
  return std::make_pair(
      hint.substr(0, amp),
      hint.substr(amp + 1, next == std::string::npos ? std::string::npos : next - amp - 1));
}

bool TQVUserFields::IsListedValue(const std::string& text, const std::vector<std::string>& items) {
  // Only the entered text is trimmed; the items are compared as they stand.
  const std::string trimmed = rtl::Trim(text);
  if (trimmed.empty()) return true;
  for (const std::string& item : items) {
    if (rtl::AnsiSameText(item, trimmed)) return true;
  }
  return false;
}

std::string TQVUserFields::TextAfterValuesChanged(std::string_view entry_rule,
                                                  const std::string& remembered,
                                                  const std::vector<std::string>& new_values) {
  // The other kinds accept typed text, so a value missing from the new list is still valid for
  // them.
  if (UDFKindOf(entry_rule) != TUDFKind::ukLookupOnly) return remembered;
  for (const std::string& value : new_values) {
    // A match keeps the remembered spelling: "oak" stays "oak" when the list holds "Oak". With an
    // empty list nothing matches and the text is emptied.
    if (rtl::AnsiSameText(value, remembered)) return remembered;
  }
  return std::string();
}

}  // namespace cem

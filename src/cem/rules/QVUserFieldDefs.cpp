/*
 * Loads one user-defined field with its drop-down values into an editable definition, validates
 * the edits and saves them. Each grid row remembers the value it was loaded with, and that is how
 * saving tells a rename, which must reach the existing records, from a new value. Saving renames
 * first, then replaces the stored list in the store's working cache, and finally applies the
 * catalogue changes. Load must succeed before the values can be edited or written back, because it
 * supplies the field type and turns edit mode on.
 */
#include "cem/rules/QVUserFieldDefs.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/SysfieldModels.h"
#include "cem/ddl/SysfieldStore.h"
#include "cem/ddl/SysfvalModels.h"
#include "cem/ddl/SysfvalStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CemCascadeUDFValues.h"
#include "cem/rules/QVUserFieldsUnit.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/PropDeclarations.h"
#include "rtl/SysUtils.h"

namespace cem {

// The names given as strings are what controls bind to, so changing one breaks its binding even
// though the code still compiles.
RTL_IMPLEMENT_CLASS(UserFieldValueRow, rtl::TCollectionItem,
                    rtl::Prop("Value", &UserFieldValueRow::GetValue, &UserFieldValueRow::SetValue),
                    rtl::ReadOnlyProp("OriginalValue", &UserFieldValueRow::GetOriginalValue),
                    rtl::ReadOnlyProp("Inserted", &UserFieldValueRow::GetInserted))
RTL_IMPLEMENT_CLASS(UserFieldValueRows, rtl::TCollection)
RTL_IMPLEMENT_CLASS(UserFieldDefinition, rtl::TPersistent,
                    rtl::ReadOnlyProp("TblName", &UserFieldDefinition::GetTblName),
                    rtl::ReadOnlyProp("FldName", &UserFieldDefinition::GetFldName),
                    rtl::Prop("FieldAlias", &UserFieldDefinition::GetFieldAlias,
                              &UserFieldDefinition::SetFieldAlias),
                    rtl::Prop("EntryRule", &UserFieldDefinition::GetEntryRule,
                              &UserFieldDefinition::SetEntryRule),
                    rtl::ReadOnlyProp("FieldType", &UserFieldDefinition::GetFieldType),
                    rtl::ReadOnlyProp("FieldLength", &UserFieldDefinition::GetFieldLength),
                    rtl::ObjectProp("Values", &UserFieldDefinition::GetValues))
RTL_IMPLEMENT_CLASS(UserFieldDefsRules, zin::TZINCustomBindableBusinessRules)

namespace {
constexpr std::string_view kCharacterType = "CHARACTER";
// The domain of the caption column.
constexpr std::string_view kCaptionDomain = "TVx4Alpha60Domain";
}  // namespace

// Leaves the original value and the inserted flag alone; SaveData compares against them to find
// renames.
void UserFieldValueRow::SetValue(const std::string& value) {
  value_ = value;
  Changed();
}

// Sets value and original together and clears the inserted flag, so the row starts out as stored
// and unchanged.
void UserFieldValueRow::SetLoaded(const std::string& value) {
  value_ = value;
  original_value_ = value;
  inserted_ = false;
  Changed();
}

UserFieldValueRow* UserFieldValueRows::AddRow(const std::string& value) {
  auto* row = static_cast<UserFieldValueRow*>(Add());
  row->SetValue(value);
  return row;
}

UserFieldDefsRules::UserFieldDefsRules(UserFieldDefinition* definition, TStorage& store)
    : zin::TZINCustomBindableBusinessRules(definition), store_(&store) {}

TStorage& UserFieldDefsRules::Store() const { return *store_; }

UserFieldDefinition& UserFieldDefsRules::Definition() const {
  // The cast holds because the constructor accepts nothing but a UserFieldDefinition as the bound
  // data.
  return *static_cast<UserFieldDefinition*>(Data());
}

bool UserFieldDefsRules::Load(const std::string& tbl_name, const std::string& fld_name) {
  UserFieldDefinition& def = Definition();
  def.tbl_name_ = tbl_name;
  def.fld_name_ = fld_name;
  const TCustomSysfield* field = TCustomSysfield_ByPK(Store(), tbl_name, fld_name);
  if (field == nullptr) return false;
  def.entry_rule_ = field->GetFieldentryrule();
  def.field_alias_ = field->GetFieldalias();
  def.field_type_ = field->GetFieldtype();
  def.field_length_ = field->GetFieldlength();
  LoadValuesForField(tbl_name, fld_name);
  EnableControls(true);
  return true;
}

void UserFieldDefsRules::LoadValuesForField(const std::string& tbl_name,
                                            const std::string& fld_name) {
  UserFieldValueRows& grid = *Definition().GetValues();
  grid.Clear();
  if (rtl::Trim(tbl_name).empty()) return;
  TSysfval* rows = TSysfval_ByCreateFirstPage(
      Store(), kAllRows,
      "TABLENAME = " + zin::SqlQuote(tbl_name) + " and FIELDNAME = " + zin::SqlQuote(fld_name),
      "FIELDVALUE");
  if (rows == nullptr) return;
  for (int i = 0; i < rows->Count(); ++i) {
    // SetLoaded is used instead of AddRow, which would mark stored values as added by the user and
    // keep their later edits from being renamed in the records.
    static_cast<UserFieldValueRow*>(grid.Add())->SetLoaded(rows->GetItem(i)->GetFieldvalue());
  }
}

bool UserFieldDefsRules::RuleEnabled() const {
  return edit_mode_ && Definition().GetFieldType() == kCharacterType;
}

bool UserFieldDefsRules::ValuesEnabled() const {
  return RuleEnabled() && IsLookupRule(Definition().GetEntryRule());
}

int UserFieldDefsRules::FieldAliasMaxLength() const {
  return zin::GlobalZinDaoDomains().GetDomainSize(kCaptionDomain) - 2;
}

bool UserFieldDefsRules::ValidData(rtl::TStringList& errors) const {
  // The caller's list may already hold errors, so success is judged by whether the count grew.
  const int before = errors.Count();
  const UserFieldValueRows& grid = *Definition().GetValues();
  std::vector<std::string> seen;
  for (int i = 0; i < grid.Count(); ++i) {
    // Values are compared trimmed and without regard to letter case, so "Oak" and " oak " are
    // duplicates. Blank rows are skipped and may repeat.
    const std::string value = rtl::Trim(grid.Row(i)->GetValue());
    if (value.empty()) continue;
    bool duplicate = false;
    for (const std::string& earlier : seen)
      duplicate = duplicate || rtl::AnsiSameText(earlier, value);
    if (duplicate) {
      errors.Add(kDuplicateValues);
      // One message covers all duplicates, so the search ends at the first.
      break;
    }
    seen.push_back(value);
  }
  if (Definition().GetEntryRule() == kUDFRuleLookupOnly && grid.Count() == 0) {
    errors.Add(kLookupOnlyNeedsValue);
  }
  return errors.Count() == before;
}

void UserFieldDefsRules::Validate() {
  rtl::TStringList errors;
  ValidData(errors);
  for (int i = 0; i < errors.Count(); ++i) ValidateErrors().Add(errors[i]);
}

void UserFieldDefsRules::SaveData(const std::string& tbl_name, const std::string& fld_name) {
  // Hides the progress display in its destructor, so that happens on an early return and on an
  // exception as well. It is created before the blank-name test, so the handler is called even
  // when nothing is saved.
  struct StatusShown {
    const std::function<void(bool)>& show;
    explicit StatusShown(const std::function<void(bool)>& s) : show(s) {
      if (show) show(true);
    }
    ~StatusShown() {
      if (show) show(false);
    }
  } status(on_status_show_);
  if (rtl::Trim(tbl_name).empty()) return;

  TStorage& store = Store();
  const UserFieldValueRows& grid = *Definition().GetValues();
  {
    TCemCascadeUDFValues cascade(store);
    for (int i = 0; i < grid.Count(); ++i) {
      const UserFieldValueRow& row = *grid.Row(i);
      // An added row has no earlier value that records could hold. The comparison is exact, so
      // changing "oak" to "Oak" is a rename, and clearing a loaded value passes an empty new value
      // on.
      if (row.IsInserted() || row.GetValue() == row.GetOriginalValue()) continue;
      if (on_status_message_) on_status_message_(row.GetOriginalValue(), row.GetValue());
      cascade.Execute(tbl_name, fld_name, row.GetOriginalValue(), row.GetValue());
    }
    cascade.DropTempIndexes();
  }

  // Read the field's stored values into the working cache, so that deleting
  // them there deletes them in the database on the next write.
  TSysfval_ByTablenameFieldnameFK(store, tbl_name, fld_name);
  TSysfval& cache = NeedCache(SysfvalCache(store));
  // Runs backwards because deleting a row shifts those after it. The key test is needed since the
  // cache may also hold values of other fields.
  for (int i = cache.Count() - 1; i >= 0; --i) {
    const TCustomSysfval& row = *cache.GetItem(i);
    if (row.GetTablename() == tbl_name && row.GetFieldname() == fld_name) cache.Delete(i);
  }
  // Comes after the deletion on purpose: switching the field to a rule without lookup removes its
  // stored list and adds nothing in its place.
  if (!ValuesEnabled()) return;
  for (int i = 0; i < grid.Count(); ++i) {
    const std::string& value = grid.Row(i)->GetValue();
    // Blank rows are left out, but other values are passed on untrimmed, just as they were
    // entered.
    if (rtl::Trim(value).empty()) continue;
    TCustomSysfval* row = cache.Add();
    row->SetTablename(tbl_name);
    row->SetFieldname(fld_name);
    row->SetFieldvalue(value);
  }
}

void UserFieldDefsRules::SaveData(TUDFOptions& options) {
  SaveData(options.FTblName, options.FFldName);
  const UserFieldDefinition& def = Definition();
  options.FFldAlias = def.GetFieldAlias();
  // FFldType receives the entry rule key, not the field type such as "CHARACTER".
  options.FFldType = def.GetEntryRule();
  // Cleared before the rule is tested, so a field without a lookup rule ends with no values in the
  // options.
  options.FFldVals.Clear();
  if (!IsLookupRule(def.GetEntryRule())) return;
  const UserFieldValueRows& grid = *def.GetValues();
  for (int i = 0; i < grid.Count(); ++i) {
    if (!rtl::Trim(grid.Row(i)->GetValue()).empty()) options.FFldVals.Add(grid.Row(i)->GetValue());
  }
}

void UserFieldDefsRules::Save(TUDFOptions& options) {
  TStorage& store = Store();
  TCustomSysfield* field = TCustomSysfield_ByPK(store, options.FTblName, options.FFldName);
  // Without a catalogue row the call ends quietly: no validation takes place and the options stay
  // as they were.
  if (field == nullptr) return;
  rtl::TStringList errors;
  // Validation comes before the first change to the row, so a rejected save has nothing to undo.
  if (!ValidData(errors)) throw zin::EZinSimpleOrDetailException("", errors);
  field->SetFieldalias(Definition().GetFieldAlias());
  field->SetFieldentryrule(Definition().GetEntryRule());
  try {
    SaveData(options);
    store.ApplyCemUDFTools();
  } catch (...) {
    // Drops the pending catalogue changes, including the caption and rule set above, before the
    // same exception goes on to the caller; otherwise a later apply could still write them.
    store.CancelCemUDFTools();
    throw;
  }
}

}  // namespace cem

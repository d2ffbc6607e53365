// What the user-defined field dialog edits, without its controls.
//
// `UserFieldDefinition` holds one catalogue field as the dialog shows it:
// the caption being edited, the entry rule key, the field's type and length
// and the grid of drop-down values (`UserFieldValueRow`: the value, the
// value it was loaded with, and whether the user added the row). It
// publishes them as properties so that a form binds its controls by name.
//
// `UserFieldDefsRules` is the bindable rules object over it: it loads a
// field from the catalogue, says which controls are enabled, validates, and
// saves on OK — renaming changed values in every record through
// `TCemCascadeUDFValues`, rewriting the field's drop-down values and caption,
// and writing the catalogue tables through the store's partial apply. The
// status callbacks stand for the dialog's progress window.
//
// The rules borrow their definition, which must outlive them; rows belong to
// the global store. One thread, the store's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commons/ddl/ZinBusinessRules.h"
#include "rtl/ClassInfo.h"
#include "rtl/Collections.h"
#include "rtl/StringList.h"

namespace cem {

class TStorage;
class TUDFOptions;

// One row of the values grid.
class UserFieldValueRow : public rtl::TCollectionItem {
  RTL_DECLARE_CLASS(UserFieldValueRow)

  UserFieldValueRow() = default;

  const std::string& GetValue() const { return value_; }
  void SetValue(const std::string& value);
  // The value as loaded; empty for a row the user added.
  const std::string& GetOriginalValue() const { return original_value_; }
  // "Y" for a row the user added, "N" for a loaded one.
  std::string GetInserted() const { return inserted_ ? "Y" : "N"; }
  bool IsInserted() const { return inserted_; }
  void SetLoaded(const std::string& value);

 private:
  std::string value_;
  std::string original_value_;
  bool inserted_ = true;
};

// The grid's rows; new rows are added ones ("Y", empty original value).
class UserFieldValueRows : public rtl::TCollection {
  RTL_DECLARE_CLASS(UserFieldValueRows)

  UserFieldValueRows() : rtl::TCollection(UserFieldValueRow::StaticClassInfo()) {}

  UserFieldValueRow* Row(int index) const { return static_cast<UserFieldValueRow*>(Items(index)); }
  UserFieldValueRow* AddRow(const std::string& value);
};

class UserFieldDefinition : public rtl::TPersistent {
  RTL_DECLARE_CLASS(UserFieldDefinition)

  UserFieldDefinition() = default;

  const std::string& GetTblName() const { return tbl_name_; }
  const std::string& GetFldName() const { return fld_name_; }
  // The caption (the dialog's field-name edit).
  const std::string& GetFieldAlias() const { return field_alias_; }
  void SetFieldAlias(const std::string& value) { field_alias_ = value; }
  // The entry rule key ("E", "O" or "L").
  const std::string& GetEntryRule() const { return entry_rule_; }
  void SetEntryRule(const std::string& value) { entry_rule_ = value; }
  const std::string& GetFieldType() const { return field_type_; }
  int GetFieldLength() const { return field_length_; }
  UserFieldValueRows* GetValues() const { return &values_; }

 private:
  friend class UserFieldDefsRules;

  std::string tbl_name_;
  std::string fld_name_;
  std::string field_alias_;
  std::string entry_rule_;
  std::string field_type_;
  int field_length_ = 0;
  mutable UserFieldValueRows values_;
};

class UserFieldDefsRules : public zin::TZINCustomBindableBusinessRules {
  RTL_DECLARE_CLASS(UserFieldDefsRules)

  static constexpr const char* kDuplicateValues =
      "Drop-down list values cannot be duplicated.  Please fix all duplicate values then save.";
  static constexpr const char* kLookupOnlyNeedsValue =
      "You must enter at least one drop down value when the entry rule is Lookup Only";

  // Borrows `definition` and `store`, which must outlive this object.
  UserFieldDefsRules(UserFieldDefinition* definition, TStorage& store);

  UserFieldDefinition& Definition() const;

  // Reads the catalogue field (table, field) by key; when it exists shows it
  // (caption, rule, type, length), loads its values and enters edit mode, and
  // answers true. Otherwise the definition stays empty and the answer is false.
  bool Load(const std::string& tbl_name, const std::string& fld_name);
  // Replaces the grid by the field's stored values ordered by value (none
  // for a blank table name).
  void LoadValuesForField(const std::string& tbl_name, const std::string& fld_name);

  // Edit mode and what it enables: the rule combo, and the values (label and
  // grid). A field that is not "CHARACTER" keeps both disabled; values are
  // enabled only for the lookup rules.
  void EnableControls(bool edit_mode) { edit_mode_ = edit_mode; }
  bool RuleEnabled() const;
  bool ValuesEnabled() const;
  // The longest caption (the caption domain's size less two) and value
  // (the field's length).
  int FieldAliasMaxLength() const;
  int ValueMaxLength() const { return Definition().GetFieldLength(); }

  // Adds this dialog's errors to `errors`; true when it added none.
  bool ValidData(rtl::TStringList& errors) const;
  // ValidData into the validation error lines.
  void Validate() override;

  // The OK step: validates (raising EZinSimpleOrDetailException with every
  // error, nothing saved), copies caption and rule to the catalogue row,
  // saves the values (SaveData) and writes the catalogue tables. A failed
  // write drops their cached changes and raises again. Fills `options`.
  void Save(TUDFOptions& options);
  // Renames every changed loaded value in all records, then replaces the
  // field's drop-down values in the store's working cache by the grid's
  // non-blank values (while the values are enabled). Nothing for a blank
  // table name. The status callbacks run around it, also on failure.
  void SaveData(const std::string& tbl_name, const std::string& fld_name);
  // SaveData for the options' field, then the options get the caption, the
  // rule key and, for a lookup rule, the non-blank values.
  void SaveData(TUDFOptions& options);

  // The progress window: shown (true) and hidden (false), and told each
  // value being renamed.
  void SetOnStatusShow(std::function<void(bool shown)> handler) {
    on_status_show_ = std::move(handler);
  }
  void SetOnStatusMessage(
      std::function<void(const std::string& old_value, const std::string& new_value)> handler) {
    on_status_message_ = std::move(handler);
  }

 private:
  TStorage& Store() const;

  TStorage* store_ = nullptr;
  bool edit_mode_ = false;
  std::function<void(bool)> on_status_show_;
  std::function<void(const std::string&, const std::string&)> on_status_message_;
};

}  // namespace cem

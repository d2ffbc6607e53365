// The user-defined field catalogue service.
//
// Graves, deeds, occupants, contacts and images carry spare columns (Uda1..,
// Udn1.., Udd1..) that each cemetery captions and uses as it likes. The
// catalogue says, per table and field (SYSFIELD), the caption, the type and
// size and the entry rule, and lists the drop-down values of a field
// (SYSFVAL). Table names are upper-case table names ("CEMPLOT"), field names
// upper-case column names ("UDA1").
//
// `TQVUserFields` reads the catalogue for other code: captions for the
// business objects' label properties, drop-down values, and — through its
// events — one binding description per field of a table for the form that
// shows them. It has no controls of its own: the desktop turns a
// `TUserFieldBinding` into label, combo and caption-button settings, and
// finds the controls by the names `ControlNames` gives. `TUDFOptions` carries
// the field dialog's parameters and results.
//
// Rows read belong to the store given. One thread, the store's.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/ClassInfo.h"
#include "rtl/StringList.h"

namespace cem {

class TCustomSysfield;
class TStorage;

// The entry rule keys of SYSFIELD.Fieldentryrule and the texts the dialog shows.
inline constexpr std::string_view kUDFRuleEdit = "E";
inline constexpr std::string_view kUDFRuleLookupOnly = "O";
inline constexpr std::string_view kUDFRuleLookupAndEdit = "L";
struct TUDFEntryRule {
  std::string_view key;
  std::string_view text;
};
inline constexpr std::array<TUDFEntryRule, 3> kUDFEntryRules = {{
    {kUDFRuleEdit, "Edit"},
    {kUDFRuleLookupOnly, "Lookup Only"},
    {kUDFRuleLookupAndEdit, "Lookup and Edit"},
}};

// How a field's values are entered; a rule other than "O" and "L" is Edit.
enum class TUDFKind { ukEdit, ukLookupOnly, ukLookupAndEdit };
TUDFKind UDFKindOf(std::string_view entry_rule);
inline bool IsLookupRule(std::string_view entry_rule) {
  return UDFKindOf(entry_rule) != TUDFKind::ukEdit;
}

// The plain combo style: an edit without a list, or a drop-down list.
enum class TUDFComboStyle { csSimple, csDropDown };
// The incremental-search combo style: only listed values, or typed ones too.
enum class TUDFIncSearchStyle { csIncSearch, csIncSearchEdit };
enum class TUDFShowComboButton { scAlways, scNever };

// The message of the lookup-only exit check.
inline constexpr std::string_view kUDFNotInListMessage =
    "This is not a valid record. Please enter a valid record from the drop down.";

// Everything a form needs to show one user-defined field.
struct TUserFieldBinding {
  std::string FldName;
  std::string LabelCap;   // the caption (Fieldalias)
  std::string EntryRule;  // the key as stored
  TUDFKind Kind = TUDFKind::ukEdit;
  // For a plain combo: its style, and whether it gets the lookup-only exit check.
  TUDFComboStyle ComboStyle = TUDFComboStyle::csSimple;
  bool LookupOnlyExitCheck = false;
  // For an incremental-search combo.
  TUDFIncSearchStyle Style = TUDFIncSearchStyle::csIncSearchEdit;
  TUDFShowComboButton ShowComboButton = TUDFShowComboButton::scNever;
  bool AcceptsNewItems = true;  // the combo accepts a typed new item
  // The drop-down values, in the catalogue's order (empty for Edit fields
  // and when drop-down values are not loaded).
  std::vector<std::string> FldValues;
};

class TQVUserFields;
using TUserFieldEvent = std::function<void(TQVUserFields& sender, const TUserFieldBinding& field)>;

// The names of one field's controls on a form: caption button edit, label
// and combo, each "<prefix><extra><field>" and, as a second choice, with
// "Str" appended.
struct TUserFieldControlNames {
  std::array<std::string, 2> CaptionEdit, Label, Combo;
};

class TQVUserFields {
 public:
  // Drop-down values loaded, empty extra text, no events.
  // Reads the catalogue of `store` (borrowed; it must outlive this object).
  explicit TQVUserFields(TStorage& store) : FStore(store) {}
  TQVUserFields(const TQVUserFields&) = delete;
  TQVUserFields& operator=(const TQVUserFields&) = delete;

  // Fired by Execute for every field, in this order, each when set.
  void SetOnUserFieldEvent(TUserFieldEvent handler) { FUserFieldEvent = std::move(handler); }
  void SetOnIncUserFieldEvent(TUserFieldEvent handler) { FIncUserFieldEvent = std::move(handler); }
  void SetOnUserFieldEventWithBtn(TUserFieldEvent handler) {
    FOnUserFieldEventWithBtn = std::move(handler);
  }
  bool LoadDropDownValues() const { return FLoadDropDownValues; }
  void SetLoadDropDownValues(bool value) { FLoadDropDownValues = value; }
  const std::string& TblName() const { return FTblName; }
  const std::string& ExtraFldStr() const { return FExtraFldStr; }
  void SetExtraFldStr(std::string value) { FExtraFldStr = std::move(value); }

  // Remembers the table and fires the events once for every SYSFIELD row of
  // the table, in the order of the store's finder by table.
  void Execute(const std::string& tbl_name);

  // The caption (Fieldalias) of the field; empty when the catalogue has no
  // such field.
  std::string AssignLabelCaption(const std::string& tbl_name, const std::string& fld_name) const;
  // Replaces `captions` by one line "<Fieldname>=<Fieldalias>" per field of the table.
  void GetLabelCaptions(const std::string& tbl_name, rtl::TStringList& captions) const;
  // The field's drop-down values in the finder's order.
  std::vector<std::string> UserFieldValues(const std::string& tbl_name,
                                           const std::string& fld_name) const;
  // The binding of one field as AssignUserFieldType sets a label and a plain
  // combo (values always loaded for lookup fields); nullopt when the
  // catalogue has no such field.
  std::optional<TUserFieldBinding> UserFieldType(const std::string& tbl_name,
                                                 const std::string& fld_name) const;
  // Adds the field's values to `items`, but only while drop-down values are
  // not loaded up front, `items` is empty and both names are given (the
  // filter frames fill their lists on first drop-down).
  void GetDropDownValues(const std::string& tbl_name, const std::string& fld_name,
                         rtl::TStringList& items) const;

  // The names of the field's controls with this object's extra text.
  TUserFieldControlNames ControlNames(const std::string& fld_name) const;
  // The caption button's text: two blanks and the caption when the user may
  // edit preferences (and so gets the edit button), else the caption alone.
  static std::string CaptionEditText(const std::string& label_cap, bool can_edit_prefs);
  // Whether the current user may edit the catalogue ("qv_edit_prefs").
  static bool CanEditFields();
  // The caption button's hint, "<table>&<field>", which tells the button
  // handler which field to edit; and the way back (nullopt with fewer than
  // two parts).
  std::string FieldHint(const std::string& fld_name) const { return FTblName + "&" + fld_name; }
  static std::optional<std::pair<std::string, std::string>> ParseFieldHint(const std::string& hint);
  // The text a field's combo keeps after its values changed: the remembered
  // text, except for a "Lookup Only" field whose text is not among the new
  // values (compared without regard to case), which is emptied.
  static std::string TextAfterValuesChanged(std::string_view entry_rule,
                                            const std::string& remembered,
                                            const std::vector<std::string>& new_values);
  // The lookup-only exit check: true when `text` may stay — blank after
  // trimming, or one of `items` (letter case ignored).
  static bool IsListedValue(const std::string& text, const std::vector<std::string>& items);

  // The binding of a catalogue row, with `values` as its drop-down values.
  static TUserFieldBinding BindingOf(const TCustomSysfield& field, std::vector<std::string> values);

 private:
  TStorage& Store() const { return FStore; }

  TStorage& FStore;
  TUserFieldEvent FUserFieldEvent;
  TUserFieldEvent FIncUserFieldEvent;
  bool FLoadDropDownValues = true;
  TUserFieldEvent FOnUserFieldEventWithBtn;
  std::string FTblName;
  std::string FExtraFldStr;
};

// The caption of a user-defined field (TQVUserFields::AssignLabelCaption),
// for the business objects' label properties, as read from `store`'s
// catalogue.
std::string UserFieldCaption(TStorage& store, const std::string& tbl_name,
                             const std::string& fld_name);
// The read-only caption properties Uda1Label .. Uda4Label, Udn1Label ..
// Udn4Label, Udd1Label .. Udd4Label of a business object of table
// `tbl_name` (static text), each the caption of field "UDA1" .. "UDD4".
std::vector<rtl::PropInfo> UserFieldLabelProps(const char* tbl_name);

// The field dialog's parameters (table and field name) and results (caption,
// entry rule key and the drop-down values).
class TUDFOptions {
 public:
  TUDFOptions(std::string tbl_name, std::string fld_name)
      : FTblName(std::move(tbl_name)), FFldName(std::move(fld_name)) {}

  std::string FTblName;
  std::string FFldName;
  std::string FFldAlias;
  std::string FFldType;
  rtl::TStringList FFldVals;
};

}  // namespace cem

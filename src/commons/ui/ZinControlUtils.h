// Small routines the forms use on controls: the key value behind the selected
// item of the three key-value combo kinds, refusing a combo text that is not
// an item, a list box's selection as a quoted list, clearing an edit's
// selection, an ancestry test, and copying a control's properties.
//
// The combo kinds: a plain QComboBox whose items carry their key as item data
// (Qt::UserRole, an int), TTestZINComboBox with its parallel key list, and the
// list-box combo with its key values. Key values are always text.
#pragma once

#include <string>

#include "rtl/StringList.h"

class QComboBox;
class QListWidget;
class QObject;
class QWidget;

namespace zin {

class TTestZINComboBox;
class TCustomIncListBoxCombo;
class TZINCalendarEdit;
class TTestZinCheckBoxv3;

std::string GetComboKeyValue(QComboBox* combo);
std::string GetComboKeyValue(TTestZINComboBox* combo);
std::string GetComboKeyValue(TCustomIncListBoxCombo* combo);
// Selects the item with the key; when nothing ends up selected the text is cleared.
void SetComboKeyValue(TTestZINComboBox* combo, const std::string& key_value);
void SetComboKeyValue(TCustomIncListBoxCombo* combo, const std::string& key_value);
// The selected item's key as an integer; 0 when there is none or it is no number.
int GetComboKeyInt(TCustomIncListBoxCombo* combo);

// Refuses a text that is not an item: clears it (showing the default key's
// item when one is given), focuses the combo and raises `msg` (a standard
// text when blank).
void ValidateComboText(TTestZINComboBox* combo, const std::string& msg,
                       const std::string& default_key);
void ValidateComboText(QComboBox* combo, const std::string& msg, const std::string& default_key);
inline constexpr const char* kNotAValidRecordMessage =
    "This is not a valid record. Please enter a valid record from the drop down.";

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList };
// Sets the style (an editable box for csDropDown and csSimple); a box without
// items always gets csSimple. The style is kept in the property "comboStyle".
void SetComboBoxStyle(QComboBox* combo, TComboBoxStyle style);
TComboBoxStyle ComboBoxStyle(const QComboBox* combo);

// Unselects every item of a multi-select list box; a single-select one is left alone.
void ClearListBoxSelection(QListWidget* list_box);
// The selected items (every item with `all`), or the lines of `values` at
// their indexes, each quoted and followed by the separator; a final
// one-character separator is dropped. The text is traced (category 0).
void ListBoxSelectionToText(QListWidget* list_box, const std::string& separator,
                            const std::string& quote, bool all, const rtl::TStringList* values,
                            int& count, std::string& text);

// For an edit with non-blank text, removes the selection; other controls are ignored.
void ClearEditSelection(QWidget* control);
// True when `ancestor` is among the parents of `control`; never for the control itself.
bool IsChildOf(const QWidget* control, const QWidget* ancestor);
// Copies every writable, stored Qt property of `source` except its name into `target`.
void CloneComponent(const QObject* source, QObject* target);

// The "Est." check box beside a date edit: disabled and read-only when not
// allowed; editable while the date edit is editable, but unchecked and
// read-only again while the date is empty; unchanged when the date edit is
// read-only or disabled.
void UpdateDateEstCheckBox(TZINCalendarEdit* date_edit, TTestZinCheckBoxv3* check_box,
                           bool allowed);

}  // namespace zin

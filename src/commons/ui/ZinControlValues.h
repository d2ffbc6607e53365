// How the binder moves one property value into a control and back.
//
// Each control kind has one way to show a property and one way to give its
// content back as a value; the first kind that matches decides, in the order
// the source lists them. Key-value combos and the incremental combo show the
// key of the property's value, check boxes and radio buttons a Boolean, the
// date edit a date, spin boxes and progress bars a number, the currency edit
// its `FloatValue`, memos, edits and labels the property as text.
//
// The binder's own conventions on a plain `QComboBox`: with the dynamic
// property "Tag" set to -998 it is bound by its text; otherwise by the integer
// key each item carries as its user data (an empty value when none is chosen).
// A date edit whose "Tag" is -999 gives a date value (01/01/0100 when its text
// is no date), any other its own blank date for that case.
#pragma once

#include <QWidget>
#include <optional>

#include "rtl/ClassInfo.h"

namespace zin {

inline constexpr int kComboBoundByText = -998;
inline constexpr int kComboNoKey = -999;
inline constexpr int kDateEditGivesDate = -999;

// The control's "Tag" (its dynamic property of that name), 0 when unset.
int ControlTag(const QObject* control);

// The property `prop` of `owner` shown in the control.
void WritePropertyToControl(QWidget* control, const rtl::TObject& owner, const rtl::PropInfo& prop);

// The control's content as a value for `prop` (nullptr: no conversion);
// std::nullopt when the control gives no value (a radio group with nothing
// chosen). An empty text for an integer, 64-bit or float property becomes 0.
std::optional<rtl::PropValue> ControlToVariant(const QWidget* control, const rtl::PropInfo* prop);

// The most characters a memo (QPlainTextEdit, QTextEdit) takes; 0 means no
// limit. Text beyond the limit, typed, pasted or set, is cut off.
int MemoMaxLength(const QWidget* memo);
void SetMemoMaxLength(QWidget* memo, int max_length);

// True for the controls that only show (labels): another control with the
// same key takes their place in a binder's map.
bool IsDisplayOnlyControl(const QWidget* control);

}  // namespace zin

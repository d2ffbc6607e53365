/*
 * Walks a control tree recursively and switches each input it recognises between editable and
 * read-only, empties the inputs, or enables the push buttons. The three walks share the ignore
 * list and descend only into containers that IsWalkedContainer accepts; what happens to a control
 * depends on the first type test it passes. Grid views are handled apart: a TGridViewOptions value
 * is built from the mode and written to the view's properties, edit triggers and selection
 * behaviour in one step. The two background colours are fixed when the object is constructed.
 */
#include "commons/ui/ZinSetControlEditMode.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>

#include "commons/ui/IncCombo.h"
#include "commons/ui/TestZINComboBox.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZINRollout.h"
#include "commons/ui/ZINTestCurrencyEditv3.h"
#include "commons/ui/ZinControlTree.h"
#include "commons/ui/ZinControlValues.h"
#include "commons/ui/ZinEnabler.h"
#include "commons/ui/ZinKeyedComboBox.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/ui/ZinRadioGroup.h"
#include "commons/ui/ZinSetControlColors.h"

namespace zin {

namespace {

// Disabled, the control shows black text on the read-only background.
void SetDisabledLook(QWidget* w, const QColor& background) {
  // The text colour is copied from the active window text, so it follows the control's own palette
  // and is black where that is black. Only the disabled group changes; the enabled look stays as
  // it was.
  QPalette palette = w->palette();
  palette.setColor(QPalette::Disabled, QPalette::Base, background);
  palette.setColor(QPalette::Disabled, QPalette::Text,
                   palette.color(QPalette::Active, QPalette::WindowText));
  w->setPalette(palette);
}

// Leaves the background alone, unlike SetDisabledLook. An editable combo paints its text with the
// Text role and many styles paint a closed one with ButtonText, so both roles are set.
void SetDisabledTextBlack(QWidget* w) {
  QPalette palette = w->palette();
  palette.setColor(QPalette::Disabled, QPalette::Text,
                   palette.color(QPalette::Active, QPalette::WindowText));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                   palette.color(QPalette::Active, QPalette::WindowText));
  w->setPalette(palette);
}

void SetInput(QWidget* w, const QColor& color, bool read_only) {
  TEnabler::SetColorOf(w, color);
  // On Qt's line and text edits this is a real property and has the effect of setReadOnly. On a
  // class that declares no such property it is merely stored as a dynamic one.
  w->setProperty("readOnly", read_only);
}

// Qt does not let the checked button of an auto-exclusive group be unchecked, so a plain
// setChecked(false) would leave a radio button on. Exclusivity is lifted for the change and then
// put back as it was.
void Uncheck(QAbstractButton* button) {
  const bool exclusive = button->autoExclusive();
  button->setAutoExclusive(false);
  button->setChecked(false);
  button->setAutoExclusive(exclusive);
}

// The options as the view's dynamic properties, in declaration order.
constexpr std::pair<const char*, bool TGridViewOptions::*> kGridOptionProperties[] = {
    {"ShowEditButtons", &TGridViewOptions::ShowEditButtons},
    {"ImmediateEditor", &TGridViewOptions::ImmediateEditor},
    {"AlwaysShowEditor", &TGridViewOptions::AlwaysShowEditor},
    {"Appending", &TGridViewOptions::Appending},
    {"Inserting", &TGridViewOptions::Inserting},
    {"Deleting", &TGridViewOptions::Deleting},
    {"CancelOnExit", &TGridViewOptions::CancelOnExit},
    {"Editing", &TGridViewOptions::Editing},
    {"NewItemRowVisible", &TGridViewOptions::NewItemRowVisible},
    {"CellSelection", &TGridViewOptions::CellSelection},
};

}  // namespace

TGridViewOptions GridViewOptions(const QTableView* view) {
  TGridViewOptions options;
  for (const auto& [name, member] : kGridOptionProperties) {
    // A property that was never set reads as an invalid variant and therefore as false.
    options.*member = view->property(name).toBool();
  }
  // What the Qt view does itself is read from it.
  options.Editing = view->editTriggers() != QAbstractItemView::NoEditTriggers;
  // CurrentChanged stands for the immediate editor because SetGridViewOptions sets that trigger
  // for this option alone.
  options.ImmediateEditor = view->editTriggers().testFlag(QAbstractItemView::CurrentChanged);
  options.CellSelection = view->selectionBehavior() == QAbstractItemView::SelectItems;
  return options;
}

// The properties record the options exactly as given, but the triggers depend on Editing first.
// With ImmediateEditor true and Editing false the view gets NoEditTriggers, and GridViewOptions
// then answers false for both.
void SetGridViewOptions(QTableView* view, const TGridViewOptions& options) {
  for (const auto& [name, member] : kGridOptionProperties) view->setProperty(name, options.*member);
  QAbstractItemView::EditTriggers triggers = QAbstractItemView::NoEditTriggers;
  if (options.Editing) {
    triggers = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
               QAbstractItemView::AnyKeyPressed;
    // The editor opens as soon as a cell is entered.
    if (options.ImmediateEditor)
      triggers |= QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked;
  }
  view->setEditTriggers(triggers);
  view->setSelectionBehavior(options.CellSelection ? QAbstractItemView::SelectItems
                                                   : QAbstractItemView::SelectRows);
}

// The limit is inclusive: a depth of 8 gives the button face, 16 or 24 gives the grey.
QColor TZinSetControlEditMode::ReadOnlyColorFor(int depth) {
  return depth <= 8 ? TEnabler::ButtonFaceColor() : QColor(221, 221, 221);
}

// The screen depth is read once here, so a later change of depth does not alter the read-only
// colour of an existing object.
TZinSetControlEditMode::TZinSetControlEditMode() : FEditableColor(TEnabler::WindowColor()) {
  FReadOnlyColor = ReadOnlyColorFor(ScreenDepth());
}

bool TZinSetControlEditMode::Ignored(const QWidget* control) const {
  return ListedControl(FIgnoreControls, control);
}

// Duplicates are not filtered out. A control added twice has two entries, and a single
// RemoveControlToIgnore call drops both.
void TZinSetControlEditMode::AddControlToIgnore(QWidget* control) {
  FIgnoreControls.push_back(control);
}

void TZinSetControlEditMode::RemoveControlToIgnore(QWidget* control) {
  if (!control) {
    FIgnoreControls.clear();
    return;
  }
  FIgnoreControls.removeAll(control);
}

// The order of the type tests matters: a class derived from a standard Qt control must be tested
// before its base, or it would get the base's treatment. A control that matches no branch, such as
// a push button, is left untouched.
void TZinSetControlEditMode::SetControls(QWidget* w, bool edit_mode, bool visible_only) {
  // isHidden is true only for a control hidden explicitly. Controls on a form that has not been
  // shown yet are therefore still processed with visible_only.
  if (!w || Ignored(w) || (visible_only && w->isHidden())) return;
  const QColor color = edit_mode ? FEditableColor : FReadOnlyColor;
  const bool read_only = !edit_mode;
  if (auto* group = qobject_cast<TZinRadioGroup*>(w)) {
    group->setEnabled(edit_mode);
  } else if (qobject_cast<TZINRollout*>(w)) {
    // Roll-outs work while a record is only shown and are locked while it is edited.
    w->setEnabled(!edit_mode);
  } else if (IsWalkedContainer(w)) {
    // An ignored or skipped container ends the walk at its own level, which is why its contents
    // stay as they are.
    for (QWidget* child : ChildControls(w)) SetControls(child, edit_mode, visible_only);
  } else if (qobject_cast<TIncCombo*>(w) || qobject_cast<TTestZINComboBox*>(w)) {
    SetInput(w, color, read_only);
  } else if (qobject_cast<TZINCalendarEdit*>(w)) {
    // The read-only colour is given in both modes because it goes into the disabled palette group,
    // which shows only while the control is disabled.
    SetDisabledLook(w, FReadOnlyColor);
    w->setEnabled(edit_mode);
  } else if (qobject_cast<TZINTestCurrencyEditv3*>(w)) {
    SetInput(w, color, read_only);
    SetDisabledLook(w, FReadOnlyColor);
    w->setEnabled(edit_mode);
  } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
             qobject_cast<QTextEdit*>(w)) {
    SetInput(w, color, read_only);
  } else if (qobject_cast<TTestZinCheckBoxv3*>(w)) {
    // Keeps its normal look and refuses changes.
    w->setEnabled(true);
    w->setProperty("readOnly", read_only);
  } else if (qobject_cast<TTestZinRadioButtonv3*>(w)) {
    w->setEnabled(edit_mode);
    w->setProperty("readOnly", read_only);
  } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    w->setEnabled(edit_mode);
  } else if (qobject_cast<QComboBox*>(w)) {
    w->setEnabled(edit_mode);
    // Just the text colours are adjusted here, so a disabled plain combo keeps its style's own
    // background.
    SetDisabledTextBlack(w);
  }
}

// Works regardless of the current mode and has no visibility test, so hidden and read-only inputs
// are emptied too.
void TZinSetControlEditMode::ClearControls(QWidget* w) {
  if (!w || Ignored(w)) return;
  if (auto* group = qobject_cast<TZinRadioGroup*>(w)) {
    // An index of -1 means no choice. The group is handled as a whole, before the container test,
    // so the walk does not uncheck its buttons one by one.
    group->SetItemIndex(-1);
  } else if (IsWalkedContainer(w)) {
    for (QWidget* child : ChildControls(w)) ClearControls(child);
  } else if (auto* combo = qobject_cast<TIncCombo*>(w)) {
    combo->SetItemIndex(-1);
    combo->clear();
  } else if (auto* box = qobject_cast<TTestZINComboBox*>(w)) {
    box->setCurrentIndex(-1);
    box->clearEditText();
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->clear();
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
    memo->clear();
  } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
    rich->clear();
  } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    Uncheck(static_cast<QAbstractButton*>(w));
  } else if (auto* keyed = qobject_cast<QComboBox*>(w)) {
    // A keyed combo forgets its key and rebuilds a list that may depend on
    // other fields; one bound by its text keeps that marker.
    if (ControlTag(keyed) != kComboBoundByText) keyed->setProperty("Tag", 0);
    // The order counts: the tag is reset first so that the rebuild no longer finds the old key.
    // The index is cleared afterwards because a QComboBox may select its first item when an empty
    // list is filled.
    CallInitPopup(keyed);
    keyed->setCurrentIndex(-1);
    keyed->clearEditText();
  }
}

void TZinSetControlEditMode::SetTableViewGridControl(QTableView* view, bool edit_mode,
                                                     bool allow_add, bool allow_delete) {
  // The options start out all false, so read-only mode needs no branch: writing them unchanged
  // turns editing off and selects whole rows.
  TGridViewOptions options;
  if (edit_mode) {
    options.ShowEditButtons = true;
    options.ImmediateEditor = true;
    options.AlwaysShowEditor = true;
    options.Appending = allow_add;
    options.Inserting = allow_add;
    options.Deleting = allow_delete;
    options.CancelOnExit = true;
    options.Editing = true;
    options.NewItemRowVisible = true;
    options.CellSelection = true;
  }
  SetGridViewOptions(view, options);
}

void TZinSetControlEditMode::SetBandedTableViewGridControl(QTableView* view, bool edit_mode,
                                                           bool allow_add, bool allow_delete) {
  TGridViewOptions options;
  options.ShowEditButtons = edit_mode;
  options.ImmediateEditor = edit_mode;
  options.AlwaysShowEditor = edit_mode;
  options.Appending = edit_mode && allow_add;
  options.Inserting = edit_mode && allow_add;
  options.Deleting = edit_mode && allow_delete;
  options.CancelOnExit = edit_mode;
  options.Editing = edit_mode;
  options.NewItemRowVisible = edit_mode;
  // Must be read from the view before SetGridViewOptions runs, since that call rewrites the
  // selection behaviour from this value.
  options.CellSelection = GridViewOptions(view).CellSelection;
  SetGridViewOptions(view, options);
}

// Complements SetControls, which has no branch for push buttons; a form that wants both switched
// has to call both. Radio groups are switched by either call.
void TZinSetControlEditMode::SetButtonControls(QWidget* w, bool edit_mode) {
  if (!w || Ignored(w)) return;
  if (auto* group = qobject_cast<TZinRadioGroup*>(w)) {
    group->setEnabled(edit_mode);
  } else if (IsWalkedContainer(w)) {
    for (QWidget* child : ChildControls(w)) SetButtonControls(child, edit_mode);
  } else if (qobject_cast<QPushButton*>(w)) {
    w->setEnabled(edit_mode);
  }
}

}  // namespace zin

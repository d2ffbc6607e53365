// The desktop side of the user-defined field catalogue: binds a table's
// user-defined fields to the labels, incremental combos and caption buttons
// of a form or frame, and opens the field dialog from a caption button.
//
// `TQVUserFieldControls` owns one `TQVUserFields` whose with-button event is
// its own `AssignUserFieldControls`, so `Execute(owner, table)` walks the
// catalogue and sets up, for every field, the controls found on the owner by
// name: the caption button edit "cxedt" + extra + field, the label "lbl" +
// extra + field and the combo "cb" + extra + field (each also with "Str"
// appended; letter case ignored, as the catalogue's field names are upper
// case and the forms' control names are not). A caption button edit is a
// `QLineEdit` whose first action is its button. The owner is borrowed and
// must outlive the binding; UI thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <string>

#include "cem/rules/QVUserFieldsUnit.h"

class QLineEdit;

namespace zin {
class TZINUIBinder;
class TCustomIncListBoxCombo;
}  // namespace zin

namespace cem {

class TQVUserFieldControls {
 public:
  // Reads the catalogue of the default store.
  TQVUserFieldControls();
  TQVUserFieldControls(const TQVUserFieldControls&) = delete;
  TQVUserFieldControls& operator=(const TQVUserFieldControls&) = delete;

  TQVUserFields& UserFields() { return FUserFields; }
  QWidget* OwnerCtrl() const { return FOwnerCtrl; }

  // Remembers the owner, then binds every field of the table to its controls.
  void Execute(QWidget* owner_ctrl, const std::string& tbl_name);
  // Binds one field to the owner's controls; nothing without an owner.
  void AssignUserFieldControls(const TUserFieldBinding& field);
  // The caption button's handler: opens the field dialog for the field its
  // hint names and, when the person saved, shows the new caption and
  // values. Nothing for a hint that names no field.
  void EditFieldOf(QLineEdit* caption_edit);

  // Removes every caption button edit placed directly on `pnl_bottom` from
  // the binder's map, so that the binder does not take captions for data.
  static void RemoveControlsFromBinder(zin::TZINUIBinder& binder, QWidget* pnl_bottom);
  // True for a caption button edit: a line edit named "cxedt…".
  static bool IsCaptionEdit(const QWidget* control);

 private:
  // The owner's control of the first name found (letter case ignored).
  QWidget* FindControl(const std::array<std::string, 2>& names) const;
  void SetComboEntries(zin::TCustomIncListBoxCombo& combo, const TUserFieldBinding& field);

  TQVUserFields FUserFields;
  QPointer<QWidget> FOwnerCtrl;
};

}  // namespace cem

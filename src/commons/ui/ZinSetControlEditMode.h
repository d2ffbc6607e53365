// Puts a whole control tree into the editable or the read-only state in one
// call, empties its input controls before a new record, and switches its
// command buttons. Browse/edit forms use it whenever their mode changes.
//
// Read-only inputs get a light grey background (button face on a screen of
// 8 bits per pixel or fewer), editable ones the window colour; disabled inputs
// keep black text on the read-only background so their values stay readable.
#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace zin {

class TZinSetControlEditMode {
 public:
  TZinSetControlEditMode();

  QColor ReadOnlyColor() const { return FReadOnlyColor; }
  QColor EditableColor() const { return FEditableColor; }

  // Edit mode (true) or read-only mode (false) for the tree; with
  // `visible_only` hidden controls and everything inside them stay as they are.
  void SetControls(QWidget* control_to_check, bool edit_mode, bool visible_only);
  // Empties the input controls of the tree.
  void ClearControls(QWidget* control_to_check);
  // Enables the push buttons of the tree in edit mode, disables them otherwise.
  void SetButtonControls(QWidget* control_to_check, bool edit_mode);

  // Controls every operation leaves alone, with everything inside them.
  void AddControlToIgnore(QWidget* control);
  // nullptr drops the whole list.
  void RemoveControlToIgnore(QWidget* control);

  // The read-only background for a screen of `depth` bits per pixel.
  static QColor ReadOnlyColorFor(int depth);

 private:
  bool Ignored(const QWidget* control) const;

  QColor FReadOnlyColor;
  QColor FEditableColor;
  QList<QPointer<QWidget>> FIgnoreControls;
};

}  // namespace zin

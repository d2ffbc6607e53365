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

class QTableView;

namespace zin {

// The editing options of a grid view. Editing, the immediate editor and cell
// selection act on the Qt view itself (its edit triggers and selection
// behaviour); every option is also kept on the view as a dynamic property of
// its own name ("Appending", "Deleting", "NewItemRowVisible" ...), where the
// grid's owner and its row commands read what they may do.
struct TGridViewOptions {
  bool ShowEditButtons = false;
  bool ImmediateEditor = false;
  bool AlwaysShowEditor = false;
  bool Appending = false;
  bool Inserting = false;
  bool Deleting = false;
  bool CancelOnExit = false;
  bool Editing = false;
  bool NewItemRowVisible = false;
  bool CellSelection = false;
};

// The options a view carries: editing, the immediate editor and the cell
// selection as the Qt view has them, the others off until set.
TGridViewOptions GridViewOptions(const QTableView* view);
void SetGridViewOptions(QTableView* view, const TGridViewOptions& options);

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

  // The editing options of a grid view: in edit mode everything on, with
  // appending and inserting as `allow_add` and deleting as `allow_delete`;
  // otherwise everything off.
  void SetTableViewGridControl(QTableView* view, bool edit_mode, bool allow_add, bool allow_delete);
  // The same for a banded view, except that the cell selection stays as it is.
  void SetBandedTableViewGridControl(QTableView* view, bool edit_mode, bool allow_add,
                                     bool allow_delete);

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

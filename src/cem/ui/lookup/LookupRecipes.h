// How each kind of control shows a lookup list: the recipes every lookup
// configuration follows, whatever its rows.
//
// - The incremental combo (TIncCombo): drops down on typing, no titles, a
//   given drop-down width, the items with their keys, sorted, choose-only
//   and blank-able, with no filler, adder or validator.
// - The drop-down edit (a QComboBox): an editable list that completes what is
//   typed, a fixed drop-down width and (usually) a check on leaving that
//   refuses a text that is not an item; optionally each item carries its
//   key as an integer (item data Qt::UserRole).
// - The grid column (GridComboColumn): the item texts, a fixed drop-down
//   width, not sizeable, typed text allowed, the list opened at once.
// - The check-list filter frame: the item texts with their keys.
//
// A `ListFill` gives the rows: it fills the item list and the key list
// (either may be nullptr), both cleared first. The controls are borrowed.
// UI thread only.
#pragma once

#include <functional>

#include "rtl/StringList.h"

class QComboBox;

namespace zin {
class TCustomIncCombo;
class GridComboColumn;
class TZinListBoxFilterFrame;
}  // namespace zin

namespace cem {

using ListFill = std::function<void(rtl::TStringList* items, rtl::TStringList* keys)>;

struct IncComboLook {
  int drop_down_width = 300;
  // One begin/end update of the items around the whole set-up.
  bool bracket_update = false;
};

struct EditBoxLook {
  int drop_down_width = 200;
  // Refuse a text that is not an item when the box is left.
  bool validate_on_exit = true;
  // Each item carries its key (as an integer) as item data.
  bool attach_keys = false;
};

// The standard drop-down widths of the grid columns.
inline constexpr int kGridDropDownWidth = 230;

// Nothing for a combo that is not a TIncCombo.
void ApplyIncComboRecipe(zin::TCustomIncCombo* combo, const IncComboLook& look,
                         const ListFill& fill);
// Nothing for nullptr. The box keeps the text it had.
void ApplyEditBoxRecipe(QComboBox* box, const EditBoxLook& look, const ListFill& fill);
// Nothing for nullptr.
void ApplyGridColumnRecipe(zin::GridComboColumn* column, int drop_down_width, const ListFill& fill);
// Replaces the frame's rows and keys. Nothing for nullptr.
void FillFilterFrame(zin::TZinListBoxFilterFrame* frame, const ListFill& fill);

// The check a drop-down edit gets for leaving it with a text that is not an
// item: the text is cleared, the box keeps the focus and the not-a-valid-
// record message is shown. Installed once per box.
void InstallComboExitCheck(QComboBox* box);

}  // namespace cem

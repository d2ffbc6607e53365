// What the two source files of the new occupant form share: the column and
// page numbers of its grids and tab pages, and how a lookup combo's
// selection is read. Included by those two files only.
#pragma once

#include <QString>
#include <string>

#include "cem/ui/notes/QVNoteUtils.h"

namespace zin {
class TIncCombo;
}  // namespace zin

namespace cem::new_occupant_form {

// Notes grid columns, as the note controller numbers them.
using note_grid::kAlertCol;
using note_grid::kCategoryCol;
using note_grid::kDateCol;
using note_grid::kNoteCol;
using note_grid::kSecureCol;
inline constexpr int kNoteColumns = note_grid::kOwnNotesColumns;
// Links grid columns.
inline constexpr int kUrlCol = 0;
inline constexpr int kCaptionCol = 1;
// Pages of pgcOccInfo.
inline constexpr int kQuickEntryPage = 0;
inline constexpr int kGenealogyPage = 1;
inline constexpr int kUserFieldsPage = 2;

inline std::string S(const QString& s) { return s.toStdString(); }
// The key of a lookup combo's selected item; empty when none is selected.
std::string SelectedKey(const zin::TIncCombo* combo);
// The integer key of a lookup combo's selected item; 0 when none.
int KeyOf(const zin::TIncCombo* combo);

}  // namespace cem::new_occupant_form

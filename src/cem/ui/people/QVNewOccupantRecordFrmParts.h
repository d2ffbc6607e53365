// What the two source files of the new occupant form share: the column and
// page numbers of its grids and tab pages, and how a lookup combo's
// selection is read. Included by those two files only.
#pragma once

#include <QString>
#include <string>

namespace zin {
class TIncCombo;
}  // namespace zin

namespace cem::new_occupant_form {

// Notes grid columns (as the note controller numbers them).
inline constexpr int kNoteCol = 0;
inline constexpr int kDateCol = 1;
inline constexpr int kCategoryCol = 2;
inline constexpr int kAlertCol = 3;
inline constexpr int kSecureCol = 4;
inline constexpr int kNoteColumns = 10;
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

// The screen contents text: what a person entered in the controls of a form,
// one NAME=VALUE line per control (NAME the control's object name in upper
// case), so that the entries can be stored and put back later. Saved filters
// store it, report headings read single values from it by name (ignoring
// case), and the entry dialogs pass their entries on in it.
//
// The walk visits a control tree depth first in the order of each
// container's children: windows, frames, tab widgets and their pages, plain
// panels and group boxes are containers; the framework's radio group, radio
// buttons, list boxes, line edits (the currency and date edits and the
// incremental combos among them), check boxes and combo boxes give a line;
// any other control gives none, and the controls inside it are not visited.
// Stateless apart from the list-box switch; UI thread only.
#pragma once

#include <string>

#include "rtl/StringList.h"

class QListWidget;
class QWidget;

namespace zin {

class TZinGetScreenContents {
 public:
  // Appends the lines of `control` and of the controls below it; the list is
  // not cleared first.
  void GetScreenContents(rtl::TStringList& screen_contents, QWidget* control) const;
  // The texts of the selected items, each followed by ",".
  static std::string GetListBoxSelection(const QListWidget* list_box);
};

class TZinSetScreenContents {
 public:
  // Whether leading blanks of a list-box entry are kept on restore (control
  // characters before an entry are always skipped).
  bool SaveSpacesInListBox() const { return FSaveSpacesInListBox; }
  void SetSaveSpacesInListBox(bool value) { FSaveSpacesInListBox = value; }

  // Sets every control of the tree from the line of its upper-cased name; a
  // missing line sets it from an empty value (list boxes keep their
  // selection: a restore only ever adds to it).
  void SetScreenContents(const rtl::TStringList& screen_contents, QWidget* control) const;
  // Selects every item equal (case counts) to an entry of `value`.
  void SetListBoxSelection(QListWidget* list_box, const std::string& value) const;

 private:
  bool FSaveSpacesInListBox = false;
};

// The entries of a list-box value: split at ",", an entry in double quotes
// read whole (doubled quotes stand for one), control characters before an
// entry skipped and, unless `keep_spaces`, blanks too; the trailing ","
// gives no empty entry.
rtl::TStringList SplitListBoxValue(const std::string& value, bool keep_spaces);

}  // namespace zin

// The note-category list: the categories' codes, with their ids as keys.
// With AddOnFly the list starts with "<Add New>", and a code that is no
// category's can be added on the spot through the new note category entry
// (below); the new code is then chosen. The global instances are
// `ComboNoteCategories()` and `ComboNoteCategoriesAddOnFly()`; table events
// do not reload them. Borrows the controls; reads and writes the store it
// was last given (the forms that show the list give it theirs). A declined add empties the box and
// ends in a silent abort (rtl::EAbort). UI thread only.
#pragma once

#include <QPointer>
#include <functional>
#include <string>

#include "cem/ui/lookup/LookupComboConfigure.h"

class QComboBox;

namespace zin {
class GridComboColumn;
class TZinListBoxFilterFrame;
}  // namespace zin

namespace cem {

// Creates and saves a note category with the code `code` (and an empty
// description) in `store`, the list's, after the person confirmed it; false
// when the person declined. The one installed at start asks for the code
// through the dialog service and saves the category through the store.
using NewNoteCategoryEntry = std::function<bool(TStorage& store, std::string& code)>;
// Null restores the one installed at start.
void InstallNewNoteCategoryEntry(NewNoteCategoryEntry entry);

class TQVComboConfigureNoteCategories : public LookupComboConfigure {
 public:
  TQVComboConfigureNoteCategories();

  bool AddOnFly() const { return FAddOnFly; }
  void SetAddOnFly(bool value) { FAddOnFly = value; }
  const std::string& NewlyEnteredName() const { return FNewlyEnteredName; }

  using zin::TZinComboConfigure::Configure;
  using zin::TZinComboConfigure::Reload;
  void Configure(QComboBox* box);
  void Configure(zin::GridComboColumn* column);
  // Codes and ids, no add entry.
  void Configure(zin::TZinListBoxFilterFrame* frame);
  void Reload(QComboBox* box) { Configure(box); }
  void Reload(zin::GridComboColumn* column) { Configure(column); }

  // What choosing an entry runs: "<Add New>" adds a category and shows it.
  void CloseUp(QComboBox* box);
  // Adds a category with the code `text` (empty for "<Add New>").
  void AddCategory(QComboBox* box, const std::string& text);

 private:
  void InitEditor(QComboBox* editor);

  bool FAddOnFly = false;
  std::string FNewlyEnteredName;
  zin::GridComboColumn* FGridColumn = nullptr;
  QPointer<QComboBox> FEditor;
};

TQVComboConfigureNoteCategories& ComboNoteCategories();
TQVComboConfigureNoteCategories& ComboNoteCategoriesAddOnFly();

}  // namespace cem

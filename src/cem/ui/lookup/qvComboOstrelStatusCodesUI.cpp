#include "cem/ui/lookup/qvComboOstrelStatusCodesUI.h"

#include "cem/rules/qvComboOstrelStatusCodes.h"
#include "cem/ui/lookup/LookupRecipes.h"

namespace cem {

// The status codes are the family's incremental and drop-down edit recipes
// over the hosted service's code list, with a narrow incremental drop-down.
void ConfigureOstrelStatusCodes(zin::TCustomIncCombo* combo) {
  ApplyIncComboRecipe(combo, {.drop_down_width = 50, .bracket_update = true},
                      [](rtl::TStringList* items, rtl::TStringList* keys) {
                        TQvComboOstrelStatusCodes::FillLists(items, keys);
                      });
}

void ReloadOstrelStatusCodes(zin::TCustomIncCombo* combo) { ConfigureOstrelStatusCodes(combo); }

void ConfigureOstrelStatusCodes(QComboBox* box) {
  ApplyEditBoxRecipe(box, {}, [](rtl::TStringList* items, rtl::TStringList*) {
    TQvComboOstrelStatusCodes::FillLists(items, nullptr);
  });
}

void ReloadOstrelStatusCodes(QComboBox* box) { ConfigureOstrelStatusCodes(box); }

}  // namespace cem

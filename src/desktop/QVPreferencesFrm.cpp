/*
 * Hands the section name to the base dialog, then sets name and title.
 */
#include "desktop/QVPreferencesFrm.h"

namespace zin {

TQVPreferencesForm::TQVPreferencesForm(QWidget* parent)
    : TZinCategoryDetailForm(parent, kQVPreferencesSection) {
  setObjectName("QVPreferencesForm");
  setWindowTitle("Preferences");
}

}  // namespace zin

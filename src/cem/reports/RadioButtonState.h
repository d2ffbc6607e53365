// Setting a radio button's state exactly as given. An auto-exclusive radio
// button cannot be unchecked by the program, and the report option dialogs
// load states (none checked, say) that the person could not click together.
// UI thread only.
#pragma once

#include <QRadioButton>

namespace cem::reports {

inline void SetRadioButtonState(QRadioButton& button, bool checked) {
  const bool exclusive = button.autoExclusive();
  button.setAutoExclusive(false);
  button.setChecked(checked);
  button.setAutoExclusive(exclusive);
}

}  // namespace cem::reports

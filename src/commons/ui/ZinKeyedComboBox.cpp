/*
 * Runs the fill handler before the base class drops the list, so the pop-up opens with the rows it
 * has just put in.
 */
#include "commons/ui/ZinKeyedComboBox.h"

namespace zin {

TZinKeyedComboBox::TZinKeyedComboBox(QWidget* parent) : QComboBox(parent) {}

void TZinKeyedComboBox::showPopup() {
  if (OnInitPopup) OnInitPopup(this);
  QComboBox::showPopup();
}

bool CallInitPopup(QComboBox* combo) {
  auto* keyed = qobject_cast<TZinKeyedComboBox*>(combo);
  if (keyed == nullptr || !keyed->OnInitPopup) return false;
  keyed->OnInitPopup(keyed);
  return true;
}

}  // namespace zin

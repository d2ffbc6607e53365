// The keyed drop-down list: a combo box whose items carry integer keys as
// their user data (the binder's "keyed combo"), with a pop-up fill handler.
//
// `OnInitPopup` runs before the list drops down and whenever the binder or
// the edit-mode walk asks for it: it fills the list, which may depend on
// other fields, and selects the item of the key held in the combo's "Tag".
// UI thread only.
#pragma once

#include <QComboBox>
#include <functional>

namespace zin {

class TZinKeyedComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TZinKeyedComboBox(QWidget* parent = nullptr);

  std::function<void(QComboBox* sender)> OnInitPopup;

  void showPopup() override;
};

// Runs the combo's pop-up fill handler; false when it has none.
bool CallInitPopup(QComboBox* combo);

}  // namespace zin

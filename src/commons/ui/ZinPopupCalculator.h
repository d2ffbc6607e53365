// The pop-up calculator of the currency edit: a small four-function
// calculator in a pop-up window. It works left to right, as a pocket
// calculator does ("2+3*4=" gives 20), keeps 15 significant digits and shows
// "Error" after a division by zero (beeping when asked to). Enter or "OK"
// finish a pending operation and close it with acceptance; Esc or a click
// outside close it without. UI thread only.
#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QString>
#include <optional>

namespace zin {

class TZinPopupCalculator : public QFrame {
  Q_OBJECT

 public:
  explicit TZinPopupCalculator(QWidget* parent = nullptr);

  bool BeepOnError = true;
  // Starts over with `value` in the display.
  void SetValue(double value);
  // The displayed amount; empty after an error.
  std::optional<double> Value() const;
  QString DisplayText() const { return FDisplay->text(); }
  // One key of the calculator: a digit, ".", "+", "-", "*", "/", "=", "C"
  // (clear), "<" (back space), "±" (change sign) or "OK".
  void Press(const QString& key);
  // Shows the calculator under `anchor`.
  void Popup(QWidget* anchor);

 signals:
  // The calculator closed; `accepted` when the person took its value.
  void CloseUp(bool accepted);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void Apply();
  void Show(double value);
  void Fail();
  void Close(bool accepted);

  QLineEdit* FDisplay;
  double FAccumulator = 0;
  QChar FOperator;
  bool FNewEntry = true;
  bool FError = false;
  bool FClosing = false;
};

}  // namespace zin

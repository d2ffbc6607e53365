/*
 * Runs a pocket calculator as a small state machine fed by one method, `Press`, which serves both
 * the buttons and the keyboard. The display text is the current operand; `FAccumulator` and
 * `FOperator` hold the left side of a pending operation, and `FNewEntry` says that the next digit
 * starts a new number rather than extending the shown one. After an error just "C" and "OK" still
 * work. `Popup` opens a session and `CloseUp` is emitted once when it ends, with `FClosing`
 * guarding against a second signal.
 */
#include "commons/ui/ZinPopupCalculator.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "rtl/FormatSettings.h"

namespace zin {

namespace {

constexpr int kPrecision = 15;

QString DecimalSeparator() { return QString(QChar(rtl::FormatSettings().DecimalSeparator)); }

}  // namespace

TZinPopupCalculator::TZinPopupCalculator(QWidget* parent) : QFrame(parent, Qt::Popup) {
  setFrameShape(QFrame::Box);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(2);
  FDisplay = new QLineEdit("0", this);
  FDisplay->setObjectName("edtDisplay");
  FDisplay->setReadOnly(true);
  FDisplay->setFocusPolicy(Qt::NoFocus);
  FDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(FDisplay, 0, 0, 1, 4);
  struct Key {
    const char* text;
    int row, column, span;
  };
  static const Key keys[] = {{"C", 1, 0, 1},  {"<", 1, 1, 1}, {"/", 1, 2, 1}, {"*", 1, 3, 1},
                             {"7", 2, 0, 1},  {"8", 2, 1, 1}, {"9", 2, 2, 1}, {"-", 2, 3, 1},
                             {"4", 3, 0, 1},  {"5", 3, 1, 1}, {"6", 3, 2, 1}, {"+", 3, 3, 1},
                             {"1", 4, 0, 1},  {"2", 4, 1, 1}, {"3", 4, 2, 1}, {"=", 4, 3, 1},
                             {"0", 5, 0, 1},  {".", 5, 1, 1}, {"±", 5, 2, 1}, {"OK", 5, 3, 1}};
  for (const Key& key : keys) {
    const QString text = QString::fromUtf8(key.text);
    auto* button = new QToolButton(this);
    button->setText(text == "." ? DecimalSeparator() : text);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(30, 24);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The handler keeps the neutral key text, so `Press` gets "." whichever separator the button
    // shows.
    connect(button, &QToolButton::clicked, this, [this, text] { Press(text); });
    grid->addWidget(button, key.row, key.column, 1, key.span);
  }
}

void TZinPopupCalculator::SetValue(double value) {
  FAccumulator = 0;
  FOperator = QChar();
  FError = false;
  Show(value);
  FNewEntry = true;
}

std::optional<double> TZinPopupCalculator::Value() const {
  if (FError) return std::nullopt;
  QString text = FDisplay->text();
  text.replace(DecimalSeparator(), ".");
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

void TZinPopupCalculator::Show(double value) {
  QString text = QString::number(value, 'g', kPrecision);
  text.replace('.', DecimalSeparator());
  FDisplay->setText(text);
}

void TZinPopupCalculator::Fail() {
  FError = true;
  FOperator = QChar();
  FDisplay->setText("Error");
  if (BeepOnError) QApplication::beep();
}

// Runs the pending operation on the accumulator and the displayed amount.
void TZinPopupCalculator::Apply() {
  // With no operator pending the entry itself is the result. An operator typed last leaves the
  // left number in the display, so "2+=" computes 2 + 2 and shows 4.
  const double entry = Value().value_or(0);
  double result = entry;
  if (FOperator == '+') result = FAccumulator + entry;
  if (FOperator == '-') result = FAccumulator - entry;
  if (FOperator == '*') result = FAccumulator * entry;
  if (FOperator == '/') {
    if (entry == 0) {
      Fail();
      return;
    }
    result = FAccumulator / entry;
  }
  // A product or quotient too large for a double ends as an error too.
  if (!std::isfinite(result)) {
    Fail();
    return;
  }
  FAccumulator = result;
  Show(result);
}

void TZinPopupCalculator::Press(const QString& key) {
  if (key == "OK") {
    // If finishing the operation fails, `FError` is set by now and the pop-up closes without
    // acceptance.
    if (!FOperator.isNull()) Press("=");
    Close(!FError);
    return;
  }
  if (key == "C") {
    SetValue(0);
    return;
  }
  if (FError) return;  // only Clear leaves an error
  const bool digit = key.size() == 1 && key[0].isDigit();
  if (digit || key == ".") {
    // A new entry starts from "0", so typing the separator first gives a leading zero, while a
    // digit replaces a lone "0".
    QString text = FNewEntry ? QString("0") : FDisplay->text();
    const QString part = digit ? key : DecimalSeparator();
    if (part == DecimalSeparator() && text.contains(part)) return;
    // Counts digits only, including a leading zero, so the separator can still follow the
    // fifteenth digit.
    if (text.count(QRegularExpression("[0-9]")) >= kPrecision && digit) return;
    text = (text == "0" && digit) ? part : text + part;
    FDisplay->setText(text);
    FNewEntry = false;
  } else if (key == "<") {
    // A result or a freshly set value cannot be trimmed, just replaced.
    if (FNewEntry) return;
    QString text = FDisplay->text();
    text.chop(1);
    FDisplay->setText(text.isEmpty() || text == "-" ? QString("0") : text);
  } else if (key == QString::fromUtf8("±")) {
    Show(-Value().value_or(0));
  } else if (key == "=") {
    Apply();
    FOperator = QChar();
    FNewEntry = true;
  } else if (key.size() == 1 && QString("+-*/").contains(key)) {
    // In "2+3*" the "+" stores 2 and the "*" first computes 5. An operator typed right after
    // another just replaces it: "2+*3=" gives 6.
    if (FOperator.isNull()) {
      FAccumulator = Value().value_or(0);
    } else if (!FNewEntry) {
      Apply();
      if (FError) return;
    }
    FOperator = key[0];
    FNewEntry = true;
  }
}

void TZinPopupCalculator::Popup(QWidget* anchor) {
  adjustSize();
  QPoint at = anchor->mapToGlobal(QPoint(anchor->width() - width(), anchor->height()));
  if (const QScreen* screen = anchor->screen()) {
    const QRect area = screen->availableGeometry();
    // The inner max keeps the upper bound from falling below the lower one, which `std::clamp`
    // forbids, when the pop-up is wider than the screen.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    // No room below: stand above the anchor instead.
    if (at.y() + height() > area.bottom()) at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height());
  }
  move(at);
  FClosing = false;
  show();
  setFocus();
}

void TZinPopupCalculator::Close(bool accepted) {
  if (FClosing) return;
  // Set before `hide`, because `hideEvent` runs inside it and would report a rejection first.
  FClosing = true;
  hide();
  emit CloseUp(accepted);
}

void TZinPopupCalculator::keyPressEvent(QKeyEvent* e) {
  const QString text = e->text();
  if (e->key() == Qt::Key_Escape) {
    Close(false);
  } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    Press("OK");
  } else if (e->key() == Qt::Key_Backspace) {
    Press("<");
  } else if (e->key() == Qt::Key_Delete) {
    Press("C");
  } else if (text == DecimalSeparator() || text == ".") {
    Press(".");
  } else if (text.size() == 1 && (text[0].isDigit() || QString("+-*/=").contains(text))) {
    Press(text);
  } else {
    QFrame::keyPressEvent(e);
  }
}

// A click outside hides the pop-up: that closes it without taking the value.
void TZinPopupCalculator::hideEvent(QHideEvent* e) {
  QFrame::hideEvent(e);
  if (!FClosing) {
    FClosing = true;
    emit CloseUp(false);
  }
}

}  // namespace zin

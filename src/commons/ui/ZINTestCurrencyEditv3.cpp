/*
 * Implements a line edit for amounts of money, in which the displayed text is the only store of
 * the value. Getters parse that text, and setters turn an amount into text and send it through
 * `Format`, which parses, rounds and styles it again. With numeric entry forced, typed keys,
 * pasted text and dropped text are filtered before they reach the text. A drop-down calculator
 * starts from the current amount and writes its result back when accepted. Leaving the field fills
 * in an empty amount and announces the exit once per visit.
 */
#include "commons/ui/ZINTestCurrencyEditv3.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "rtl/FormatSettings.h"

namespace zin {
namespace currency_text {
namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  // The cast matters because `toupper` is undefined for negative values, which a plain char above
  // 127 can have.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The text without the currency symbol (any letter case).
std::string WithoutSymbol(std::string_view text) {
  const std::string symbol = Upper(rtl::FormatSettings().CurrencyString);
  std::string s(text);
  // An empty symbol would be found at every position and erase nothing, so the loop below would
  // never end.
  if (symbol.empty()) return s;
  for (std::size_t at = Upper(s).find(symbol); at != std::string::npos;
       at = Upper(s).find(symbol, at))
    s.erase(at, symbol.size());
  return s;
}

// Digits, signs and the decimal separator of the text.
std::string Kept(std::string_view text) {
  // Everything else is dropped, grouping commas and parentheses included: with a point as
  // separator, "$1,234.50" becomes "1234.50".
  const char separator = rtl::FormatSettings().DecimalSeparator;
  std::string kept;
  for (char c : WithoutSymbol(text))
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == separator)
      kept += c;
  return kept;
}

// Accounting notation: "(5.00)" is minus five. It needs the original text, since `Kept` drops the
// parentheses.
bool Negated(std::string_view text) {
  return text.find('(') != std::string_view::npos && text.find(')') != std::string_view::npos;
}

}  // namespace

double Parse(std::string_view text) {
  const std::string kept = Kept(text);
  // A text with nothing numeric in it counts as zero and does not throw.
  if (kept.empty()) return 0;
  double amount = 0;
  if (!rtl::TryStrToFloat(kept, amount))
    throw EInvalidCurrencyStringV3(
        kept + " is not a valid dollar amount, please reenter the dollar value.");
  return Negated(text) ? -amount : amount;
}

// Stricter than `Parse` where nothing numeric is left: blanks are valid, but "abc", which `Parse`
// reads as 0, is not.
bool IsValid(std::string_view text) {
  const std::string kept = Kept(text);
  if (kept.empty())
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  double amount = 0;
  return rtl::TryStrToFloat(kept, amount);
}

double Round(double amount, TZINRoundMethod method, int decimals) {
  // The amount passes unrounded; the formatting settles the digits.
  if (method == TZINRoundMethod::rmDefault) return amount;
  const bool up = method == TZINRoundMethod::rmUp;
  if (decimals < 5) {
    // Exact ten-thousandths: the places below the kept ones are a remainder.
    std::int64_t unit = 1;
    // The unit is the last kept place in ten-thousandths: 100 for two decimals, 1 for four.
    for (int i = decimals; i < 4; ++i) unit *= 10;
    const std::int64_t raw = rtl::Currency(amount).Raw();
    // Division drops the remainder towards zero. 1.239 is 12390 raw, so two decimals keep 123, and
    // rounding up makes it 124, or 1.24. Negative amounts are only truncated: -1.239 gives -1.23.
    std::int64_t kept = raw / unit;
    if (up && raw > 0 && raw % unit != 0) ++kept;
    return rtl::Currency::FromRaw(kept * unit).ToDouble();
  }
  // Five or more places do not fit ten-thousandths, so floating point is used: 0.1234567 to five
  // places scales to 12345.67 and gives 0.12345, or 0.12346 when rounding up.
  const double factor = std::pow(10.0, decimals);
  double scaled = amount * factor;
  // A product within float noise of a whole number is that number (1.1 * 1e5).
  const double whole = std::nearbyint(scaled);
  if (std::fabs(scaled - whole) <= 1e-9 * std::max(1.0, std::fabs(scaled))) scaled = whole;
  double kept = std::trunc(scaled);
  if (up && scaled > 0 && kept != scaled) kept += 1;
  return kept / factor;
}

std::string Format(std::string_view text, const Style& style) {
  double amount = Round(Parse(text), style.round, style.decimals);
  // Brings the amount to Currency precision before the zero test below, so that test and the
  // output work on the same number.
  if (style.decimals < 5) amount = rtl::Currency(amount).ToDouble();
  if (style.blank_if_zero && amount == 0) return {};
  using rtl::TFloatFormat;
  // With two decimals the count comes from the currency settings, not from the style. A dollar
  // sign also takes precedence over the commas option.
  if (style.decimals == 2 && style.dollar_sign)
    return rtl::FloatToStrF(amount, TFloatFormat::ffCurrency, 18,
                            rtl::FormatSettings().CurrencyDecimals);
  const TFloatFormat format = style.dollar_sign ? TFloatFormat::ffCurrency
                              : style.commas    ? TFloatFormat::ffNumber
                                                : TFloatFormat::ffFixed;
  return rtl::FloatToStrF(amount, format, 18, style.decimals);
}

}  // namespace currency_text

namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }

// A small calculator: a display above a grid of keys.
QIcon CalculatorGlyph() {
  QPixmap pixmap(14, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QColor(40, 40, 40));
  p.setBrush(QColor(235, 235, 235));
  p.drawRect(0, 0, 13, 15);
  p.fillRect(2, 2, 10, 3, QColor(170, 200, 160));
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) p.fillRect(2 + c * 4, 7 + r * 3, 2, 2, QColor(60, 60, 60));
  }
  return QIcon(pixmap);
}

}  // namespace

TZINTestCurrencyEditv3::TZINTestCurrencyEditv3(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  resize(100, sizeHint().height());
  FButton = new QToolButton(this);
  FButton->setObjectName("btnCalculator");
  FButton->setIcon(CalculatorGlyph());
  FButton->setToolTip("Calculator");
  // Without focus of its own, a click on the button leaves the edit focused and does not set off
  // the exit handling.
  FButton->setFocusPolicy(Qt::NoFocus);
  FButton->setCursor(Qt::ArrowCursor);
  FButton->hide();
  connect(FButton, &QToolButton::clicked, this, [this] {
    // The signal goes out even when the field is read-only; only `DropDown` checks for that.
    emit ButtonClick();
    DropDown();
  });
}

void TZINTestCurrencyEditv3::DropDown() {
  if (isReadOnly() || !isEnabled()) return;
  // The calculator is made at the first opening and reused, so its signal is connected just once.
  if (FCalculator == nullptr) {
    FCalculator = new TZinPopupCalculator(this);
    connect(FCalculator, &TZinPopupCalculator::CloseUp, this,
            &TZINTestCurrencyEditv3::CalculatorCloseUp);
  }
  FCalculator->BeepOnError = FBeepOnError;
  FCalculator->SetValue(FloatValue());
  FCalculator->Popup(this);
}

void TZINTestCurrencyEditv3::CalculatorCloseUp(bool accepted) {
  if (!accepted) return;
  // Acceptance without a value leaves the text as it is.
  if (const std::optional<double> value = FCalculator->Value()) SetFloatValue(*value);
  setFocus();
}

rtl::Currency TZINTestCurrencyEditv3::CurrencyValue() const {
  try {
    return rtl::Currency(currency_text::Parse(Utf8(text())));
  } catch (const rtl::Exception&) {
    // Unreadable text reads as zero here, so callers who must tell the two apart need
    // `CurrencyValueIsValid`.
    return {};
  }
}

void TZINTestCurrencyEditv3::SetCurrencyValue(rtl::Currency value) {
  ShowAmount(rtl::CurrToStr(value));
}

int TZINTestCurrencyEditv3::IntegerValue() const {
  // Whole units, cut towards zero: 12.99 gives 12 and -12.99 gives -12.
  return static_cast<int>(CurrencyValue().Raw() / rtl::Currency::kScale);
}

void TZINTestCurrencyEditv3::SetIntegerValue(int value) { SetCurrencyValue(value); }

double TZINTestCurrencyEditv3::FloatValue() const {
  try {
    return currency_text::Parse(Utf8(text()));
  } catch (const rtl::Exception&) {
    return 0;
  }
}

// The text is parsed again on its way to the display, and `Kept` would turn "1E-5" into "1-5".
void TZINTestCurrencyEditv3::SetFloatValue(double value) {
  // Fixed notation: an exponent ("1E-5") would not read back as an amount.
  ShowAmount(std::fabs(value) < 1e15
                 ? rtl::FloatToStrF(value, rtl::TFloatFormat::ffFixed, 15, kMaxDecimalPlaces + 2)
                 : rtl::FloatToStr(value));
}

bool TZINTestCurrencyEditv3::CurrencyValueIsValid() const {
  return currency_text::IsValid(Utf8(text()));
}

void TZINTestCurrencyEditv3::SetDecimalPlaces(int value) {
  if (value < 0 || value > kMaxDecimalPlaces)
    throw EInvalidDecimalPlacesV3("The number of decimal places must be between 0 and " +
                                  std::to_string(kMaxDecimalPlaces));
  FStyle.decimals = value;
  // This length limits typed keys only; amounts set by code or pasted are not measured against it.
  FTypedMaxLength = value == 0 ? 12 : 13;
  Reformat();
}

void TZINTestCurrencyEditv3::SetShowDollarSign(bool value) {
  FStyle.dollar_sign = value;
  Reformat();
}

void TZINTestCurrencyEditv3::SetShowCommas(bool value) {
  FStyle.commas = value;
  Reformat();
}

void TZINTestCurrencyEditv3::SetRoundMethod(TZINRoundMethod value) {
  FStyle.round = value;
  Reformat();
}

void TZINTestCurrencyEditv3::SetBlankIfZero(bool value) {
  FStyle.blank_if_zero = value;
  Reformat();
}

void TZINTestCurrencyEditv3::SetForceNumericEntry(bool value) {
  FForceNumericEntry = value;
  Reformat();
}

void TZINTestCurrencyEditv3::SetDisableAlignment(TZINAlignment value) {
  FDisableAlignment = value;
  update();
}

void TZINTestCurrencyEditv3::SetMinValue(int value) {
  FMinValue = value;
  ClampToLimits();
}

void TZINTestCurrencyEditv3::SetMaxValue(int value) {
  FMaxValue = value;
  // A maximum below the minimum pulls the minimum down with it: a maximum of 5 turns a minimum of
  // 10 into 5.
  if (value < FMinValue) FMinValue = value;
  ClampToLimits();
}

void TZINTestCurrencyEditv3::SetHasMinValue(bool value) {
  FHasMinValue = value;
  ClampToLimits();
}

void TZINTestCurrencyEditv3::SetHasMaxValue(bool value) {
  FHasMaxValue = value;
  ClampToLimits();
}

void TZINTestCurrencyEditv3::SetShowButton(bool value) {
  FShowButton = value;
  FButton->setVisible(value);
  // Keeps the text from running underneath the button.
  setTextMargins(0, 0, value ? kButtonWidth : 0, 0);
  PlaceButton();
}

void TZINTestCurrencyEditv3::PlaceButton() {
  FButton->setGeometry(width() - kButtonWidth, 0, kButtonWidth, height());
}

void TZINTestCurrencyEditv3::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  PlaceButton();
}

// Starts from the shown text, so digits once rounded away do not return: 1.2345 shown with two
// decimals becomes 1.23, and going back to four gives 1.2300. An exception from `Parse` reaches
// the caller of the setter.
void TZINTestCurrencyEditv3::Reformat() { ShowAmount(Utf8(text())); }

void TZINTestCurrencyEditv3::ShowAmount(const std::string& unformatted) {
  setText(QString::fromStdString(currency_text::Format(unformatted, FStyle)));
}

// Each limit counts only while its own flag is set, and an amount equal to a limit is inside.
bool TZINTestCurrencyEditv3::InsideLimits(double amount) const {
  return !(FHasMaxValue && amount > FMaxValue) && !(FHasMinValue && amount < FMinValue);
}

void TZINTestCurrencyEditv3::ClampToLimits() {
  // Empty text counts as 0 here, so switching on a minimum of 5 puts 5 into an empty field.
  const double amount = FloatValue();
  if (FHasMaxValue && amount > FMaxValue)
    SetFloatValue(FMaxValue);
  else if (FHasMinValue && amount < FMinValue)
    SetFloatValue(FMinValue);
}

// Builds the text as it would stand after the insertion, leaving the field unchanged, so a key can
// be judged by its result.
QString TZINTestCurrencyEditv3::TextWith(const QString& replacement) const {
  QString result = text();
  if (hasSelectedText())
    return result.replace(selectionStart(), selectedText().length(), replacement);
  return result.insert(cursorPosition(), replacement);
}

bool TZINTestCurrencyEditv3::RefusesKey(QChar key) const {
  // Codes below 32 are control characters such as Backspace and Enter, which must reach the line
  // edit.
  if (!FForceNumericEntry || key.unicode() < 32) return false;
  const QChar separator = QChar::fromLatin1(rtl::FormatSettings().DecimalSeparator);
  // A typed minus sign is refused as well; a negative amount can come in by pasting.
  if (!key.isDigit() && key != separator) return true;
  if (key == separator) {
    if (FStyle.decimals == 0) return true;
    // A second separator only replaces the selected one.
    const int at = text().indexOf(separator);
    const bool replaced = hasSelectedText() && at >= selectionStart() &&
                          at < selectionStart() + selectedText().length();
    if (at >= 0 && !replaced) return true;
  }
  const QString result = TextWith(key);
  if (result.length() > FTypedMaxLength) return true;
  // The limits are tested on the whole result: with a maximum of 500, typing 1 after "60" would
  // make 601 and is refused.
  return !InsideLimits(rtl::StrToFloatDef(Utf8(result.trimmed()), 0));
}

bool TZINTestCurrencyEditv3::PasteText(const QString& text) {
  if (!FForceNumericEntry) {
    insert(text);
    return true;
  }
  if (!InsideLimits(rtl::StrToFloatDef(Utf8(text.trimmed()), 0))) return false;
  std::string formatted;
  try {
    // The text is styled before it goes in, so "1234.5" arrives as "1234.50" with two plain
    // decimals. A refused text leaves the field untouched.
    formatted = currency_text::Format(Utf8(text), FStyle);
  } catch (const EInvalidCurrencyStringV3&) {
    return false;
  }
  insert(QString::fromStdString(formatted));
  return true;
}

void TZINTestCurrencyEditv3::keyPressEvent(QKeyEvent* e) {
  // Caught ahead of the base class, whose own paste would bypass the filter. The key is consumed
  // even when the field is read-only.
  if (FForceNumericEntry && e->matches(QKeySequence::Paste)) {
    if (!isReadOnly()) PasteText(QApplication::clipboard()->text());
    e->accept();
    return;
  }
  // A key with Ctrl, Alt or Meta is a command (Ctrl+A selects all, Ctrl+C
  // copies), never typed text, whatever character the platform attaches
  // to it: only plain keys pass the numeric filter.
  const bool command =
      (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
  if (!command && !e->text().isEmpty() && RefusesKey(e->text().front())) {
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void TZINTestCurrencyEditv3::contextMenuEvent(QContextMenuEvent* e) {
  // The caller owns the menu Qt creates here, hence the smart pointer.
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  if (FForceNumericEntry) {
    if (QAction* paste = menu->findChild<QAction*>("edit-paste")) {
      // The built-in paste must be cut off first, or one click would insert the text twice, once
      // unfiltered.
      disconnect(paste, &QAction::triggered, nullptr, nullptr);
      connect(paste, &QAction::triggered, this,
              [this] { PasteText(QApplication::clipboard()->text()); });
    }
  }
  menu->exec(e->globalPos());
}

void TZINTestCurrencyEditv3::dropEvent(QDropEvent* e) {
  if (!FForceNumericEntry || isReadOnly() || !e->mimeData()->hasText()) {
    QLineEdit::dropEvent(e);
    return;
  }
  // A dropped text goes through the paste filter, and the source keeps it.
  setCursorPosition(cursorPositionAt(e->position().toPoint()));
  PasteText(e->mimeData()->text());
  e->setDropAction(Qt::CopyAction);
  e->accept();
}

void TZINTestCurrencyEditv3::focusInEvent(QFocusEvent* e) {
  // Arms the exit signal again for this visit to the field.
  FOnBeforeExitFired = false;
  QLineEdit::focusInEvent(e);
}

void TZINTestCurrencyEditv3::DoOnBeforeExit() {
  // Done before the signal so that its handlers already find the zero amount, which still shows as
  // empty under `BlankIfZero`.
  if (text().trimmed().isEmpty()) SetCurrencyValue(0);
  if (!FOnBeforeExitFired) {
    // Set ahead of the signal, so a handler that makes the field lose focus again does not cause a
    // second one.
    FOnBeforeExitFired = true;
    emit BeforeExit();
  }
}

void TZINTestCurrencyEditv3::focusOutEvent(QFocusEvent* e) {
  // Runs before the base class, which emits `editingFinished` on losing focus, so `BeforeExit`
  // handlers come first.
  DoOnBeforeExit();
  QLineEdit::focusOutEvent(e);
}

}  // namespace zin

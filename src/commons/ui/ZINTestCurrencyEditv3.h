// The edit of money and other decimal amounts.
//
// It shows the amount formatted with the process's format settings (currency
// symbol, thousands separators, a fixed number of decimals), lets only digits
// and the decimal separator be typed or pasted while `ForceNumericEntry` is
// on, keeps the amount inside optional whole-unit limits and reports it as a
// Currency, an integer or a floating value. The binder reads and writes it
// through the `FloatValue` property.
//
// Typed text is left as typed; it is formatted when the amount is written
// back (by the binder, or by changing a display setting). A paste that would
// leave the limits is refused inside the edit; the clipboard is never changed.
#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <string>
#include <string_view>

#include "rtl/Currency.h"
#include "rtl/Exceptions.h"

namespace zin {

using rtl::Exception;
RTL_DECLARE_EXCEPTION(EZinCurrencyEditExceptionv3, Exception);
RTL_DECLARE_EXCEPTION(EInvalidCurrencyStringV3, EZinCurrencyEditExceptionv3);
RTL_DECLARE_EXCEPTION(EInvalidDecimalPlacesV3, EZinCurrencyEditExceptionv3);

enum class TZINAlignment { taRight, taLeft };
enum class TZINRoundMethod { rmDefault, rmUp, rmDown };

// The text conversions of the edit, free of any widget.
namespace currency_text {

// The amount of a text: the currency symbol (any letter case) removed, only
// digits, "+", "-" and the decimal separator kept; nothing left is 0; a text
// holding both "(" and ")" is negative. Raises EInvalidCurrencyStringV3 when
// the kept characters do not convert.
double Parse(std::string_view text);
// True when `text` parses and, unless blank, leaves something numeric.
bool IsValid(std::string_view text);
// Rounds at `decimals` places: rmUp towards plus infinity, rmDown towards
// zero, rmDefault not at all. Below 5 places the amount is exact
// ten-thousandths, so 12.34 never turns into 12.339999.
double Round(double amount, TZINRoundMethod method, int decimals);

struct Style {
  int decimals = 2;
  bool dollar_sign = true;
  bool commas = true;
  TZINRoundMethod round = TZINRoundMethod::rmDefault;
  bool blank_if_zero = false;
};
// Parses, rounds and formats `text` in `style`.
std::string Format(std::string_view text, const Style& style);

}  // namespace currency_text

class TZINTestCurrencyEditv3 : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(double FloatValue READ FloatValue WRITE SetFloatValue USER true)
  Q_PROPERTY(int DecimalPlaces READ DecimalPlaces WRITE SetDecimalPlaces)
  // What the enabler compares: "$5.00" and "5" are the same amount.
  Q_PROPERTY(double currencyValue READ FloatValue STORED false)

 public:
  static constexpr int kMaxDecimalPlaces = 10;
  static constexpr int kButtonWidth = 21;

  explicit TZINTestCurrencyEditv3(QWidget* parent = nullptr);

  rtl::Currency CurrencyValue() const;
  void SetCurrencyValue(rtl::Currency value);
  int IntegerValue() const;
  void SetIntegerValue(int value);
  double FloatValue() const;
  void SetFloatValue(double value);
  bool CurrencyValueIsValid() const;

  int DecimalPlaces() const { return FStyle.decimals; }
  // 0 to 10; any other value raises EInvalidDecimalPlacesV3 and keeps the old one.
  void SetDecimalPlaces(int value);
  bool ShowDollarSign() const { return FStyle.dollar_sign; }
  void SetShowDollarSign(bool value);
  bool ShowCommas() const { return FStyle.commas; }
  void SetShowCommas(bool value);
  TZINRoundMethod RoundMethod() const { return FStyle.round; }
  void SetRoundMethod(TZINRoundMethod value);
  bool BlankIfZero() const { return FStyle.blank_if_zero; }
  void SetBlankIfZero(bool value);
  bool ForceNumericEntry() const { return FForceNumericEntry; }
  void SetForceNumericEntry(bool value);
  TZINAlignment DisableAlignment() const { return FDisableAlignment; }
  void SetDisableAlignment(TZINAlignment value);
  bool BeepOnError() const { return FBeepOnError; }
  void SetBeepOnError(bool value) { FBeepOnError = value; }

  int MinValue() const { return FMinValue; }
  void SetMinValue(int value);
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int value);
  bool HasMinValue() const { return FHasMinValue; }
  void SetHasMinValue(bool value);
  bool HasMaxValue() const { return FHasMaxValue; }
  void SetHasMaxValue(bool value);

  // The longest text a person may type: 13, or 12 without decimals. Text the
  // program writes is never cut, so a long negative amount keeps its digits.
  int TypedMaxLength() const { return FTypedMaxLength; }

  bool ShowButton() const { return FShowButton; }
  void SetShowButton(bool value);
  QToolButton* Button() const { return FButton; }

  // True when typing `key` (one character) at the cursor would be refused.
  bool RefusesKey(QChar key) const;
  // Pastes `text` the way the edit pastes the clipboard; false when refused.
  bool PasteText(const QString& text);
  // Takes the typed text before the focus moves on (an empty text is 0) and
  // signals BeforeExit once per visit; leaving the edit runs it too.
  void DoOnBeforeExit();

 signals:
  // Once per focus visit, before the edit's own exit handling.
  void BeforeExit();
  void ButtonClick();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void Reformat();
  void ShowAmount(const std::string& unformatted);
  bool InsideLimits(double amount) const;
  void ClampToLimits();
  QString TextWith(const QString& replacement) const;
  void PlaceButton();

  currency_text::Style FStyle;
  bool FBeepOnError = true;
  TZINAlignment FDisableAlignment = TZINAlignment::taRight;
  bool FForceNumericEntry = true;
  int FMinValue = 0;
  int FMaxValue = 0;
  bool FHasMinValue = false;
  bool FHasMaxValue = false;
  bool FOnBeforeExitFired = false;
  int FTypedMaxLength = 13;
  bool FShowButton = false;
  QToolButton* FButton = nullptr;
};

}  // namespace zin

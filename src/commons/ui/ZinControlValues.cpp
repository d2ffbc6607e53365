/*
 * Shows an object's property in a control and reads the control's content back as a value. Both
 * directions are chains of casts in which the first match wins, so a derived control must be
 * tested before its base: the keyed combo before QComboBox, checkable buttons before other
 * buttons. When writing, a failed number conversion becomes 0 instead of an exception. The dynamic
 * property Tag selects how plain combos and date edits are bound, and while a combo is being
 * written it also carries the key to the pop-up handler.
 */
#include "commons/ui/ZinControlValues.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>

#include "commons/ui/IncCombo.h"
#include "commons/ui/TestZINComboBox.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinKeyedComboBox.h"
#include "commons/ui/ZinRadioGroup.h"
#include "commons/utils/ZinSysUtils.h"
#include "commons/utils/ZinTypInfo.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

using rtl::PropKind;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

bool IsIntegerKind(PropKind kind) {
  return kind == PropKind::kInteger || kind == PropKind::kInt64 || kind == PropKind::kChar ||
         kind == PropKind::kWChar || kind == PropKind::kEnumeration;
}

bool IsNumberKind(PropKind kind) {
  // Chars and enumerations are left out: ControlToVariant turns an empty text into 0 for these
  // kinds only.
  return kind == PropKind::kInteger || kind == PropKind::kInt64 || kind == PropKind::kFloat;
}

bool HasQtProperty(const QObject* control, const char* name) {
  return control->metaObject()->indexOfProperty(name) >= 0;
}

// The property as a float: numbers as they are, texts read as numbers (0 when not).
double PropAsFloat(const rtl::TObject& owner, const rtl::PropInfo& prop) {
  const rtl::PropValue value = prop.Get(owner);
  try {
    return value.AsDouble();
  } catch (const std::exception&) {
    return 0.0;
  }
}

std::int64_t PropAsInteger(const rtl::TObject& owner, const rtl::PropInfo& prop) {
  try {
    return prop.Get(owner).AsInt64();
  } catch (const std::exception&) {
    return 0;
  }
}

// The user-data key of a plain combo's item, or -1 when the item has none.
std::optional<int> ItemKey(const QComboBox* combo, int index) {
  const QVariant data = combo->itemData(index);
  bool ok = false;
  const int key = data.toInt(&ok);
  // No value is kept apart from each real key, so an item keyed 0 or -1 is still found; index -1
  // gives no data and ends here too.
  if (!data.isValid() || !ok) return std::nullopt;
  return key;
}

void WriteKeyCombo(QComboBox* combo, const rtl::TObject& owner, const rtl::PropInfo& prop) {
  const std::string text = GetPropAsText(owner, &prop, true);
  // A combo bound by text returns before Tag is overwritten, so it keeps its mode for the next
  // read or write.
  if (ControlTag(combo) == kComboBoundByText) {
    const int index = combo->findText(Q(text));
    combo->setCurrentIndex(index);
    if (index < 0 && combo->isEditable()) combo->setEditText(Q(text));
    return;
  }
  int key = 0;
  if (!rtl::TryStrToInt(text, key)) key = 0;
  // The key waits in "Tag" for the pop-up fill handler, which builds the
  // list and selects the item of that key; without one the item is sought
  // in the list the combo has.
  combo->setProperty("Tag", key);
  // The no-key value clears the selection and skips the search below, though the fill handler is
  // still called.
  if (key == kComboNoKey) combo->setCurrentIndex(-1);
  if (!CallInitPopup(combo) && key != kComboNoKey) {
    int index = -1;
    for (int i = 0; i < combo->count() && index < 0; ++i) {
      if (ItemKey(combo, i) == key) index = i;
    }
    combo->setCurrentIndex(index);
  }
  // Tag also holds the binding mode: a key of -998 left there would make the next read take the
  // text.
  combo->setProperty("Tag", 0);
}

void WriteDateEdit(TZINCalendarEdit* edit, const rtl::TObject& owner, const rtl::PropInfo& prop) {
  // Only a float property on an edit with its own blank date is handed over as a number; otherwise
  // the date is turned into text first.
  if (prop.Kind() == PropKind::kFloat && edit->BlankDateValue() != kZinBlankDate) {
    edit->SetDate(PropAsFloat(owner, prop));
    return;
  }
  const double date = prop.Kind() == PropKind::kFloat
                          ? PropAsFloat(owner, prop)
                          : static_cast<double>(PropAsInteger(owner, prop));
  edit->setText(Q(DateToTextBlank(date)));
}

// A Boolean shown by a check box: the value's name starts with T or Y.
bool PropAsChecked(const rtl::TObject& owner, const rtl::PropInfo& prop) {
  // The test is on the first letter alone: "True" and "yes" check the box, "1" and an empty text
  // do not.
  const std::string text = GetPropAsText(owner, &prop, false);
  return !text.empty() && (text[0] == 'T' || text[0] == 'Y' || text[0] == 't' || text[0] == 'y');
}

void SetTextIfChanged(QLineEdit* edit, const QString& text) {
  // Setting a QLineEdit's text moves the cursor to the end and drops the undo history, so an equal
  // text is left alone.
  if (edit->text() != text) edit->setText(text);
}

std::optional<rtl::PropValue> ReadKeyCombo(const QComboBox* combo) {
  if (auto* keyed = qobject_cast<const TTestZINComboBox*>(combo)) {
    // An editable box without items is a plain text entry.
    if (keyed->isEditable() && keyed->count() == 0) return S(keyed->currentText());
    if (rtl::Trim(S(keyed->currentText())).empty()) return std::string();
    int index = keyed->currentIndex();
    if (index < 0) index = keyed->findText(keyed->currentText());
    auto& keys = const_cast<TTestZINComboBox*>(keyed)->KeyValues();
    // Keys are matched to items by position, so the index is checked against the key list and not
    // the item count.
    if (index < 0 || index >= keys.Count()) return std::string();
    return keys[index];
  }
  if (ControlTag(combo) == kComboBoundByText) return S(combo->currentText());
  if (rtl::Trim(S(combo->currentText())).empty()) return std::string();
  const std::optional<int> key = ItemKey(combo, combo->currentIndex());
  if (!key) return std::string();
  return std::to_string(*key);
}

std::optional<rtl::PropValue> ReadDateEdit(const TZINCalendarEdit* edit) {
  const std::string text = S(edit->text());
  if (ControlTag(edit) == kDateEditGivesDate) {
    return rtl::PropValue::FromDateTime(StrToDateDefault(text, kZinBlankDate));
  }
  return StrToDateDefault(text, edit->BlankDateValue());
}

}  // namespace

int ControlTag(const QObject* control) { return control->property("Tag").toInt(); }

int MemoMaxLength(const QWidget* memo) { return memo->property("maxLength").toInt(); }

void SetMemoMaxLength(QWidget* memo, int max_length) {
  auto cut = [memo] {
    // The limit is read on each call, so the one connection serves later limits as well.
    const int limit = MemoMaxLength(memo);
    QTextDocument* document = nullptr;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(memo)) document = plain->document();
    if (auto* rich = qobject_cast<QTextEdit*>(memo)) document = rich->document();
    // The document counts a closing paragraph separator of its own.
    if (document == nullptr || limit <= 0 || document->characterCount() - 1 <= limit) return;
    // With a limit of 10 and 13 characters, characterCount is 14, 13 exceeds 10, and everything
    // from position 10 is removed. The tail goes, even when the new text was put in the middle.
    // The removal fires textChanged again; that nested call finds 10 characters and returns.
    QTextCursor cursor(document);
    cursor.setPosition(limit);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  };
  const bool hooked = memo->property("maxLengthHooked").toBool();
  // Stored before the closing call, which reads it and trims text already in the memo.
  memo->setProperty("maxLength", max_length);
  if (!hooked) {
    memo->setProperty("maxLengthHooked", true);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(memo)) {
      QObject::connect(plain, &QPlainTextEdit::textChanged, memo, cut);
    } else if (auto* rich = qobject_cast<QTextEdit*>(memo)) {
      QObject::connect(rich, &QTextEdit::textChanged, memo, cut);
    }
  }
  cut();
}

bool IsDisplayOnlyControl(const QWidget* control) { return qobject_cast<const QLabel*>(control); }

void WritePropertyToControl(QWidget* c, const rtl::TObject& owner, const rtl::PropInfo& prop) {
  if (auto* keyed = qobject_cast<TTestZINComboBox*>(c)) {
    const int index = keyed->KeyValues().IndexOf(GetPropAsText(owner, &prop, true));
    // A key not in the list gives -1: nothing is selected, and an editable box is emptied so that
    // no earlier text remains.
    keyed->setCurrentIndex(index);
    if (index < 0 && keyed->isEditable()) keyed->setEditText(QString());
  } else if (auto* inc = qobject_cast<TIncCombo*>(c)) {
    inc->SetKeyValueOrItem(GetPropAsText(owner, &prop, false));
  } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
    WriteKeyCombo(combo, owner, prop);
  } else if (auto* group = qobject_cast<TZinRadioGroup*>(c)) {
    group->SetSelectedValue(GetPropAsText(owner, &prop, false));
  } else if (HasQtProperty(c, "FloatValue")) {
    // Chosen by property name, not class; standing before the spin box and line edit branches, it
    // wins for a control that would match both.
    c->setProperty("FloatValue", PropAsFloat(owner, prop));
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(c)) {
    memo->setPlainText(Q(GetPropAsText(owner, &prop, false)));
  } else if (auto* memo = qobject_cast<QTextEdit*>(c)) {
    memo->setPlainText(Q(GetPropAsText(owner, &prop, false)));
  } else if (auto* bar = qobject_cast<QProgressBar*>(c)) {
    bar->setValue(static_cast<int>(PropAsInteger(owner, prop)));
  } else if (auto* spin = qobject_cast<QSpinBox*>(c)) {
    // An integer spin box would drop the fraction of a float property, so other kinds are refused
    // here.
    ZIN_ASSERT(IsIntegerKind(prop.Kind()), "binding prop must be integer");
    spin->setValue(static_cast<int>(PropAsInteger(owner, prop)));
  } else if (auto* date = qobject_cast<TZINCalendarEdit*>(c)) {
    WriteDateEdit(date, owner, prop);
  } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(c)) {
    spin->setValue(PropAsFloat(owner, prop));
  } else if (auto* button = qobject_cast<QAbstractButton*>(c); button && button->isCheckable()) {
    // Checkable buttons show a state; the button branch at the end sets the caption and sees only
    // buttons that cannot be checked.
    button->setChecked(PropAsChecked(owner, prop));
  } else if (auto* edit = qobject_cast<QLineEdit*>(c)) {
    SetTextIfChanged(edit, Q(GetPropAsText(owner, &prop, false)));
  } else if (auto* label = qobject_cast<QLabel*>(c)) {
    label->setText(Q(GetPropAsText(owner, &prop, false)));
  } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
    button->setText(Q(GetPropAsText(owner, &prop, false)));
  }
}

std::optional<rtl::PropValue> ControlToVariant(const QWidget* c, const rtl::PropInfo* prop) {
  std::optional<rtl::PropValue> value;
  if (auto* inc = qobject_cast<const TIncCombo*>(c)) {
    value = const_cast<TIncCombo*>(inc)->KeyValueOrItem();
  } else if (auto* combo = qobject_cast<const QComboBox*>(c)) {
    value = ReadKeyCombo(combo);
  } else if (auto* date = qobject_cast<const TZINCalendarEdit*>(c)) {
    value = ReadDateEdit(date);
  } else if (auto* group = qobject_cast<const TZinRadioGroup*>(c)) {
    const std::string selected = group->SelectedValue();
    // With nothing selected the value stays unset, so the caller gets std::nullopt and not an
    // empty text.
    if (!selected.empty()) value = selected;
  } else if (auto* button = qobject_cast<const QAbstractButton*>(c);
             button && button->isCheckable()) {
    value = button->isChecked();
  } else if (auto* spin = qobject_cast<const QSpinBox*>(c)) {
    value = static_cast<double>(spin->value());
  } else if (auto* bar = qobject_cast<const QProgressBar*>(c)) {
    value = std::int32_t{bar->value()};
  } else if (HasQtProperty(c, "FloatValue")) {
    value = c->property("FloatValue").toDouble();
  } else if (auto* spin = qobject_cast<const QDoubleSpinBox*>(c)) {
    value = spin->value();
  } else if (auto* edit = qobject_cast<const QLineEdit*>(c)) {
    value = S(edit->text());
  } else if (auto* memo = qobject_cast<const QPlainTextEdit*>(c)) {
    value = S(memo->toPlainText());
  } else if (auto* memo = qobject_cast<const QTextEdit*>(c)) {
    value = S(memo->toPlainText());
  } else {
    // Labels, plain push buttons and unlisted controls give an empty text, which becomes 0 below
    // for a number property.
    value = std::string();
  }
  if (value && prop && IsNumberKind(prop->Kind())) {
    // std::get_if needs the variant itself, hence the cast to the base. Only an empty text is
    // replaced; "12" stays a text.
    const auto* text = std::get_if<std::string>(static_cast<const rtl::VariantValue*>(&*value));
    if (text && text->empty()) value = std::int32_t{0};
  }
  return value;
}

}  // namespace zin

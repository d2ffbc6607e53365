/*
 * Reads and sets the key behind a combo's text, refuses texts that are no item, and does small
 * jobs on lists, edits, dates and properties. The combo readers share one path: a blank text gives
 * an empty key, then the selected index, or for the two combos with a key list the index found by
 * text, picks the key. Refusal goes through one helper that first repairs the box and then throws,
 * so callers must expect an exception.
 */
#include "commons/ui/ZinControlUtils.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>

#include "commons/ui/IncCombo.h"
#include "commons/ui/TestZINComboBox.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

bool Blank(const QString& text) { return text.trimmed().isEmpty(); }

void FocusWhenPossible(QWidget* w) {
  if (w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus) w->setFocus();
}

}  // namespace

std::string GetComboKeyValue(QComboBox* combo) {
  if (Blank(combo->currentText()) || combo->currentIndex() < 0) return {};
  // The key goes through an int, so key data that is no number comes back as "0", not as an empty
  // text.
  const QVariant key = combo->itemData(combo->currentIndex());
  if (!key.isValid()) return {};
  return std::to_string(key.toInt());
}

std::string GetComboKeyValue(TTestZINComboBox* combo) {
  if (Blank(combo->currentText())) return {};
  int index = combo->currentIndex();
  // A typed text need not move the current index, so it is sought among the items. With items A, B
  // and keys 10, 20, a typed B gives index 1 and key "20".
  if (index < 0) index = combo->findText(combo->currentText());
  if (index < 0 || index >= combo->KeyValues().Count()) return {};
  return combo->KeyValues()[index];
}

std::string GetComboKeyValue(TCustomIncListBoxCombo* combo) {
  if (Blank(combo->text())) return {};
  int index = combo->ItemIndex();
  if (index < 0) index = combo->Items().IndexOf(combo->text().toStdString());
  // The key list is separate from the items and may be shorter; an index past its end gives an
  // empty key.
  if (index < 0 || index >= combo->KeyValues().Count()) return {};
  return combo->KeyValues()[index];
}

void SetComboKeyValue(TTestZINComboBox* combo, const std::string& key_value) {
  combo->SetKeyValue(key_value);
  if (combo->currentIndex() < 0 && combo->isEditable()) combo->setEditText({});
}

void SetComboKeyValue(TCustomIncListBoxCombo* combo, const std::string& key_value) {
  combo->SetKeyValue(key_value);
  if (combo->ItemIndex() < 0) combo->SetTextLow({});
}

int GetComboKeyInt(TCustomIncListBoxCombo* combo) {
  return rtl::StrToIntDef(GetComboKeyValue(combo), 0);
}

namespace {

// The common refusal: a text that is an item passes; otherwise the box shows
// the default key's item (or the key itself in an editable box), takes the
// focus and the message is raised.
void RefuseComboText(QComboBox* combo, const std::string& msg, const std::string& default_key,
                     int default_index) {
  const QString text = combo->currentText();
  if (Blank(text) || combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0) {
    return;
  }
  // The refused text is removed first, so a box with no usable default ends up empty.
  combo->setCurrentIndex(-1);
  if (combo->isEditable()) combo->setEditText({});
  if (!default_key.empty()) {
    if (default_index >= 0 && default_index < combo->count()) {
      combo->setCurrentIndex(default_index);
    } else if (combo->isEditable()) {
      combo->setEditText(QString::fromStdString(default_key));
    }
  }
  // Focus must move before the throw, as nothing after it runs.
  FocusWhenPossible(combo);
  throw rtl::Exception(rtl::Trim(msg).empty() ? kNotAValidRecordMessage : msg);
}

}  // namespace

void ValidateComboText(TTestZINComboBox* combo, const std::string& msg,
                       const std::string& default_key) {
  // The default is looked up as a key here; the plain combo's overload looks it up as an item
  // text.
  RefuseComboText(combo, msg, default_key, combo->KeyValues().IndexOf(default_key));
}

void ValidateComboText(QComboBox* combo, const std::string& msg, const std::string& default_key) {
  RefuseComboText(combo, msg, default_key, combo->findText(QString::fromStdString(default_key)));
}

void SetComboBoxStyle(QComboBox* combo, TComboBoxStyle style) {
  // An empty box becomes csSimple and stays so after items are added, until the style is set
  // again.
  if (combo->count() == 0) style = TComboBoxStyle::csSimple;
  combo->setEditable(style != TComboBoxStyle::csDropDownList);
  // Editability alone cannot tell csDropDown from csSimple, so the style itself is stored for
  // ComboBoxStyle.
  combo->setProperty("comboStyle", static_cast<int>(style));
}

TComboBoxStyle ComboBoxStyle(const QComboBox* combo) {
  const QVariant style = combo->property("comboStyle");
  if (style.isValid()) return static_cast<TComboBoxStyle>(style.toInt());
  return combo->isEditable() ? TComboBoxStyle::csDropDown : TComboBoxStyle::csDropDownList;
}

void ClearListBoxSelection(QListWidget* list_box) {
  if (list_box->selectionMode() == QAbstractItemView::MultiSelection ||
      list_box->selectionMode() == QAbstractItemView::ExtendedSelection) {
    list_box->clearSelection();
  }
}

void ListBoxSelectionToText(QListWidget* list_box, const std::string& separator,
                            const std::string& quote, bool all, const rtl::TStringList* values,
                            int& count, std::string& text) {
  text.clear();
  count = 0;
  for (int i = 0; i < list_box->count(); ++i) {
    if (!all && !list_box->item(i)->isSelected()) continue;
    // An index past the end of the given lines adds an empty quoted item and still counts.
    const std::string item = values ? (i < values->Count() ? (*values)[i] : std::string())
                                    : list_box->item(i)->text().toStdString();
    text += quote + item + quote + separator;
    ++count;
  }
  text = rtl::Trim(text);
  // Items a and b with quote ' and separator , build 'a','b', and end as 'a','b'. A white-space
  // separator at the end has already gone with the trim.
  if (separator.size() == 1 && !text.empty() && text.back() == separator[0]) text.pop_back();
  DebugTrace(text, 0);
}

void ClearEditSelection(QWidget* control) {
  auto* edit = qobject_cast<QLineEdit*>(control);
  if (!edit || Blank(edit->text())) return;
  edit->deselect();
  edit->setCursorPosition(0);
}

bool IsChildOf(const QWidget* control, const QWidget* ancestor) {
  for (const QWidget* p = control ? control->parentWidget() : nullptr; p; p = p->parentWidget()) {
    if (p == ancestor) return true;
  }
  return false;
}

void CloneComponent(const QObject* source, QObject* target) {
  const QMetaObject* meta = source->metaObject();
  // Covers inherited properties too, but not dynamic ones. A property the target does not declare
  // becomes a dynamic property there.
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    if (!property.isWritable() || !property.isStored() ||
        qstrcmp(property.name(), "objectName") == 0) {
      continue;
    }
    target->setProperty(property.name(), property.read(source));
  }
}

void UpdateDateEstCheckBox(TZINCalendarEdit* date_edit, TTestZinCheckBoxv3* check_box,
                           bool allowed) {
  if (!allowed) {
    check_box->setEnabled(false);
    check_box->SetReadOnly(true);
    return;
  }
  if (date_edit->isReadOnly() || !date_edit->isEnabled()) return;
  check_box->setEnabled(true);
  check_box->SetReadOnly(false);
  // This must follow the unlocking above, as it locks the box again when there is no date.
  if (Blank(date_edit->text())) {
    check_box->setChecked(false);
    check_box->SetReadOnly(true);
  }
}

}  // namespace zin

/*
 * Converts a tree of controls to NAME=VALUE lines and back. Both walks recurse through containers
 * and pick the value format by a chain of type tests, so a kind of control added to one walk needs
 * its counterpart in the other. Restoring looks each control up by its upper-cased object name,
 * which makes the order of the lines irrelevant but requires distinct names within the tree. List
 * boxes are the one kind with a format of its own, which SplitListBoxValue parses.
 */
#include "cem/ui/filters/ZinScreenControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinControlTree.h"
#include "commons/ui/ZinRadioGroup.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

std::string LineName(const QWidget* control) {
  return rtl::UpperCase(control->objectName().toStdString());
}

std::string TextOf(const QWidget* control) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text().toStdString();
  if (const auto* combo = qobject_cast<const QComboBox*>(control))
    return combo->currentText().toStdString();
  return {};
}

int IndexValue(const std::string& value) {
  try {
    // Reads leading digits, so "2x" gives 2; empty text and numbers too large for an int both
    // throw and end up as 0.
    return std::stoi(rtl::Trim(value));
  } catch (const std::exception&) {
    return 0;  // a value that is no number selects the first item
  }
}

void SetComboText(QComboBox* combo, const std::string& value) {
  const QString text = QString::fromStdString(value);
  if (combo->isEditable()) {
    combo->setEditText(text);
  } else {
    // Text that isn't among the items gives index -1, which leaves the combo with nothing
    // selected.
    combo->setCurrentIndex(combo->findText(text));
  }
}

// Text matching an item selects that item by index; other text is put back as typed, so a free
// entry survives the restore.
void RestoreIncCombo(TCustomIncListBoxCombo* combo, const std::string& value) {
  const auto* named = dynamic_cast<TIncCombo*>(combo);
  const int index = named != nullptr ? named->IndexOf(value) : combo->Items().IndexOf(value);
  if (index < 0) {
    combo->setText(QString::fromStdString(value));
  } else {
    combo->SetItemIndex(index);
  }
}

}  // namespace

std::string TZinGetScreenContents::GetListBoxSelection(const QListWidget* list_box) {
  std::string result;
  for (int i = 0; i < list_box->count(); ++i)
    if (list_box->item(i)->isSelected()) result += list_box->item(i)->text().toStdString() + ",";
  return result;
}

void TZinGetScreenContents::GetScreenContents(rtl::TStringList& lines, QWidget* control) const {
  // Tested before the containers so that a radio group gives a single line with its index instead
  // of one line per button.
  if (auto* group = qobject_cast<TZinRadioGroup*>(control)) {
    lines.Add(LineName(control) + "=" + std::to_string(group->ItemIndex()));
  } else if (IsWalkedContainer(control)) {
    for (QWidget* child : ChildControls(control)) GetScreenContents(lines, child);
  } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
    lines.Add(LineName(control) + "=" + BoolToTrueFalse(radio->isChecked()));
  } else if (auto* list_box = qobject_cast<QListWidget*>(control)) {
    lines.Add(LineName(control) + "=" + GetListBoxSelection(list_box));
  } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
    lines.Add(LineName(control) + "=" + BoolToTrueFalse(check->isChecked()));
  } else if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control)) {
    lines.Add(LineName(control) + "=" + TextOf(control));
  }
}

void TZinSetScreenContents::SetScreenContents(const rtl::TStringList& lines,
                                              QWidget* control) const {
  const std::string value = lines.Values(LineName(control));
  if (auto* group = qobject_cast<TZinRadioGroup*>(control)) {
    group->SetItemIndex(IndexValue(value));
  } else if (IsWalkedContainer(control)) {
    for (QWidget* child : ChildControls(control)) SetScreenContents(lines, child);
  } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
    radio->setChecked(TrueFalseToBool(value));
  } else if (auto* list_box = qobject_cast<QListWidget*>(control)) {
    SetListBoxSelection(list_box, value);
  } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
    check->setChecked(TrueFalseToBool(value));
  } else if (auto* inc = qobject_cast<TCustomIncListBoxCombo*>(control)) {
    RestoreIncCombo(inc, value);
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(QString::fromStdString(value));
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    SetComboText(combo, value);
  }
}

void TZinSetScreenContents::SetListBoxSelection(QListWidget* list_box,
                                                const std::string& value) const {
  const rtl::TStringList entries = SplitListBoxValue(value, FSaveSpacesInListBox);
  for (int i = 0; i < list_box->count(); ++i) {
    QListWidgetItem* item = list_box->item(i);
    // Items are only ever selected here, so a caller who wants exactly the stored selection must
    // clear the list box first.
    for (int e = 0; e < entries.Count(); ++e)
      if (item->text().toStdString() == entries[e]) item->setSelected(true);
  }
}

// Each round skips leading characters, reads one entry and moves past its comma. The value "Smith,
// J",Jones, with quotes around the first name gives the two entries Smith, J and Jones.
rtl::TStringList SplitListBoxValue(const std::string& value, bool keep_spaces) {
  rtl::TStringList entries;
  std::size_t pos = 0;
  const auto skipped = [keep_spaces](unsigned char c) {
    return (c >= 1 && c <= 31) || (!keep_spaces && c == ' ');
  };
  while (pos < value.size()) {
    while (pos < value.size() && skipped(static_cast<unsigned char>(value[pos]))) ++pos;
    // Reached after a trailing comma, which therefore adds no entry. Two commas in a row within
    // the value do add an empty one.
    if (pos >= value.size()) break;
    std::string entry;
    if (value[pos] == '"') {
      for (++pos; pos < value.size(); ++pos) {
        if (value[pos] == '"') {
          // A doubled quote adds one quote and steps over both characters; a single one closes the
          // entry. Without a closing quote the entry runs to the end of the value.
          if (pos + 1 < value.size() && value[pos + 1] == '"') {
            entry += '"';
            ++pos;
          } else {
            ++pos;
            break;
          }
        } else {
          entry += value[pos];
        }
      }
      // Whatever follows the closing quote up to the separator is dropped.
      pos = value.find(',', pos);
    } else {
      const std::size_t comma = value.find(',', pos);
      // Only leading blanks are skipped, so an unquoted entry keeps the blanks before its comma.
      entry = value.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
      pos = comma;
    }
    entries.Add(entry);
    // Must be checked before the increment: npos plus one wraps to 0 and the loop would start
    // over.
    if (pos == std::string::npos) break;
    ++pos;  // past the ","
  }
  return entries;
}

}  // namespace zin

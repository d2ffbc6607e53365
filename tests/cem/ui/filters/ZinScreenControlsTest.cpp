/*
 * Checks how the values of a form's input controls are written to NAME=value lines and read back
 * into them. The tests build small forms from plain Qt controls, whose object names become the
 * keys of the lines. Writing and restoring are tested separately, so the expected lines and the
 * given ones are spelled out by hand. The list box cases look at separators, quotes and leading
 * blanks.
 */
#include "cem/ui/filters/ZinScreenControls.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "commons/ui/ZinRadioGroup.h"

namespace zin {
namespace {

// The control belongs to its parent, which deletes it; the object name has to be set because the
// lines are keyed by it.
template <class T>
T* Add(QWidget* parent, const char* name) {
  auto* control = new T(parent);
  control->setObjectName(name);
  return control;
}

// In multi-selection mode, selecting an item in code leaves the others selected. The entry "
// Smith" has a leading blank on purpose, for the test of kept blanks.
QListWidget* ListOf(QWidget* parent, const char* name) {
  auto* list = Add<QListWidget>(parent, name);
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  list->addItems({"A", "B", "C", " Smith"});
  return list;
}

QStringList Selected(const QListWidget* list) {
  QStringList texts;
  for (const QListWidgetItem* item : list->selectedItems()) texts << item->text();
  // Sorted because selectedItems promises no order.
  texts.sort();
  return texts;
}

TEST(ZinScreenControlsTest, WritesOneLinePerInputControlInControlOrder) {
  QWidget form;
  auto* pages = Add<QTabWidget>(&form, "pgcFilter");
  auto* page = Add<QWidget>(pages, "tbsGeneral");
  pages->addTab(page, "General");
  Add<QLineEdit>(page, "edtLastName")->setText("Smith");
  Add<QCheckBox>(page, "chkVeteran")->setChecked(true);
  QListWidget* list = ListOf(page, "lbNames");
  list->item(1)->setSelected(true);
  list->item(2)->setSelected(true);
  Add<QRadioButton>(page, "rbAll");
  auto* group = Add<TZinRadioGroup>(page, "rgPaid");
  group->SetItems(rtl::TStringList{"Yes", "No", "All"});
  group->SetItemIndex(2);
  // Nothing inside a scroll area counts.
  auto* scroll = Add<QScrollArea>(&form, "sbHidden");
  Add<QLineEdit>(scroll, "edtHidden")->setText("x");

  rtl::TStringList lines;
  TZinGetScreenContents().GetScreenContents(lines, &form);
  // Names are written in upper case, list entries each end with a comma, and the radio group gives
  // its zero-based index, so "All" becomes 2. The tab widget and its page add no line of their
  // own.
  EXPECT_EQ(lines.Text(),
            "EDTLASTNAME=Smith\r\nCHKVETERAN=TRUE\r\nLBNAMES=B,C,\r\nRBALL=FALSE\r\nRGPAID=2\r\n");
}

TEST(ZinScreenControlsTest, RestoresValuesAndAddsToListSelections) {
  QWidget form;
  auto* edit = Add<QLineEdit>(&form, "edtLastName");
  auto* check = Add<QCheckBox>(&form, "chkVeteran");
  auto* radio = Add<QRadioButton>(&form, "rbMatchAll");
  auto* group = Add<TZinRadioGroup>(&form, "rgPaid");
  group->SetItems(rtl::TStringList{"Yes", "No", "All"});
  group->SetItemIndex(2);
  QListWidget* list = ListOf(&form, "lbNames");
  list->item(0)->setSelected(true);
  edit->setText("old");
  check->setChecked(true);

  // Lower-case names are found; "yes" is no true value; the missing radio
  // group line selects the first item.
  rtl::TStringList lines{"edtlastname=Jones=Jr", "CHKVETERAN=yes", "RBMATCHALL=t",
                         "LBNAMES=B,\"C\",Z,"};
  // Each line is split at its first equals sign, so the edit gets "Jones=Jr" whole. The list entry
  // "Z" matches no item and is ignored, while "A", selected beforehand, stays selected beside "B"
  // and "C".
  TZinSetScreenContents().SetScreenContents(lines, &form);
  EXPECT_EQ(edit->text(), "Jones=Jr");
  EXPECT_FALSE(check->isChecked());
  EXPECT_TRUE(radio->isChecked());
  EXPECT_EQ(group->ItemIndex(), 0);
  EXPECT_EQ(Selected(list), (QStringList{"A", "B", "C"}));
}

TEST(ZinScreenControlsTest, LeadingBlanksOfListEntriesKeptOnlyWhenAsked) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    QWidget form;
    QListWidget* list = ListOf(&form, "lbNames");
    TZinSetScreenContents restore;
    restore.SetSaveSpacesInListBox(keep);
    restore.SetListBoxSelection(list, "\t Smith,");
    // With the blank kept, the entry matches the item " Smith". Without it the entry becomes
    // "Smith", which is no item, so nothing is selected.
    EXPECT_EQ(Selected(list), keep ? QStringList{" Smith"} : QStringList{});
    restore.SetListBoxSelection(list, "\"A,B\",C");  // a quoted entry is one entry
    EXPECT_TRUE(list->item(2)->isSelected());
    // If the quotes were ignored, the text would split into A, B and C, and item 0 would be
    // selected.
    EXPECT_FALSE(list->item(0)->isSelected());
  }
}

}  // namespace
}  // namespace zin

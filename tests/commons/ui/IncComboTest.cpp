/*
 * Drives TIncCombo with simulated keys, pastes and clicks and checks the text, the selection, the
 * chosen entry and its key. Most tests go through ComboFixture, which shows a window and focuses
 * the combo, because typed keys count only on an active window. Others use a bare combo for
 * sorting, a modal dialog for clicks in the list, or small fillers that stand in for a data source
 * and load entries on demand.
 */
#include "commons/ui/IncCombo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace zin {
namespace {

// A combo on a shown window, focused, with the entries given.
struct ComboFixture {
  QWidget window;
  // The window is the combo's parent and deletes it.
  TIncCombo* combo = new TIncCombo(&window);
  explicit ComboFixture(std::initializer_list<std::pair<const char*, const char*>> entries) {
    for (const auto& [item, key] : entries) combo->AddItemValuePair(item, key);
    EXPECT_TRUE(uitest::ShowActive(window));
    combo->setFocus();
  }
};

TEST(IncComboTest, CompletesByPrefixAndRefusesWhatMatchesNothing) {
  ComboFixture f({{"Smith", "1"}, {"Smythe", "2"}});
  QSignalSpy refused(f.combo, &TsdiCustomEdit::Refused);
  QTest::keyClicks(f.combo, "smi");
  EXPECT_EQ(f.combo->text(), "Smith");
  // The completed tail is selected, so the next typed letter replaces it and the search goes on
  // from "smi".
  EXPECT_EQ(f.combo->selectedText(), "th");
  EXPECT_EQ(f.combo->ItemIndex(), 0);
  // "smix" begins no entry, so the key is dropped and the combo stays on Smith, with one Refused
  // signal.
  QTest::keyClicks(f.combo, "x");
  EXPECT_EQ(refused.count(), 1);
  EXPECT_EQ(f.combo->text(), "Smith");
  EXPECT_EQ(f.combo->KeyValue(), "1");
  // Backspace removes the last typed letter and completes again.
  QTest::keyClick(f.combo, Qt::Key_Backspace);
  // The backspace took the search back to "sm", so this letter makes "smy", which only Smythe
  // begins with.
  QTest::keyClicks(f.combo, "y");
  EXPECT_EQ(f.combo->text(), "Smythe");
  EXPECT_EQ(f.combo->KeyValue(), "2");
}

TEST(IncComboTest, FreeTextStyleKeepsWhatWasTyped) {
  ComboFixture f({{"Smith", "1"}});
  f.combo->SetStyle(TComboStyle::csIncSearchEdit);
  QTest::keyClicks(f.combo, "Jones");
  EXPECT_EQ(f.combo->text(), "Jones");
  EXPECT_EQ(f.combo->cursorPosition(), 5);
  // No entry matches, so none is selected, yet the text stays.
  EXPECT_EQ(f.combo->ItemIndex(), -1);
  // The first backspace after a completion removes the completed tail.
  f.combo->SetComboText({});
  QTest::keyClicks(f.combo, "sm");
  EXPECT_EQ(f.combo->text(), "Smith");
  QTest::keyClick(f.combo, Qt::Key_Backspace);
  // The completion had taken the entry's spelling, "Smith"; removing the tail brings back the
  // letters as typed, in lower case.
  EXPECT_EQ(f.combo->text(), "sm");
}

TEST(IncComboTest, PastingWhatMatchesNothingRestoresTheTextSilently) {
  ComboFixture f({{"Smith", "1"}, {"Smythe", "2"}});
  QSignalSpy refused(f.combo, &TsdiCustomEdit::Refused);
  QTest::keyClicks(f.combo, "smi");
  QGuiApplication::clipboard()->setText("zz");
  QTest::keySequence(f.combo, QKeySequence::Paste);
  // Unlike a refused key, a refused paste sends no signal. Both the text and the selected tail
  // come back as they were.
  EXPECT_EQ(f.combo->text(), "Smith");
  EXPECT_EQ(f.combo->selectedText(), "th");
  EXPECT_EQ(refused.count(), 0);
  // A pasted prefix of an entry completes it.
  f.combo->selectAll();
  QGuiApplication::clipboard()->setText("Smy");
  QTest::keySequence(f.combo, QKeySequence::Paste);
  EXPECT_EQ(f.combo->text(), "Smythe");
}

TEST(IncComboTest, CharactersBeyondLatin1AreInsertedWithoutASearch) {
  ComboFixture f({{"Smith", "1"}});
  f.combo->SetStyle(TComboStyle::csIncSearchEdit);
  // The event is built by hand with key code 0, so the letter can be found only in its text.
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\u0416"));
  QApplication::sendEvent(f.combo, &press);
  EXPECT_EQ(f.combo->text(), QString::fromUtf8("\u0416"));
}

TEST(IncComboTest, FoldsLowerCaseAccentsOnly) {
  ComboFixture f({{"José", "1"}});
  // The match ignores case and accent, but the text shown is the entry's own spelling.
  QTest::keyClicks(f.combo, "jose");
  EXPECT_EQ(f.combo->text(), QString::fromUtf8("José"));
  // Only lower-case letters lose their accent: é and ü become e and u, while É stays.
  EXPECT_EQ(FoldAccents(QString::fromUtf8("éÉü")), QString::fromUtf8("eÉu"));
}

TEST(IncComboTest, BestMatchPrefersTheSelectedKeyElseTheFirstEntry) {
  ComboFixture f({{"Brown", "1"}, {"Brown", "2"}});
  // Two entries share one name, so only the key tells them apart. Typing the name must come back
  // to the second entry and not jump to the first.
  f.combo->SetKeyValue("2");
  f.combo->SetTextLow({});
  QTest::keyClicks(f.combo, "brown");
  EXPECT_EQ(f.combo->KeyValue(), "2");

  ComboFixture plain({{"Brown", ""}, {"Brown", ""}});
  // With no keys left to compare, the first of the equal entries is taken.
  plain.combo->KeyValues().Clear();
  QTest::keyClicks(plain.combo, "bro");
  EXPECT_EQ(plain.combo->ItemIndex(), 0);
}

TEST(IncComboTest, ValuesStandForNamesWithUseValues) {
  ComboFixture f({{"Active", "1"}, {"Retired", "2"}});
  rtl::TStringList values{"A", "R"};
  f.combo->SetValues(values);
  f.combo->SetUseValues(true);
  // The values run parallel to the names. "r" finds "R" whatever its case, at index 1, and the
  // combo shows the name at that index, Retired.
  f.combo->SetValue("r");
  EXPECT_EQ(f.combo->ItemIndex(), 1);
  EXPECT_EQ(f.combo->text(), "Retired");
  QTest::keyClicks(f.combo, "a");
  // Value gives the stored "A", not the name Active that goes with it.
  EXPECT_EQ(f.combo->Value(), "A");
}

TEST(IncComboTest, EmptyComboThatMayNotBeBlankShowsItsFirstEntry) {
  ComboFixture f({{"Alpha", "1"}, {"Beta", "2"}});
  QTest::keyClicks(f.combo, "b");
  f.combo->selectAll();
  // Deleting everything would leave the combo blank, so it falls back to its first entry rather
  // than to Beta, which was chosen before.
  QTest::keyClick(f.combo, Qt::Key_Backspace);
  EXPECT_EQ(f.combo->text(), "Alpha");
  EXPECT_EQ(f.combo->ItemIndex(), 0);
}

TEST(IncComboTest, SortingKeepsKeysAndValuesAligned) {
  TIncCombo combo;
  combo.AddItemValuePair("charlie", "3");
  combo.AddItemValuePair("Alpha", "1");
  combo.AddItemValuePair("bravo", "2");
  // The values are given in the order the entries were added, so each has to move with its entry:
  // "c" belongs to charlie and ends up last.
  combo.SetValues(rtl::TStringList{"c", "a", "b"});
  combo.Sort();
  EXPECT_EQ(combo.Items().Text(), "Alpha\r\nbravo\r\ncharlie\r\n");
  EXPECT_EQ(combo.KeyValues().Text(), "1\r\n2\r\n3\r\n");
  EXPECT_EQ(combo.Values().Text(), "a\r\nb\r\nc\r\n");

  // Additions in an update are sorted once, at its end.
  TIncCombo sorted;
  sorted.SetSorted(true);
  sorted.BeginUpdate();
  sorted.AddItemValuePair("b", "2");
  sorted.AddItemValuePair("a", "1");
  // Until EndUpdate the entries stay in the order they were added, even with sorting on.
  EXPECT_EQ(sorted.Items()[0], "b");
  sorted.EndUpdate();
  EXPECT_EQ(sorted.Items()[0], "a");
  EXPECT_EQ(sorted.KeyValues()[0], "1");

  // A key list shorter than the items is not swapped.
  TIncCombo short_keys;
  short_keys.SetItems(rtl::TStringList{"b", "a"});
  // One key for two items can't be matched up by position, so sorting moves the items and leaves
  // the key list alone.
  short_keys.KeyValues().Add("only");
  short_keys.Sort();
  EXPECT_EQ(short_keys.Items()[0], "a");
  EXPECT_EQ(short_keys.KeyValues()[0], "only");
}

TEST(IncComboTest, ListShowsOneColumnPerPartAndRejectsBadWidths) {
  ComboFixture f({{"Oak;12;North", "1"}, {"Elm;7;South", "2"}});
  f.combo->DropDown(TDropDownState::dsUserAction);
  ASSERT_NE(f.combo->ListBox(), nullptr);
  // Semicolons split an entry into columns, while the edit shows only the first part:
  // "Oak;12;North" reads as Oak.
  EXPECT_EQ(f.combo->ListBox()->columnCount(), 3);
  EXPECT_EQ(f.combo->ListBox()->item(1, 2)->text(), "South");
  EXPECT_TRUE(f.combo->DroppedDown());
  // Nothing is chosen yet, so the first Down goes to the first entry, not the second.
  QTest::keyClick(f.combo, Qt::Key_Down);
  EXPECT_EQ(f.combo->text(), "Oak");
  QTest::keyClick(f.combo, Qt::Key_Down);
  EXPECT_EQ(f.combo->text(), "Elm");
  f.combo->CloseUp();
  EXPECT_FALSE(f.combo->DroppedDown());
  // A width that is not a number is rejected, but an empty part is allowed, as the next check
  // shows.
  EXPECT_THROW(f.combo->SetDropDownColWidths("10;x"), EInvalidColumnWidth);
  EXPECT_EQ(ParseColumnWidths("10;;4"), (std::vector<int>{10, 10, 4}));
}

// In a modal dialog (the new occupant form) the drop-down list belongs to the
// dialog: a click on one of its entries chooses it, instead of being refused
// as a click on a window the dialog blocks. A modal dialog lets through only
// windows it is the transient parent of, which the test's synthetic clicks
// do not go through; hence the check of the list's parent window.
TEST(IncComboTest, AClickInTheListOfAComboInAModalDialogChoosesTheEntry) {
  QWidget owner;
  ASSERT_TRUE(uitest::ShowActive(owner));
  QDialog dialog(&owner);
  auto* combo = new TIncCombo(&dialog);
  for (const auto& [item, key] : {std::pair{"Miller Chapel", "1"}, {"O'Connor Home", "2"}})
    combo->AddItemValuePair(item, key);
  dialog.setModal(true);
  ASSERT_TRUE(uitest::ShowActive(dialog));
  combo->setFocus();
  combo->DropDown(TDropDownState::dsUserAction);
  TIncDropDownList* list = combo->ListBox();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->isVisible());
  // The list is a top-level window, not a child drawn inside the dialog, so its link to the dialog
  // has to be set through the transient parent.
  EXPECT_EQ(list->window(), list);
  EXPECT_EQ(list->windowHandle()->transientParent(), dialog.windowHandle());
  const QRect second = list->visualItemRect(list->item(1, 0));
  // visualItemRect works in the viewport's coordinates, so the click goes to the viewport and not
  // to the list widget.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(combo->text(), "O'Connor Home");
  EXPECT_FALSE(combo->DroppedDown());
}

// A filler over a fixed table of names.
class TNameFiller : public TZinComboList {
 public:
  // Keeps the search text of each load, so the test can see what the combo asked for.
  std::vector<std::string> asked;
  void FillList(TCustomIncCombo* combo, rtl::TStringList& list,
                const std::string& search) override {
    asked.push_back(search);
    auto* inc = static_cast<TIncCombo*>(combo);
    // Keys and names are refilled together. Keys left from an earlier load would no longer match
    // the names by position.
    inc->KeyValues().Clear();
    for (const char* name : {"Miller", "Mills", "Moore"}) {
      // Searching backwards from position 0 only is a test for a prefix. It heeds case: "Mil" fits
      // Miller and Mills but not Moore.
      if (std::string(name).rfind(search, 0) == 0 || search.empty()) {
        list.Add(name);
        inc->KeyValues().Add(name);
      }
    }
  }
};

TEST(IncComboTest, FillerLoadsAfterTheTimerWithTextAndCaretKept) {
  ComboFixture f({});
  TNameFiller filler;
  f.combo->SetZinComboList(&filler);
  QTest::keyClicks(f.combo, "Mil");
  // Typing only starts the timer and doesn't load the list at each key.
  EXPECT_TRUE(f.combo->ListTimer()->isActive());
  EXPECT_EQ(f.combo->ListTimer()->interval(), 250);
  // Called directly, so that the test needn't wait for the 250 ms to pass.
  f.combo->LoadList();  // what the timer does
  EXPECT_EQ(filler.asked.back(), "Mil");
  EXPECT_EQ(f.combo->Items().Count(), 2);
  // The new entries must not complete the text to Miller or move the caret while the user is still
  // typing.
  EXPECT_EQ(f.combo->text(), "Mil");
  EXPECT_EQ(f.combo->cursorPosition(), 3);
}

// A filler that knows the display text of every key of a larger table.
class TKeyedFiller : public TZinComboList {
 public:
  void FillList(TCustomIncCombo* combo, rtl::TStringList& list,
                const std::string& search) override {
    auto* inc = static_cast<TIncCombo*>(combo);
    inc->KeyValues().Clear();
    // Answers to just one search text, so the list gets key 42 only if the combo first turned the
    // key into "Moore".
    if (search == "Moore") {
      list.Add("Moore");
      inc->KeyValues().Add("42");
    }
  }
  // An empty text stands for a key that the filler doesn't know.
  std::string GetTextValue(int key) override { return key == 42 ? "Moore" : ""; }
};

TEST(IncComboTest, KeyValueOrItemLoadsAKeyThatIsNotInTheList) {
  ComboFixture f({{"Miller", "7"}});
  TKeyedFiller filler;
  f.combo->SetZinComboList(&filler);
  EXPECT_EQ(f.combo->KeyValueOrItem(), "");
  f.combo->SetKeyValueOrItem("7");
  EXPECT_EQ(f.combo->text(), "Miller");
  EXPECT_EQ(f.combo->KeyValueOrItem(), "7");
  // 42 is not among the entries. The combo gets "Moore" from GetTextValue, loads the list with
  // that text and then finds the key in it.
  f.combo->SetKeyValueOrItem("42");
  EXPECT_EQ(f.combo->text(), "Moore");
  EXPECT_EQ(f.combo->KeyValueOrItem(), "42");
  // Key 5 is neither in the list nor known to the filler, so the combo goes blank instead of
  // keeping Moore.
  f.combo->SetKeyValueOrItem("5");
  EXPECT_EQ(f.combo->text(), "");
}

TEST(IncComboTest, ExitRefusesANewTextWithoutAHandler) {
  ScopedRecordingDialogs dialogs;
  ComboFixture f({{"Smith", "1"}});
  // This style lets "Zed" be typed at all; the question of accepting it comes up only when the
  // combo is left.
  f.combo->SetStyle(TComboStyle::csIncSearchEdit);
  QWidget* other = new QLineEdit(&f.window);
  other->show();
  QTest::keyClicks(f.combo, "Zed");
  // Moving the focus is what makes the combo check its text. With no handler to accept it, the new
  // text is cleared.
  other->setFocus();
  EXPECT_EQ(f.combo->text(), "");

  // A handler that accepts keeps the text.
  QObject::connect(f.combo, &TCustomIncListBoxCombo::NewItemRequested, f.combo,
                   [](TCustomIncListBoxCombo* c) { c->SetAcceptNewItem(true); });
  f.combo->setFocus();
  QTest::keyClicks(f.combo, "Zed");
  // The handler runs while the focus is leaving, so its answer is there before the combo decides
  // whether to clear the text.
  other->setFocus();
  EXPECT_EQ(f.combo->text(), "Zed");
}

}  // namespace
}  // namespace zin

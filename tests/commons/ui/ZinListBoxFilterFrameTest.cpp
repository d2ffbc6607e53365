/*
 * Checks a filter frame that offers "All" or "Selected" above a list whose rows each pair a text
 * with a key. The selection is read as one joined, optionally quoted string or as lists, and
 * writing such a string back restores it. The radio buttons and the list depend on each other:
 * "All" clears and disables the list, while writing known keys checks "Selected". Rows and keys
 * are matched by position, so both have to be filled in the same order.
 */
#include "commons/ui/ZinListBoxFilterFrame.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <vector>

#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinOwnControls.h"

namespace zin {
namespace {

using uitest::Child;

// Rows A, B, C with the keys 1, 2, 3.
class ZinListBoxFilterFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame.AddItemValuePair("A", "1");
    frame.AddItemValuePair("B", "2");
    frame.AddItemValuePair("C", "3");
  }
  QListWidget& Items() { return Child<QListWidget>(frame, "lbItems"); }
  QRadioButton& All() { return Child<TTestZinRadioButtonv3>(frame, "rbAll"); }
  QRadioButton& Selected() { return Child<TTestZinRadioButtonv3>(frame, "rbSelected"); }
  // One flag for each row, in row order, so a single comparison covers selected and unselected
  // rows alike.
  std::vector<bool> Selection() {
    std::vector<bool> rows;
    for (int i = 0; i < Items().count(); ++i) rows.push_back(Items().item(i)->isSelected());
    return rows;
  }
  void Pick(int row) { Items().item(row)->setSelected(true); }

  TZinListBoxFilterFrame frame;
};

TEST_F(ZinListBoxFilterFrameTest, StartsWithAllAndTheDefaults) {
  EXPECT_TRUE(All().isChecked());
  EXPECT_FALSE(frame.SelectedChecked());
  EXPECT_TRUE(frame.AddQuote());
  EXPECT_EQ(frame.SepChar(), ",");
  EXPECT_EQ(All().text(), "All");
  EXPECT_EQ(Selected().text(), "Selected");
  EXPECT_EQ(Items().selectionMode(), QAbstractItemView::MultiSelection);
  EXPECT_EQ(frame.ListItems().ToVector(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(frame.ListKeyValues().ToVector(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ZinListBoxFilterFrameTest, SelectedRowsReadAsJoinedTexts) {
  frame.SetDoSelected(true);
  Pick(0);
  Pick(2);
  // Rows 0 and 2 carry the keys 1 and 3; each is quoted on its own and then joined with the
  // separator.
  EXPECT_EQ(frame.SelectedKeyValues(), "'1','3'");
  EXPECT_EQ(frame.SelectedItems(), "'A','C'");
  // Works by switching quoting off for the call, so the setting has to be put back afterwards.
  EXPECT_EQ(frame.SelectedItemsNoQuote(), "A,C");
  EXPECT_TRUE(frame.AddQuote()) << "switched back after the call";
  EXPECT_EQ(frame.SelectedKeysList().ToVector(), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(frame.SelectedItemsList().ToVector(), (std::vector<std::string>{"A", "C"}));

  frame.SetAddQuote(false);
  EXPECT_EQ(frame.SelectedKeyValues(), "1,3");
  // The separator may be longer than one character and is inserted exactly as given, blanks
  // included.
  frame.SetSepChar(" or ");
  EXPECT_EQ(frame.SelectedKeyValues(), "1 or 3");
}

TEST_F(ZinListBoxFilterFrameTest, ChoosingAllEmptiesTheSelectionAndDisablesTheList) {
  frame.SetDoSelected(true);
  EXPECT_TRUE(Items().isEnabled());
  Pick(1);
  // A real click, so the frame's own handler runs, clears row 1 and disables the list.
  All().click();
  EXPECT_TRUE(All().isChecked());
  EXPECT_FALSE(Items().isEnabled());
  EXPECT_EQ(frame.SelectedKeyValues(), "");
  EXPECT_EQ(frame.SelectedItems(), "");
}

TEST_F(ZinListBoxFilterFrameTest, WritingKeysRestoresTheChoice) {
  frame.SetSelectedKeyValues("'1','3'");
  EXPECT_TRUE(Selected().isChecked());
  EXPECT_EQ(Selection(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(frame.SelectedKeyValues(), "'1','3'");

  // Restoring adds to what is selected already; unknown keys change nothing.
  frame.SetSelectedKeyValues("'2'");
  EXPECT_EQ(Selection(), (std::vector<bool>{true, true, true}));
  // Blanks after the separator and double quotes are also used here; neither key exists, so the
  // rows keep their state.
  frame.SetSelectedKeyValues("'9', \"7\"");
  EXPECT_EQ(Selection(), (std::vector<bool>{true, true, true}));

  // Text of blanks only counts as no keys, which resets to "All" instead of adding nothing.
  frame.SetSelectedKeyValues("  ");
  EXPECT_TRUE(All().isChecked());
  EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false}));
}

TEST_F(ZinListBoxFilterFrameTest, OnlyUnknownKeysLeaveAllChecked) {
  // "Selected" is checked only when a key is found; otherwise the filter would be left on an empty
  // choice.
  frame.SetSelectedKeyValues("'9'");
  EXPECT_TRUE(All().isChecked());
  EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false}));
}

TEST_F(ZinListBoxFilterFrameTest, AQuoteInsideAKeyIsDoubledAndRestoredAgain) {
  frame.AddItemValuePair("O'Neil family", "O'Neil");
  frame.SetDoSelected(true);
  // Row 3 is the new one, after the three rows from SetUp.
  Pick(3);
  const std::string keys = frame.SelectedKeyValues();
  // The inner quote is doubled, so O'Neil is written as 'O''Neil', and reading must take the pair
  // as one character, not as the end of the key.
  EXPECT_EQ(keys, "'O''Neil'");
  // Clears the rows first, so that the next check proves the key was read back and not merely left
  // selected.
  frame.UncheckAll();
  EXPECT_TRUE(Selected().isChecked()) << "the radio buttons stay";
  frame.SetSelectedKeyValues(keys);
  EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(ZinListBoxFilterFrameTest, WithoutQuotingKeysAreComparedExactly) {
  frame.SetAddQuote(false);
  frame.SetSelectedKeyValues("'1',3");
  // With quoting off the quotes belong to the key: '1' differs from 1 and finds nothing, while the
  // bare 3 selects row C.
  EXPECT_EQ(Selection(), (std::vector<bool>{false, false, true}));
}

TEST_F(ZinListBoxFilterFrameTest, ListsSelectByKeyOrByText) {
  frame.SetSelectedKeysList(rtl::TStringList{"2"});
  EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false}));
  frame.SetSelectedItemsList(rtl::TStringList{"C", "Z"});
  // The second call adds to the first: B stays selected by key, C joins by text, and the unknown Z
  // is ignored.
  EXPECT_EQ(Selection(), (std::vector<bool>{false, true, true}));
}

TEST_F(ZinListBoxFilterFrameTest, SelectAllChecksSelectedAndEveryRow) {
  ASSERT_TRUE(All().isChecked());
  frame.SelectAll();
  EXPECT_TRUE(Selected().isChecked());
  EXPECT_EQ(Selection(), (std::vector<bool>{true, true, true}));
  frame.SetInitialStates();
  EXPECT_TRUE(All().isChecked());
  EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false}));
}

TEST_F(ZinListBoxFilterFrameTest, ClicksAreReportedBeforeTheFrameReacts) {
  std::vector<QObject*> senders;
  std::vector<bool> list_enabled;
  frame.SetOnSelected([&](QObject* sender) {
    senders.push_back(sender);
    // The state is recorded inside the callback, because after the click the list is already
    // enabled.
    list_enabled.push_back(Items().isEnabled());
  });
  frame.SetInitialStates();
  ASSERT_EQ(senders.size(), 1u);
  // A reset from code names the frame itself as sender, whereas a click names the control that was
  // clicked.
  EXPECT_EQ(senders[0], &frame);

  senders.clear();
  list_enabled.clear();
  Selected().click();
  ASSERT_EQ(senders.size(), 1u);
  EXPECT_EQ(senders[0], &Selected());
  EXPECT_FALSE(list_enabled[0]) << "told before the list is enabled";
  EXPECT_TRUE(Items().isEnabled());

  senders.clear();
  // The list needs a layout for its row rectangles. It also has to be enabled, which the click on
  // "Selected" above has done.
  frame.show();
  const QRect row = Items().visualItemRect(Items().item(1));
  // Row rectangles are in viewport coordinates, so the click goes to the viewport, not to the list
  // widget.
  QTest::mouseClick(Items().viewport(), Qt::LeftButton, {}, row.center());
  ASSERT_EQ(senders.size(), 1u);
  EXPECT_EQ(senders[0], &Items());
  EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false}));
}

TEST_F(ZinListBoxFilterFrameTest, ClearEmptiesRowsAndKeys) {
  frame.Clear();
  EXPECT_EQ(Items().count(), 0);
  EXPECT_EQ(frame.ListKeyValues().Count(), 0);
  frame.SetListItems(rtl::TStringList{"X"});
  frame.SetListKeyValues(rtl::TStringList{"x1"});
  // The key is accepted without quotes even though quoting is still on, and x1 finds "X" by
  // position.
  frame.SetSelectedKeyValues("x1");
  EXPECT_EQ(frame.SelectedItemsNoQuote(), "X");
}

}  // namespace
}  // namespace zin

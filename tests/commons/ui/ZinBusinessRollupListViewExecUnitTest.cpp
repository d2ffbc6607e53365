/*
 * Drives a list view adapter through filling, selection, column sizing, focusing and the loss of
 * its view, against a real QTableView. The fixture makes a page of five numbered rows and gives
 * the adapter's model two columns; a test attaches a view, or none, and calls Fill to push the
 * rows into the adapter. The adapter is a fixture member while the views live in the test bodies,
 * so the views are destroyed first and the adapter has to cope with that. Tests that read laid-out
 * widths or focus show the window before they look.
 */
#include "commons/ui/ZinBusinessRollupListViewExecUnit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <array>

#include "commons/ddl/ZinCustomModels.h"
#include "commons/ui/UITestSupport.h"

namespace zin {
namespace {

// A row told apart from the others by its number, shared by its copies.
class TNumberedRow : public TCustomModel {
  RTL_DECLARE_CLASS(TNumberedRow)
  int number = 0;
  // The source must be a TNumberedRow: the reference cast throws std::bad_cast for a row of
  // another class.
  void Assign(const rtl::TPersistent* source) override {
    number = dynamic_cast<const TNumberedRow&>(*source).number;
  }
  // The pointer cast turns a null source or a row of another class into null, so both compare as
  // unequal instead of throwing.
  bool Equals(const TCustomModel* source) const override {
    const auto* row = dynamic_cast<const TNumberedRow*>(source);
    return row != nullptr && row->number == number;
  }
};

RTL_IMPLEMENT_CLASS(TNumberedRow, TCustomModel)

class ZinBusinessRollupListViewExecUnitTest : public ::testing::Test {
 protected:
  ZinBusinessRollupListViewExecUnitTest() : page_(nullptr, TNumberedRow::StaticClassInfo()) {
    // Each row's number equals its index on the page, 0 to 4, so tests can compare a number with a
    // list index directly.
    for (int i = 0; i < 5; ++i) static_cast<TNumberedRow*>(page_.Add())->number = i;
    // The weights 1 and 3 are the fourth values; the sharing test counts on them to give the first
    // column a quarter of the width. "Note" has no text function.
    adapter_.Model().SetColumns({{"Number", 80, Qt::AlignLeft, 1,
                                  [](const TCustomModel& row) {
                                    return std::to_string(
                                        dynamic_cast<const TNumberedRow&>(row).number);
                                  },
                                  "", ""},
                                 {"Note", 80, Qt::AlignLeft, 3, {}, "", ""}});
  }
  // Rows go in one at a time between StartUpdates and EndUpdates. It needs no view, so tests may
  // call it before attaching or after the view is gone.
  void Fill() {
    adapter_.StartUpdates();
    for (int i = 0; i < page_.Count(); ++i) adapter_.DisplayItemInList(*page_.Items(i));
    adapter_.EndUpdates();
  }
  static int Number(const TCustomModel* row) {
    return dynamic_cast<const TNumberedRow&>(*row).number;
  }
  TCustomModels page_;
  TZinBusinessRollupListView adapter_;
};

TEST_F(ZinBusinessRollupListViewExecUnitTest, WithNoViewAttachedNothingIsSelectedOrFocused) {
  Fill();
  EXPECT_FALSE(adapter_.ListViewAssigned());
  EXPECT_EQ(adapter_.SelectedItemIndex(), -1);
  EXPECT_EQ(adapter_.FocusedItemIndex(), -1);
  EXPECT_EQ(adapter_.SelectedData(-1), nullptr);
  EXPECT_FALSE(adapter_.CanFocus());
  // These three calls have no result to check; the test passes if they return quietly without a
  // view.
  adapter_.SetSelectedItemIndex(2);
  adapter_.Setfocus();
  adapter_.AdjustListViewColumns(true, -1);
}

TEST_F(ZinBusinessRollupListViewExecUnitTest, TheViewShowsTheRowsAndKeepsASelectionItIsNotGiven) {
  QTableView view;
  adapter_.Attach(&view);
  Fill();
  EXPECT_EQ(adapter_.ItemCount(), 5);
  EXPECT_EQ(view.model()->data(view.model()->index(4, 0)).toString(), "4");
  EXPECT_EQ(view.columnWidth(0), 80);
  EXPECT_EQ(adapter_.SelectedData(-1), nullptr);  // nothing selected yet
  EXPECT_EQ(Number(adapter_.SelectedData(3)), 3);
  // Index 5 is one past the last row and gives null, not an error.
  EXPECT_EQ(adapter_.SelectedData(5), nullptr);
  adapter_.SetSelectedItemIndex(2);
  // Asking for -1 does not deselect: row 2 stays both selected and focused.
  adapter_.SetSelectedItemIndex(-1);
  EXPECT_EQ(adapter_.SelectedItemIndex(), 2);
  EXPECT_EQ(adapter_.FocusedItemIndex(), 2);
  EXPECT_EQ(Number(adapter_.SelectedData(-1)), 2);
  EXPECT_EQ(adapter_.FindData(*page_.Items(4)), 4);
  EXPECT_EQ(adapter_.ColumnCaption(1), "Note");
  EXPECT_EQ(adapter_.ColumnCaption(2), "");
  adapter_.Clear();
  EXPECT_EQ(adapter_.FindData(*page_.Items(4)), -1);
  EXPECT_EQ(adapter_.SelectedItemIndex(), -1);
}

TEST_F(ZinBusinessRollupListViewExecUnitTest, ColumnsShareTheWidthByWeightOrOneTakesTheRest) {
  QTableView view;
  view.resize(420, 200);
  adapter_.Attach(&view);
  Fill();
  ASSERT_TRUE(uitest::ShowActive(view));
  QHeaderView* header = view.horizontalHeader();
  // False picks one column to take the rest; the number says which. Column 0 stretches while the
  // other stays adjustable.
  adapter_.AdjustListViewColumns(false, 0);
  EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Stretch);
  EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Interactive);
  adapter_.AdjustListViewColumns(false, 7);  // out of range: the last column
  EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Stretch);
  adapter_.AdjustListViewColumns(true, 0);
  // The viewport is measured, not the view's 420, because the frame and the row header take part
  // of that. With weights 1 and 3 a viewport of 400 would give 100 and 300; the tolerance of 1
  // absorbs rounding.
  const int width = view.viewport()->width();
  EXPECT_NEAR(view.columnWidth(0), width / 4, 1);
  EXPECT_NEAR(view.columnWidth(0) + view.columnWidth(1), width, 1);
}

// Columns wider together than the list: the column that takes the rest
// keeps its own width (the list scrolls) instead of shrinking to a sliver,
// and takes the rest again once the list is wide enough.
TEST_F(ZinBusinessRollupListViewExecUnitTest, TheColumnTakingTheRestNeverShrinksBelowItsWidth) {
  // The widths add up to 540. In a view of 300 the other two alone need 450, so nothing is left
  // for "Status" and it keeps 90; at 800 about 350 is left and it can stretch.
  adapter_.Model().SetColumns({{"Location", 150, Qt::AlignLeft, 1, {}, "", ""},
                               {"Status", 90, Qt::AlignLeft, 1, {}, "", ""},
                               {"Owner", 300, Qt::AlignLeft, 1, {}, "", ""}});
  QTableView view;
  view.resize(300, 200);
  adapter_.Attach(&view);
  Fill();
  ASSERT_TRUE(uitest::ShowActive(view));
  adapter_.AdjustListViewColumns(false, 1);
  EXPECT_EQ(view.columnWidth(1), 90);
  EXPECT_EQ(view.horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
  view.resize(800, 200);
  // The resize must be worked off before the columns are adjusted again, or they would be measured
  // against the old width.
  QApplication::processEvents();
  adapter_.AdjustListViewColumns(false, 1);
  EXPECT_EQ(view.horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
  EXPECT_GT(view.columnWidth(1), 90);
}

TEST_F(ZinBusinessRollupListViewExecUnitTest, TheInitialFocusingNeverMovesTheFocus) {
  QWidget form;
  auto* list = new QTableView(&form);
  auto* other = new QTableView(&form);
  adapter_.Attach(list);
  ASSERT_TRUE(uitest::ShowActive(form));
  other->setFocus();
  // True marks the initial focusing, which leaves the focus on the other view; the same call with
  // false moves it to the list.
  adapter_.FocusListView(true);
  EXPECT_TRUE(other->hasFocus());
  adapter_.FocusListView(false);
  EXPECT_TRUE(list->hasFocus());
}

TEST_F(ZinBusinessRollupListViewExecUnitTest, AViewThatGoesFirstIsLetGo) {
  {
    // The inner scope destroys the view while it is still attached; the adapter must then report
    // none and still accept rows.
    QTableView view;
    adapter_.Attach(&view);
  }
  EXPECT_FALSE(adapter_.ListViewAssigned());
  Fill();
  EXPECT_EQ(adapter_.SelectedData(0), nullptr);
}

}  // namespace
}  // namespace zin

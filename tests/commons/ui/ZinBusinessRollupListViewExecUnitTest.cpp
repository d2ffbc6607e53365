#include "commons/ui/ZinBusinessRollupListViewExecUnit.h"

#include <gtest/gtest.h>

#include <array>

#include "commons/ddl/ZinCustomModels.h"
#include "commons/ui/UITestSupport.h"

namespace zin {
namespace {

class ZinBusinessRollupListViewExecUnitTest : public ::testing::Test {
 protected:
  ZinBusinessRollupListViewExecUnitTest() : models_(nullptr) {
    for (auto& row : rows_) row = models_.Add();
  }
  void Fill(TZinBusinessRollupListView& adapter) {
    for (TCustomModel* row : rows_) adapter.DisplayItemInList(row);
  }
  TCustomModels models_;
  std::array<TCustomModel*, 5> rows_{};
};

TEST_F(ZinBusinessRollupListViewExecUnitTest, WithNothingAttachedEverythingIsEmpty) {
  TZinBusinessRollupListView adapter;
  EXPECT_FALSE(adapter.ListViewAssigned());
  EXPECT_EQ(adapter.ItemCount(), 0);
  EXPECT_EQ(adapter.SelectedItemIndex(), -1);
  EXPECT_EQ(adapter.FocusedItemIndex(), -1);
  EXPECT_EQ(adapter.SelectedData(-1), nullptr);
  EXPECT_FALSE(adapter.CanFocus());
  adapter.Clear();
  adapter.Setfocus();
}

TEST_F(ZinBusinessRollupListViewExecUnitTest, AListCarriesItsModelsAndKeepsASelectionItIsNotGiven) {
  QTreeWidget list;
  TZinBusinessRollupListView adapter;
  adapter.lvDisplay = &list;
  int shown = 0;
  adapter.OnDisplayListViewitem = [&](QObject*, QTreeWidgetItem* item) {
    item->setText(0, QString::number(shown++));
  };
  Fill(adapter);
  EXPECT_EQ(adapter.ItemCount(), 5);
  EXPECT_EQ(list.topLevelItem(4)->text(0), "4");
  EXPECT_EQ(adapter.SelectedData(-1), nullptr);  // nothing selected yet
  EXPECT_EQ(adapter.SelectedData(3), rows_[3]);
  adapter.SetSelectedItemIndex(2);
  adapter.SetSelectedItemIndex(-1);
  EXPECT_EQ(adapter.SelectedItemIndex(), 2);
  EXPECT_EQ(adapter.SelectedData(-1), rows_[2]);
  EXPECT_EQ(adapter.FindData(rows_[4]), 4);
  adapter.Clear();
  EXPECT_EQ(adapter.FindData(rows_[4]), -1);
}

TEST_F(ZinBusinessRollupListViewExecUnitTest, AGridAnswersForItsRecordsAndNothingPastThem) {
  QTableWidget grid(0, 2);
  TZinBusinessRollupListView adapter;
  adapter.cxgDisplay = &grid;
  adapter.OnDisplayDevExItem = [&](QObject*, int row, TCustomModel*) {
    grid.setItem(row, 1, new QTableWidgetItem(QString::number(row)));
  };
  Fill(adapter);
  EXPECT_EQ(adapter.ItemCount(), 5);
  EXPECT_EQ(adapter.SelectedData(5), nullptr);
  EXPECT_EQ(adapter.SelectedData(1), rows_[1]);
  adapter.SetSelectedItemIndex(3);
  EXPECT_EQ(adapter.SelectedData(-1), rows_[3]);
  EXPECT_EQ(adapter.FindData(rows_[0]), 0);
}

TEST_F(ZinBusinessRollupListViewExecUnitTest, TheInitialFocusingNeverMovesTheFocus) {
  QWidget form;
  auto* list = new QTreeWidget(&form);
  auto* other = new QTreeWidget(&form);
  TZinBusinessRollupListView adapter;
  adapter.lvDisplay = list;
  ASSERT_TRUE(uitest::ShowActive(form));
  other->setFocus();
  adapter.FocusListView(true);
  EXPECT_TRUE(other->hasFocus());
  adapter.FocusListView(false);
  EXPECT_TRUE(list->hasFocus());
}

}  // namespace
}  // namespace zin

/*
 * Drives the grid data module's remove-row action and its menu choice against a two-column item
 * model shown in a table view. The fixture hands the view to the module through DataController, so
 * a test only adds rows, sets the current one and triggers the action. Confirmations go to the
 * recording dialogs, which need their answer queued before the trigger.
 */
#include "cem/ui/base/CEMGridsDataModule.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>

#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {
namespace {

class CEMGridsDataModuleTest : public ::testing::Test {
 protected:
  CEMGridsDataModuleTest() : model_(0, 2) {
    grid_.setModel(&model_);
    module_.DataController = &grid_;
  }
  void AddRow(const char* text) { model_.appendRow({new QStandardItem(text), new QStandardItem}); }

  // Members are destroyed in reverse order: the module goes before the grid it points to, the grid
  // before its model, and the recording dialogs last.
  zin::ScopedRecordingDialogs dialogs_;
  QStandardItemModel model_;
  QTableView grid_;
  TCEMGridsDataModule module_;
};

TEST_F(CEMGridsDataModuleTest, RemovingTheLastRowLeavesOneEmptyRow) {
  AddRow("Ann");
  grid_.setCurrentIndex(model_.index(0, 0));
  dialogs_->Answer(zin::mrYes);
  module_.actRemoveRow->trigger();
  EXPECT_EQ(dialogs_->LastText(), "Remove row?");
  // The count is 1 both before and after, so the blank text checked next is what proves that "Ann"
  // went and a fresh row took her place.
  ASSERT_EQ(model_.rowCount(), 1);
  EXPECT_EQ(model_.index(0, 0).data().toString(), "");
}

TEST_F(CEMGridsDataModuleTest, RemoveRowAsksAndLetsTheOwnerKeepTheRow) {
  AddRow("Ann");
  AddRow("Bob");
  grid_.setCurrentIndex(model_.index(1, 0));
  dialogs_->Answer(zin::mrNo);
  module_.actRemoveRow->trigger();
  EXPECT_EQ(model_.rowCount(), 2);
  bool asked = false;
  // The handler can veto a removal the user has already confirmed: the answer is Yes, yet remove =
  // false keeps both rows.
  module_.OnBeforeDelete = [&](QObject*, bool& remove) {
    asked = true;
    remove = false;
  };
  dialogs_->Answer(zin::mrYes);
  module_.actRemoveRow->trigger();
  EXPECT_TRUE(asked);
  EXPECT_EQ(model_.rowCount(), 2);
  module_.OnBeforeDelete = nullptr;
  dialogs_->Answer(zin::mrYes);
  module_.actRemoveRow->trigger();
  ASSERT_EQ(model_.rowCount(), 1);
  EXPECT_EQ(model_.index(0, 0).data().toString(), "Ann");
}

TEST_F(CEMGridsDataModuleTest, EditorStartChoosesTheMenusAndAnEmptyGridGetsNone) {
  QWidget editor;
  module_.DoOnInitEdit(&editor);
  EXPECT_EQ(TCEMGridsDataModule::EditorMenu(&editor), module_.pmGrids);
  // With no rows the grid gets no menu, although the editor was given its own one just before.
  EXPECT_EQ(module_.GridMenu(), nullptr);
  AddRow("Ann");
  module_.DoOnInitImagesEditDel(&editor);
  EXPECT_EQ(TCEMGridsDataModule::EditorMenu(&editor), module_.pmImagesGridsDel);
  EXPECT_EQ(module_.GridMenu(), module_.pmImageRemoveRow);
  // A null editor leaves the grid menu as the previous call chose it.
  module_.DoOnInitEditNoDelete(nullptr);
  EXPECT_EQ(module_.GridMenu(), module_.pmImageRemoveRow);
  module_.SetEditMode(false);
  EXPECT_EQ(module_.GridMenu(), nullptr);
  EXPECT_EQ(module_.pmGrids->actions().size(), 10);
}

}  // namespace
}  // namespace cem

/*
 * Covers the service item lists and the note category box with its entry for adding a category.
 * Service items are configured on a search combo and on a grid column, with a short table loaded
 * at once and a table of 100 rows read on demand. The note category test replaces the entry step
 * with a callback and answers the question dialog from a recording service, so nothing waits for a
 * user.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QStandardItemModel>
#include <QTableView>
#include <string>
#include <vector>

#include "cem/rules/LookupSeeds.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/lookup/QVComboNoteCategories.h"
#include "cem/ui/lookup/QVComboQvServiceItems.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinGridComboColumn.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {
namespace {

class QVComboServiceItemsNotesTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    UseContactEntryClasses();
  }
  // The installed callback refers to a local vector of its test, so it must be removed before
  // another test can reach it.
  void TearDown() override {
    ComboServiceItems().ResetRecordCount();
    InstallNewNoteCategoryEntry(nullptr);
    LookupStoreTest::TearDown();
  }
  zin::ScopedRecordingDialogs dialogs_;
};

TEST_F(QVComboServiceItemsNotesTest, AShortServiceListHoldsTheActiveItemsAndALongOneReadsAll) {
  Database().RunSql(lookup_seeds::ServiceItems(3));
  OpenStore();
  ComboServiceItems().ResetRecordCount();
  zin::TIncCombo combo;
  ComboServiceItems().Configure(&combo);
  // Of the three seeded items number 2 is inactive, so it is left out; items and keys stay paired
  // by position.
  EXPECT_EQ(combo.Items().ToVector(), (std::vector<std::string>{"Service 001", "Service 003"}));
  EXPECT_EQ(combo.KeyValues().ToVector(), (std::vector<std::string>{"1", "3"}));

  QTableView view;
  QStandardItemModel model(1, 1);
  view.setModel(&model);
  auto* column = new zin::GridComboColumn(&view, 0);
  ComboServiceItems().Configure(column);
  EXPECT_EQ(column->Items().Count(), 2);
  std::string error_text;
  EXPECT_FALSE(column->ValidateValue("Service 777", error_text));
  EXPECT_EQ(error_text, "Please enter a valid service item from the drop down.");
  // Validation is wider than the list: it accepts an item that the two listed rows do not contain,
  // and it ignores case.
  EXPECT_TRUE(column->ValidateValue("service 002", error_text));  // inactive, but an item
}

TEST_F(QVComboServiceItemsNotesTest, AHundredServiceItemsAreReadWhileTyping) {
  Database().RunSql(lookup_seeds::ServiceItems(100));
  OpenStore();
  ComboServiceItems().ResetRecordCount();
  zin::TIncCombo combo;
  ComboServiceItems().Configure(&combo);
  EXPECT_EQ(combo.Items().Count(), 0);
  ASSERT_NE(combo.ZinComboList(), nullptr);
  rtl::TStringList list;
  // Calls the fill step directly with typed text. All 100 names begin with "Service", so "ser"
  // matches every row, and the combo's keys are refilled along with the list.
  combo.ZinComboList()->FillList(&combo, list, "ser");
  EXPECT_EQ(list.Count(), 100);
  EXPECT_EQ(list[1], "Service 002");  // the inactive item is offered here
  EXPECT_EQ(combo.KeyValues()[1], "2");
}

TEST_F(QVComboServiceItemsNotesTest, TheAddEntryOfANoteCategoryBoxAddsAndChoosesTheNewCode) {
  OpenStore();
  std::vector<std::string> asked;
  // The code is passed by reference: the callback records what it was given, then hands back the
  // new name through it. Returning true reports that a category was entered, and the row must
  // exist by then for the box to offer it.
  InstallNewNoteCategoryEntry([&](TStorage&, std::string& code) {
    asked.push_back(code);
    code = "Visits";
    std::string sql =
        "insert into QV_NOTE_CATEGORIES (QV_CATEGORY_ID, CODE, DESCR) values (9, 'Visits', '')";
    Database().RunSql(sql + ";");
    return true;
  });
  QComboBox box;
  ComboNoteCategoriesAddOnFly().Configure(&box);
  ASSERT_GE(box.count(), 1);
  EXPECT_EQ(box.itemText(0).toStdString(), "<Add New>");
  box.setCurrentIndex(0);
  // The answer is set before the signal because the dialog is asked while activated is being
  // handled. Changing the index in code does not emit activated, hence the explicit emit.
  dialogs_->Answer(zin::mrYes);
  emit box.activated(0);
  EXPECT_EQ(dialogs_->LastText(), "Add new note category");
  // The entry step starts with an empty code, not with the text "<Add New>".
  EXPECT_EQ(asked, (std::vector<std::string>{""}));
  EXPECT_EQ(box.currentText(), "Visits");
  EXPECT_GE(box.findText("Visits"), 0);
  EXPECT_EQ(ComboNoteCategoriesAddOnFly().NewlyEnteredName(), "Visits");

  // Declining empties the box and aborts silently.
  dialogs_->Answer(zin::mrNo);
  EXPECT_THROW(ComboNoteCategoriesAddOnFly().AddCategory(&box, "Misc"), rtl::EAbort);
  EXPECT_EQ(box.currentText(), "");
}

}  // namespace
}  // namespace cem

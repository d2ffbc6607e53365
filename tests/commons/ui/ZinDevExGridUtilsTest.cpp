/*
 * Exercises the grid helper on a QTableView: saved column layouts, new and blank rows, duplicate
 * search, keys, button columns, read-only mode and the navigator. The fixture names the three
 * columns through a header role, sets their widths and only then attaches the view, because the
 * layout at that moment is what a reset returns to. Layouts pass through the user options under a
 * section made of form name and view name. The delete question, the database check and the dialog
 * runner are process-wide, so each is put back after use.
 */
#include "commons/ui/ZinDevExGridUtils.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTest>

#include "BinderTestModels.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZINGridDateFrm.h"
#include "commons/ui/ZinGridDataSource.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace zin {
namespace {

// A grid utility object sets the process-wide delete question; a test that
// makes one puts back the question it found.
class ScopedDeleteConfirmation {
 public:
  ScopedDeleteConfirmation() = default;
  ~ScopedDeleteConfirmation() { SetGridDeleteConfirmation(found_); }
  // A copy would put the question back a second time, at a moment nobody chose.
  ScopedDeleteConfirmation(const ScopedDeleteConfirmation&) = delete;
  ScopedDeleteConfirmation& operator=(const ScopedDeleteConfirmation&) = delete;

 private:
  // Read when the object is made, so the object has to exist before the first grid utility object.
  const std::string found_ = GridDeleteConfirmation();
};

class ZinDevExGridUtilsTest : public ::testing::Test {
 protected:
  ZinDevExGridUtilsTest() : model_(0, 3) {
    const char* names[] = {"cxgvDisplay_OwnerName", "cxgvDisplay_Role", "cxgvDisplay_Note"};
    for (int i = 0; i < 3; ++i) {
      model_.setHeaderData(i, Qt::Horizontal, names[i], kGridColumnNameRole);
    }
    view_.setObjectName("cxgvDisplay");
    view_.setModel(&model_);
    // The widths 100, 101 and 102 differ so that a test can tell which column a restored width
    // came from.
    for (int i = 0; i < 3; ++i) view_.setColumnWidth(i, 100 + i);
    utils_.SetBandedTableView(&view_);
  }
  // The check is process-wide; without this a later test would find the database still reported as
  // open.
  ~ZinDevExGridUtilsTest() override { SetGridLayoutDatabaseCheck(nullptr); }
  void AddRow(std::initializer_list<const char*> cells) {
    QList<QStandardItem*> items;
    // The items are made without an owner; appendRow hands them to the model, which deletes them.
    for (const char* cell : cells) items.append(new QStandardItem(cell));
    model_.appendRow(items);
  }
  std::string Stored(const char* key) {
    return options_.User().ReadString("QVMGWListViewForm_cxgvDisplay", key, "<none>");
  }

  // Declared before the grid utility object: members are built in order and destroyed in reverse,
  // so the question is read before that object sets it and put back after it is gone.
  ScopedDeleteConfirmation confirmation_;
  uitest::ScopedOptions options_;
  QStandardItemModel model_;
  QTableView view_;
  TZinDevExGridUtils utils_;
};

TEST_F(ZinDevExGridUtilsTest, StoredLayoutsRestoreOnlyValuesOfTheirShape) {
  struct Case {
    const char* value;
    int width;
    bool hidden;
  };
  // A stored value is a width and a visible flag joined by "&". "abc" reads as width 0, "yes"
  // shows the column and "1" hides it. "120" and "120&Y&Z" don't have exactly two parts, so the
  // width stays 100. Spaces are trimmed: " 75 & n " gives 75 and hidden.
  const Case cases[] = {
      {"abc&Y", 0, false}, {"90&yes", 90, false},   {"90&1", 90, true},
      {"120", 100, false}, {"120&Y&Z", 100, false}, {" 75 & n ", 75, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Undoes the case before. The reset also removes the stored layout, so it must come before the
    // new value is written.
    utils_.RestoreColumnsToDefault("QVMGWListViewForm");
    options_.User().WriteString("QVMGWListViewForm_cxgvDisplay", "cxgvDisplay_OwnerName", c.value);
    utils_.RestoreColumnsFromIni("QVMGWListViewForm");
    // The width is asked from the helper because a QTableView reports 0 for a hidden column.
    EXPECT_EQ(utils_.ColumnWidth(0), c.width);
    EXPECT_EQ(view_.isColumnHidden(0), c.hidden);
    EXPECT_EQ(view_.columnWidth(1), 101);  // no line: untouched
  }
}

TEST_F(ZinDevExGridUtilsTest, SavesTheLayoutOnlyWhileTheDatabaseIsOpen) {
  options_.User().WriteString("QVMGWListViewForm_cxgvDisplay", "cxgvDisplay_OwnerName", "80&Y");
  view_.setColumnWidth(0, 150);
  // No database check is set yet, so the save must leave the older "80&Y" alone and not flush.
  utils_.SaveColumnsToIni("QVMGWListViewForm");
  EXPECT_EQ(Stored("cxgvDisplay_OwnerName"), "80&Y");
  EXPECT_EQ(options_.User().flushes, 0);

  SetGridLayoutDatabaseCheck([] { return true; });
  // A column whose customize role is false is left out of the saved layout.
  model_.setHeaderData(2, Qt::Horizontal, false, kGridColumnCustomizeRole);
  view_.setColumnHidden(1, true);
  utils_.SaveColumnsToIni("QVMGWListViewForm");
  EXPECT_EQ(Stored("cxgvDisplay_OwnerName"), "150&Y");
  // The hidden column is stored with its real width, so it comes back at 101 when shown again.
  EXPECT_EQ(Stored("cxgvDisplay_Role"), "101&N");
  EXPECT_EQ(Stored("cxgvDisplay_Note"), "<none>");  // not offered to the person
  // One flush serves the whole save, not one for each column.
  EXPECT_EQ(options_.User().flushes, 1);
}

TEST_F(ZinDevExGridUtilsTest, ResetRestoresTheAttachedLayoutByColumnName) {
  view_.setColumnWidth(0, 40);
  view_.setColumnHidden(1, true);
  // The person moved a column: the reset goes by name, not by position.
  model_.setHeaderData(0, Qt::Horizontal, "cxgvDisplay_Role", kGridColumnNameRole);
  // The names of the first two columns are now swapped, so "cxgvDisplay_Role" at position 0 must
  // get its 101 back and "cxgvDisplay_OwnerName" at position 1 its 100.
  model_.setHeaderData(1, Qt::Horizontal, "cxgvDisplay_OwnerName", kGridColumnNameRole);
  options_.User().WriteString("QVMGWListViewForm_cxgvDisplay", "cxgvDisplay_Role", "10&N");
  utils_.RestoreColumnsToDefault("QVMGWListViewForm");
  EXPECT_EQ(view_.columnWidth(0), 101);
  EXPECT_EQ(view_.columnWidth(1), 100);
  EXPECT_FALSE(view_.isColumnHidden(1));
  EXPECT_EQ(Stored("cxgvDisplay_Role"), "<none>");
}

TEST_F(ZinDevExGridUtilsTest, EnterAddsOneBlankRowAndReadModeOnlyFocusesTheFirstColumn) {
  view_.setEditTriggers(QAbstractItemView::AllEditTriggers);
  // Attached again after the triggers were changed, so that AllEditTriggers is the setting edit
  // mode has to bring back at the end.
  utils_.SetBandedTableView(&view_);
  int added = 0;
  utils_.OnNewRecord = [&] { ++added; };
  AddRow({"Ann", "Owner", ""});
  utils_.AddRowOnEnter();
  // The first call added a blank row after "Ann"; the second finds it still blank and adds
  // nothing, which leaves two rows and one event.
  utils_.AddRowOnEnter();
  EXPECT_EQ(model_.rowCount(), 2);
  EXPECT_EQ(added, 1);
  utils_.SetEditMode(false);
  EXPECT_FALSE(utils_.EditMode());
  view_.setCurrentIndex(model_.index(0, 2));
  // Outside edit mode no row is added; the current cell only moves from column 2 to column 0.
  utils_.AddRowOnEnter();
  EXPECT_EQ(model_.rowCount(), 2);
  EXPECT_EQ(view_.currentIndex().column(), 0);
  utils_.SetEditMode(true);
  EXPECT_EQ(view_.editTriggers(), QAbstractItemView::AllEditTriggers);
}

TEST_F(ZinDevExGridUtilsTest, TheAddButtonIsRefusedOnlyOnABlankRow) {
  EXPECT_TRUE(utils_.NewRowOnNavigatorAdd());  // empty grid
  AddRow({"Ann", "", ""});
  AddRow({"", "", ""});
  // The current row decides: the blank row 1 refuses another, while row 0 allows one although a
  // blank row already exists below.
  view_.setCurrentIndex(model_.index(1, 0));
  EXPECT_FALSE(utils_.NewRowOnNavigatorAdd());
  view_.setCurrentIndex(model_.index(0, 0));
  EXPECT_TRUE(utils_.NewRowOnNavigatorAdd());
}

TEST_F(ZinDevExGridUtilsTest, DuplicatesAreFoundOutsideTheEditedRow) {
  AddRow({"Ann", "", ""});
  AddRow({"Bob", "", ""});
  AddRow({"Ann", "", ""});
  // The arguments are value, column and edited row; the result is the row of the duplicate or -1.
  // "Bob" occurs only in the edited row 1, "Ann" of row 2 is found in row 0, "ann" differs in
  // case, and an empty value is no duplicate.
  EXPECT_EQ(utils_.IsValidInGrid("Bob", 0, 1), -1);
  EXPECT_EQ(utils_.IsValidInGrid("Ann", 0, 2), 0);
  EXPECT_EQ(utils_.IsValidInGrid("ann", 0, 2), -1);
  EXPECT_EQ(utils_.IsValidInGrid("", 0, 2), -1);
}

TEST_F(ZinDevExGridUtilsTest, TabLeavesTheGridOnlyFromABlankRow) {
  QWidget form;
  view_.setParent(&form);
  auto* next = new QTableView(&form);
  utils_.NextGridColumn = next;
  ASSERT_TRUE(uitest::ShowActive(form));
  AddRow({"Ann", "", ""});
  AddRow({"", "", ""});
  view_.setFocus();
  view_.setCurrentIndex(model_.index(0, 2));
  // Tab in the last column of a filled row keeps the focus in the grid; the same key on the blank
  // row moves it to NextGridColumn.
  utils_.NewRowWhenAllBlank(Qt::Key_Tab, 2);
  EXPECT_TRUE(view_.hasFocus());
  view_.setCurrentIndex(model_.index(1, 2));
  utils_.NewRowWhenAllBlank(Qt::Key_Tab, 2);
  EXPECT_TRUE(next->hasFocus());
  bool escaped = false;
  utils_.OnEscape = [&] { escaped = true; };
  utils_.NewRowWhenAllBlank(Qt::Key_Escape, 0);
  EXPECT_TRUE(escaped);
  // The view is a fixture member, but the form deletes its children when it goes out of scope, so
  // the view must be taken out first.
  view_.setParent(nullptr);
}

TEST_F(ZinDevExGridUtilsTest, ReadOnlyKeepsButtonColumnsEditable) {
  model_.setHeaderData(2, Qt::Horizontal, true, kGridColumnButtonRole);
  AddRow({"Ann", "Owner", "note"});
  utils_.SetReadOnly(true);
  QWidget parent;
  const QStyleOptionViewItem option;
  auto editor = [&](int column) {
    // The delegate is asked directly: a null editor means that the cell can't be edited. The
    // editors belong to the local parent and are deleted with it.
    return view_.itemDelegate()->createEditor(&parent, option, model_.index(0, column));
  };
  EXPECT_EQ(editor(0), nullptr);
  EXPECT_EQ(editor(1), nullptr);
  EXPECT_NE(editor(2), nullptr);
  utils_.SetReadOnly(false);
  EXPECT_NE(editor(0), nullptr);
}

TEST_F(ZinDevExGridUtilsTest, TheDateButtonWritesTheChosenDateAndCancelKeepsTheCell) {
  AddRow({"Ann", "", "12/25/1998"});
  // Stands in for running the dialog, so no one has to answer it. It makes the choice on the
  // calendar and returns the dialog's result; the earlier runner is kept and put back at the end.
  TGridDialogRunner previous = SetGridDialogRunner([](QDialog& dialog) {
    auto& form = static_cast<TZINGridDateForm&>(dialog);
    form.PopupCalendar()->Calendar()->ChooseClear();
    return dialog.result();
  });
  utils_.DateButtonClick(0, 2);
  EXPECT_EQ(model_.item(0, 2)->text(), "");
  model_.item(0, 2)->setText("12/25/1998");
  // A rejected dialog must leave the cell as it was, so the date is written back first to have
  // something to lose.
  SetGridDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
  utils_.DateButtonClick(0, 2);
  EXPECT_EQ(model_.item(0, 2)->text(), "12/25/1998");
  SetGridDialogRunner(std::move(previous));
}

TEST_F(ZinDevExGridUtilsTest, ACellButtonReportsItsClickAndTheDateColumnShowsTheCalendar) {
  AddRow({"Ann", "12/25/1998", "note"});
  model_.setHeaderData(2, Qt::Horizontal, true, kGridColumnButtonRole);
  // Makes column 1 a button column without the header role that column 2 uses; both ways have to
  // count.
  utils_.LoadDateButtonGlyph(1);
  EXPECT_TRUE(utils_.IsButtonColumn(1));
  EXPECT_TRUE(utils_.IsButtonColumn(2));
  EXPECT_FALSE(utils_.IsButtonColumn(0));
  std::vector<std::pair<int, int>> clicks;
  utils_.OnCellButtonClick = [&](int row, int column) { clicks.emplace_back(row, column); };
  view_.resize(400, 120);
  ASSERT_TRUE(uitest::ShowActive(view_));
  const QRect date_cell = view_.visualRect(model_.index(0, 1));
  // The point lies 30 pixels left of the centre of a cell about 100 wide, over the date text; the
  // click that counts goes 4 pixels inside the right edge, where the button sits.
  QTest::mouseClick(view_.viewport(), Qt::LeftButton, {}, date_cell.center() - QPoint(30, 0));
  EXPECT_TRUE(clicks.empty());  // the text part of the cell is no button
  QTest::mouseClick(view_.viewport(), Qt::LeftButton, {},
                    QPoint(date_cell.right() - 4, date_cell.center().y()));
  const QRect memo_cell = view_.visualRect(model_.index(0, 2));
  QTest::mouseClick(view_.viewport(), Qt::LeftButton, {},
                    QPoint(memo_cell.right() - 4, memo_cell.center().y()));
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}}));
  // The glyph column keeps its editor on a read-only grid.
  utils_.SetReadOnly(true);
  QWidget parent;
  EXPECT_NE(view_.itemDelegate()->createEditor(&parent, {}, model_.index(0, 1)), nullptr);
  EXPECT_EQ(view_.itemDelegate()->createEditor(&parent, {}, model_.index(0, 0)), nullptr);
}

TEST_F(ZinDevExGridUtilsTest, TheNavigatorAsksRemoveRowAndShowsTheDefaultHints) {
  ScopedRecordingDialogs dialogs;
  TZinGridNavigator navigator;
  // Called before a navigator is linked to the view, this must do nothing; the tooltip read below
  // is still empty.
  utils_.ShowDefaultNavHints();  // no navigator yet: nothing to show
  navigator.SetView(&view_);
  EXPECT_EQ(navigator.Button(TZinGridNavigator::nbFirst)->toolTip(), "");
  utils_.ShowDefaultNavHints();
  EXPECT_TRUE(navigator.ShowHints());
  const std::pair<TZinGridNavigator::TNavigatorButton, const char*> hints[] = {
      {TZinGridNavigator::nbFirst, "First Record"},  {TZinGridNavigator::nbPrior, "Prior Record"},
      {TZinGridNavigator::nbNext, "Next Record"},    {TZinGridNavigator::nbLast, "Last Record"},
      {TZinGridNavigator::nbInsert, "Add Record"},   {TZinGridNavigator::nbAppend, "Add Record"},
      {TZinGridNavigator::nbDelete, "Delete Record"}};
  for (const auto& [button, hint] : hints) {
    SCOPED_TRACE(hint);
    EXPECT_EQ(navigator.Button(button)->toolTip(), hint);
  }

  AddRow({"Ann", "Owner", ""});
  AddRow({"Bob", "Heir", ""});
  view_.setCurrentIndex(model_.index(1, 0));
  // The answer has to be ready before the click, because the question is asked and answered inside
  // it.
  dialogs->Answer(mrNo);
  navigator.Button(TZinGridNavigator::nbDelete)->click();
  EXPECT_EQ(dialogs->LastText(), "Remove row?");
  EXPECT_EQ(model_.rowCount(), 2);
  dialogs->Answer(mrYes);
  // Deletes through the navigator's own Click rather than the button; it has to ask the same
  // question, and only the yes removes the current row.
  navigator.Click(TZinGridNavigator::nbDelete);
  ASSERT_EQ(model_.rowCount(), 1);
  EXPECT_EQ(model_.index(0, 0).data().toString(), "Ann");
}

TEST(ZinDevExGridUtilsSourceTest, NewRowsOfABoundGridComeFromItsDataSource) {
  bindtest::TTestPerson person;
  TZINCXGDataSource source;
  source.SetModels(person.GetItems());
  source.AddColumn("cxgItems_Name");
  QTableView view;
  view.setModel(&source);
  // Made before the grid utility object so that it is destroyed after it and restores the question
  // last.
  ScopedDeleteConfirmation confirmation;
  TZinDevExGridUtils utils;
  utils.SetBandedTableView(&view);
  int announced = 0;
  utils.OnNewRecord = [&] { ++announced; };
  // The row is added as a new item of the bound collection, and the view moves to its first cell.
  utils.NewRowOnEnter(true);
  EXPECT_EQ(person.GetItems()->Count(), 1);
  EXPECT_EQ(view.currentIndex(), source.index(0, 0));
  utils.AddRowOnEnter();  // the new item is still blank
  EXPECT_EQ(person.GetItems()->Count(), 1);
  // Filling in the name ends the blank state, so the next call may add a second item; the source's
  // row count follows the collection.
  static_cast<bindtest::TTestItem*>(person.GetItems()->Items(0))->SetName("Rose");
  utils.AddRowOnEnter();
  EXPECT_EQ(person.GetItems()->Count(), 2);
  EXPECT_EQ(source.rowCount(), 2);
  // The source announces its items itself; the grid's own event stays quiet.
  EXPECT_EQ(announced, 0);
}

}  // namespace
}  // namespace zin

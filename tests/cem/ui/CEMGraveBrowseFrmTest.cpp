/*
 * Drives the grave browse form over the seeded graves by actions, keys and clicks, and checks
 * paging, record moves, sorting, searching, editing and saving. The page size depends on the
 * screen, so expected rows and plot ids are computed from ScreenPageSize() instead of being fixed.
 * RecordingGraveForm logs the save hooks in the order they run and can make the write fail before
 * the base class is reached. Results are read back both from the list's cells and from the
 * committed rows. Many tests finish by checking that no dialog was recorded, which catches an
 * error the form would otherwise only have shown.
 */
#include "cem/ui/graves/CEMGraveBrowseFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "cem/search/GraveSeed.h"
#include "cem/ui/base/CEMBrowseServices.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ddl/ZinCustomModels.h"
#include "commons/ibx/IBMonitor.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "support/TestRows.h"

namespace cem {
namespace {

using testsupport::Lines;
using zin::uitest::Action;

// Follows the width of the primary screen, so the number differs between machines. The tests hold
// only if the form arrives at the same size.
int ScreenPageSize() {
  return zin::RecordsPerPageForWidth(QApplication::primaryScreen()->geometry().width());
}

// The grave form with every save hook written down as it runs.
class RecordingGraveForm : public TCEMGraveBrowseForm {
 public:
  using TCEMGraveBrowseForm::TCEMGraveBrowseForm;
  Lines hooks;
  // Public so that a test can switch the failure on for one save and off for the next.
  bool fail_write = false;

 protected:
  void PrepareSave() override {
    // The overrides write their note before calling the base, so a hook that the base calls in
    // turn appears after its caller in the list.
    Note("PrepareSave");
    TCEMGraveBrowseForm::PrepareSave();
  }
  void ClearSavedPage() override {
    Note("ClearSavedPage");
    TCEMGraveBrowseForm::ClearSavedPage();
  }
  void SaveListPosition() override {
    Note("SaveListPosition");
    TCEMGraveBrowseForm::SaveListPosition();
  }
  void ValidateBusinessRules() override {
    Note("ValidateBusinessRules");
    TCEMGraveBrowseForm::ValidateBusinessRules();
  }
  void SetEditMode(bool value) override {
    // The value is part of the note because the same hook serves entering and leaving edit mode.
    Note(std::string("SetEditMode(") + (value ? "true" : "false") + ")");
    TCEMGraveBrowseForm::SetEditMode(value);
  }
  void BeforeApplyUpdates() override { Note("BeforeApplyUpdates"); }
  void InternalApplyUpdates() override {
    Note("InternalApplyUpdates");
    // Thrown after the note but before the base call, so the log shows the attempt while nothing
    // reaches the database.
    if (fail_write) throw rtl::Exception("the server refused the write");
    TCEMGraveBrowseForm::InternalApplyUpdates();
  }
  void AfterApplyUpdates() override {
    Note("AfterApplyUpdates");
    TCEMGraveBrowseForm::AfterApplyUpdates();
  }
  void AfterSave() override {
    Note("AfterSave");
    TCEMGraveBrowseForm::AfterSave();
  }

 private:
  void Note(std::string hook) { hooks.push_back(std::move(hook)); }
};

class CEMGraveBrowseFrmTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    Database().RunSql(kGraveSeed);
    OpenStore();
  }
  static std::string Cell(TCEMGraveBrowseForm& form, int row, int column) {
    // Read through the model, so a row gives its text whether or not it is scrolled into view.
    // Column 0 is the location and column 1 the upper-cased maker.
    const QAbstractItemModel* model = List(form)->model();
    return model->data(model->index(row, column)).toString().toStdString();
  }
  static QTableView* List(TCEMGraveBrowseForm& form) {
    // The children are found by object name; findChild gives null when the form has no child of
    // that name and type.
    return form.findChild<QTableView*>("lvDisplay");
  }
  static QLineEdit* Edit(TCEMGraveBrowseForm& form, const char* name) {
    return form.findChild<QLineEdit*>(name);
  }
  static zin::TQVQuickSearchForm* QuickSearch(TCEMGraveBrowseForm& form) {
    return form.findChild<zin::TQVQuickSearchForm*>("QuickSearch");
  }
  static int Rows(TCEMGraveBrowseForm& form) { return form.ZINListView().ItemCount(); }
  static int Selected(TCEMGraveBrowseForm& form) { return form.ZINListView().SelectedItemIndex(); }

  zin::ScopedRecordingDialogs dialogs_;
};

TEST_F(CEMGraveBrowseFrmTest, AFilterOfExactlyOnePageReachesTheEndAndOneMoreRowMakesASecondPage) {
  const int size = ScreenPageSize();
  TCEMGraveBrowseForm form;
  // Counts on the seed numbering its graves from 1 without gaps, so that this condition matches
  // exactly one page of rows.
  form.SetFilter("qv_list_cemplot.plot_id <= " + std::to_string(size));
  EXPECT_EQ(Rows(form), size);
  // A full page alone does not prove that more rows follow. If a page held 30 rows, 30 matches
  // would have to report the end, while 31 would open a second page with one row.
  EXPECT_TRUE(form.EOF_());
  EXPECT_TRUE(form.BOF());
  EXPECT_FALSE(Action(form, "actNextPage").isEnabled());

  form.SetFilter("qv_list_cemplot.plot_id <= " + std::to_string(size + 1));
  EXPECT_EQ(Rows(form), size);
  EXPECT_FALSE(form.EOF_());
  EXPECT_TRUE(Action(form, "actNextPage").isEnabled());
  Action(form, "actNextPage").trigger();
  EXPECT_EQ(Rows(form), 1);
  EXPECT_TRUE(form.EOF_());
  EXPECT_FALSE(form.BOF());
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

TEST_F(CEMGraveBrowseFrmTest, RecordMovesCrossPageBoundariesAndStopAtTheEnds) {
  const int size = ScreenPageSize();
  TCEMGraveBrowseForm form;
  EXPECT_FALSE(Action(form, "actPriorRecord").isEnabled());  // row 0 of the first page
  // Goes to the last row of the current page, not of the whole search, as the step to a further
  // page below shows.
  Action(form, "actLastRecord").trigger();
  EXPECT_EQ(Selected(form), size - 1);
  const std::string last_of_first = Cell(form, size - 1, 0);
  Action(form, "actNextRecord").trigger();
  EXPECT_EQ(Selected(form), 0);
  EXPECT_FALSE(form.BOF());
  // Row 0 is selected on any freshly shown page, so the cell text is compared to prove that
  // another page was loaded.
  EXPECT_NE(Cell(form, 0, 0), last_of_first);
  Action(form, "actPriorRecord").trigger();
  EXPECT_EQ(Selected(form), size - 1);
  EXPECT_EQ(Cell(form, size - 1, 0), last_of_first);
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

// Page Down on the last row of a page and Page Up on its first row go on to
// the next and the prior page; within a page they leave the page alone.
TEST_F(CEMGraveBrowseFrmTest, PageKeysOnTheListCrossToAnotherPageOnlyAtItsEdges) {
  const int size = ScreenPageSize();
  TCEMGraveBrowseForm form;
  List(form)->setFocus();
  ASSERT_TRUE(form.BOF());
  // Row 0 of the first page has no page before it, so the key leaves both page and selection
  // alone.
  QTest::keyClick(List(form), Qt::Key_PageUp);
  EXPECT_TRUE(form.BOF());
  EXPECT_EQ(Selected(form), 0);

  // From the middle row the key may move the selection by an amount that depends on the list's
  // height, so only the page is checked.
  form.ZINListView().SetSelectedItemIndex(size / 2);
  QTest::keyClick(List(form), Qt::Key_PageDown);
  EXPECT_TRUE(form.BOF()) << "a key within the page stays on the page";

  Action(form, "actLastRecord").trigger();
  const std::string last_of_first = Cell(form, size - 1, 0);
  QTest::keyClick(List(form), Qt::Key_PageDown);
  EXPECT_FALSE(form.BOF());
  EXPECT_EQ(Selected(form), 0);
  EXPECT_NE(Cell(form, 0, 0), last_of_first);

  // Going back lands on the last row, not the first, so that Page Down and Page Up undo each other
  // at the edge.
  QTest::keyClick(List(form), Qt::Key_PageUp);
  EXPECT_TRUE(form.BOF());
  EXPECT_EQ(Selected(form), size - 1);
  EXPECT_EQ(Cell(form, size - 1, 0), last_of_first);
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

TEST_F(CEMGraveBrowseFrmTest, CannotLeaveWhileEditingOrAdding) {
  TCEMGraveBrowseForm form;
  std::string msg;
  EXPECT_TRUE(form.CanLeaveForm(msg));
  Action(form, "actEdit").trigger();
  // A search would replace the list under the open edit, so its button is off until the edit is
  // saved or cancelled.
  EXPECT_FALSE(zin::uitest::Child<QPushButton>(*QuickSearch(form), "btnSearch").isEnabled());
  EXPECT_FALSE(form.CanLeaveForm(msg));
  EXPECT_EQ(msg, zin::kEditingLeaveMessage);
  Action(form, "actCancel").trigger();
  Action(form, "actNew").trigger();
  ASSERT_EQ(form.Mode(), zin::TMode::mAddMode) << dialogs_->LastText();
  // Adding refuses with a text of its own, so msg has to be filled in afresh and not keep the one
  // from editing.
  EXPECT_FALSE(form.CanLeaveForm(msg));
  EXPECT_EQ(msg,
            "Cannot open a new task when adding a record.  Please save or cancel your changes "
            "before closing the form");
  Action(form, "actCancel").trigger();
  EXPECT_EQ(form.Mode(), zin::TMode::mViewMode);
  EXPECT_TRUE(Action(form, "actNew").isEnabled());
  EXPECT_TRUE(zin::uitest::Child<QPushButton>(*QuickSearch(form), "btnSearch").isEnabled());
  EXPECT_FALSE(Action(form, "actSave").isEnabled());
}

TEST_F(CEMGraveBrowseFrmTest, AnEditSaveRunsTheHooksInOrderAndWritesTheRow) {
  RecordingGraveForm form;
  Action(form, "actNextPage").trigger();  // the page is found again after the save
  const std::string first_row = Cell(form, 0, 0);
  Action(form, "actNextRecord").trigger();
  Action(form, "actNextRecord").trigger();
  ASSERT_EQ(Selected(form), 2);
  Action(form, "actEdit").trigger();
  Edit(form, "edtMemmanufacturer")->setText("Basalt");
  // Opening the edit may already have noted SetEditMode, and only the hooks of the save are to be
  // compared.
  form.hooks.clear();
  Action(form, "actSave").trigger();
  ASSERT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
  // The page and position are stored before the write so that the reload can return to them.
  // Validation comes while the form is still in edit mode, and edit mode ends before the write.
  EXPECT_EQ(form.hooks, (Lines{"PrepareSave", "ClearSavedPage", "SaveListPosition",
                               "ValidateBusinessRules", "SetEditMode(false)", "BeforeApplyUpdates",
                               "InternalApplyUpdates", "AfterApplyUpdates", "AfterSave"}));
  EXPECT_EQ(form.Mode(), zin::TMode::mViewMode);
  // Row 0 of the second page is plot size + 1, so row 2 is plot size + 3.
  const int plot_id = ScreenPageSize() + 3;
  EXPECT_EQ(
      Committed("select MEMMANUFACTURER from CEMPLOT where PLOT_ID = " + std::to_string(plot_id)),
      Lines{"Basalt"});
  EXPECT_EQ(Selected(form), 2);
  EXPECT_EQ(Cell(form, 0, 0), first_row);
  // The table stores the maker as typed, while the list shows the upper-cased column of the view.
  EXPECT_EQ(Cell(form, 2, 1), "BASALT");
}

TEST_F(CEMGraveBrowseFrmTest, AFailedSaveStaysInTheRecordWithTheChangesAndTheListPosition) {
  RecordingGraveForm form;
  Action(form, "actNextRecord").trigger();
  Action(form, "actEdit").trigger();
  Edit(form, "edtMemmanufacturer")->setText("Basalt");
  form.fail_write = true;
  Action(form, "actSave").trigger();
  EXPECT_EQ(dialogs_->LastText(), "the server refused the write");
  // Edit mode is switched off before the write, so a failed save has to switch it on again, with
  // the typed text still in the control.
  EXPECT_EQ(form.Mode(), zin::TMode::mEditMode);
  EXPECT_TRUE(Action(form, "actSave").isEnabled());
  EXPECT_FALSE(Edit(form, "edtMemmanufacturer")->isReadOnly());
  EXPECT_EQ(Edit(form, "edtMemmanufacturer")->text(), "Basalt");
  EXPECT_EQ(Selected(form), 1);
  // Row 1 of the first page is plot 2, whose seeded maker is still in the database.
  EXPECT_EQ(Committed("select MEMMANUFACTURER from CEMPLOT where PLOT_ID = 2"), Lines{"Stone"});

  form.fail_write = false;  // corrected, saved again
  Action(form, "actSave").trigger();
  EXPECT_EQ(form.Mode(), zin::TMode::mViewMode);
  EXPECT_EQ(Committed("select MEMMANUFACTURER from CEMPLOT where PLOT_ID = 2"), Lines{"Basalt"});
}

TEST_F(CEMGraveBrowseFrmTest, ASortColumnWithoutOrderIsRefusedAndTheOrderStays) {
  TCEMGraveBrowseForm form;
  zin::BrowseListModel& model = form.ZINListView().Model();
  std::vector<zin::BrowseListColumn> columns;
  // The columns are copied out one by one because SetColumns replaces the whole set.
  for (int i = 0; i < model.ColumnCount(); ++i) columns.push_back(model.Column(i));
  // The empty order texts are what make this column unsortable. It is appended at index 3, after
  // the three columns of the form, and the click below uses that index.
  columns.push_back({"Photo", 60, Qt::AlignLeft, 1, {}, "", ""});
  model.SetColumns(std::move(columns));
  // A condition that matches every row; setting it reloads the list with the new columns in place.
  form.SetFilter("1=1");
  const std::string first = Cell(form, 0, 0);
  form.ListColumnClick(3);
  EXPECT_EQ(dialogs_->LastText(), "Cannot sort by Photo");
  EXPECT_EQ(form.OrderByPropertyName(), "Level1, Level2, Level3, Level4, Level5");
  EXPECT_EQ(Cell(form, 0, 0), first);
}

TEST_F(CEMGraveBrowseFrmTest, ASecondClickOnTheSortedColumnReversesTheOrder) {
  const int size = ScreenPageSize();
  TCEMGraveBrowseForm form;
  // The reversal on a second click depends on this being allowed for the form.
  form.SetAllowDescendingOnListView(true);
  form.ListColumnClick(1);
  EXPECT_EQ(Cell(form, 0, 1), "BRONZE");
  form.ListColumnClick(1);
  // STONE is the last maker in the alphabet among the seeded ones, so it leads when the order is
  // reversed.
  EXPECT_EQ(Cell(form, 0, 1), "STONE");
  EXPECT_TRUE(form.BOF());
  Action(form, "actNextPage").trigger();
  Action(form, "actNextPage").trigger();
  Action(form, "actNextPage").trigger();
  Action(form, "actNextPage").trigger();
  // 143 Stone graves, then Slate.
  EXPECT_EQ(Cell(form, 0, 1), 4 * size < 143 ? "STONE" : "SLATE");
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

TEST_F(CEMGraveBrowseFrmTest, EachOpenFormKeepsItsOwnSortColumnAndDirection) {
  TCEMGraveBrowseForm first;
  TCEMGraveBrowseForm second;
  first.SetAllowDescendingOnListView(true);
  second.SetAllowDescendingOnListView(true);
  first.ListColumnClick(1);
  EXPECT_EQ(Cell(first, 0, 1), "BRONZE");
  // The same column's first click in the other form sorts it ascending too.
  second.ListColumnClick(1);
  EXPECT_EQ(Cell(second, 0, 1), "BRONZE");
  // A form opened later leaves the first one's order as it is.
  TCEMGraveBrowseForm third;
  first.ListColumnClick(1);
  EXPECT_EQ(Cell(first, 0, 1), "STONE");
  second.ListColumnClick(1);
  EXPECT_EQ(Cell(second, 0, 1), "STONE");
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

TEST_F(CEMGraveBrowseFrmTest, GoingToAValueShowsTheRowsOfThatValue) {
  TCEMGraveBrowseForm form;
  // The list is put in maker order first, since the values looked for below are makers.
  form.ListColumnClick(1);
  // The values are not in alphabetical order: SLATE lies after MARBLE and BRONZE before both, so
  // the form has to find rows in either direction.
  for (const char* maker : {"MARBLE", "SLATE", "BRONZE"}) {
    SCOPED_TRACE(maker);
    form.GoToRecord(rtl::Variant(maker), false);
    // Stops before a selection of -1 is used as a row index in the next check.
    ASSERT_GE(Selected(form), 0);
    EXPECT_EQ(Cell(form, Selected(form), 1), maker);
  }
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

TEST_F(CEMGraveBrowseFrmTest, AViewClickShowsTheBoundGraveAndANegativePageDoesNothing) {
  TCEMGraveBrowseForm form;
  Action(form, "actNextRecord").trigger();
  // Page -1 leaves the list expanded, while page 0 below collapses it to the record.
  form.ViewClick(nullptr, -1);
  EXPECT_FALSE(form.Rollout()->Collapsed());
  EXPECT_TRUE(form.AllowViewClick());
  form.ViewClick(nullptr, 0);
  EXPECT_TRUE(form.Rollout()->Collapsed());
  EXPECT_EQ(Edit(form, "edtMemmaterial")->text(), "");
  EXPECT_EQ(Edit(form, "edt_Location")->text(), "OAKHILL-1-2");
  // Viewing: a typed value is not copied into the grave by a view click.
  Edit(form, "edtMemmaterial")->setText("Typed");
  form.ViewClick(nullptr, 0);
  EXPECT_EQ(Edit(form, "edtMemmaterial")->text(), "");
}

TEST_F(CEMGraveBrowseFrmTest, AToolWindowReloadsTheListOnlyWhenTheServicesAreToBeRenewed) {
  TCEMGraveBrowseForm form;
  Action(form, "actNextRecord").trigger();
  form.SaveBeforeToolWindowOpen();
  // Changed directly in the database, so only a fresh read can bring ONYX into the list.
  Database().RunSql("update CEMPLOT set MEMMANUFACTURER = 'Onyx' where PLOT_ID = 2;");
  form.SetInvalidateViewServicesOnReloadTool(false);
  form.ReloadAfterToolWindowUpdate();
  EXPECT_EQ(Cell(form, 1, 1), "STONE");
  form.SetInvalidateViewServicesOnReloadTool(true);
  form.ReloadAfterToolWindowUpdate();
  EXPECT_EQ(Cell(form, 1, 1), "ONYX");
  // The default order is by location, so the new maker does not move grave 2 away from row 1.
  EXPECT_EQ(Selected(form), 1);
}

// The texts of a page were made when it was shown: painting and scrolling it
// reads nothing, and the cemeteries its locations need were read once.
TEST_F(CEMGraveBrowseFrmTest, ShowingAndScrollingAPageOfFortyGravesRunsNoStatement) {
  TCEMGraveBrowseForm form;
  form.resize(700, 400);
  ASSERT_TRUE(zin::uitest::ShowActive(form));
  std::vector<std::string> executed;
  ibx::EnableMonitoring();
  Store().Database().SetOnTrace([&](ibx::TTraceFlag flag, const std::string& text) {
    // Only executions are kept; other trace events would make the empty check at the end
    // meaningless.
    if (flag == ibx::tfQExecute) executed.push_back(text);
  });
  // Takes the trace off even when an ASSERT leaves the test early. Declared after the form and the
  // vector, it is destroyed before them, so the callback cannot write into a vector that is
  // already gone.
  struct TraceOff {
    TStorage& store;
    ~TraceOff() { store.Database().SetOnTrace(nullptr); }
  } trace_off{Store()};

  // All 40 rows have to fit on one page, so the test needs a screen whose page size is at least
  // 40.
  form.SetFilter("qv_list_cemplot.plot_id <= 40");
  ASSERT_EQ(Rows(form), 40);
  ASSERT_FALSE(executed.empty());  // the trace sees the page's reads
  int cemetery_reads = 0;
  for (const std::string& text : executed) {
    // Both spellings are looked for because the search is case-sensitive while the SQL text may
    // use either.
    if (text.find("CEMCF") != std::string::npos || text.find("cemcf") != std::string::npos) {
      ++cemetery_reads;
    }
  }
  EXPECT_LE(cemetery_reads, 1);
  EXPECT_EQ(Cell(form, 0, 0), "OAKHILL-1-1");

  // Drops the reads made while loading the page, so whatever is recorded from here on comes from
  // painting or scrolling.
  executed.clear();
  QTableView* list = List(form);
  // grab() renders the widget, which makes the visible cells ask the model for their texts.
  list->grab();
  for (int step = 0; step < 40; ++step) {
    // The scroll bar limits the value to its range, so steps beyond its end repaint the last
    // position.
    list->verticalScrollBar()->setValue(step);
    list->grab();
  }
  list->scrollToBottom();
  list->grab();
  EXPECT_EQ(executed, std::vector<std::string>{});
}

// The whole road a person takes, by keys and clicks, on 1 000 real graves.
TEST_F(CEMGraveBrowseFrmTest, PagesToTheEndAndBackSortsSearchesAndSavesOnRealRows) {
  const int size = ScreenPageSize();
  TCEMGraveBrowseForm form;
  form.resize(900, 700);
  ASSERT_TRUE(zin::uitest::ShowActive(form));
  const std::string first_row = Cell(form, 0, 0);

  int pages = 1;
  while (Action(form, "actNextPage").isEnabled()) {
    Action(form, "actNextPage").trigger();
    ++pages;
    // Ends the loop if the next-page action never switches off. With 1000 graves and 30 rows a
    // page the limit is 34.
    ASSERT_LE(pages, kSeededGraves / size + 1);
  }
  // Division rounded up: 1000 graves at 30 a page give 1029 / 30 = 34 pages, and the last one
  // holds 1000 % 30 = 10 rows. A remainder of 0 means the last page is full.
  EXPECT_EQ(pages, (kSeededGraves + size - 1) / size);
  EXPECT_EQ(Rows(form), kSeededGraves % size == 0 ? size : kSeededGraves % size);
  EXPECT_TRUE(form.EOF_());
  while (Action(form, "actPriorPage").isEnabled()) {
    Action(form, "actPriorPage").trigger();
    --pages;
  }
  EXPECT_EQ(pages, 1);
  EXPECT_TRUE(form.BOF());
  EXPECT_EQ(Cell(form, 0, 0), first_row);

  // By memorial maker: BRONZE comes first.
  QHeaderView* header = List(form)->horizontalHeader();
  // The click goes to the header's viewport, five pixels inside section 1, clear of the section's
  // left edge.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(1) + 5, 5));
  EXPECT_EQ(form.OrderByPropertyName(), "MemmanufacturerUpper");
  EXPECT_EQ(Cell(form, 0, 1), "BRONZE");
  EXPECT_EQ(Cell(form, size - 1, 1), "BRONZE");

  // Quick search: makers starting with "gr".
  QTest::keyClicks(Edit(form, "edtQuickMaker"), "gr");
  QTest::mouseClick(&zin::uitest::Child<QPushButton>(*QuickSearch(form), "btnSearch"),
                    Qt::LeftButton);
  // The typed letters are upper-cased because they are compared with the upper-cased maker column.
  EXPECT_NE(form.Filter().find("like 'GR%'"), std::string::npos) << form.Filter();
  ASSERT_GT(Rows(form), 0);
  for (int row = 0; row < Rows(form); ++row) EXPECT_EQ(Cell(form, row, 1), "GRANITE");
  // A typed "%" is a character: no maker starts with one.
  Edit(form, "edtQuickMaker")->clear();
  QTest::keyClicks(Edit(form, "edtQuickMaker"), "%");
  QTest::mouseClick(&zin::uitest::Child<QPushButton>(*QuickSearch(form), "btnSearch"),
                    Qt::LeftButton);
  // Taken as a wildcard, the typed character would match every maker; zero rows show that it is
  // matched literally.
  EXPECT_EQ(Rows(form), 0) << form.Filter();
  Edit(form, "edtQuickMaker")->clear();
  QTest::keyClicks(Edit(form, "edtQuickMaker"), "gr");
  QTest::mouseClick(&zin::uitest::Child<QPushButton>(*QuickSearch(form), "btnSearch"),
                    Qt::LeftButton);
  ASSERT_GT(Rows(form), 0);

  // Open the second grave, edit and save it.
  List(form)->setFocus();
  QTest::keyClick(List(form), Qt::Key_Down);
  ASSERT_EQ(Selected(form), 1);
  QTest::keyClick(List(form), Qt::Key_Return);
  EXPECT_TRUE(form.Rollout()->Collapsed());
  // Kept to show after the save that the form still stands on the same grave.
  const std::string location = Edit(form, "edt_Location")->text().toStdString();
  // The material is no sort column, so the grave keeps its place in the list.
  Action(form, "actEdit").trigger();
  QTest::keyClicks(Edit(form, "edtMemmaterial"), "Polished");
  Action(form, "actSave").trigger();
  ASSERT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
  EXPECT_EQ(form.Mode(), zin::TMode::mViewMode);
  // Exactly one row carries the new material, so the save reached the opened grave and no other.
  EXPECT_EQ(Committed("select count(*) from CEMPLOT where MEMMATERIAL = 'Polished'"), Lines{"1"});
  EXPECT_EQ(Edit(form, "edt_Location")->text().toStdString(), location);
  EXPECT_EQ(Edit(form, "edtMemmaterial")->text(), "Polished");
}

}  // namespace
}  // namespace cem

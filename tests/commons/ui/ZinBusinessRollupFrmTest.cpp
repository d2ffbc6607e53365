/*
 * Drives the base class of the task forms through small subclasses that count or fail its writes
 * and reloads. A form gets its main window through SetMainForm and is then set up by FormCreate.
 * It writes its own changes unless it is secondary, in which case save and cancel go to the main
 * window. Other tests cover the page size, row colours, list height and quick search panel.
 * Recorded dialogs supply the answers to the form's questions.
 */
#include "commons/ui/ZinBusinessRollupFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZINQuickSearchFrm.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/ui/ZinSetControlColors.h"
#include "rtl/Exceptions.h"

namespace zin {
namespace {

using uitest::Action;
using uitest::Child;

TEST(ZinBusinessRollupFrmTest, ThePageGrowsWithTheScreenWidth) {
  struct Case {
    int width, page;
  };
  // The widths lie on both sides of each limit: 1024 still gives 40 records and 1025 gives 60,
  // while 1280 still gives 60 and 1281 gives 80.
  const Case cases[] = {{800, 40}, {1024, 40}, {1025, 60}, {1280, 60}, {1281, 80}, {1600, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(RecordsPerPageForWidth(c.width), c.page);
  }
}

// The main window as a task form sees it.
class MainWindowContext : public IZINBusinessRollupFormContext {
 public:
  void SetMode(TMode value) override { mode = value; }
  TMode GetMode() const override { return mode; }
  void CancelUpdatesForTaskForms() override { ++cancels; }
  void ApplyUpdatesForTaskForms() override { ++applies; }
  // Tests set the mode directly to put the main window into editing. The counters show which
  // requests reached it.
  TMode mode = TMode::mViewMode;
  int cancels = 0;
  int applies = 0;
};

// A task form without records, shown as a dialog of the main window.
class SecondaryTaskForm : public TZINBusinessRollupForm {
 public:
  explicit SecondaryTaskForm(IZINBusinessRollupFormContext& main_form)
      : TZINBusinessRollupForm(nullptr, true) {
    // The main window is set before FormCreate, as in the other subclass below. Both calls stand
    // in this constructor because virtual calls made while the base class is being built would not
    // reach the overrides.
    SetMainForm(&main_form);
    FormCreate();
  }
  // Counts applied and cancelled updates together. It has to stay 0, since a secondary form passes
  // both to the main window.
  int writes = 0;

 protected:
  void ReloadFromFilter() override {}
  void InternalApplyUpdates() override { ++writes; }
  void InternalCancelUpdates() override { ++writes; }
};

class ZinBusinessRollupSecondaryTest : public ::testing::Test {
 protected:
  // Belongs to the fixture and so outlives the forms in the tests, which are given its address.
  MainWindowContext main_;
  ScopedRecordingDialogs dialogs_;
};

TEST_F(ZinBusinessRollupSecondaryTest, ASecondaryFormHandsSaveAndCancelToTheMainWindow) {
  SecondaryTaskForm form(main_);
  form.actCancelExecute();  // viewing: no question
  EXPECT_EQ(dialogs_->Count(), 0);
  EXPECT_EQ(main_.cancels, 1);

  main_.mode = TMode::mEditMode;
  // The question appears only while the main window is editing. No leaves the cancel count at 1,
  // and Yes raises it to 2.
  dialogs_->Answer(mrNo);
  form.actCancelExecute();
  EXPECT_EQ(dialogs_->LastText(),
            "You are currently editing a record.  If you traverse back now, you will lose your "
            "changes.  Do you want to continue?");
  const MessageDialogRequest& asked = dialogs_->Records().back().message;
  EXPECT_EQ(asked.caption, "Warning");
  EXPECT_EQ(asked.dlg_type, TMsgDlgType::mtWarning);
  EXPECT_EQ(asked.buttons, (TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}));
  // No is the default, so pressing Enter without reading does not lose the changes.
  EXPECT_EQ(asked.default_button, TMsgDlgBtn::mbNo);
  EXPECT_EQ(main_.cancels, 1);
  dialogs_->Answer(mrYes);
  form.actCancelExecute();
  EXPECT_EQ(main_.cancels, 2);

  form.actSaveExecute();
  EXPECT_EQ(main_.applies, 1);
  EXPECT_EQ(form.writes, 0);
}

// A task form of the main window whose writes can be made to fail; it has no
// records, so only the mode and the reload show what a save did.
class FailingTaskForm : public TZINBusinessRollupForm {
 public:
  explicit FailingTaskForm(IZINBusinessRollupFormContext& main_form) {
    SetMainForm(&main_form);
    FormCreate();
  }
  int reloads = 0;
  using TZINBusinessRollupForm::ListAdvancedCustomDrawItem;

 protected:
  // Validation does nothing, so that a save gets as far as the failing write.
  void ValidateBusinessRules() override {}
  void ReloadFromFilter() override { ++reloads; }
  void InternalApplyUpdates() override { throw rtl::Exception("the server refused the write"); }
  void InternalCancelUpdates() override {}
};

TEST_F(ZinBusinessRollupSecondaryTest, AFailedSaveKeepsTheRecordOpenUnlessTheFormReloads) {
  FailingTaskForm form(main_);
  EXPECT_TRUE(form.SkipReloadOnSaveException());
  form.actEditExecute();
  // The exception reaches the caller with either setting. What differs is the state left behind:
  // here the form keeps editing, with save on and new off, so the user can try again.
  EXPECT_THROW(form.actSaveExecute(), rtl::Exception);
  EXPECT_EQ(form.Mode(), TMode::mEditMode);
  EXPECT_TRUE(Action(form, "actSave").isEnabled());
  EXPECT_FALSE(Action(form, "actNew").isEnabled());
  EXPECT_EQ(form.reloads, 0);

  // A form whose writes drop their own changes on failure shows the list again.
  form.SetSkipReloadOnSaveException(false);
  // This save starts from the edit mode that the first failure kept. The form now returns to
  // viewing and reloads exactly once, although the write failed again.
  EXPECT_THROW(form.actSaveExecute(), rtl::Exception);
  EXPECT_EQ(form.Mode(), TMode::mViewMode);
  EXPECT_FALSE(Action(form, "actSave").isEnabled());
  EXPECT_EQ(form.reloads, 1);
}

TEST_F(ZinBusinessRollupSecondaryTest,
       RowsAlternateTheSchemeColoursAndTheExtraHighlightNeedsNoFocus) {
  FailingTaskForm form(main_);
  QTreeWidget list;
  // Draws one row and returns the changed option. The text starts out red, so black or white
  // afterwards must come from the handler.
  auto drawn = [&](int row, bool selected) {
    QStyleOptionViewItem option;
    option.widget = &list;
    option.palette.setColor(QPalette::Text, Qt::red);
    if (selected) option.state |= QStyle::State_Selected;
    form.ListAdvancedCustomDrawItem(row, option);
    return option;
  };
  QStyleOptionViewItem even = drawn(0, false);
  EXPECT_EQ(even.backgroundBrush.color(), ControlColors().GridRowColorOne());
  EXPECT_EQ(even.palette.color(QPalette::Text), QColor(Qt::black));
  EXPECT_EQ(drawn(1, false).backgroundBrush.color(), ControlColors().GridRowColorTwo());
  QStyleOptionViewItem selected = drawn(1, true);
  EXPECT_TRUE(selected.state.testFlag(QStyle::State_Selected));  // no extra highlight asked

  form.SetExtraRowHighlight(true);
  // With the extra highlight the handler paints the selection itself. It clears the selected
  // state, so that the style does not draw its own highlight, and sets a dark background with
  // white text.
  selected = drawn(1, true);
  EXPECT_FALSE(selected.state.testFlag(QStyle::State_Selected));
  EXPECT_EQ(selected.backgroundBrush.color(), QColor(0x33, 0x33, 0x3F));
  EXPECT_EQ(selected.palette.color(QPalette::Text), QColor(Qt::white));
  // A row that is not selected keeps its alternating colour with the extra highlight on.
  EXPECT_EQ(drawn(2, false).backgroundBrush.color(), ControlColors().GridRowColorOne());
}

TEST_F(ZinBusinessRollupSecondaryTest, TheExpandedListTakesTheFormHeightLessItsHeader) {
  FailingTaskForm form(main_);
  EXPECT_EQ(form.RolloutExpandHeight(), 446);
  EXPECT_EQ(form.RolloutCollapseHeight(), 22);
  EXPECT_EQ(form.RolloutCollapseCaptionSub(),
            "%1 View (Left-Click this header or press Alt-L to display the list)");
  form.resize(700, 500);
  form.show();
  // Lets the pending show and resize events arrive, because the height is worked out from the
  // form's real size.
  QCoreApplication::processEvents();
  // The list gets the form's height less 37 pixels: 500 gives 463, and 600 gives 563 below.
  EXPECT_EQ(form.RolloutExpandHeight(), 463);
  form.Rollout()->Expand();
  EXPECT_EQ(form.Rollout()->maximumHeight(), 463);
  form.resize(700, 600);
  QCoreApplication::processEvents();
  // A list that is already expanded follows the new form height without being collapsed first.
  EXPECT_EQ(form.Rollout()->maximumHeight(), 563);
  // Set while expanded, the new height has to show on the header once the rollout is collapsed.
  form.SetRolloutCollapseHeight(30);
  form.Rollout()->Collapse();
  EXPECT_EQ(form.Rollout()->Header()->height(), 30);
}

TEST_F(ZinBusinessRollupSecondaryTest, QuickSearchNeedsItsRelatedFormAndClearsOnlyEntries) {
  TQVQuickSearchForm search;
  try {
    // Searching without a related form is a programming error and raises an assertion with a fixed
    // text, not a message to the user.
    search.ExecuteSearch();
    FAIL() << "no assertion";
  } catch (const rtl::EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Related form for TQVQuickSearchForm not set");
  }
  // The panel owns these controls as their parent, and being its children is what lets Clear find
  // them. The label is there to show that captions are left alone.
  auto* text = new QLineEdit("Rock", &Child<QWidget>(search, "pnlSearch"));
  auto* box = new QCheckBox("Active", &Child<QWidget>(search, "pnlSearch"));
  auto* label = new QLabel("Maker", &Child<QWidget>(search, "pnlSearch"));
  box->setChecked(true);
  search.Clear();
  EXPECT_EQ(text->text(), "");
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(label->text(), "Maker");
  search.SetDisableButtons(true);
  EXPECT_FALSE(Child<QPushButton>(search, "btnSearch").isEnabled());
  EXPECT_FALSE(Child<QPushButton>(search, "btnAdvanced").isEnabled());

  SecondaryTaskForm form(main_);  // no list: nothing to clear
  search.SetRelatedForm(&form);
  // Switched on by hand, so the check below can tell whether clearing a form without a list
  // changed its paging actions.
  Action(form, "actNextPage").setEnabled(true);
  search.ClearRelatedFormListView();
  EXPECT_TRUE(Action(form, "actNextPage").isEnabled());
}

}  // namespace
}  // namespace zin

#include "commons/ui/ZinBusinessRollupFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "commons/ui/ZINQuickSearchFrm.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "rtl/Exceptions.h"

namespace zin {
namespace {

TEST(ZinBusinessRollupFrmTest, ThePageGrowsWithTheScreenWidth) {
  struct Case {
    int width, page;
  };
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
  TMode mode = TMode::mViewMode;
  int cancels = 0;
  int applies = 0;
};

// A task form without records, shown as a dialog of the main window.
class SecondaryTaskForm : public TZINBusinessRollupForm {
 public:
  SecondaryTaskForm() : TZINBusinessRollupForm(nullptr, true) { FormCreate(); }
  int writes = 0;

 protected:
  void ReloadFromFilter() override {}
  void InternalApplyUpdates() override { ++writes; }
  void InternalCancelUpdates() override { ++writes; }
};

class ZinBusinessRollupSecondaryTest : public ::testing::Test {
 protected:
  ZinBusinessRollupSecondaryTest() : previous_(SetBusinessRollupFormContext(&main_)) {}
  ~ZinBusinessRollupSecondaryTest() override { SetBusinessRollupFormContext(previous_); }
  MainWindowContext main_;
  IZINBusinessRollupFormContext* previous_;
  ScopedRecordingDialogs dialogs_;
};

TEST_F(ZinBusinessRollupSecondaryTest, ASecondaryFormHandsSaveAndCancelToTheMainWindow) {
  SecondaryTaskForm form;
  form.actCancelExecute();  // viewing: no question
  EXPECT_EQ(dialogs_->Count(), 0);
  EXPECT_EQ(main_.cancels, 1);

  main_.mode = TMode::mEditMode;
  dialogs_->Answer(mrNo);
  form.actCancelExecute();
  EXPECT_EQ(dialogs_->LastText(),
            "You are currently editing a record.  If you traverse back now, you will lose your "
            "changes.  Do you want to continue?");
  EXPECT_EQ(main_.cancels, 1);
  dialogs_->Answer(mrYes);
  form.actCancelExecute();
  EXPECT_EQ(main_.cancels, 2);

  form.actSaveExecute();
  EXPECT_EQ(main_.applies, 1);
  EXPECT_EQ(form.writes, 0);
}

TEST_F(ZinBusinessRollupSecondaryTest, QuickSearchNeedsItsRelatedFormAndClearsOnlyEntries) {
  TQVQuickSearchForm search;
  try {
    search.ExecuteSearch();
    FAIL() << "no assertion";
  } catch (const rtl::EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Related form for TQVQuickSearchForm not set");
  }
  auto* text = new QLineEdit("Rock", search.pnlSearch);
  auto* box = new QCheckBox("Active", search.pnlSearch);
  auto* label = new QLabel("Maker", search.pnlSearch);
  box->setChecked(true);
  search.Clear();
  EXPECT_EQ(text->text(), "");
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(label->text(), "Maker");
  search.SetDisableButtons(true);
  EXPECT_FALSE(search.btnSearch->isEnabled());
  EXPECT_FALSE(search.btnAdvanced->isEnabled());

  SecondaryTaskForm form;  // no list: nothing to clear
  search.SetRelatedForm(&form);
  form.actNextPage->setEnabled(true);
  search.ClearRelatedFormListView();
  EXPECT_TRUE(form.actNextPage->isEnabled());
}

}  // namespace
}  // namespace zin

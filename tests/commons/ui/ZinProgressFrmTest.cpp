/*
 * Tests two progress windows, one that shows steps or mirrors a progress source and one that
 * counts records. The step form is either driven directly through InitStatus and UpdateStatus, or
 * it observes a source and reads the shared progress info when the alerter fires. Where a cancel
 * request ends up depends on whether a source is attached.
 */
#include "commons/ui/ZinProgressFrm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "commons/ui/UITestSupport.h"

namespace zin {
namespace {

using uitest::Child;

TEST(ZinProgressFrmTest, StepsAndSubMessages) {
  TZinProgressForm form;
  // The steps are counted from the start of the range: 7 - 2 gives 5, and the first is shown at
  // once as step 1.
  form.InitStatus(2, 7);
  EXPECT_EQ(Child<QLabel>(form, "ProgressLabel").text(), "Step 1 of 5");
  form.UpdateStatus();
  form.SetSubMsg("25%");
  EXPECT_EQ(Child<QLabel>(form, "ProgressLabel").text(), "Step 2 of 5 (25%)");
  form.SetSubMsg("");
  EXPECT_EQ(Child<QLabel>(form, "ProgressLabel").text(), "Step 2 of 5");
  EXPECT_EQ(Child<QProgressBar>(form, "ProgressBar").value(), 2);
}

TEST(ZinProgressFrmTest, CancelWithoutSourceOnlyRecordsTheRequest) {
  TZinProgressForm form;
  form.InitStatus(0, 3);
  form.CancelButtonClick();
  EXPECT_TRUE(form.CancelRequested());
  EXPECT_EQ(Child<QLabel>(form, "ProgressLabel").text(), "Step 1 of 3");
}

// A minimal progress source. Observers are passed on to the alerter and the figures live in the
// info object; nothing here links the two, so a test must call alerter.Change itself after setting
// new figures.
class Source : public IZINProgressAlerts {
 public:
  std::shared_ptr<TZINProgressInfo> info = std::make_shared<TZINProgressInfo>();
  TZINTableAlerter alerter;
  void RegisterObserver(TZINObserver* observer) override { alerter.RegisterObserver(observer); }
  void UnRegisterObserver(TZINObserver* observer) override { alerter.UnRegisterObserver(observer); }
  std::shared_ptr<IZINProgressInfo> GetProgress() override { return info; }
};

TEST(ZinProgressFrmTest, FollowsAProgressSourceAndPassesCancelOn) {
  // Declared outside the inner block so that it outlives the form, and its observer count can
  // still be read afterwards.
  Source source;
  {
    TZinProgressForm form;
    form.SetProgressSource(&source);
    EXPECT_TRUE(Child<QPushButton>(form, "CancelButton").isEnabled());
    source.info->SetMaxValue(40);
    source.info->SetCurrentValue(10);
    source.info->SetStatusMsg("Layer 1 of 4");
    source.alerter.Change("prog");
    EXPECT_EQ(Child<QProgressBar>(form, "ProgressBar").maximum(), 40);
    EXPECT_EQ(Child<QProgressBar>(form, "ProgressBar").value(), 10);
    EXPECT_EQ(Child<QLabel>(form, "ProgressLabel").text(), "Layer 1 of 4");
    form.CancelButtonClick();
    EXPECT_TRUE(source.info->CancelRequested());
    // The request was handed on, so the form's own flag stays clear, unlike in the test without a
    // source.
    EXPECT_FALSE(form.CancelRequested());
  }
  // The form let go of the source when it was destroyed.
  EXPECT_EQ(source.alerter.Count(), 0);
}

TEST(ZinProgressFrmTest, ReportProgressWaitingTextsHaveNoCount) {
  TZinReportProgressForm form;
  // -2 is a waiting state and not a count. In Qt a bar whose minimum and maximum are both 0 shows
  // a busy indicator.
  form.SetNbrofRecords(-2);
  EXPECT_EQ(Child<QLabel>(form, "lblRecord").text(), "Calculating number of records...");
  EXPECT_TRUE(Child<QLabel>(form, "lblCount").text().isEmpty());
  EXPECT_EQ(Child<QProgressBar>(form, "ProgressBar").maximum(), 0);
  form.SetNbrofRecords(3);
  form.IncrementBar();
  EXPECT_EQ(Child<QLabel>(form, "lblCount").text(), "1 of 3");
  form.SetDisableCancel(true);
  EXPECT_FALSE(Child<QPushButton>(form, "CancelButton").isEnabled());
  form.SetDisableCancel(false);
  // click() does nothing on a disabled button, so cancelling has to be allowed again first.
  Child<QPushButton>(form, "CancelButton").click();
  EXPECT_EQ(form.CloseResult(), 2);
}

}  // namespace
}  // namespace zin

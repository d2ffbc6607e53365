/*
 * Checks a progress form, from the arithmetic of its moving bar up to work run on a second thread
 * behind it. The bar's geometry is tested alone, frame by frame, without a window. The form is
 * then driven through counts, the moving bar and the marquee, where starting one display has to
 * hide or end another. The later cases run work on a thread or free the form while it animates.
 * They need this thread's Qt event loop to keep turning, or the timed Cancel click and the look at
 * the visible form would not happen.
 */
#include "cem/reports/QvProgressFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "../../commons/ui/UITestSupport.h"

namespace cem::reports {
namespace {

// Waits by pumping events rather than sleeping, since a sleep would block this thread and hold
// back whatever the form does through the event loop.
void ProgressTestWait(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(ProgressFormTest, TheBarGrowsShrinksRegrowsAndShrinksAgain) {
  // Each row starts a fresh bar. At width 100 an edge moves 2 per frame: 50 frames take the right
  // edge to 100, and frame 51 only turns the phase. The left edge then follows to 100 by frame
  // 101, returns to 0 by frame 151, and the right edge returns to 0 by frame 201, back at phase 0.
  const struct {
    int frames, left, right, phase;
  } cases[] = {
      {1, 0, 2, 0},      {50, 0, 100, 0},  {51, 0, 100, 1}, {52, 2, 100, 1}, {101, 100, 100, 2},
      {102, 98, 100, 2}, {151, 0, 100, 3}, {152, 0, 98, 3}, {201, 0, 0, 0},  {202, 0, 2, 0},
  };
  for (const auto& c : cases) {
    TAnimationBar bar(100);
    for (int i = 0; i < c.frames; ++i) bar.Advance();
    EXPECT_EQ(bar.Left(), c.left) << c.frames;
    EXPECT_EQ(bar.Right(), c.right) << c.frames;
    EXPECT_EQ(bar.Phase(), c.phase) << c.frames;
  }
  // Width 49 gives a step of 0 where width 100 gives 2, so ten frames leave both edges where they
  // began.
  TAnimationBar narrow(49);
  EXPECT_EQ(narrow.Step(), 0);
  for (int i = 0; i < 10; ++i) narrow.Advance();
  EXPECT_EQ(narrow.Right(), 0) << "a narrow panel keeps the bar still";
  EXPECT_EQ(narrow.Left(), 0);
}

TEST(ProgressFormTest, CountsShowThePositionAndMaximumWithThousandsSeparators) {
  TQvProgressForm form;
  form.SetProgressMax(12000);
  // The number is an increment, not a position: 1500 and then 250 give 1750.
  form.UpdateStatus("Reading records", 1500);
  form.UpdateStatus("Reading records", 250);
  EXPECT_EQ(zin::uitest::Child<QLabel>(form, "ProgressLabel").text(),
            "Reading records 1,750 of 12,000");
  EXPECT_EQ(zin::uitest::Child<QProgressBar>(form, "ProgressBar").value(), 1750);
  EXPECT_EQ(form.windowTitle(), "Please wait...");
  EXPECT_TRUE(form.ShowCancel());
}

TEST(ProgressFormTest, TheMovingBarTakesTheBarsPlaceUntilCountsComeBack) {
  TQvProgressForm form;
  form.resize(400, 150);
  form.show();
  auto& bar = zin::uitest::Child<QProgressBar>(form, "ProgressBar");
  auto& panel = zin::uitest::Child<QWidget>(form, "Panel1");
  form.StartAniThread("Counting graves");
  EXPECT_EQ(form.windowTitle(), "Counting graves");
  EXPECT_FALSE(zin::uitest::Child<QPushButton>(form, "CancelButton").isEnabled());
  EXPECT_TRUE(panel.isVisible());
  EXPECT_FALSE(bar.isVisible());
  ProgressTestWait(200);
  EXPECT_GT(form.AnimationFrames(), 3);
  // An assertion, because the next line dereferences the pointer. It is null again once the
  // animation is terminated, so callers must not keep it.
  ASSERT_NE(form.AnimationBar(), nullptr);
  EXPECT_GT(form.AnimationBar()->Right(), 0);

  form.UpdateStatusMarquee("Sorting");
  EXPECT_TRUE(form.MarqueeRunning());
  EXPECT_FALSE(panel.isVisible());
  EXPECT_TRUE(bar.isVisible());
  form.TerminateAniThread();
  EXPECT_FALSE(form.AnimationRunning());
  EXPECT_EQ(form.AnimationBar(), nullptr);
  // Going back to counts has to end the marquee without a separate call to stop it.
  form.SetProgressMax(10);
  form.UpdateStatus("Done", 10);
  EXPECT_FALSE(form.MarqueeRunning());
}

TEST(ProgressFormTest, WorkRunsOnAWorkerWhileTheBarMovesHere) {
  TQvProgressForm form;
  form.resize(400, 150);
  std::thread::id worker_thread;
  int frames_seen_by_work = -1;
  bool shown_modal = false;
  // Fires once the run below turns the event loop, so it sees the form in the middle of the run.
  QTimer::singleShot(0, &form, [&] { shown_modal = form.isVisible() && form.isModal(); });
  EXPECT_TRUE(form.RunWhileAnimating("Counting", [&](std::stop_token) {
    // Written on the worker and read here without a lock, which relies on the work having ended
    // before the call returns.
    worker_thread = std::this_thread::get_id();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }));
  frames_seen_by_work = form.AnimationFrames();
  EXPECT_NE(worker_thread, std::this_thread::get_id());
  EXPECT_GT(frames_seen_by_work, 3) << "the bar moved while the work ran";
  EXPECT_FALSE(form.AnimationRunning());
  EXPECT_TRUE(shown_modal);
  EXPECT_FALSE(form.isVisible()) << "a form shown for the run is hidden after it";

  // An exception thrown on the worker has to surface in the calling thread, with the animation
  // stopped as after a normal run.
  EXPECT_THROW(
      form.RunWhileAnimating("Counting",
                             [](std::stop_token) { throw std::runtime_error("lost connection"); }),
      std::runtime_error);
  EXPECT_FALSE(form.AnimationRunning());
}

TEST(ProgressFormTest, CancelAsksTheWorkToStop) {
  TQvProgressForm form;
  std::atomic<bool> stopped_early{false};
  // A click does nothing on a disabled button, so this also needs Cancel enabled, which the final
  // argument of the run below asks for.
  QTimer::singleShot(50, &form,
                     [&form] { zin::uitest::Child<QPushButton>(form, "CancelButton").click(); });
  const bool finished = form.RunWhileAnimating(
      "Counting",
      [&](std::stop_token stop) {
        // Gives up after 500 waits of 10 ms, about five seconds, so a lost stop request fails the
        // test instead of hanging it.
        for (int i = 0; i < 500 && !stop.stop_requested(); ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stopped_early = stop.stop_requested();
      },
      true);
  EXPECT_FALSE(finished);
  EXPECT_TRUE(stopped_early);
}

TEST(ProgressFormTest, AFormReleasedWhileItsBarMovesLeavesNothingBehind) {
  const auto windows_before = QApplication::topLevelWidgets().size();
  auto form = std::make_unique<TQvProgressForm>();
  form->show();
  form->StartAniThread("Counting");
  // Waits for a first frame, so that the form is freed with its animation really under way.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->AnimationFrames() > 0; }, 5000))
      << "the bar moves when the form is released";
  form.reset();
  // A frame due now must not reach the freed form: the sanitizers report a
  // use after free, and a window shown next must not receive one either.
  ProgressTestWait(50);
  QWidget later;
  later.show();
  ProgressTestWait(30);
  EXPECT_TRUE(later.isVisible());
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows_before + 1)
      << "nothing of the released form is left among the windows";
}

}  // namespace
}  // namespace cem::reports

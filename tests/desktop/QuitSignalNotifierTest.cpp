/*
 * Raises real signals in the test process and checks that QuitSignalNotifier hands them to its
 * callback from the Qt event loop. Each test first installs swallowing handlers and only then
 * builds the notifier, so the handlers the notifier finds and later restores are the counting
 * ones. The reverse order of destruction finally puts the process's own handlers back.
 */
#include "desktop/QuitSignalNotifier.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <vector>

namespace zin {
namespace {

// Written inside a signal handler, hence the volatile sig_atomic_t type.
volatile sig_atomic_t previous_handler_calls = 0;
void CountingHandler(int) { previous_handler_calls = previous_handler_calls + 1; }

// Installs a handler that swallows the signals, as the database client
// library's does, and restores what it found.
class SwallowingHandlers {
 public:
  SwallowingHandlers() {
    previous_handler_calls = 0;
    struct sigaction action {};
    action.sa_handler = CountingHandler;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < QuitSignalNotifier::kSignals.size(); ++i)
      ::sigaction(QuitSignalNotifier::kSignals[i], &action, &saved_[i]);
  }
  ~SwallowingHandlers() {
    for (std::size_t i = 0; i < QuitSignalNotifier::kSignals.size(); ++i)
      ::sigaction(QuitSignalNotifier::kSignals[i], &saved_[i], nullptr);
  }

 private:
  // Indexed in step with kSignals, so it needs at least as many elements as that array.
  std::array<struct sigaction, 2> saved_{};
};

// The reference lets the loop see what the notifier's callback appends to the caller's vector.
// After five seconds without a signal it returns an empty vector, so the caller's comparison fails
// instead of hanging.
std::vector<int> ProcessEventsUntilSignalled(const std::vector<int>& received) {
  QElapsedTimer timer;
  timer.start();
  while (received.empty() && timer.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return received;
}

TEST(QuitSignalNotifierTest, SignalsReachTheGuiThreadInsteadOfAnEarlierHandler) {
  for (const int signal : QuitSignalNotifier::kSignals) {
    SCOPED_TRACE(signal);
    const SwallowingHandlers swallowing;
    std::vector<int> received;
    {
      QuitSignalNotifier notifier([&received](int number) { received.push_back(number); });
      ASSERT_EQ(::raise(signal), 0);
      // The handler only records the signal: nothing runs before the loop.
      EXPECT_TRUE(received.empty());
      EXPECT_EQ(ProcessEventsUntilSignalled(received), std::vector<int>{signal});
      EXPECT_EQ(previous_handler_calls, 0);
    }
    // The handler found is back once the notifier is freed.
    ASSERT_EQ(::raise(signal), 0);
    // The count goes from 0 to 1 while received keeps its single entry: the second raise reached
    // the old handler only.
    EXPECT_EQ(previous_handler_calls, 1);
    EXPECT_EQ(received, std::vector<int>{signal});
  }
}

TEST(QuitSignalNotifierTest, RepeatedSignalsAreReportedOnce) {
  const SwallowingHandlers swallowing;
  int calls = 0;
  QuitSignalNotifier notifier([&calls](int) { ++calls; });
  ::raise(SIGTERM);
  ::raise(SIGINT);
  ::raise(SIGTERM);
  QElapsedTimer timer;
  timer.start();
  while (calls == 0 && timer.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // One more round gives a wrongly queued second report the chance to show up before the count is
  // checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 1);
}

TEST(QuitSignalNotifierTest, OnlyOneNotifierAtATime) {
  const SwallowingHandlers swallowing;
  QuitSignalNotifier notifier([](int) {});
  EXPECT_ANY_THROW(QuitSignalNotifier([](int) {}));
}

}  // namespace
}  // namespace zin

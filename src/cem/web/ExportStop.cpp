#include "cem/web/ExportStop.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "rtl/Exceptions.h"

namespace cem {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGHUP, SIGTERM, SIGINT};

// Written by a signal handler and by the database client's thread: a
// lock-free atomic, which both may use.
std::atomic<int> stop_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnStopSignal(int signal) { RequestExportStop(signal); }

// Stands for a signal the database client caught and this program's own
// handler never saw.
constexpr int kClientCaughtSignal = -1;

// On the database client's thread, once it caught SIGINT or SIGTERM. The
// client calls the handler it found installed (this program's) right after
// its own, so the signal's name is recorded a moment later; it is waited
// for, briefly, so that the request names it.
void OnClientSignal() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (stop_signal == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (stop_signal == 0) stop_signal = kClientCaughtSignal;
}

std::string SignalName(int signal) {
  switch (signal) {
    case kClientCaughtSignal:
      return "an interrupt or termination signal";
    case SIGHUP:
      return "SIGHUP";
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    default:
      return "signal " + std::to_string(signal);
  }
}

}  // namespace

ScopedExportStopSignals::ScopedExportStopSignals() : client_(OnClientSignal) {
  ClearExportStopRequest();
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Calls the signal interrupts go on: the request is seen at the next line.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    ::sigaction(kStopSignals[i], &action, &saved_[i]);
  }
}

ScopedExportStopSignals::~ScopedExportStopSignals() {
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    ::sigaction(kStopSignals[i], &saved_[i], nullptr);
  }
}

void RequestExportStop(int signal) noexcept { stop_signal = signal; }

void ClearExportStopRequest() noexcept { stop_signal = 0; }

void ThrowIfExportStopRequested() {
  const int signal = stop_signal;
  if (signal != 0) {
    throw rtl::Exception("The export was stopped by " + SignalName(signal) + ".");
  }
}

}  // namespace cem

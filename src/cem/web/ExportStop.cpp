#include "cem/web/ExportStop.h"

#include <string>

#include "rtl/Exceptions.h"

namespace cem {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGHUP, SIGTERM, SIGINT};

volatile sig_atomic_t stop_signal = 0;

void OnStopSignal(int signal) { RequestExportStop(signal); }

std::string SignalName(int signal) {
  switch (signal) {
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

ScopedExportStopSignals::ScopedExportStopSignals() {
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

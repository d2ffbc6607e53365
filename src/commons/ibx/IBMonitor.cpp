/*
 * Keeps the trace switch in one atomic flag, read and set without a further lock.
 */
#include "commons/ibx/IBMonitor.h"

#include <atomic>

namespace ibx {

namespace {
std::atomic<bool> monitoring_enabled{true};
}  // namespace

void EnableMonitoring() { monitoring_enabled.store(true); }
void DisableMonitoring() { monitoring_enabled.store(false); }
bool MonitoringEnabled() { return monitoring_enabled.load(); }

}  // namespace ibx

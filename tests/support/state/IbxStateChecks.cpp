// The process-wide state of the database access layer that tests change.
#include <string>

#include "commons/ibx/IBMonitor.h"
#include "support/state/StateChecks.h"

namespace testsupport {
namespace {

const StateCheckRegistration kMonitoring{
    "ibx statement monitoring",
    [] { return std::string(ibx::MonitoringEnabled() ? "enabled" : "disabled"); }};

}  // namespace
}  // namespace testsupport

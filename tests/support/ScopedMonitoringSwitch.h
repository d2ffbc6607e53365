// Puts the process-wide statement monitoring switch back as it was found. A
// connection module turns the switch on or off for the whole process from
// its user's options, so a test that makes one holds this for its lifetime.
#pragma once

#include "commons/ibx/IBMonitor.h"

namespace testsupport {

class ScopedMonitoringSwitch {
 public:
  ScopedMonitoringSwitch() : enabled_(ibx::MonitoringEnabled()) {}
  ~ScopedMonitoringSwitch() {
    if (enabled_) {
      ibx::EnableMonitoring();
    } else {
      ibx::DisableMonitoring();
    }
  }
  ScopedMonitoringSwitch(const ScopedMonitoringSwitch&) = delete;
  ScopedMonitoringSwitch& operator=(const ScopedMonitoringSwitch&) = delete;

 private:
  bool enabled_;
};

}  // namespace testsupport

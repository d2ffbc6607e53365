// The process-wide state of the hosted memorial service client that tests
// change: its settings, the update-queue poller, the reconnect delay and the
// arguments a test gives in place of the command line.
#include <optional>
#include <string>
#include <vector>

#include "cem/ostrellas/OstrellasSoap.h"
#include "cem/ostrellas/QvOstrellasUtils.h"
#include "support/state/StateChecks.h"
#include "support/state/StateDescriptions.h"

namespace testsupport {
namespace {

using Arguments = std::optional<std::vector<std::string>>;

std::string DescribeSettings() {
  const cem::TOstrellasSettings s = cem::OstrellasSettings();
  return "service '" + s.ServiceHost + "' namespace '" + s.ServiceNamespace + "' pages '" +
         s.WebHost + "' timeouts " + std::to_string(s.ConnectTimeoutMs) + " " +
         std::to_string(s.TotalTimeoutMs);
}

std::string DescribeArguments(const Arguments& arguments) {
  if (!arguments) return "the command line";
  std::string text = "{";
  for (const std::string& argument : *arguments) text += "'" + argument + "' ";
  return text + "}";
}

const StateCheckRegistration kChecks[] = {
    {"ostrellas settings", DescribeSettings},
    {"ostrellas update-queue poller",
     [] {
       return DescribeSwapped<cem::IUpdateQueuePoller*>(
           &cem::TQvOstrellasUtils::SetUpdateQueuePoller,
           [](const void* poller) { return DescribeAddress(poller); });
     }},
    {"ostrellas reconnect delay",
     [] {
       // The setter gives the delay back; it goes straight back in.
       const int delay = cem::TQvOstrellasUtils::SetReconnectDelayMs(0);
       cem::TQvOstrellasUtils::SetReconnectDelayMs(delay);
       return std::to_string(delay);
     }},
    {"ostrellas arguments",
     [] {
       return DescribeSwapped<Arguments>(&cem::TQvOstrellasUtils::SetArgumentsForTesting,
                                         DescribeArguments);
     }},
};

}  // namespace
}  // namespace testsupport

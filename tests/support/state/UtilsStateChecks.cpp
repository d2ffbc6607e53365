// The process-wide state of the utilities layer that tests replace: the
// platform layer's overrides, the trace sink, the log file, the scramble keys,
// the option-file services and the option files.
#include <string>

#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinStringsScramble.h"
#include "support/state/StateChecks.h"
#include "support/state/StateDescriptions.h"

namespace testsupport {
namespace {

// An override that is unset reads "unset", while one set to an empty string reads '' in quotes, so
// the two states stay distinct.
std::string DescribePlatformOverrides() {
  const zin::PlatformOverrides o = zin::PlatformEnvironment::Overrides();
  std::string arguments = "unset";
  // The arguments keep the same distinction: no override gives "unset", an empty list gives "{}",
  // and the list a, b gives "{'a' 'b' }".
  if (o.arguments) {
    arguments = "{";
    for (const std::string& argument : *o.arguments) arguments += "'" + argument + "' ";
    arguments += "}";
  }
  // The program runner is a callable without a printable value, so only its presence is told.
  return "program " + DescribeOptional(o.program_path) + ", arguments " + arguments +
         ", common data " + DescribeOptional(o.common_app_data) + ", user data " +
         DescribeOptional(o.user_app_data) + ", machine " + DescribeOptional(o.machine_folder) +
         ", documents " + DescribeOptional(o.common_documents) + ", state " +
         DescribeOptional(o.user_state) + ", temporary " + DescribeOptional(o.temp_folder) +
         ", program runner " + (o.run_program ? "installed" : "none");
}

// All three numbers are written in a fixed order, so a change to any one of them changes the text.
std::string DescribeScrambleKeys() {
  const zin::ScrambleKeys keys = zin::GetScrambleKeys();
  return std::to_string(keys.start) + " " + std::to_string(keys.multiplier) + " " +
         std::to_string(keys.increment);
}

// Services are compared by the object they point to: putting in another object counts as a change
// even if it behaves alike, and a null pointer reads "none".
std::string DescribeOptionServices() {
  return "user " + DescribeAddress(zin::UserINIOptionsService().get()) + ", application " +
         DescribeAddress(zin::AppINIOptionsService().get());
}

// The leading std::string is needed because the lambda yields plain character pointers, which
// cannot be joined with +.
std::string DescribeOptionFiles() {
  const auto open = [](bool is_open) { return is_open ? "open" : "closed"; };
  return std::string("application ") + open(zin::AppIniOpen()) + ", machine " +
         open(zin::MacIniOpen()) + ", user " + open(zin::UsrIniOpen()) + ", folder '" +
         zin::AppIniFolder() + "'";
}

// The log file name function already returns text and serves as its own describer. The trace sink
// is read through its setter, so no sink is installed for the moment its description takes.
const StateCheckRegistration kChecks[] = {
    {"platform overrides", DescribePlatformOverrides},
    {"trace sink", [] { return DescribeInstalledCallback<zin::TraceSink>(&zin::SetTraceSink); }},
    {"log file name", &zin::LogFileName},
    {"scramble keys", DescribeScrambleKeys},
    {"option-file services", DescribeOptionServices},
    {"option files", DescribeOptionFiles},
};

}  // namespace
}  // namespace testsupport

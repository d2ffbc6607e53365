// The process-wide state of the administration dialogs that tests change:
// the server user lister of the new database module.
#include "commons/admin/ZinNewDatabaseDM.h"
#include "support/state/StateChecks.h"
#include "support/state/StateDescriptions.h"

namespace testsupport {
namespace {

const StateCheckRegistration kLister{
    "admin server user lister",
    [] { return DescribeInstalledCallback<zin::ServerUserLister>(&zin::SetServerUserLister); }};

}  // namespace
}  // namespace testsupport

// The process-wide state of the connection layer that tests change: the
// global connection module and rights module.
#include "commons/ibexpress/ZinIbxAuthDataModule.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "support/state/StateChecks.h"
#include "support/state/StateDescriptions.h"

namespace testsupport {
namespace {

const StateCheckRegistration kChecks[] = {
    {"ibexpress global connection module", [] { return DescribeAddress(zin::ZinIbxDataModule()); }},
    {"ibexpress global rights module", [] { return DescribeAddress(zin::ZinIbxAuthDataModule()); }},
};

}  // namespace
}  // namespace testsupport

// The process-wide state of the business rules that tests change: the
// cemetery data module, the workspace views, the table alerter and the
// administrator check of the options.
#include <functional>

#include "cem/rules/CEMDataModule.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMTableEvents.h"
#include "cem/rules/QVWorkspaceViews.h"
#include "support/state/StateChecks.h"
#include "support/state/StateDescriptions.h"

namespace testsupport {
namespace {

const StateCheckRegistration kChecks[] = {
    {"rules cemetery data module", [] { return DescribeAddress(cem::CEMDataModule()); }},
    {"rules workspace views", [] { return DescribeAddress(cem::WorkspaceViews()); }},
    {"rules table alerter", [] { return DescribeAddress(cem::CemTableAlerter()); }},
    {"rules option administrator check",
     [] {
       return DescribeInstalledCallback<std::function<bool()>>(&cem::TCEMOption::SetAuthAdminCheck);
     }},
};

}  // namespace
}  // namespace testsupport

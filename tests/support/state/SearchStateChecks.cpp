// The process-wide state of the searches that tests change: the main window
// context of the list searches and the secured-notes right of note searches.
#include "cem/search/CEMListSearch.h"
#include "cem/search/QVNoteSearchCriteria.h"
#include "support/state/StateChecks.h"
#include "support/state/StateDescriptions.h"

namespace testsupport {
namespace {

const StateCheckRegistration kChecks[] = {
    {"search main window context",
     [] {
       return DescribeSwapped<cem::ICEMMainFormContext*>(
           &cem::SetMainFormContext, [](const void* context) { return DescribeAddress(context); });
     }},
    {"search secured-notes check",
     [] {
       return DescribeInstalledCallback<cem::TQVNoteSearchCriteria::RightCheck>(
           &cem::TQVNoteSearchCriteria::SetSecuredNotesCheck);
     }},
};

}  // namespace
}  // namespace testsupport

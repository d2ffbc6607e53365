// The process-wide state of the searches that tests change: the secured-notes
// right of note searches.
#include "cem/search/QVNoteSearchCriteria.h"
#include "support/state/StateChecks.h"
#include "support/state/StateDescriptions.h"

namespace testsupport {
namespace {

const StateCheckRegistration kChecks[] = {
    {"search secured-notes check",
     [] {
       return DescribeInstalledCallback<cem::TQVNoteSearchCriteria::RightCheck>(
           &cem::TQVNoteSearchCriteria::SetSecuredNotesCheck);
     }},
};

}  // namespace
}  // namespace testsupport

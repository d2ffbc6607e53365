/*
 * Binds four class-name strings to form types, the two workspaces through the task-form registry
 * and the two searches through the plain one; lookups by name need it to have run.
 */
#include "cem/ui/people/QVPeopleWorkspaces.h"

#include "cem/ui/people/QVMCWFrm.h"
#include "cem/ui/people/QVMCWQuickSearchFrm.h"
#include "cem/ui/people/QVMOWFrm.h"
#include "cem/ui/people/QVMOWQuickSearchFrm.h"
#include "commons/ui/ZinFormClasses.h"

namespace cem {

void RegisterPeopleWorkspaceForms() {
  RegisterTaskFormClass<TQVMCWForm>("TQVMCWForm");
  RegisterTaskFormClass<TQVMOWForm>("TQVMOWForm");
  zin::RegisterFormClass<TQVMCWQuickSearchForm>("TQVMCWQuickSearchForm");
  zin::RegisterFormClass<TQVMOWQuickSearchForm>("TQVMOWQuickSearchForm");
}

}  // namespace cem

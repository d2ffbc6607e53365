/*
 * Registers two workspace forms and their two quick search forms under strings equal to their
 * class names; the workspaces use a different registration call from the quick searches.
 */
#include "cem/ui/QVPeopleWorkspaces.h"

#include "cem/ui/QVMCWFrm.h"
#include "cem/ui/QVMCWQuickSearchFrm.h"
#include "cem/ui/QVMOWFrm.h"
#include "cem/ui/QVMOWQuickSearchFrm.h"
#include "commons/ui/ZinFormClasses.h"

namespace cem {

void RegisterPeopleWorkspaceForms() {
  RegisterTaskFormClass<TQVMCWForm>("TQVMCWForm");
  RegisterTaskFormClass<TQVMOWForm>("TQVMOWForm");
  zin::RegisterFormClass<TQVMCWQuickSearchForm>("TQVMCWQuickSearchForm");
  zin::RegisterFormClass<TQVMOWQuickSearchForm>("TQVMOWQuickSearchForm");
}

}  // namespace cem

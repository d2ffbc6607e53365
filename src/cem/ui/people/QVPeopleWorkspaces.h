// Registration of the people workspaces: the contacts workspace
// "TQVMCWForm" and the occupants workspace "TQVMOWForm" as task forms, and
// their quick searches "TQVMCWQuickSearchForm" and "TQVMOWQuickSearchForm"
// as form classes, so that the main window finds them by name. The main
// window calls it once at start; calling it again replaces the same
// entries. UI thread only.
#pragma once

namespace cem {

void RegisterPeopleWorkspaceForms();

}  // namespace cem

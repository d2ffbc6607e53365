// Makes the filter dialogs available by class name through the form-class
// registry, so that a window can ask for a filter without knowing its unit.
// Call once on the UI thread at start-up; calling again re-registers.
#pragma once

namespace cem {

void RegisterFilterForms();

}  // namespace cem

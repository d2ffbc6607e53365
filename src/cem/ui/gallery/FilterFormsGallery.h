// The filter dialogs and their frames, filled from the open global store,
// one picture per page of the graves filter (scripts/screens).
#pragma once

#include <QString>

namespace cem {

// Writes the pictures into `folder`; false when one could not be written.
bool RenderFilterForms(const QString& folder);

}  // namespace cem

// The contact genealogy frame, pictured with a sample family (scripts/screens).
#pragma once

#include <QString>

namespace cem {

// Writes the pictures into `folder`; false when one could not be written.
bool RenderAssignScreens(const QString& folder);

}  // namespace cem

// The overview page, the graves header and the navigation buttons, pictured
// with sample links and texts (scripts/screens).
#pragma once

#include <QString>

namespace cem {

// Writes the pictures into `folder`; false when one could not be written.
bool RenderOverviewScreens(const QString& folder);

}  // namespace cem

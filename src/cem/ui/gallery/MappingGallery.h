// The scanned-map view with marked graves and a range, its map choice and
// its print options, pictured over a drawn sample plan (scripts/screens).
#pragma once

#include <QString>

namespace cem {

// Writes the pictures into `folder`; false when one could not be written.
bool RenderMappingScreens(const QString& folder);

}  // namespace cem

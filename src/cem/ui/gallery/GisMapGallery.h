// The cemetery map views over the demo database and its geodatabase.
#pragma once

#include <QString>

namespace cem {

// Writes the pictures into `folder`; false when one could not be written.
bool RenderGisMaps(const QString& folder);

}  // namespace cem

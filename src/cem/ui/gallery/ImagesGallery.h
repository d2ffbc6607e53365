// The graves workspace's images page with a photograph and a document
// attached (scripts/screens).
#pragma once

#include <QString>

namespace cem {

// Writes the picture into `folder`; false when it could not be written.
bool RenderGraveImages(const QString& folder);

}  // namespace cem

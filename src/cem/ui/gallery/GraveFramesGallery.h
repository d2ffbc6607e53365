// The grave workspace's General, Care Plan and User Fields pages, each
// bound to the first grave of the open global store (scripts/screens).
#pragma once

#include <QString>

namespace cem {

// Writes the pictures into `folder`; false when one could not be written
// or the store holds no grave.
bool RenderGraveFrames(const QString& folder);

}  // namespace cem

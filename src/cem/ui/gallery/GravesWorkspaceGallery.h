// The graves workspace over the open global store, pictured with its list
// and with the first grave's detail, and its quick search beside it
// (scripts/screens).
#pragma once

#include <QString>

namespace cem {

// Writes the pictures into `folder`; false when one could not be written.
bool RenderGravesWorkspace(const QString& folder);

}  // namespace cem

// The grave's deed and notes pages and the two note dialogs, filled from a
// grave of the open global store (scripts/screens).
#pragma once

#include <QString>

namespace cem {

// Writes the pictures into `folder`; false when one could not be written.
bool RenderDeedNotes(const QString& folder);

}  // namespace cem

// The new owner/contact quick entry, filled from the open global store with
// a typed name, its address, genealogy and a note, pictured on its first,
// genealogy and notes pages (scripts/screens).
#pragma once

#include <QString>

namespace cem {

// Writes the pictures into `folder`; false when one could not be written.
bool RenderQuickEntry(const QString& folder);

}  // namespace cem

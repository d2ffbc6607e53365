// The lookup lists of graves, cemeteries, owners, causes of death, service
// items and note categories, filled from the open global store, each
// pictured with its list open (scripts/screens).
#pragma once

#include <QString>

namespace cem {

// Writes the pictures into `folder`; false when one could not be written.
bool RenderLookupCombos(const QString& folder);

}  // namespace cem

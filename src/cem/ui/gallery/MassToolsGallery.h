// The mass data entry form and the pages of the mass edit wizard, filled
// from the open global store (scripts/screens). Nothing is written.
#pragma once

#include <QString>

namespace cem {

// Writes the pictures into `folder`; false when one could not be written.
bool RenderMassTools(const QString& folder);

}  // namespace cem

// The web GIS map frame as a workspace shows it before a GIS address is set
// up, over the open global store (scripts/screens). Nothing is loaded from
// the network and nothing is written.
#pragma once

#include <QString>

namespace cem {

// Writes the picture into `folder`; false when it could not be written.
bool RenderWebGis(const QString& folder);

}  // namespace cem

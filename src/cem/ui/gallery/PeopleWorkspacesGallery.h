// The contacts and occupants workspaces over the open global store, each
// pictured twice: with its list open and showing its first record
// (scripts/screens).
#pragma once

#include <QString>

namespace cem {

// Writes the pictures into `folder`; false when one could not be written.
bool RenderPeopleWorkspaces(const QString& folder);

}  // namespace cem

// The new occupant record form, opened as a grave's occupants grid opens it
// for a typed name and as the assign tool opens it for a contact, over the
// open global store (scripts/screens).
#pragma once

#include <QString>

namespace cem {

// Writes the pictures into `folder`; false when one could not be written.
bool RenderNewOccupant(const QString& folder);

}  // namespace cem

// The pop-up and key-up events of a drop-down edit (a QComboBox), for the
// lookup configurations that fill a box when its list opens or read more
// while the person types, and the refill that leaves the typed text alone.
//
// Each box gets one hook object (a child of the box, found again on the
// next call), so configuring a box again replaces its handlers rather than
// adding to them. The pop-up handler runs before the list opens: through the
// box's own pop-up fill (TZinKeyedComboBox), or, for a plain box, when its
// arrow is clicked or F4 or Alt+Up/Down is pressed. UI thread only.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QKeyEvent;

namespace cem {

using ComboPopupHandler = std::function<void(QComboBox* box)>;
using ComboKeyUpHandler = std::function<void(QComboBox* box, int key)>;

// An empty handler removes the box's handler.
void SetComboPopupHandler(QComboBox* box, ComboPopupHandler handler);
void SetComboKeyUpHandler(QComboBox* box, ComboKeyUpHandler handler);

// Replaces the box's items (text and item data) while the person keeps what
// the edit shows and where the cursor stands; no item is selected after.
void ReplaceComboItems(QComboBox* box, const std::vector<std::pair<QString, QVariant>>& items);

}  // namespace cem

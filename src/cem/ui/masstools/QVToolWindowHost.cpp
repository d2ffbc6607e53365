/*
 * Climbs from a widget through its parents to the nearest one that implements the host interface,
 * and hands out that host or its store.
 */
#include "cem/ui/masstools/QVToolWindowHost.h"

#include <QWidget>

#include "rtl/Exceptions.h"

namespace cem {

IQVToolWindowHost* FindToolWindowHost(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    // A run-time cross-cast, since the interface does not derive from QWidget.
    if (auto* host = dynamic_cast<IQVToolWindowHost*>(w)) return host;
  }
  return nullptr;
}

TStorage& ToolHostStoreOf(QWidget* widget) {
  IQVToolWindowHost* host = FindToolWindowHost(widget);
  ZIN_ASSERT(host != nullptr, "The tool window has no host to take the cemetery data store from");
  return host->ToolHostStore();
}

}  // namespace cem

#include "cem/ui/masstools/QVToolWindowHost.h"

#include <QWidget>

namespace cem {

IQVToolWindowHost* FindToolWindowHost(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (auto* host = dynamic_cast<IQVToolWindowHost*>(w)) return host;
  }
  return nullptr;
}

}  // namespace cem

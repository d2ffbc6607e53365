#include "cem/ui/base/CEMEventPump.h"

#include "cem/rules/CEMDataModule.h"
#include "commons/ui/ZinExceptionHandler.h"

namespace cem {

TCEMEventPump::TCEMEventPump(TCEMDataModule& data_module, QObject* parent,
                             std::chrono::milliseconds interval)
    : QObject(parent), FDataModule(data_module) {
  FTimer.setInterval(interval);
  // A reload that fails (a lost connection) is shown to the person; the
  // pump goes on with the next round.
  connect(&FTimer, &QTimer::timeout, this, zin::GuardedSlot([this] { Pump(); }));
}

int TCEMEventPump::Pump() { return FDataModule.ProcessEvents(); }

}  // namespace cem

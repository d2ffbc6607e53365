/*
 * Ties a lookup list to its table's event: the constructor routes the observer's change notice to
 * the framework's ObserverChanged, and EventNameOf recovers the event name from the sender.
 */
#include "cem/ui/lookup/LookupComboConfigure.h"

#include "cem/ddl/CEMTableObserver.h"

namespace cem {

LookupComboConfigure::LookupComboConfigure(std::string event_name)
    : FEventName(std::move(event_name)) {
  SetEventName(FEventName);
  TableObserver().SetOnChange(
      [this](zin::TCEMObserver& observer) { zin::TZinComboConfigure::ObserverChanged(&observer); });
}

std::string LookupComboConfigure::EventNameOf(const rtl::TObject* sender) {
  const auto* observer = dynamic_cast<const zin::TCEMObserver*>(sender);
  return observer ? observer->EventName() : std::string();
}

}  // namespace cem

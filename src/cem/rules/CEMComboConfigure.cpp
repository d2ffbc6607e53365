/*
 * Ties one table observer to the alerter and passes its change on to the subscribers. The observer
 * is enabled before it is added and disabled after it is taken out. A change first resets the
 * count, then runs the handlers.
 */
#include "cem/rules/CEMComboConfigure.h"

#include "cem/rules/CEMTableEvents.h"

namespace cem {

TCEMComboConfigure::TCEMComboConfigure() : FTableObserver(std::make_unique<zin::TCEMObserver>()) {
  FTableObserver->SetEnabled(false);
  FTableObserver->SetOnChange([this](zin::TCEMObserver&) { ObserverChanged(); });
}

TCEMComboConfigure::~TCEMComboConfigure() {
  // The alerter is given a plain pointer, so the observer must leave it before the unique_ptr
  // frees it.
  if (zin::TCEMTableAlerter* alerter = CemTableAlerter()) {
    alerter->UnRegisterObserver(FTableObserver.get());
  }
}

void TCEMComboConfigure::RegisterObserver() {
  FTableObserver->SetEnabled(true);
  if (zin::TCEMTableAlerter* alerter = CemTableAlerter()) {
    alerter->RegisterObserver(FTableObserver.get());
  }
}

void TCEMComboConfigure::UnregisterObserver() {
  if (zin::TCEMTableAlerter* alerter = CemTableAlerter()) {
    alerter->UnRegisterObserver(FTableObserver.get());
  }
  FTableObserver->SetEnabled(false);
}

int TCEMComboConfigure::Subscribe(TReloadHandler handler) {
  // The first handle is 1, so 0 can stand for no subscription.
  subscribers_.emplace_back(++next_handle_, std::move(handler));
  return next_handle_;
}

void TCEMComboConfigure::Unsubscribe(int handle) {
  std::erase_if(subscribers_, [handle](const auto& entry) { return entry.first == handle; });
}

void TCEMComboConfigure::ObserverChanged() {
  FRecordCount = -1;
  // A copy: a screen may unsubscribe while it reloads.
  const auto subscribers = subscribers_;
  for (const auto& [handle, reload] : subscribers) {
    if (reload) reload();
  }
}

}  // namespace cem

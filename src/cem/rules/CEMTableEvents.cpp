/*
 * Relays database events to a table alerter and keeps one process-wide pointer to the alerter in
 * use. Construction saves the pointer it finds and installs its own; destruction puts the saved
 * one back. Until Start has registered a listener, ProcessEvents returns 0 and WaitForEvents
 * returns false.
 */
#include "cem/rules/CEMTableEvents.h"

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBEvents.h"

namespace cem {

namespace {

zin::TCEMTableAlerter*& InstalledAlerter() {
  static zin::TCEMTableAlerter* alerter = nullptr;
  return alerter;
}

}  // namespace

zin::TCEMTableAlerter* CemTableAlerter() { return InstalledAlerter(); }

TCEMTableEvents::TCEMTableEvents() : previous_(InstalledAlerter()) {
  InstalledAlerter() = &alerter_;
}

TCEMTableEvents::~TCEMTableEvents() {
  Stop();
  // Skipped when another object's alerter has been installed since, so that one stays in place.
  if (InstalledAlerter() == &alerter_) InstalledAlerter() = previous_;
}

void TCEMTableEvents::Start(ibx::TIBDatabase& database,
                            const std::vector<std::string>& event_names) {
  Stop();
  auto events = std::make_unique<ibx::TIBEvents>(&database);
  for (const std::string& name : event_names) events->Events().Add(name);
  events->SetOnEventAlert([this](const std::string& event_name, int /*count*/) {
    if (on_event_) {
      on_event_(event_name);
    } else {
      alerter_.Change(event_name);
    }
  });
  events->RegisterEvents();
  // Kept only once registration has succeeded; an exception above destroys the local listener and
  // leaves events_ empty.
  events_ = std::move(events);
}

void TCEMTableEvents::Stop() noexcept {
  if (events_) events_->UnRegisterEvents();
  events_.reset();
}

int TCEMTableEvents::ProcessEvents() { return events_ ? events_->ProcessEvents() : 0; }

bool TCEMTableEvents::WaitForEvents(std::chrono::milliseconds timeout) {
  return events_ && events_->WaitForEvents(timeout);
}

}  // namespace cem

// The cemetery database's table-change events, delivered to table observers.
//
// Every cached table posts a database event named after it in lower case
// when its rows change. `TCEMTableEvents` listens to the events it is told
// on the store's connection and passes each one that arrived to its
// `TCEMTableAlerter` when the owner calls `ProcessEvents` (from its own loop
// or timer), so observers always run on the owner's thread. While an object
// lives, its alerter is the process's cemetery table alerter
// (`CemTableAlerter`), where the lookup lists register their observers.
//
// Owns its alerter; borrows the database, which must stay connected while
// events are registered. One thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/CEMTableObserver.h"

namespace ibx {
class TIBDatabase;
class TIBEvents;
}  // namespace ibx

namespace cem {

// The alerter of the living TCEMTableEvents, or nullptr (no cemetery data
// module, as in the console exporter).
zin::TCEMTableAlerter* CemTableAlerter();

class TCEMTableEvents {
 public:
  // Installs its alerter as the process's table alerter.
  TCEMTableEvents();
  // Unregisters the events and uninstalls the alerter.
  ~TCEMTableEvents();
  TCEMTableEvents(const TCEMTableEvents&) = delete;
  TCEMTableEvents& operator=(const TCEMTableEvents&) = delete;

  zin::TCEMTableAlerter& Alerter() { return alerter_; }
  // Takes each arrived event in place of the alerter (the handler passes it
  // on); without one the alerter is told directly.
  void SetOnEventAlert(std::function<void(const std::string&)> handler) {
    on_event_ = std::move(handler);
  }

  // Listens to `event_names` on `database` (connected). Database errors
  // propagate and leave nothing registered.
  void Start(ibx::TIBDatabase& database, const std::vector<std::string>& event_names);
  void Stop() noexcept;
  // Passes the events that arrived since the last call to the alerter;
  // returns how many there were.
  int ProcessEvents();
  // Waits until an answer of the server is ready for ProcessEvents.
  bool WaitForEvents(std::chrono::milliseconds timeout);

 private:
  zin::TCEMTableAlerter alerter_;
  std::unique_ptr<ibx::TIBEvents> events_;
  zin::TCEMTableAlerter* previous_ = nullptr;
  std::function<void(const std::string&)> on_event_;
};

}  // namespace cem

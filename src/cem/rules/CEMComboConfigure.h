// The table-change side of the cemetery's lookup-list configurations.
//
// A lookup list (a combo's items) is read from a table and must be read
// again when that table changes. `TCEMComboConfigure` owns one table
// observer named after the table's database event; while registered (after
// a user logged in) the observer sits in the cemetery table alerter
// (`CemTableAlerter`, CEMTableEvents.h) and, when the event fires, marks the
// list as not loaded and asks every subscribed screen to reload its combos.
// The combo boxes themselves belong to the desktop, which subscribes here.
//
// A configuration owns its observer and borrows the alerter, which must not
// go before it unregisters. One thread, the store's.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/CEMTableObserver.h"

namespace cem {

class TCEMComboConfigure {
 public:
  using TReloadHandler = std::function<void()>;

  // A disabled observer whose change runs ObserverChanged; the event name is
  // set by the subclass.
  TCEMComboConfigure();
  // Takes the observer out of the alerter, if there is one.
  virtual ~TCEMComboConfigure();
  TCEMComboConfigure(const TCEMComboConfigure&) = delete;
  TCEMComboConfigure& operator=(const TCEMComboConfigure&) = delete;

  // Enables the observer and, when a table alerter exists, adds it (once).
  void RegisterObserver();
  // Takes the observer out of the alerter, when one exists, then disables it.
  void UnregisterObserver();

  // The number of items loaded, -1 while not loaded.
  int RecordCount() const { return FRecordCount; }
  void SetRecordCount(int count) { FRecordCount = count; }
  // Screens that show a combo of this list; called, in subscription order,
  // when the table changed. Returns a handle that ends the subscription.
  int Subscribe(TReloadHandler handler);
  void Unsubscribe(int handle);
  // Marks the list as not loaded and asks every subscriber to reload.
  void ObserverChanged();

  zin::TCEMObserver& TableObserver() { return *FTableObserver; }

 protected:
  void SetEventName(std::string name) { FTableObserver->SetEventName(std::move(name)); }

 private:
  std::unique_ptr<zin::TCEMObserver> FTableObserver;
  int FRecordCount = -1;
  int next_handle_ = 0;
  std::vector<std::pair<int, TReloadHandler>> subscribers_;
};

}  // namespace cem

// The base of the desktop's lookup-list configurations: one long-lived
// object per list (a global instance), which knows the list's source and
// sets up each kind of control that shows it, and which watches its table's
// database event.
//
// It is both the cemetery's table-change side (TCEMComboConfigure: the
// observer registered with the table alerter after log-in) and the
// framework's configuration (zin::TZinComboConfigure: the row count and the
// screens subscribed to reload). When the table's event arrives the count
// is forgotten and every subscribed screen (zin::IZinReload) is told, in
// subscription order, with the firing observer as the sender; the screen
// compares EventNameOf(sender) with the EventName of each configuration it
// used and reloads the matching controls.
//
// It reads the store it was last given (LookupStore.h).
//
// Borrows the controls it configures and the store; owns its observer. UI
// thread only.
#pragma once

#include <string>

#include "cem/rules/CEMComboConfigure.h"
#include "cem/ui/lookup/LookupStore.h"
#include "commons/ui/ZinComboList.h"

namespace cem {

class LookupComboConfigure : public TCEMComboConfigure,
                             public zin::TZinComboConfigure,
                             public LookupStore {
 public:
  // `event_name`: the table's event, in lower case.
  explicit LookupComboConfigure(std::string event_name);

  // The table event this list reacts to.
  const std::string& EventName() const { return FEventName; }
  // The event name of the observer that told a screen of a change; empty
  // for any other sender.
  static std::string EventNameOf(const rtl::TObject* sender);

  // The count and the reload subscribers are the framework's.
  using zin::TZinComboConfigure::ObserverChanged;
  using zin::TZinComboConfigure::RecordCount;

 protected:
  using zin::TZinComboConfigure::SetRecordCount;

 private:
  // The table observer tells the framework's subscribers only; the plain
  // handlers of the cemetery base would never be called.
  using TCEMComboConfigure::Subscribe;
  using TCEMComboConfigure::Unsubscribe;

  std::string FEventName;
};

}  // namespace cem

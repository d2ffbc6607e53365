// What the framework's caption colouring of required and alert fields asks
// of the cemetery: whether the global store is open, the main window's
// current task, the rule of a property for a kind of record (the process's
// rule cache `QVReqAlerts`, filled when a database is opened) and the two
// colours of the options row.
//
// `RequiredAlertRules()` is the process's instance; the main window tells it
// its current task through `SetTaskIndexSource`. `RequiredAlertColors()`
// colours the captions of the forms the main window shows, by that task;
// a form that always stands for one kind of record makes its own
// `zin::TQVRequiredAlertControlColors` over the same rules with the kind as
// its `ViewIndexOverride`. UI thread only.
#pragma once

#include <QColor>
#include <functional>
#include <string>

#include "commons/ui/ZinSetControlColors.h"
#include "commons/utils/ZinStringsUrl.h"

namespace cem {

// A colour as the database keeps it (red in the low byte; the top bit names
// a system colour, given in the built-in light scheme).
QColor QColorOfTColor(zin::TColor color);

class CEMRequiredAlertRules : public zin::IZinRequiredAlertRules {
 public:
  CEMRequiredAlertRules() = default;
  CEMRequiredAlertRules(const CEMRequiredAlertRules&) = delete;
  CEMRequiredAlertRules& operator=(const CEMRequiredAlertRules&) = delete;

  // Whether the global store is open.
  bool StoreOpen() const override;
  // The task the source answers; 0 (no task) without a source.
  int TaskIndex() const override;
  // The cached rule of `property` (compared upper-cased) for `object_id`:
  // "y" required, "a" alert, anything else or no rule none.
  Choice ChoiceFor(int object_id, const std::string& property) const override;
  // The options row's colours; the store must be open (the row is read
  // through it, and a database without one raises EAssertionFailed).
  QColor RequiredColor() const override;
  QColor AlertColor() const override;

  // Where the main window's current task (1 graves, 2 contacts, 3 occupants)
  // is read; an empty function removes the source. Returns the one replaced.
  std::function<int()> SetTaskIndexSource(std::function<int()> source);

 private:
  std::function<int()> task_index_;
};

CEMRequiredAlertRules& RequiredAlertRules();
zin::TQVRequiredAlertControlColors& RequiredAlertColors();

}  // namespace cem

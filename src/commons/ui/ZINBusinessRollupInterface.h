// What a browse/edit task form asks of the main window, and what the main
// window asks of a task form.
//
// The application has one mode (viewing, editing or adding a record), held by
// the main window; task forms read and set it through
// `IZINBusinessRollupFormContext`, which the main window implements and hands
// to each task form it hosts (borrowed). Before the main window opens another
// task it asks the current form through `IZinCloseWarning`.
// UI thread only.
#pragma once

#include <string>

#include "commons/ui/ZINTypes.h"

namespace zin {

class IZINBusinessRollupFormContext {
 public:
  virtual ~IZINBusinessRollupFormContext() = default;
  virtual void SetMode(TMode value) = 0;
  virtual TMode GetMode() const = 0;
  // The main window saves or drops the changes of every open task form.
  virtual void CancelUpdatesForTaskForms() = 0;
  virtual void ApplyUpdatesForTaskForms() = 0;
};

class IZinCloseWarning {
 public:
  virtual ~IZinCloseWarning() = default;
  // False, with the reason in `msg`, while a record is being edited or added.
  virtual bool CanLeaveForm(std::string& msg) = 0;
};

}  // namespace zin

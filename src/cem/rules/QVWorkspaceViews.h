// What the business rules ask of the desktop's main window: the captions of
// the workspace views (its step list), switching to a view, and the edit
// state of the current workspace. The desktop installs its main window;
// without one (programs without windows) captions are empty, switching does
// nothing and the mode is view mode.
#pragma once

#include <string>

#include "cem/rules/CEMRuleSupport.h"

namespace cem {

class IQVWorkspaceViews {
 public:
  virtual ~IQVWorkspaceViews() = default;
  // Line `index` of the step list; empty when there is none.
  virtual std::string StepCaption(int index) const = 0;
  // Selects the step `index` and runs its click handler.
  virtual void SwitchToView(int index) = 0;
  virtual TMode Mode() const = 0;
};

// The installed main window (borrowed), or nullptr.
IQVWorkspaceViews* WorkspaceViews();
// Installs `views` and returns the one it replaces. The desktop's main
// window installs itself while it lives; tests install their own.
IQVWorkspaceViews* SetWorkspaceViews(IQVWorkspaceViews* views);

}  // namespace cem

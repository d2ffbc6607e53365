// What the grave workspace's frames ask of the desktop's main window: its
// mode (view, edit, add) and the opening of another workspace as a
// secondary form over the current one, by registered class name, positioned
// on a key. The main window (or the workspace on its behalf) gives a frame
// an implementation; a frame without one stays in view mode and opens
// nothing. The implementation is borrowed. UI thread only.
#pragma once

#include <string>

#include "cem/rules/CEMRuleSupport.h"

namespace cem {

class TZinPKInfo;

class IQVMainFormLink {
 public:
  virtual ~IQVMainFormLink() = default;
  virtual TMode Mode() const = 0;
  // Opens the form of class `class_name` as the secondary form, at the
  // record of `pk_info`.
  virtual void LoadSecondaryFormClassName(const std::string& class_name,
                                          const TZinPKInfo& pk_info) = 0;
};

}  // namespace cem

// What the tool windows that change many graves at once (mass data entry,
// mass edit) ask of the main window: its mode, the task form it hosts, a
// save before they open and a reload of the task forms after they changed
// the database, and the store of the session. The main window implements it; a tool finds it among
// its owner and the owner's parents. A tool without a host behaves as if the main window were in
// view mode and reloads nothing; it is then given its store by whoever makes it. UI thread only.
#pragma once

#include <string>

#include "cem/rules/CEMRuleSupport.h"

class QWidget;

namespace cem {

class IQVMassEditBackup;
class TStorage;

class IQVToolWindowHost {
 public:
  virtual ~IQVToolWindowHost() = default;
  virtual TMode ToolHostMode() const = 0;
  // The hosted task form, or nullptr.
  virtual QWidget* ToolHostActiveForm() const = 0;
  // The alias of the open database (the backup names it).
  virtual std::string ToolHostAliasName() const = 0;
  virtual void ToolHostSaveBeforeOpen() = 0;
  // The task forms read again; with `invalidate_view` their view services too.
  virtual void ToolHostReload(bool invalidate_view) = 0;
  // The archive service the mass edit backs the database up with (borrowed;
  // nullptr: none).
  virtual IQVMassEditBackup* ToolHostBackup() = 0;
  // The store of the open session, which the tools read and change.
  virtual TStorage& ToolHostStore() = 0;
};

// The first of `widget` and its parents that is a tool-window host; nullptr
// when none is.
IQVToolWindowHost* FindToolWindowHost(QWidget* widget);
// The store of the host of `widget`; raises EAssertionFailed when none is
// found.
TStorage& ToolHostStoreOf(QWidget* widget);

}  // namespace cem

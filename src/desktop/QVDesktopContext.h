// The desktop's application context: the one object that holds what the
// program's parts work with while its main window lives.
//
// The main window makes it when it is made and frees it when it goes. It
// refers to the process's cemetery store, answers with the rights module the
// window installs at each log-in (the one every rights predicate asks), and
// owns the services the window installs around the store: the data module
// (made at the first log-in, connected and closed at each log-in and log-out)
// and the event pump that passes the data module's database events on
// between the person's actions. The task forms the window hosts reach it
// through cem::ICEMTaskFormHost::Context; the program's main hands its store
// to the map views and map pictures it installs. UI thread only.
#pragma once

#include <memory>

#include "cem/rules/CEMAppContext.h"

class QObject;

namespace cem {
class TCEMEventPump;
}  // namespace cem

namespace zin {

class DesktopContext final : public cem::AppContext {
 public:
  // Borrows `store`, which outlives the context.
  explicit DesktopContext(cem::TStorage& store);
  ~DesktopContext() override;

  cem::TStorage& Store() const override { return store_; }
  TZinIbxAuthDataModule* Rights() const override;
  cem::TCEMDataModule* DataModule() const override { return data_module_.get(); }

  // The data module on Store(), made at the first call.
  cem::TCEMDataModule& NeedDataModule();
  // The event pump of the data module, made at the first call (after the
  // data module) as a QObject child of `parent`, which must outlive the context.
  cem::TCEMEventPump& NeedEventPump(QObject* parent);
  // The event pump, or nullptr before the first NeedEventPump.
  cem::TCEMEventPump* EventPump() const { return event_pump_.get(); }

 private:
  cem::TStorage& store_;
  // The pump borrows the data module, so it is declared after it and goes first.
  std::unique_ptr<cem::TCEMDataModule> data_module_;
  std::unique_ptr<cem::TCEMEventPump> event_pump_;
};

}  // namespace zin

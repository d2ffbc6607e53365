/*
 * Makes the desktop's data module and event pump on first request and returns the same objects
 * afterwards.
 */
#include "desktop/QVDesktopContext.h"

#include "cem/rules/CEMDataModule.h"
#include "cem/ui/base/CEMEventPump.h"
#include "commons/ibexpress/ZinIbxAuthDataModule.h"

namespace zin {

DesktopContext::DesktopContext(cem::TStorage& store) : store_(store) {}

DesktopContext::~DesktopContext() = default;

TZinIbxAuthDataModule* DesktopContext::Rights() const { return ZinIbxAuthDataModule(); }

cem::TCEMDataModule& DesktopContext::NeedDataModule() {
  if (!data_module_) data_module_ = std::make_unique<cem::TCEMDataModule>(store_);
  return *data_module_;
}

cem::TCEMEventPump& DesktopContext::NeedEventPump(QObject* parent) {
  // NeedDataModule runs as an argument, so the module exists before the pump. A later call's
  // parent is ignored.
  if (!event_pump_) event_pump_ = std::make_unique<cem::TCEMEventPump>(NeedDataModule(), parent);
  return *event_pump_;
}

}  // namespace zin

/*
 * Loads three map choices from the user's INI options into one lazily made object and writes them
 * back on Save. The object reads the options in its constructor only, so later changes to the INI
 * reach it only after FreeEsriUserOptions and a new EsriUserOptions call.
 */
#include "cem/rules/qvEsriUserOptionsBusinessRules.h"

#include <memory>

#include "commons/utils/ZinINIOptionsService.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

// The static holds a pointer, not the object itself, so that it can be emptied and filled again
// during the run.
std::unique_ptr<TEsriUserOptionsBO>& Instance() {
  static std::unique_ptr<TEsriUserOptionsBO> instance;
  return instance;
}

}  // namespace

TEsriUserOptionsBO::TEsriUserOptionsBO() {
  const auto service = zin::UserINIOptionsService();
  if (!service) return;
  zin::TCustomIniFile& ini = service->GetINI();
  FUseESRI = ini.ReadBool(kSection, kUseEsriKey, false);
  FEsriMapFloating = ini.ReadBool(kSection, kFloatingMapKey, false);
  FZoomToGrave = ini.ReadBool(kSection, kZoomToGraveKey, false);
}

// Setters change memory only; nothing reaches the INI until this runs.
void TEsriUserOptionsBO::Save() const {
  const auto service = zin::UserINIOptionsService();
  if (!service) throw rtl::Exception("Cannot store the map options: no user options are open");
  zin::TCustomIniFile& ini = service->GetINI();
  ini.WriteBool(kSection, kUseEsriKey, FUseESRI);
  ini.WriteBool(kSection, kFloatingMapKey, FEsriMapFloating);
  ini.WriteBool(kSection, kZoomToGraveKey, FZoomToGrave);
  ini.UpdateFile();
}

// The reference is valid until FreeEsriUserOptions; fetch it anew after that instead of keeping
// it.
TEsriUserOptionsBO& EsriUserOptions() {
  auto& instance = Instance();
  if (!instance) instance = std::make_unique<TEsriUserOptionsBO>();
  return *instance;
}

void FreeEsriUserOptions() { Instance().reset(); }

}  // namespace cem

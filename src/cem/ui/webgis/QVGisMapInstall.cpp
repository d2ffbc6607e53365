/*
 * Prepares the browser's process-wide settings before the application object exists, and registers
 * a factory that reads the options on each call, so a changed address applies to the next view
 * created.
 */
#include "cem/ui/webgis/QVGisMapInstall.h"

#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <string>

#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/ui/maps/QVMapViewFactory.h"
#include "cem/ui/webgis/QVGisMapFrme.h"

namespace cem {

void InstallWebGisMapView() {
  SetMapViewFactory([](QWidget* parent, IMappingHost&, TStorage& store) -> TQVMapView {
    const TCEMOption* options = TCEMOption::find(store);
    if (options == nullptr) return {};
    const std::string url = options->GetGisUrlStr();
    // An empty or whitespace-only address gives npos and counts as not set.
    const bool blank = url.find_first_not_of(" \t\r\n") == std::string::npos;
    if (blank) return {};
    auto* frame = new TQVGisMapFrame(parent, store);
    return TQVMapView{frame, frame};
  });
}

void PrepareWebGisBeforeApplication() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (geteuid() != 0) return;
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (flags.contains("--no-sandbox")) return;
  // Flags are separated by spaces: "--a" becomes "--a --no-sandbox", keeping what the environment
  // already held.
  if (!flags.isEmpty()) flags += ' ';
  flags += "--no-sandbox";
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

}  // namespace cem

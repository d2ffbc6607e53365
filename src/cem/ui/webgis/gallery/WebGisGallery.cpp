// The web GIS map frame as a workspace shows it before a GIS address is set
// up, over a copy of the demo database. Nothing is loaded from the network
// and nothing is written.
//
//   cem_ui_webgis_gallery <output folder> <database>   (scripts/screens)
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <exception>
#include <string>

#include "cem/ui/gallery/GalleryStore.h"
#include "cem/ui/webgis/QVGisMapFrme.h"
#include "cem/ui/webgis/QVGisMapInstall.h"
#include "commons/ui/gallery/ScreenshotFile.h"

int main(int argc, char** argv) {
  cem::PrepareWebGisBeforeApplication();
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("screens");
  QDir().mkpath(folder);
  try {
    if (argc > 2) {
      cem::OpenGalleryStore(argv[2]);
    }
    cem::TQVGisMapFrame frame(nullptr, *cem::CemStorage());
    frame.resize(640, 360);
    return zin::screens::SaveWidget(frame, folder, "web-gis-frame") ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cem_ui_webgis_gallery: %s\n", e.what());
    return 1;
  }
}

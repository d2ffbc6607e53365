// The cemetery map views over the demo database and its geodatabase, as
// PNG files (scripts/screens):
//
//   cem_gis_map_gallery <output folder> <demo database>
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <exception>

#include "cem/ddl/CEMDao.h"
#include "cem/gis/map/QVEsriPrintPreviewFrm.h"
#include "cem/gis/map/QVMapIdentifyFrm.h"
#include "cem/gis/map/QVMapPicture.h"
#include "cem/gis/map/QvEsriMapFrm.h"
#include "cem/ui/gallery/GalleryStore.h"
#include "commons/ui/gallery/ScreenshotFile.h"

namespace cem {

// The map form on Oak Hill's graves with two graves picked (and with its
// transparency panel open), its print preview with one grave's callout, the
// identify window on a grave, and the report's map picture of a grave.
bool RenderGisMaps(const QString& folder) {
  try {
    TStorage& store = *CemStorage();
    TQvEsriMapForm form(store);
    form.resize(1000, 560);
    form.LoadMap("OAK");
    form.show();
    QApplication::processEvents();
    form.Canvas().ZoomToFull(1.05);
    const std::vector<std::int32_t> ids = form.Canvas().GeoIds();
    if (ids.size() > 2) form.Canvas().SetSelection({ids[0], ids[1]}, false);
    bool ok = zin::screens::SaveWidget(form, folder, "gis-map-form");
    form.ToggleTransparencyPanel();
    QApplication::processEvents();
    ok &= zin::screens::SaveWidget(form, folder, "gis-map-transparency");
    form.ToggleTransparencyPanel();

    if (!ids.empty()) form.Canvas().SetSelection({ids[0]}, false);
    TQVEsriPrintPreviewForm preview(store);
    preview.resize(760, 760);
    preview.show();
    QApplication::processEvents();
    preview.InitFromMapUtilities(form.MapUtilities(), form.Canvas(), true);
    ok &= zin::screens::SaveWidget(preview, folder, "gis-map-print-preview");

    if (!ids.empty()) {
      form.SetCurrentTool(mmIdentify);
      form.IdentifyAt(form.Canvas().GraveExtent(ids[0]).center());
      if (TQVMapIdentifyForm* identify = form.IdentifyWindow()) {
        QApplication::processEvents();
        ok &= zin::screens::SaveWidget(*identify, folder, "gis-map-identify");
      }
    }

    if (!ids.empty()) {
      const QImage picture = RenderMapPicture(store, "OAK", ids[0], "", 3, 2, -90);
      ok &= picture.save(QDir(folder).filePath("gis-map-picture.png"));
    }
    return ok;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cem_ui_gallery: the GIS map: %s\n", e.what());
    return false;
  }
}

}  // namespace cem

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("screens");
  QDir().mkpath(folder);
  if (argc < 3) {
    std::fprintf(stderr, "usage: cem_gis_map_gallery <output folder> <demo database>\n");
    return 2;
  }
  try {
    cem::OpenGalleryStore(argv[2]);
    return cem::RenderGisMaps(folder) ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cem_gis_map_gallery: %s\n", e.what());
    return 1;
  }
}

/*
 * Builds the map frame on its own, outside any workspace, and saves it at 640 by 360.
 */
#include "cem/ui/gallery/WebGisGallery.h"

#include "cem/ui/webgis/QVGisMapFrme.h"
#include "commons/ui/gallery/ScreenshotFile.h"

namespace cem {

bool RenderWebGis(const QString& folder) {
  TQVGisMapFrame frame;
  frame.resize(640, 360);
  return zin::screens::SaveWidget(frame, folder, "web-gis-frame");
}

}  // namespace cem

#include "cem/gis/QVGdalHandles.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

namespace cem {

void GdalDatasetCloser::operator()(GDALDataset* dataset) const noexcept {
  // A failed flush at close is not reported here: writes that must not be
  // lost are synced, and their failure raised, where they are made.
  if (dataset != nullptr) GDALClose(dataset);
}

void OgrFeatureDeleter::operator()(OGRFeature* feature) const noexcept {
  OGRFeature::DestroyFeature(feature);
}

void OgrGeometryDeleter::operator()(OGRGeometry* geometry) const noexcept {
  OGRGeometryFactory::destroyGeometry(geometry);
}

}  // namespace cem

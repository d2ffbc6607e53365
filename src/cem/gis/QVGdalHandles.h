// Owning handles for what GDAL/OGR hands out to be freed by the caller: a
// dataset (closed through GDALClose, which also flushes its writes), a
// feature and a geometry (freed by GDAL's own allocator). Each frees on every
// path, once. Layers, field definitions and a feature's geometry belong to
// their dataset or feature and are only borrowed. Not shared between threads.
#pragma once

#include <memory>

class GDALDataset;
class OGRFeature;
class OGRGeometry;

namespace cem {

struct GdalDatasetCloser {
  void operator()(GDALDataset* dataset) const noexcept;
};
struct OgrFeatureDeleter {
  void operator()(OGRFeature* feature) const noexcept;
};
struct OgrGeometryDeleter {
  void operator()(OGRGeometry* geometry) const noexcept;
};

using GdalDatasetPtr = std::unique_ptr<GDALDataset, GdalDatasetCloser>;
using OgrFeaturePtr = std::unique_ptr<OGRFeature, OgrFeatureDeleter>;
using OgrGeometryPtr = std::unique_ptr<OGRGeometry, OgrGeometryDeleter>;

}  // namespace cem

// What a map source gives the map canvas: shapes as painter paths in scene
// coordinates (map coordinates with y negated, so north is up), each either
// a background shape or a grave with its geo id, fill and label. The map view
// that reads a source (a geodatabase, shapefiles) turns its features into
// shapes; the canvas knows nothing of where they came from. A source is read
// once, front to back, on the UI thread.
#pragma once

#include <QPainterPath>
#include <cstdint>
#include <optional>
#include <string>

namespace cem {

// A grave as the canvas draws it.
struct TQVMapGrave {
  std::int32_t GeoId = 0;
  std::uint32_t Color = 0;  // 0xRRGGBB
  bool Hollow = false;
  std::string Label;
};

struct TQVMapShape {
  QPainterPath Path;
  // Set for a grave; a background shape has none.
  std::optional<TQVMapGrave> Grave;
};

class TQVMapShapeSource {
 public:
  TQVMapShapeSource() = default;
  virtual ~TQVMapShapeSource() = default;
  TQVMapShapeSource(const TQVMapShapeSource&) = delete;
  TQVMapShapeSource& operator=(const TQVMapShapeSource&) = delete;

  // Fills `shape` with the next shape; false when the source has no more.
  virtual bool NextShape(TQVMapShape& shape) = 0;
};

}  // namespace cem

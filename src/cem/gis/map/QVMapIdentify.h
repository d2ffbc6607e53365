// What lies under one point of a cemetery's map: the features of its vector
// layers there, with every attribute as text, for the map's identify tool.
#pragma once

#include <string>
#include <vector>

namespace cem {

class TStorage;

struct TQVIdentifiedAttribute {
  std::string Name;
  std::string Value;  // the stored text as OGR gives it; "<Null>" for a null
};

struct TQVIdentifiedFeature {
  std::string LayerName;
  // The layer's ID attribute and value ("GEOID 501"), or "Feature <fid>"
  // when the layer has no ID attribute.
  std::string Title;
  std::vector<TQVIdentifiedAttribute> Attributes;
};

// The features of the map of cemetery `map_code` at the map point (x, y)
// (map coordinates, y up), in the order the map draws them from the top:
// the grave layer, then the other vector layers from the lowest layer order
// up. A polygon counts when the point lies inside it, a line or point when
// it lies within `tolerance` map units. Raises the map sources' open errors.
std::vector<TQVIdentifiedFeature> IdentifyMapFeatures(TStorage& store, const std::string& map_code,
                                                      double x, double y, double tolerance);

}  // namespace cem

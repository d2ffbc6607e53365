// The graves a web GIS graves request names: the plots of a filter read
// through the store, the cemetery of the last one and their Geo IDs.
#pragma once

#include <string>

namespace cem {

class TStorage;

struct TQVGisGraves {
  // The level-1 name of the last plot read; empty when none was.
  std::string Level1Name;
  // The Geo IDs of every plot that has any, joined by ",".
  std::string GeoIds;
};

// The plots of `where` (with a join text, of " From CEMPLOT <join> Where
// <where>").
TQVGisGraves GisGravesOf(TStorage& store, const std::string& where, const std::string& join);

}  // namespace cem

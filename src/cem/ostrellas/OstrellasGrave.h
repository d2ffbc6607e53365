// What the memorial service client reads of a grave (a CEMPLOT row).
//
// `TOstrellasGrave` gives, for any CEMPLOT row of the global store, the
// texts and numbers a grave is published with: the five location levels as
// shown (level 1 the cemetery setup's level-1 name; levels 2 to 5 unpacked,
// upper case), its coordinates (empty for the NULL text), its location, the
// GIS geo ids of its five levels and the service's status id of its status.
// It also finds an occupant's grave. Everything reads through the global
// store (CemStorage); one thread, the store's.
#pragma once

#include <cstdint>
#include <string>

#include "cem/ddl/CemplotModels.h"

namespace cem {

class TOstrellasGrave {
 public:
  TOstrellasGrave() = delete;

  // Level 1: the Level1name of the grave's cemetery setup, the grave's Code
  // when no setup is found. Levels 2 to 5: unpacked, leading zeros removed,
  // upper case. `level` is 1 to 5.
  static std::string LevelStr(const TCustomCemplot& grave, int level);
  static std::string LatitudeStr(const TCustomCemplot& grave);
  static std::string LongitudeStr(const TCustomCemplot& grave);
  // The levels joined by "-", levels 4 and 5 only when not empty.
  static std::string Location(const TCustomCemplot& grave);
  // The comma-separated GIS geo ids of the geo-id rows of the grave's levels.
  static std::string GeoIDs(const TCustomCemplot& grave);
  // The service's status id (OSTREL_ID of the service status row that the
  // grave's CEMSTAT row names); 0 when none.
  static std::int32_t OstrelStatusCode(const TCustomCemplot& grave);
  // The grave of an occupant: from the working cache first, else the first
  // row of the filter on code and occupant number; nullptr when none.
  static TCustomCemplot* FindByOccupant(const std::string& cem_code, std::int32_t occ_id_nbr);
};

}  // namespace cem

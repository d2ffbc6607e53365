/*
 * Reads the plots of a filter from the store and gathers their Geo IDs into one comma list,
 * together with the level-1 name of the last plot.
 */
#include "cem/ui/maps/QVGisMapGraves.h"

#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/rules/CEMPltBusinessRules.h"

namespace cem {

TQVGisGraves GisGravesOf(TStorage& store, const std::string& where, const std::string& join) {
  TCemplot* plots =
      join.empty() ? TCemplot_ByCreateFilter(store, where)
                   : TCemplot_ByCreateSQL(store, std::string(" From ") + table_names::kCemplot +
                                                     " " + join + " Where " + where);
  TQVGisGraves graves;
  for (int i = 0; plots != nullptr && i < plots->Count(); ++i) {
    const TCustomCemplot& plot = *plots->GetItem(i);
    // Set before the test for IDs, so a plot without any still decides the name.
    graves.Level1Name = PlotLevel1Str(plot);
    const std::string ids = PlotGeoIDs(plot);
    if (ids.empty()) continue;
    // The comma depends on what was gathered, so skipped plots leave no empty entries.
    if (!graves.GeoIds.empty()) graves.GeoIds += ',';
    graves.GeoIds += ids;
  }
  return graves;
}

}  // namespace cem

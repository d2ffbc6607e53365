/*
 * Turns a grave record into the texts and ids that describe it, and finds a grave by its occupant.
 * Level texts come from the record and the cemetery's setup, and the packed location is built from
 * them; geo ids, status ids and the occupant search go through the shared store, which must be set
 * up first. Absent data gives empty text, 0 or null, while an absent store or an unknown level
 * raises.
 */
#include "cem/ostrellas/OstrellasGrave.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/CemstatModels.h"
#include "cem/ddl/CemstatStore.h"
#include "cem/ddl/QvGisGeoIdsModels.h"
#include "cem/ddl/QvGisGeoIdsStore.h"
#include "cem/ddl/QvOstrelStatusCodesModels.h"
#include "cem/ddl/QvOstrelStatusCodesStore.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

TStorage& Store() {
  TStorage* store = CemStorage();
  if (store == nullptr) throw rtl::Exception("TOstrellasGrave: there is no cemetery data store");
  return *store;
}

// NullString marks a value that is not set; it becomes empty text so that the marker never reaches
// the caller.
std::string TextOrEmpty(const std::string& value) {
  return value == NullString ? std::string() : value;
}

}  // namespace

// Level 1 gives the name from the cemetery's setup, or the bare code without a setup row. Levels 2
// to 5 are unpacked from their stored form.
std::string TOstrellasGrave::LevelStr(const TCustomCemplot& grave, int level) {
  switch (level) {
    case 1: {
      const TCEMSetup* setup = TCEMSetup::FindByPK(grave.GetCode());
      return setup != nullptr ? setup->GetLevel1name() : grave.GetCode();
    }
    case 2:
      return TCEMGraveUtils::UnPackCemLevelUpper(grave.GetLevel2());
    case 3:
      return TCEMGraveUtils::UnPackCemLevelUpper(grave.GetLevel3());
    case 4:
      return TCEMGraveUtils::UnPackCemLevelUpper(grave.GetLevel4());
    case 5:
      return TCEMGraveUtils::UnPackCemLevelUpper(grave.GetLevel5());
    default:
      throw rtl::EArgumentException("TOstrellasGrave: there is no grave level " +
                                    std::to_string(level));
  }
}

std::string TOstrellasGrave::LatitudeStr(const TCustomCemplot& grave) {
  return TextOrEmpty(grave.GetLatitude());
}

std::string TOstrellasGrave::LongitudeStr(const TCustomCemplot& grave) {
  return TextOrEmpty(grave.GetLongitude());
}

std::string TOstrellasGrave::Location(const TCustomCemplot& grave) {
  // Level 1 goes in as stored, because LevelStr(grave, 1) would put the setup's name in its place.
  return TCEMGraveUtils::GetPackedLocation(grave.GetLevel1(), LevelStr(grave, 2),
                                           LevelStr(grave, 3), LevelStr(grave, 4),
                                           LevelStr(grave, 5));
}

// Looks up by the levels as stored, not by the unpacked texts Location uses. Two rows give
// "12,13"; none gives empty text.
std::string TOstrellasGrave::GeoIDs(const TCustomCemplot& grave) {
  const TQvGisGeoIds* rows =
      TQvGisGeoIds_FilterByLevel(Store(), grave.GetLevel1(), grave.GetLevel2(), grave.GetLevel3(),
                                 grave.GetLevel4(), grave.GetLevel5());
  std::string ids;
  for (int i = 0; rows != nullptr && i < rows->Count(); ++i) {
    if (!ids.empty()) ids += ",";
    ids += std::to_string(rows->GetItem(i)->GetGisGeoId());
  }
  return ids;
}

// Goes from the grave's status code to its status row, then by that row's key to the service's id.
// 0 means that a step found nothing.
std::int32_t TOstrellasGrave::OstrelStatusCode(const TCustomCemplot& grave) {
  const TCustomCemstat* status = TCustomCemstat_ByPK(Store(), grave.GetStatuscode());
  if (status == nullptr) return 0;
  const std::int32_t key = status->GetQvOstrelStatusCodesId();
  if (key == NullInteger) return 0;
  // The status row names a row of the service's status list, which holds the
  // service's own id.
  const TQvOstrelStatusCodes* codes = TQvOstrelStatusCodes_All(Store());
  for (int i = 0; codes != nullptr && i < codes->Count(); ++i)
    if (codes->GetItem(i)->GetQvOstrelStatusCodesId() == key)
      return codes->GetItem(i)->GetOstrelId();
  return 0;
}

// Searches the cache first, when there is one, and queries the store only if no cached grave
// matches. The first match wins, and the result points at the list's own item, not at a copy.
TCustomCemplot* TOstrellasGrave::FindByOccupant(const std::string& cem_code,
                                                std::int32_t occ_id_nbr) {
  TStorage& store = Store();
  if (const TCemplot* cache = CemplotCache(store)) {
    for (int i = 0; i < cache->Count(); ++i) {
      TCustomCemplot* grave = cache->GetItem(i);
      if (grave->GetCode() == cem_code && grave->GetOccidnbr() == occ_id_nbr) return grave;
    }
  }
  const TCemplot* found = TCemplot_FilterByCodeOccIDNbr(store, cem_code, occ_id_nbr);
  return found != nullptr && found->Count() > 0 ? found->GetItem(0) : nullptr;
}

}  // namespace cem

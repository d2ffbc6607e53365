/*
 * Watches a store and, just before it applies its updates, sends the differences between its old
 * and its working caches of graves and occupants to the memorial service. The base class hooks
 * itself into the store's event, connects, and makes four passes: graves gone, graves changed,
 * occupants gone, occupants new or changed. Rows are paired across the caches through
 * DoppelGangerID. TQvOstrellasUpdater supplies the connection, the field comparisons and the
 * sending through TQvOstrellasUtils; its ConnectToService has to succeed first, because the
 * sending methods use the FWebService it sets.
 */
#include "cem/ostrellas/QvOstrellasUpdater.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ostrellas/OstrellasGrave.h"
#include "cem/ostrellas/QvOstrellasUtils.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMoccBusinessRules.h"

namespace cem {

// Saves the handler already in place before installing its own, so that it can be called first and
// put back later. The lambda holds this, so the object must stay where it is while hooked.
TqvCustomDAOExternalServiceUpdater::TqvCustomDAOExternalServiceUpdater(TStorage& store)
    : FStore(store), FSaveOnBeforeApplyUpdates(store.OnBeforeApplyUpdates()) {
  store.SetOnBeforeApplyUpdates([this](rtl::TObject* sender) { DoBeforeApplyUpdates(sender); });
}

// Puts back the handler found at creation. The store must therefore outlive this object, and
// several updaters on one store have to go in reverse order of creation.
TqvCustomDAOExternalServiceUpdater::~TqvCustomDAOExternalServiceUpdater() {
  FStore.SetOnBeforeApplyUpdates(FSaveOnBeforeApplyUpdates);
}

bool TqvCustomDAOExternalServiceUpdater::OccupantChanged(const TCustomCemocc& OldOccupant,
                                                         const TCustomCemocc& NewOccupant) {
  return !OldOccupant.Equals(&NewOccupant);
}

bool TqvCustomDAOExternalServiceUpdater::GraveChanged(const TCustomCemplot& OldGrave,
                                                      const TCustomCemplot& NewGrave) {
  return !OldGrave.Equals(&NewGrave);
}

// Runs while the old cache still shows the state before the changes. An exception from a send is
// not caught here and ends the remaining passes.
void TqvCustomDAOExternalServiceUpdater::DoBeforeApplyUpdates(rtl::TObject* Sender) {
  if (FIgnoreUpdates) return;
  if (FSaveOnBeforeApplyUpdates) FSaveOnBeforeApplyUpdates(Sender);
  // Comes after the saved handler, which thus runs even when no service can be reached.
  if (!ConnectToService()) return;
  TCemplot* old_graves = CemplotOldCache(FStore);
  TCemplot* new_graves = CemplotCache(FStore);
  TCemocc* old_occupants = CemoccOldCache(FStore);
  TCemocc* new_occupants = CemoccCache(FStore);
  if (old_graves == nullptr || new_graves == nullptr || old_occupants == nullptr ||
      new_occupants == nullptr)
    return;

  // Each pass walks the rows its cache holds when it starts; rows read during
  // a pass are seen by the later passes only.
  for (int i = 0, count = old_graves->Count(); i < count; ++i) {
    TCustomCemplot* grave = old_graves->GetItem(i);
    // A grave counts as gone when its counterpart is no longer in the working cache. One without
    // an occupant is passed over.
    if (grave->GetOccidnbr() != 0 && new_graves->FindItemID(grave->DoppelGangerID()) == nullptr)
      DeleteGrave(*grave);
  }
  const std::string blank = TCEMGraveUtils::BlankCemLevel();
  // Skips graves whose levels 2 to 5 are all blank; one filled level is enough to have the grave
  // compared.
  for (int i = 0, count = new_graves->Count(); i < count; ++i) {
    TCustomCemplot* grave = new_graves->GetItem(i);
    if (grave->GetLevel2() == blank && grave->GetLevel3() == blank && grave->GetLevel4() == blank &&
        grave->GetLevel5() == blank)
      continue;
    const auto* twin =
        static_cast<const TCustomCemplot*>(old_graves->FindItemID(grave->DoppelGangerID()));
    // A grave without an old twin is not sent in this pass. Its occupant is still sent by the last
    // pass if that row is new or changed.
    if (twin != nullptr && GraveChanged(*twin, *grave)) UpdateGrave(*grave);
  }
  for (int i = 0, count = old_occupants->Count(); i < count; ++i) {
    TCustomCemocc* occupant = old_occupants->GetItem(i);
    if (occupant->GetOccidnbr() != 0 &&
        new_occupants->FindItemID(occupant->DoppelGangerID()) == nullptr)
      DeleteOccupant(*occupant);
  }
  for (int i = 0, count = new_occupants->Count(); i < count; ++i) {
    TCustomCemocc* occupant = new_occupants->GetItem(i);
    if (occupant->GetOccidnbr() == 0) continue;
    const auto* twin =
        static_cast<const TCustomCemocc*>(old_occupants->FindItemID(occupant->DoppelGangerID()));
    // Unlike with graves, a missing twin means a new occupant, which is sent.
    if (twin == nullptr || OccupantChanged(*twin, *occupant)) UpdateOccupant(*occupant);
  }
}

// Compares only position, levels and status, so an edit to another field of the grave does not
// count.
bool TQvOstrellasUpdater::GraveDiffers(const TCustomCemplot& OldGrave,
                                       const TCustomCemplot& NewGrave) {
  return OldGrave.GetLongitude() != NewGrave.GetLongitude() ||
         OldGrave.GetLatitude() != NewGrave.GetLatitude() ||
         OldGrave.GetLevel1() != NewGrave.GetLevel1() ||
         OldGrave.GetLevel2() != NewGrave.GetLevel2() ||
         OldGrave.GetLevel3() != NewGrave.GetLevel3() ||
         OldGrave.GetLevel4() != NewGrave.GetLevel4() ||
         OldGrave.GetLevel5() != NewGrave.GetLevel5() ||
         OldGrave.GetStatuscode() != NewGrave.GetStatuscode();
}

bool TQvOstrellasUpdater::OccupantDiffers(const TCustomCemocc& OldOccupant,
                                          const TCustomCemocc& NewOccupant) {
  const auto* o = dynamic_cast<const TCEMoc*>(&OldOccupant);
  const auto* n = dynamic_cast<const TCEMoc*>(&NewOccupant);
  // Rows that are not TCEMoc cannot be compared here and count as unchanged.
  if (o == nullptr || n == nullptr) return false;
  if (o->GetOcclname() != n->GetOcclname() || o->GetOccfname() != n->GetOccfname() ||
      o->GetOcctitle() != n->GetOcctitle() || o->GetSuffix() != n->GetSuffix() ||
      o->GetAgeStr() != n->GetAgeStr() || o->GetCemocclevel1Dn() != n->GetCemocclevel1Dn() ||
      o->GetCemocclevel2Dn() != n->GetCemocclevel2Dn() ||
      o->GetCemocclevel3Dn() != n->GetCemocclevel3Dn() ||
      o->GetCemocclevel4Dn() != n->GetCemocclevel4Dn() ||
      o->GetCemocclevel5Dn() != n->GetCemocclevel5Dn() || o->GetOccdob() != n->GetOccdob() ||
      o->GetDateofBirthEst() != n->GetDateofBirthEst() || o->GetOccdod() != n->GetOccdod() ||
      o->GetDateofDeathEst() != n->GetDateofDeathEst() ||
      o->GetDateofBurial() != n->GetDateofBurial() ||
      o->GetDateofBurialEst() != n->GetDateofBurialEst())
    return true;
  // The coordinates come from each occupant's grave; an occupant without a
  // grave differs only from one that has a grave.
  const TCustomCemplot* old_grave =
      TOstrellasGrave::FindByOccupant(o->GetOcccemcode(), o->GetOccidnbr());
  // Both lookups use the same search, so the results can part only when the code or occupant
  // number changed. A move of the grave's own coordinates is caught by GraveDiffers.
  const TCustomCemplot* new_grave =
      TOstrellasGrave::FindByOccupant(n->GetOcccemcode(), n->GetOccidnbr());
  if ((old_grave == nullptr) != (new_grave == nullptr)) return true;
  // The line above has ensured that both graves exist or neither does, so testing the old one
  // covers both.
  if (old_grave != nullptr &&
      (TOstrellasGrave::LatitudeStr(*old_grave) != TOstrellasGrave::LatitudeStr(*new_grave) ||
       TOstrellasGrave::LongitudeStr(*old_grave) != TOstrellasGrave::LongitudeStr(*new_grave)))
    return true;
  return o->GetOccera() != n->GetOccera() ||
         o->GetServicebranchcode() != n->GetServicebranchcode() ||
         o->GetIsVeteran() != n->GetIsVeteran();
}

bool TQvOstrellasUpdater::ConnectToService() {
  // Drops the previous interface first, so that an empty customer id or a failed connection leaves
  // it null and not stale.
  FWebService.reset();
  if (TQvOstrellasUtils::CustomerId().empty()) return false;
  FWebService = TQvOstrellasUtils::ConnectToWebService();
  return FWebService != nullptr;
}

void TQvOstrellasUpdater::UpdateGrave(TCustomCemplot& NewGrave) {
  TQvOstrellasUtils utils(false);
  TQvOstrellasUtils::SyncGrave(NewGrave, FWebService);
  // Number 0 means no occupant, so only the grave itself is sent.
  if (NewGrave.GetOccidnbr() == 0) return;
  const TCemocc* occupants =
      TCemocc_FilterBy_CodeOccIDNbr(Store(), NewGrave.GetCode(), NewGrave.GetOccidnbr());
  // An occupant's record carries grave levels and coordinates, so a changed grave means sending
  // its occupants again.
  for (int i = 0; occupants != nullptr && i < occupants->Count(); ++i)
    utils.SyncOccupant(occupants->GetItem(i), FWebService);
}

void TQvOstrellasUpdater::UpdateOccupant(TCustomCemocc& NewOccupant) {
  TQvOstrellasUtils utils(false);
  utils.SyncOccupant(&NewOccupant, FWebService);
}

// Takes the row from the old cache, as the working cache no longer holds it.
void TQvOstrellasUpdater::DeleteOccupant(TCustomCemocc& OldOccupant) {
  TQvOstrellasUtils::Delete(&OldOccupant, FWebService);
}

}  // namespace cem

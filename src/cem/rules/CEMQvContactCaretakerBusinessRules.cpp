/*
 * Adds two computed texts to the row of a grave in a contact's care: the address, put together
 * from five packed levels, and the occupants' names, fetched from the store by GraveOccupantNames.
 * Neither is kept in the row, so repeated reads repeat the work.
 */
#include "cem/rules/CEMQvContactCaretakerBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMProcedureResults.h"
#include "cem/rules/CEMGraveUtils.h"
#include "commons/ddl/NullableFields.h"

namespace cem {

namespace {

using Caretaker = TQvContactCaretaker;

std::vector<rtl::PropInfo> CaretakerProps() {
  return Caretaker::RuleProps({rtl::ReadOnlyProp("GraveAddress", &Caretaker::GetGraveAddress),
                               rtl::ReadOnlyProp("OccNames", &Caretaker::GetOccNames)});
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TQvContactCaretaker, TCustomQvContactCaretaker, CaretakerProps())

std::string GraveOccupantNames(TStorage& store, const std::string& cem_code,
                               std::int32_t occ_id_nbr) {
  const TCemplotOccupantsResult* result = store.CemplotOccupants(cem_code, occ_id_nbr);
  if (result == nullptr) return {};
  const std::string names = result->OccNames();
  // Names equal to NullString become empty text, so callers meet one empty value both for a
  // missing result and for a result without names.
  return names == NullString ? std::string() : names;
}

std::string TQvContactCaretaker::GetGraveAddress() const {
  return TCEMGraveUtils::GetUnPackedLocation(StoreOf(*this), GetLevel1(), GetLevel2(), GetLevel3(),
                                             GetLevel4(), GetLevel5());
}

std::string TQvContactCaretaker::GetOccNames() const {
  return GraveOccupantNames(StoreOf(*this), GetOcccemcode(), GetOccidnbr());
}

}  // namespace cem

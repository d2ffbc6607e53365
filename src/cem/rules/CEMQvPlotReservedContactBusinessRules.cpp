/*
 * Gives the location texts of a reservation row and finds the grave reserved for a contact. The
 * free functions do the formatting from the row's five levels, and the class's getters forward to
 * them, so rows of another class get the same texts. The lookup turns the same five levels into a
 * grave.
 */
#include "cem/rules/CEMQvPlotReservedContactBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvPlotReservedContactsStore.h"
#include "cem/rules/CEMContactRows.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMRuleSupport.h"
#include "rtl/PropDeclarations.h"

namespace cem {

namespace {

using Reserved = TQvPlotReservedContact;

std::vector<rtl::PropInfo> ReservedProps() {
  return Reserved::RuleProps(
      {rtl::ReadOnlyProp("GraveLocation", &Reserved::GetGraveLocation),
       rtl::ReadOnlyProp("GraveLocationUnP", &Reserved::GetGraveLocationUnP)});
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TQvPlotReservedContact, TCustomQvPlotReservedContact, ReservedProps())

std::string ReservedGraveLocation(const TCustomQvPlotReservedContact& row) {
  return TCEMGraveUtils::GetPackedLocation(row.GetLevel1(), row.GetLevel2(), row.GetLevel3(),
                                           row.GetLevel4(), row.GetLevel5());
}

// Unpacking needs a store, which is taken from the row; the packed form is built from the levels
// alone.
std::string ReservedGraveLocationUnP(const TCustomQvPlotReservedContact& row) {
  return TCEMGraveUtils::GetUnPackedLocation(StoreOf(row), row.GetLevel1(), row.GetLevel2(),
                                             row.GetLevel3(), row.GetLevel4(), row.GetLevel5());
}

std::string TQvPlotReservedContact::GetGraveLocation() const {
  return ReservedGraveLocation(*this);
}

std::string TQvPlotReservedContact::GetGraveLocationUnP() const {
  return ReservedGraveLocationUnP(*this);
}

bool TQvPlotReservedContact::DoesContactHaveAReservedSpace(TStorage& store, std::int32_t contact_id,
                                                           TCEMGrave*& grave) {
  // Cleared first so that the early return below cannot leave a caller's old pointer in place.
  grave = nullptr;
  const auto* row = FindRowOfContact(
      QvPlotReservedContactsCache(store),
      [&] {
        return TQvPlotReservedContacts_ByCreateFirstPage(
            store, kAllRows, "Contact_ID = " + std::to_string(contact_id), "");
      },
      contact_id);
  if (row == nullptr) return false;
  // The answer stays true even when this finds no grave, so callers must test `grave` before using
  // it.
  grave = TCEMGrave::FindByPK(store, row->GetLevel1(), row->GetLevel2(), row->GetLevel3(),
                              row->GetLevel4(), row->GetLevel5());
  return true;
}

}  // namespace cem

/*
 * Gives a reservation row its contact columns by looking the contact up in the row's own store.
 * The text getters pass a TCEMContact getter to ContactText, which fetches the contact through
 * GetCEMContact and calls it. The alert mark takes another path and needs only the contact id. The
 * property list makes these getters available by name beside the table's columns.
 */
#include "cem/rules/QVPlotReservedContactBusinessRules.h"

#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMListQvContactBusinessRules.h"
#include "cem/rules/CEMQvPlotReservedContactBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"

namespace cem {

namespace {

using Reserved = TQVPlotReservedContact;

std::vector<rtl::PropInfo> ReservedProps() {
  // All but CEMContact are read-only, since their values are derived and have no column in the
  // row.
  return Reserved::RuleProps({rtl::ObjectProp("CEMContact", &Reserved::GetCEMContact),
                              rtl::ReadOnlyProp("Name", &Reserved::GetName),
                              rtl::ReadOnlyProp("Address", &Reserved::GetAddress),
                              rtl::ReadOnlyProp("CityST", &Reserved::GetCityST),
                              rtl::ReadOnlyProp("ZipCode", &Reserved::GetZipCode),
                              rtl::ReadOnlyProp("Email", &Reserved::GetEmail),
                              rtl::ReadOnlyProp("Phone", &Reserved::GetPhone),
                              rtl::ReadOnlyProp("Mobile", &Reserved::GetMobile),
                              rtl::ReadOnlyProp("AssignAsOcc", &Reserved::GetAssignAsOcc),
                              rtl::ReadOnlyProp("Alert", &Reserved::GetAlert)});
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TQVPlotReservedContact, TCustomQvPlotReservedContact, ReservedProps())

TCEMContact* TQVPlotReservedContact::GetCEMContact() const {
  // Overwritten on each call, also with null, so a changed ContactId never yields the previous
  // contact.
  FCEMContact = TCEMContact::FindByPK(StoreOf(*this), GetContactId());
  return FCEMContact;
}

std::string TQVPlotReservedContact::GetName() const {
  return ContactText(&TCEMContact::GetSortName);
}
std::string TQVPlotReservedContact::GetAddress() const {
  return ContactText(&TCEMContact::GetAddress1);
}
std::string TQVPlotReservedContact::GetCityST() const {
  return ContactText(&TCEMContact::GetCityST);
}
std::string TQVPlotReservedContact::GetZipCode() const {
  return ContactText(&TCEMContact::GetZipcode);
}
std::string TQVPlotReservedContact::GetEmail() const { return ContactText(&TCEMContact::GetEmail); }
std::string TQVPlotReservedContact::GetPhone() const { return ContactText(&TCEMContact::GetPhone); }
std::string TQVPlotReservedContact::GetMobile() const {
  return ContactText(&TCEMContact::GetMobilePhone);
}

std::string TQVPlotReservedContact::ContactText(std::string (TCEMContact::*text)() const) const {
  // Every text read does its own lookup, so an edited contact shows at once, at the cost of one
  // search per column.
  const TCEMContact* contact = GetCEMContact();
  return contact == nullptr ? std::string() : (contact->*text)();
}

bool TQVPlotReservedContact::GetAlert() const {
  // Asked by id, so the contact row itself is not looked up here.
  return ContactHasAlerts(StoreOf(*this), GetContactId());
}

}  // namespace cem

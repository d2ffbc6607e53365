/*
 * Shows a link between two contacts through properties that reach from the link row into the
 * contacts themselves. The row holds two contact ids; the contact text getters hand one of them,
 * with the TCEMContact getter wanted, to ContactTextOf, while the object getters fetch the whole
 * contact by key. Writing goes to the link row alone: a new child sort name changes
 * ChildContactId, not the contact.
 */
#include "cem/rules/CEMQvContactsContactBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvContactsStore.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "commons/utils/ZinStrings.h"

namespace cem {

namespace {

using Link = TQVContactContact;

std::vector<rtl::PropInfo> LinkProps() {
  return Link::RuleProps(
      {rtl::ObjectProp("ChildContact", &Link::GetChildContact),
       rtl::ObjectProp("ParentContact", &Link::GetParentContact),
       rtl::Prop("RelationshipCodeStr", &Link::GetRelationshipCodeStr,
                 &Link::SetRelationshipCodeStr),
       rtl::Prop("IsPrimaryInformantStr", &Link::GetIsPrimaryInformantStr,
                 &Link::SetIsPrimaryInformantStr),
       rtl::ReadOnlyProp("IsPrimaryInformantYesStr", &Link::GetIsPrimaryInformantYesStr),
       rtl::Prop("ChildContactSortName", &Link::GetChildContactSortName,
                 &Link::SetChildContactSortName),
       rtl::ReadOnlyProp("ParentContactSortName", &Link::GetParentContactSortName),
       rtl::ReadOnlyProp("Phone", &Link::GetPhone),
       rtl::ReadOnlyProp("MobilePhone", &Link::GetMobilePhone),
       rtl::ReadOnlyProp("Email", &Link::GetEmail),
       rtl::ReadOnlyProp("ParentPhone", &Link::GetParentPhone),
       rtl::ReadOnlyProp("ParentMobilePhone", &Link::GetParentMobilePhone),
       rtl::ReadOnlyProp("ParentEmail", &Link::GetParentEmail)});
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TQVContactContact, TCustomQvContactsContact, LinkProps())

TCEMContact* TQVContactContact::GetChildContact() const {
  // This reads by key and not through the working cache, so a contact not yet saved can give
  // nullptr here while its sort name is already readable through ContactTextOf.
  return RuleRow<TCEMContact>(TCustomQvContact_ByPK(StoreOf(*this), GetChildContactId()));
}

TCEMContact* TQVContactContact::GetParentContact() const {
  return RuleRow<TCEMContact>(TCustomQvContact_ByPK(StoreOf(*this), GetParentContactId()));
}

std::string TQVContactContact::GetRelationshipCodeStr() const {
  // Only reading converts "n/a"; the setter passes its text straight on to the column.
  return zin::NAToEmpty(GetRelationshipCode());
}

std::string TQVContactContact::GetIsPrimaryInformantStr() const {
  // The test is for a capital "Y" alone: "y" or "YES" in the column reads as "No".
  return GetIsprimaryinformant() == "Y" ? "Yes" : "No";
}

void TQVContactContact::SetIsPrimaryInformantStr(const std::string& value) {
  // Any text but "Yes" clears the mark, so "yes" or "Y" stores "N".
  SetIsprimaryinformant(value == "Yes" ? "Y" : "N");
}

std::string TQVContactContact::GetIsPrimaryInformantYesStr() const {
  return GetIsprimaryinformant() == "Y" ? "Yes" : "";
}

std::string TQVContactContact::GetChildContactSortName() const {
  return ContactTextOf(StoreOf(*this), GetChildContactId(), &TCEMContact::GetSortName);
}

void TQVContactContact::SetChildContactSortName(const std::string& value) {
  // The name serves only to find the contact. Without a match the old child id stays, and the
  // getter keeps returning the old contact's name.
  if (const TCEMContact* contact = TCEMContact::FindBySortName(StoreOf(*this), value)) {
    SetChildContactId(contact->GetContactId());
  }
}

std::string TQVContactContact::GetParentContactSortName() const {
  return ContactTextOf(StoreOf(*this), GetParentContactId(), &TCEMContact::GetSortName);
}

std::string TQVContactContact::GetPhone() const {
  return ContactTextOf(StoreOf(*this), GetChildContactId(), &TCEMContact::GetPhone);
}
std::string TQVContactContact::GetMobilePhone() const {
  return ContactTextOf(StoreOf(*this), GetChildContactId(), &TCEMContact::GetMobilePhone);
}
std::string TQVContactContact::GetEmail() const {
  return ContactTextOf(StoreOf(*this), GetChildContactId(), &TCEMContact::GetEmail);
}
// The parent getters differ from the three above only in the id they pass.
std::string TQVContactContact::GetParentPhone() const {
  return ContactTextOf(StoreOf(*this), GetParentContactId(), &TCEMContact::GetPhone);
}
std::string TQVContactContact::GetParentMobilePhone() const {
  return ContactTextOf(StoreOf(*this), GetParentContactId(), &TCEMContact::GetMobilePhone);
}
std::string TQVContactContact::GetParentEmail() const {
  return ContactTextOf(StoreOf(*this), GetParentContactId(), &TCEMContact::GetEmail);
}

}  // namespace cem

/*
 * Resolves a caretaker row's two foreign keys into readable text and validates the row. ContactId
 * leads through GetCEMContact to the name, phone and e-mail; RoleId leads to the role's name.
 * Nothing fetched is kept in the row, and RoleName is the one property listed here that can be
 * written, which changes RoleId.
 */
#include "cem/rules/CEMQvCareTakerBusinessRules.h"

#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMQvRoleBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "rtl/PropDeclarations.h"

namespace cem {

namespace {

using CareTaker = TQvCareTaker;

std::vector<rtl::PropInfo> CareTakerProps() {
  return CareTaker::RuleProps(
      {rtl::ObjectProp("CEMContact", &CareTaker::GetCEMContact),
       rtl::ReadOnlyProp("Name", &CareTaker::GetName),
       rtl::ReadOnlyProp("Phone", &CareTaker::GetPhone),
       rtl::ReadOnlyProp("Email", &CareTaker::GetEmail),
       rtl::Prop("RoleName", &CareTaker::GetRoleName, &CareTaker::SetRoleName)});
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TQvCareTaker, TCustomQvCaretaker, CareTakerProps())

bool TQvCareTaker::Validate(rtl::TStringList* results) {
  // Stands in for a null `results`, so the message count decides the outcome whether or not the
  // caller wants the texts.
  rtl::TStringList scratch;
  rtl::TStringList& out = results != nullptr ? *results : scratch;
  out.Clear();
  if (GetRoleId() == 0) out.Add(kRoleRequired);
  return out.Count() == 0;
}

TCEMContact* TQvCareTaker::GetCEMContact() const {
  return TCEMContact::FindByPK(StoreOf(*this), GetContactId());
}

std::string TQvCareTaker::GetName() const {
  const TCEMContact* contact = GetCEMContact();
  return contact == nullptr ? std::string() : contact->GetSortName();
}

std::string TQvCareTaker::GetPhone() const {
  const TCEMContact* contact = GetCEMContact();
  return contact == nullptr ? std::string() : contact->GetPhone();
}

std::string TQvCareTaker::GetEmail() const {
  const TCEMContact* contact = GetCEMContact();
  return contact == nullptr ? std::string() : contact->GetEmail();
}

std::string TQvCareTaker::GetRoleName() const {
  const TQvRole* role = TQvRole::FindByPK(StoreOf(*this), GetRoleId());
  return role == nullptr ? std::string() : role->GetRoleName();
}

void TQvCareTaker::SetRoleName(const std::string& value) {
  // An unknown name leaves RoleId as it was, so the next read returns the old role's name, not the
  // text just written.
  if (const TQvRole* role = TQvRole::FindByName(StoreOf(*this), value))
    SetRoleId(role->GetRoleId());
}

}  // namespace cem

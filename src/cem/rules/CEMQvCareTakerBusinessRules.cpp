#include "cem/rules/CEMQvCareTakerBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvRolesModels.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/PropDeclarations.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using CareTaker = TQvCareTaker;

std::vector<rtl::PropInfo> CareTakerProps() {
  RulePropTable t;
  t.Columns(
       TDefaultQvCaretaker::StaticClassInfo(),
       {"CaretakerId", "ContactId", "Occcemcode", "Occidnbr", "Occlevel", "Relationshiptooccupant",
        "RelationshiptoOwner", "Lasteditdate", "Lastedituser", "RoleID"})
      .Add(rtl::ObjectProp("CEMContact", &CareTaker::GetCEMContact))
      .Add(rtl::ReadOnlyProp("Name", &CareTaker::GetName))
      .Add(rtl::ReadOnlyProp("Phone", &CareTaker::GetPhone))
      .Add(rtl::ReadOnlyProp("Email", &CareTaker::GetEmail))
      .Add(rtl::Prop("RoleName", &CareTaker::GetRoleName, &CareTaker::SetRoleName));
  return t.Take();
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TQvCareTaker, TCustomQvCaretaker, CareTakerProps())

TCustomQvContact* FindContactByPK(std::int32_t contact_id) {
  TStorage& store = RulesStore();
  if (TQvContacts* cache = store.QvContactsCache()) {
    for (int i = 0; i < cache->Count(); ++i) {
      if (cache->GetItem(i)->GetContactId() == contact_id) return cache->GetItem(i);
    }
  }
  return store.TCustomQvContact_ByPK(contact_id);
}

std::string ContactSortName(const TCustomQvContact& contact) {
  if (contact.GetContactId() == 0) return std::string();
  return TQVNameAddrParserExec::SortNameIs(contact.GetFirstName(), contact.GetSuffix(),
                                           contact.GetLastName(), contact.GetTitle());
}

TCustomQvRole* FindRoleByPK(std::int32_t role_id) {
  TStorage& store = RulesStore();
  if (TQvRoles* cache = store.QvRolesCache()) {
    if (TCustomQvRole* role = cache->FindItemPK(role_id)) return role;
  }
  return store.TCustomQvRole_ByPK(role_id);
}

TCustomQvRole* FindRoleByName(const std::string& name) {
  const std::string wanted = rtl::Trim(rtl::UpperCase(name));
  if (wanted.empty()) return nullptr;
  TStorage& store = RulesStore();
  if (TQvRoles* cache = store.QvRolesCache()) {
    for (int i = 0; i < cache->Count(); ++i) {
      if (rtl::Trim(cache->GetItem(i)->GetRoleNameUpper()) == wanted) return cache->GetItem(i);
    }
  }
  TQvRoles* rows = store.TQvRoles_ByCreateFirstPage(
      kAllRows, "Role_Name_Upper = " + zin::SqlQuote(rtl::UpperCase(name)), "");
  return rows != nullptr && rows->Count() > 0 ? rows->GetItem(0) : nullptr;
}

bool TQvCareTaker::Validate(rtl::TStringList* results) {
  rtl::TStringList scratch;
  rtl::TStringList& out = results != nullptr ? *results : scratch;
  out.Clear();
  if (GetRoleId() == 0) out.Add(kRoleRequired);
  return out.Count() == 0;
}

TCustomQvContact* TQvCareTaker::GetCEMContact() const { return FindContactByPK(GetContactId()); }

std::string TQvCareTaker::GetName() const {
  const TCustomQvContact* contact = GetCEMContact();
  return contact == nullptr ? std::string() : ContactSortName(*contact);
}

std::string TQvCareTaker::GetPhone() const {
  const TCustomQvContact* contact = GetCEMContact();
  return contact == nullptr ? std::string() : contact->GetPhone();
}

std::string TQvCareTaker::GetEmail() const {
  const TCustomQvContact* contact = GetCEMContact();
  return contact == nullptr ? std::string() : contact->GetEmail();
}

std::string TQvCareTaker::GetRoleName() const {
  const TCustomQvRole* role = FindRoleByPK(GetRoleId());
  return role == nullptr ? std::string() : role->GetRoleName();
}

void TQvCareTaker::SetRoleName(const std::string& value) {
  if (const TCustomQvRole* role = FindRoleByName(value)) SetRoleId(role->GetRoleId());
}

}  // namespace cem

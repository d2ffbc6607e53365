/*
 * Finds roles and contact roles, and derives their workspace type and flags. A role stores its
 * workspace type as text; the enum and the address and occupant flags are converted from that text
 * on each read and written back through it. A contact role holds only the role's id, so its
 * getters go through `TQvRole::FindByPK`, and a change to a cached role shows at once in the
 * contact roles that refer to it.
 */
#include "cem/rules/CEMQvRoleBusinessRules.h"

#include <span>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvContactRolesStore.h"
#include "cem/ddl/QvRolesStore.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Role = TQvRole;
using Held = TQvContactRole;

// The enum property takes its names by ordinal, so `kWorkspaceTypeNames` must keep the order of
// the enum's values.
std::vector<rtl::PropInfo> RoleProps() {
  return Role::RuleProps({rtl::Prop("IsAddress", &Role::GetIsAddress, &Role::SetIsAddress),
                          rtl::Prop("IsOccupant", &Role::GetIsOccupant, &Role::SetIsOccupant),
                          rtl::EnumProp("WorkspaceTypeEnum", "TQVWorkspaceType",
                                        std::span<const std::string_view>(kWorkspaceTypeNames),
                                        &Role::GetWorkspaceTypeEnum, &Role::SetWorkspaceTypeEnum)});
}

// The null setter carries no type to deduce from, so the class and enum are spelled out. These
// values belong to the role and are read-only here.
std::vector<rtl::PropInfo> HeldProps() {
  return Held::RuleProps({rtl::EnumProp<Held, zin::TQVWorkspaceType>(
                              "WorkspaceTypeEnum", "TQVWorkspaceType",
                              std::span<const std::string_view>(kWorkspaceTypeNames),
                              &Held::GetWorkspaceTypeEnum, nullptr),
                          rtl::ReadOnlyProp("WorkspaceTypeStr", &Held::GetWorkspaceTypeStr),
                          rtl::ReadOnlyProp("RoleName", &Held::GetRoleName),
                          rtl::ReadOnlyProp("IsSystem", &Held::GetIsSystem)});
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TQvRole, TCustomQvRole, RoleProps())
CEM_IMPLEMENT_RULE_CLASS(TQvContactRole, TCustomQvContactRole, HeldProps())

// --- Roles ---------------------------------------------------------------------------

TQvRole* TQvRole::FindByPK(TStorage& store, std::int32_t role_id) {
  // A closed store has no cache, hence the test before the search.
  if (TQvRoles* cache = QvRolesCache(store)) {
    if (TCustomQvRole* row = cache->FindItemPK(role_id)) return RuleRow<TQvRole>(row);
  }
  return RuleRow<TQvRole>(TCustomQvRole_ByPK(store, role_id));
}

TQvRole* TQvRole::FindByName(TStorage& store, const std::string& role_name) {
  // The cached names are upper case, so the wanted name is folded the same way: " Owner " is
  // compared as "OWNER".
  const std::string wanted = rtl::UpperCase(rtl::Trim(role_name));
  // Returns before the scan, so a blank name cannot match a cached role whose own name is blank.
  if (wanted.empty()) return nullptr;
  if (TQvRoles* cache = QvRolesCache(store)) {
    for (int i = 0; i < cache->Count(); ++i) {
      if (rtl::Trim(cache->GetItem(i)->GetRoleNameUpper()) == wanted) {
        return RuleRow<TQvRole>(cache->GetItem(i));
      }
    }
  }
  TQvRoles* rows = TQvRoles_ByCreateFirstPage(
      store, kAllRows, "Role_Name_Upper = " + zin::SqlQuote(rtl::UpperCase(role_name)), "");
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TQvRole>(rows->GetItem(0)) : nullptr;
}

bool TQvRole::GetIsAddress() const {
  return GetWorkspaceTypeEnum() == zin::TQVWorkspaceType::wtAddress;
}
void TQvRole::SetIsAddress(bool value) {
  // Both flags share one column, so making an occupant role an address role also turns
  // `IsOccupant` off. False names no other type to store, so it is ignored.
  if (value) SetWorkspaceTypeEnum(zin::TQVWorkspaceType::wtAddress);
}
bool TQvRole::GetIsOccupant() const {
  return GetWorkspaceTypeEnum() == zin::TQVWorkspaceType::wtOccupant;
}
void TQvRole::SetIsOccupant(bool value) {
  if (value) SetWorkspaceTypeEnum(zin::TQVWorkspaceType::wtOccupant);
}

zin::TQVWorkspaceType TQvRole::GetWorkspaceTypeEnum() const {
  return zin::TCrConvertEnum::WorkspaceTypeToToEnum(GetWorkspaceType());
}
void TQvRole::SetWorkspaceTypeEnum(zin::TQVWorkspaceType value) {
  // Only the text column is written; the enum and both flags follow from it at the next read.
  SetWorkspaceType(zin::TCrConvertEnum::WorkspaceTypeEnumToType(value));
}

// --- Roles held by contacts ---------------------------------------------------------------

TQvContactRole* TQvContactRole::FindByPK(TStorage& store, std::int32_t contact_role_id) {
  if (TQvContactRoles* cache = QvContactRolesCache(store)) {
    if (TCustomQvContactRole* row = cache->FindItemPK(contact_role_id)) {
      return RuleRow<TQvContactRole>(row);
    }
  }
  return RuleRow<TQvContactRole>(TCustomQvContactRole_ByPK(store, contact_role_id));
}

zin::TQVWorkspaceType TQvContactRole::GetWorkspaceTypeEnum() const {
  // The role is looked up anew on each call, here and in the getters below, so a role absent from
  // the cache costs a database read every time.
  const TQvRole* role = TQvRole::FindByPK(StoreOf(*this), GetRoleId());
  return role == nullptr ? zin::TQVWorkspaceType::wtUnknown : role->GetWorkspaceTypeEnum();
}

std::string TQvContactRole::GetWorkspaceTypeStr() const {
  const TQvRole* role = TQvRole::FindByPK(StoreOf(*this), GetRoleId());
  // Gives the role's stored text as it stands, not the enum's name.
  return role == nullptr ? std::string() : role->GetWorkspaceType();
}

std::string TQvContactRole::GetRoleName() const {
  const TQvRole* role = TQvRole::FindByPK(StoreOf(*this), GetRoleId());
  return role == nullptr ? std::string() : role->GetRoleName();
}

bool TQvContactRole::GetIsSystem() const {
  const TQvRole* role = TQvRole::FindByPK(StoreOf(*this), GetRoleId());
  return role != nullptr && role->GetIsSystem();
}

}  // namespace cem

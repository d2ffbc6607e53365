// The roles a contact can hold and the roles contacts hold.
//
// `TQvRole` is one QV_ROLES row (a role with its flags and the workspace it
// belongs to); `TQvContactRole` one QV_CONTACT_ROLES row (a role held by one
// contact), showing its role's name, workspace and system flag. Both are
// the desktop's entry classes of their tables. Rows belong to the store. One
// thread, the store's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QvContactRoleColumns.h"
#include "cem/rules/QvRoleColumns.h"
#include "commons/ddl/QVTypes.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TStorage;

// The names of zin::TQVWorkspaceType in ordinal order.
inline constexpr std::array<std::string_view, 4> kWorkspaceTypeNames = {"wtOccupant", "wtAddress",
                                                                        "wtSystem", "wtUnknown"};

class TQvRole : public QvRoleColumns {
  RTL_DECLARE_CLASS(TQvRole)

  TQvRole() = default;

  // Working cache first, then the database; nullptr when none.
  static TQvRole* FindByPK(TStorage& store, std::int32_t role_id);
  // By name, trimmed and in any case; nullptr for a blank name or none.
  static TQvRole* FindByName(TStorage& store, const std::string& role_name);

  // Setting true makes the role an address (occupant) role; false changes
  // nothing.
  bool GetIsAddress() const;
  void SetIsAddress(bool value);
  bool GetIsOccupant() const;
  void SetIsOccupant(bool value);
  zin::TQVWorkspaceType GetWorkspaceTypeEnum() const;
  void SetWorkspaceTypeEnum(zin::TQVWorkspaceType value);
};

class TQvContactRole : public QvContactRoleColumns {
  RTL_DECLARE_CLASS(TQvContactRole)

  TQvContactRole() = default;

  // Working cache first, then the database; nullptr when none.
  static TQvContactRole* FindByPK(TStorage& store, std::int32_t contact_role_id);

  // The role's; wtUnknown, empty or false when the role does not exist.
  zin::TQVWorkspaceType GetWorkspaceTypeEnum() const;
  std::string GetWorkspaceTypeStr() const;
  std::string GetRoleName() const;
  bool GetIsSystem() const;
};

}  // namespace cem

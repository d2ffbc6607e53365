/*
 * Fills pick lists with pairs of a shown text and the key stored for it. Each reader takes its
 * where and order texts from `LookupListFacts`, apart from the user list, which has its own SQL,
 * and turns the rows into `TLookupRow` values. `AddLookupRows` then copies such values into a
 * control's string lists. Roles and relationships can come from the store's cache instead of a
 * query, so their readers repeat the where text's tests in code.
 */
#include "cem/rules/CEMLookupService.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CememplyModels.h"
#include "cem/ddl/CememplyStore.h"
#include "cem/ddl/QvRelationshipsModels.h"
#include "cem/ddl/QvRelationshipsStore.h"
#include "cem/ddl/QvRolesModels.h"
#include "cem/ddl/QvRolesStore.h"
#include "cem/ddl/QvServiceItemsModels.h"
#include "cem/ddl/QvServiceItemsStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMemplyBusinessRules.h"
#include "cem/rules/QVComboLookupSql.h"
#include "commons/ddl/QVTypes.h"
#include "commons/ibx/IBQuery.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/StringList.h"

namespace cem {

// Either list may be null and is then skipped. Both are emptied first and grow together, so entry
// i of `items` belongs to entry i of `keys`; sorting just one of them afterwards would break that
// pairing.
void AddLookupRows(const std::vector<TLookupRow>& rows, rtl::TStringList* items,
                   rtl::TStringList* keys) {
  if (items != nullptr) items->Clear();
  if (keys != nullptr) keys->Clear();
  for (const TLookupRow& row : rows) {
    if (items != nullptr) items->Add(row.Item);
    if (keys != nullptr) keys->Add(row.Key);
  }
}

std::vector<TLookupRow> ReadEmployeeLookup(TStorage& store) {
  const TLookupListFacts& facts = LookupListFacts(TLookupList::kCemEmply);
  return LookupRowsOf(
      TCememply_ByCreateFirstPage(store, kAllRows, facts.Where, facts.Order),
      [](const TCustomCememply& row) {
        // The sort name exists only on `TCEMempl`; a row of another class falls back to the plain
        // last name.
        const auto* employee = dynamic_cast<const TCEMempl*>(&row);
        return employee ? employee->GetSortName() : std::string(row.GetEmplname());
      },
      [](const TCustomCememply& row) { return std::to_string(row.GetEmpnbr()); });
}

// The extra test is joined with "and", so it relies on the list's where text not being empty. For
// occupants it adds: and workspace_type = 'o'.
std::string RoleLookupWhere(bool occupants_only) {
  std::string where = LookupListFacts(TLookupList::kQvRoles).Where;
  if (occupants_only) where += " and workspace_type = " + zin::SqlQuote("o");
  return where;
}

std::vector<TLookupRow> ReadRoleLookup(TStorage& store, bool occupants_only, bool use_cache) {
  // With the cache neither the where nor the order text is used, so `occupants_only` takes effect
  // solely through `listed`.
  TQvRoles* rows =
      use_cache ? QvRolesCache(store)
                : TQvRoles_ByCreateFirstPage(store, kAllRows, RoleLookupWhere(occupants_only),
                                             LookupListFacts(TLookupList::kQvRoles).Order);
  // The where text's test again, for the rows of the cache (and for rows the
  // query answers from it).
  const auto listed = [occupants_only](const TCustomQvRole& role) {
    // Must stay in step with `RoleLookupWhere`, or the cached and the queried list would differ.
    // The active flag has to be exactly "y"; "Y" is left out, as is a role with id 0.
    return role.GetRoleId() > 0 && role.GetActiveYn() == "y" &&
           (!occupants_only || zin::TCrConvertEnum::WorkspaceTypeToToEnum(
                                   role.GetWorkspaceType()) == zin::TQVWorkspaceType::wtOccupant);
  };
  return LookupRowsOf(
      rows, [](const TCustomQvRole& role) { return role.GetRoleName(); },
      [](const TCustomQvRole& role) { return std::to_string(role.GetRoleId()); }, listed);
}

std::vector<TLookupRow> ReadRelationshipLookup(TStorage& store, bool use_cache) {
  const TLookupListFacts& facts = LookupListFacts(TLookupList::kQvRelationship);
  TQvRelationships* rows =
      use_cache ? QvRelationshipsCache(store)
                : TQvRelationships_ByCreateFirstPage(store, kAllRows, facts.Where, facts.Order);
  // The code serves as both the shown text and the key.
  const auto code = [](const TCustomQvRelationship& row) { return row.GetRelationshipCode(); };
  // The cache holds what the where text keeps out of the query.
  return LookupRowsOf(rows, code, code, [](const TCustomQvRelationship& row) {
    return !row.GetRelationshipCode().empty();
  });
}

std::vector<TLookupRow> ReadActiveServiceItemLookup(TStorage& store) {
  const TLookupListFacts& facts = LookupListFacts(TLookupList::kServiceItems);
  return LookupRowsOf(
      TQvServiceItems_ByCreateFirstPage(store, kAllRows, facts.Where, facts.Order),
      [](const TCustomQvServiceItem& item) { return item.GetServiceName(); },
      [](const TCustomQvServiceItem& item) { return std::to_string(item.GetQvServiceItemId()); },
      [](const TCustomQvServiceItem& item) { return zin::YNToBool(item.GetActiveYn()); });
}

std::string UserLookupQueryText() {
  // Leaves out sysdba and users who belong to no group. The inner `user_code` is the group
  // table's; the outer one must keep its `sy_ath_users.` prefix, or the subquery would compare the
  // column with itself and let in users without a group.
  return std::string("select user_code from sy_ath_users ") + " WHERE user_code <> " +
         zin::SqlQuote("sysdba") + " and exists (select * from " +
         "SY_ATH_ALL_USER_GROUPS where user_code = sy_ath_users.user_code)" +
         " order by user_code ";
}

std::vector<TLookupRow> ReadUserLookup(TStorage& store) {
  std::vector<TLookupRow> rows;
  ForEachRow(store, UserLookupQueryText(), [&rows](ibx::TIBQuery& row) {
    // Field 0 is the query's single column, and the user code becomes both text and key.
    const std::string user = row.Fields(0).AsString();
    rows.push_back({user, user});
  });
  return rows;
}

}  // namespace cem

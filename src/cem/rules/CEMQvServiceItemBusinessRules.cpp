/*
 * Finds service items and handles the services sold to contacts. A sold service stores the item's
 * id, not its name, so its name and description are looked up through `TQvServiceItem::FindByPK`
 * and setting the name resolves it to an id. The grave is kept as five level columns and converted
 * to and from one location text. Validation reads both through these accessors, so it judges what
 * the user would see.
 */
#include "cem/rules/CEMQvServiceItemBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvServiceItemsStore.h"
#include "cem/rules/CEMGraveUtils.h"
#include "commons/ddl/NullableFields.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Sold = TQvContactServiceItem;

std::vector<rtl::PropInfo> SoldProps() {
  return Sold::RuleProps({rtl::Prop("GraveSpace", &Sold::GetGraveSpace, &Sold::SetGraveSpace),
                          rtl::Prop("ServiceName", &Sold::GetServiceName, &Sold::SetServiceName),
                          rtl::ReadOnlyProp("ServiceDesc", &Sold::GetServiceDesc)});
}

// Covers both a null list and an empty one, so finders can pass a query's result straight in.
TQvServiceItem* FirstOf(TQvServiceItems* rows) {
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TQvServiceItem>(rows->GetItem(0)) : nullptr;
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TQvServiceItem, TCustomQvServiceItem, TQvServiceItem::RuleProps({}))
CEM_IMPLEMENT_RULE_CLASS(TQvContactServiceItem, TCustomQvContactServiceItem, SoldProps())

// --- Service items ------------------------------------------------------------------

TQvServiceItem* TQvServiceItem::FindByPK(TStorage& store, std::int32_t service_item_id) {
  if (TQvServiceItems* cache = QvServiceItemsCache(store)) {
    if (TCustomQvServiceItem* row = cache->FindItemPK(service_item_id)) {
      return RuleRow<TQvServiceItem>(row);
    }
  }
  return RuleRow<TQvServiceItem>(TCustomQvServiceItem_ByPK(store, service_item_id));
}

TQvServiceItem* TQvServiceItem::FindByName(TStorage& store, const std::string& service_name) {
  const std::string wanted = rtl::UpperCase(rtl::Trim(service_name));
  // Stops a blank name from matching a cached item whose name is blank.
  if (wanted.empty()) return nullptr;
  if (TQvServiceItems* cache = QvServiceItemsCache(store)) {
    for (int i = 0; i < cache->Count(); ++i) {
      if (rtl::Trim(cache->GetItem(i)->GetServiceNameUpper()) == wanted) {
        return RuleRow<TQvServiceItem>(cache->GetItem(i));
      }
    }
  }
  return FirstOf(TQvServiceItems_ByCreateFirstPage(
      store, kAllRows, "SERVICE_NAME_UPPER = " + zin::SqlQuote(rtl::UpperCase(service_name)), ""));
}

// --- Services sold to contacts ---------------------------------------------------------

bool TQvContactServiceItem::Validate(rtl::TStringList* results) {
  rtl::TStringList own;
  rtl::TStringList& lines = results != nullptr ? *results : own;
  lines.Clear();
  // The name comes from the item the id points to, so an id that finds no item is reported as a
  // missing name.
  if (rtl::Trim(GetServiceName()).empty()) lines.Add(kServiceNameMsg);
  if (rtl::Trim(GetGraveSpace()).empty()) {
    // The item is looked up only when the grave is blank. An unknown item adds no grave message,
    // since nothing says it needs one.
    const TQvServiceItem* service = TQvServiceItem::FindByPK(StoreOf(*this), GetQvServiceItemId());
    if (service != nullptr && service->GetGraveAddressRequiredYnBool()) {
      lines.Add(kGraveLocationMsg);
    }
  }
  return lines.Count() == 0;
}

std::string TQvContactServiceItem::GetGraveSpace() const {
  const std::string l1 = GetLevel1();
  // With all five levels null there is nothing to format, so the store is not consulted.
  if (l1 == NullString && GetLevel2() == NullString && GetLevel3() == NullString &&
      GetLevel4() == NullString && GetLevel5() == NullString) {
    return {};
  }
  TStorage& store = StoreOf(*this);
  const std::string location = TCEMGraveUtils::GetUnPackedLocation(
      store, l1, GetLevel2(), GetLevel3(), GetLevel4(), GetLevel5());
  // A location equal to the blank one for this first level names no actual grave, so it reads as
  // empty and validation treats it as missing.
  return location == TCEMGraveUtils::BlankCemLocation(store, l1) ? std::string() : location;
}

void TQvContactServiceItem::SetGraveSpace(const std::string& value) {
  // All five levels are overwritten, so none of the previous grave's levels survive a new address.
  const TCemLevels levels = TCEMGraveUtils::GetPackedCemLevels(value);
  SetLevel1(levels.Level1);
  SetLevel2(levels.Level2);
  SetLevel3(levels.Level3);
  SetLevel4(levels.Level4);
  SetLevel5(levels.Level5);
}

std::string TQvContactServiceItem::GetServiceName() const {
  const TQvServiceItem* service = TQvServiceItem::FindByPK(StoreOf(*this), GetQvServiceItemId());
  return service == nullptr ? std::string() : service->GetServiceName();
}

void TQvContactServiceItem::SetServiceName(const std::string& value) {
  const TQvServiceItem* service = TQvServiceItem::FindByName(StoreOf(*this), value);
  if (service == nullptr) return;
  // The id is stored even if the amount is kept. With an item priced 250, an amount of 0 becomes
  // 250 and an amount of 100 stays; a read-only row's amount is not filled in.
  SetQvServiceItemId(service->GetQvServiceItemId());
  // A price the user already entered stays.
  if (GetAmount() == rtl::Currency() && !ModelReadonly()) SetAmount(service->GetAmount());
}

std::string TQvContactServiceItem::GetServiceDesc() const {
  const TQvServiceItem* service = TQvServiceItem::FindByPK(StoreOf(*this), GetQvServiceItemId());
  return service == nullptr ? std::string() : service->GetServiceDescription();
}

}  // namespace cem

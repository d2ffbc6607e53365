#include "cem/rules/CEMQvServiceItemBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvServiceItemsStore.h"
#include "cem/rules/CEMGraveUtils.h"
#include "commons/ddl/NullableFields.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Service = TQvServiceItem;
using Sold = TQvContactServiceItem;
using SoldRow = TCustomQvContactServiceItem;

std::vector<rtl::PropInfo> ServiceProps() {
  RulePropTable t;
  // clang-format off
  t.Columns(TDefaultQvServiceItem::StaticClassInfo(),
            {"QvServiceItemId", "ServiceName", "ServiceDescription", "Amount", "ActiveYn",
             "ServiceNameUpper", "Lasteditdate", "Lastedituser", "GraveAddressRequiredYn"})
      .Add(rtl::Prop("ActiveYnBool", &Service::GetActiveYnBool, &Service::SetActiveYnBool))
      .Add(rtl::Prop("GraveAddressRequiredYnBool", &Service::GetGraveAddressRequiredYnBool,
                     &Service::SetGraveAddressRequiredYnBool));
  // clang-format on
  return t.Take();
}

using DateGetter = rtl::TDateTime (SoldRow::*)() const;
using DateSetter = void (SoldRow::*)(rtl::TDateTime);
using FlagGetter = TVx4LogicalDomain (SoldRow::*)() const;
using FlagSetter = void (SoldRow::*)(const TVx4LogicalDomain&);
struct UddColumns {
  DateGetter get_date;
  DateSetter set_date;
  FlagGetter get_flag;
  FlagSetter set_flag;
};
constexpr UddColumns kUdd[4] = {
    {&SoldRow::GetUdd1, &SoldRow::SetUdd1, &SoldRow::GetUdd1est, &SoldRow::SetUdd1est},
    {&SoldRow::GetUdd2, &SoldRow::SetUdd2, &SoldRow::GetUdd2est, &SoldRow::SetUdd2est},
    {&SoldRow::GetUdd3, &SoldRow::SetUdd3, &SoldRow::GetUdd3est, &SoldRow::SetUdd3est},
    {&SoldRow::GetUdd4, &SoldRow::SetUdd4, &SoldRow::GetUdd4est, &SoldRow::SetUdd4est},
};

const UddColumns& Udd(int n) {
  ZIN_ASSERT(n >= 1 && n <= 4, "A service item's user-defined date is numbered 1 to 4");
  return kUdd[n - 1];
}

std::vector<rtl::PropInfo> SoldProps() {
  RulePropTable t;
  t.Columns(TDefaultQvContactServiceItem::StaticClassInfo(), {"QvContactServiceId",
                                                              "QvServiceItemId",
                                                              "ContactId",
                                                              "Level1",
                                                              "Level2",
                                                              "Level3",
                                                              "Level4",
                                                              "Level5",
                                                              "Comment",
                                                              "Amount",
                                                              "Uda1",
                                                              "Uda2",
                                                              "Uda3",
                                                              "Uda4",
                                                              "Udn1",
                                                              "Udn2",
                                                              "Udn3",
                                                              "Udn4",
                                                              "Udd1",
                                                              "Udd2",
                                                              "Udd3",
                                                              "Udd4",
                                                              "Udd1est",
                                                              "Udd2est",
                                                              "Udd3est",
                                                              "Udd4est",
                                                              "ActiveYn",
                                                              "Lasteditdate",
                                                              "Lastedituser",
                                                              "PaidYn"})
      .Add(rtl::Prop("ActiveYnBool", &Sold::GetActiveYnBool, &Sold::SetActiveYnBool))
      .Add(rtl::Prop("PaidYnBool", &Sold::GetPaidYnBool, &Sold::SetPaidYnBool))
      .Add(rtl::Prop("GraveSpace", &Sold::GetGraveSpace, &Sold::SetGraveSpace))
      .Add(rtl::Prop("ServiceName", &Sold::GetServiceName, &Sold::SetServiceName))
      .Add(rtl::ReadOnlyProp("ServiceDesc", &Sold::GetServiceDesc))
      .Add(NumberedProp("Udd1Str", 1, &Sold::GetUddStr, &Sold::SetUddStr))
      .Add(NumberedProp("Udd2Str", 2, &Sold::GetUddStr, &Sold::SetUddStr))
      .Add(NumberedProp("Udd3Str", 3, &Sold::GetUddStr, &Sold::SetUddStr))
      .Add(NumberedProp("Udd4Str", 4, &Sold::GetUddStr, &Sold::SetUddStr))
      .Add(NumberedProp("Udd1estBool", 1, &Sold::GetUddEstBool, &Sold::SetUddEstBool))
      .Add(NumberedProp("Udd2estBool", 2, &Sold::GetUddEstBool, &Sold::SetUddEstBool))
      .Add(NumberedProp("Udd3estBool", 3, &Sold::GetUddEstBool, &Sold::SetUddEstBool))
      .Add(NumberedProp("Udd4estBool", 4, &Sold::GetUddEstBool, &Sold::SetUddEstBool));
  // clang-format on
  return t.Take();
}

TQvServiceItem* FirstOf(TQvServiceItems* rows) {
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TQvServiceItem>(rows->GetItem(0)) : nullptr;
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TQvServiceItem, TCustomQvServiceItem, ServiceProps())
CEM_IMPLEMENT_RULE_CLASS(TQvContactServiceItem, TCustomQvContactServiceItem, SoldProps())

// --- Service items ------------------------------------------------------------------

TQvServiceItem* TQvServiceItem::FindByPK(std::int32_t service_item_id) {
  return FindByPK(DefaultStore(), service_item_id);
}

TQvServiceItem* TQvServiceItem::FindByPK(TStorage& store, std::int32_t service_item_id) {
  if (TQvServiceItems* cache = QvServiceItemsCache(store)) {
    if (TCustomQvServiceItem* row = cache->FindItemPK(service_item_id)) {
      return RuleRow<TQvServiceItem>(row);
    }
  }
  return RuleRow<TQvServiceItem>(TCustomQvServiceItem_ByPK(store, service_item_id));
}

TQvServiceItem* TQvServiceItem::FindByName(const std::string& service_name) {
  return FindByName(DefaultStore(), service_name);
}

TQvServiceItem* TQvServiceItem::FindByName(TStorage& store, const std::string& service_name) {
  const std::string wanted = rtl::UpperCase(rtl::Trim(service_name));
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

bool TQvServiceItem::GetActiveYnBool() const { return zin::YNToBool(GetActiveYn()); }
void TQvServiceItem::SetActiveYnBool(bool value) { SetActiveYn(zin::BoolToYNLower(value)); }
bool TQvServiceItem::GetGraveAddressRequiredYnBool() const {
  return zin::YNToBool(GetGraveAddressRequiredYn());
}
void TQvServiceItem::SetGraveAddressRequiredYnBool(bool value) {
  SetGraveAddressRequiredYn(zin::BoolToYNLower(value));
}

// --- Services sold to contacts ---------------------------------------------------------

bool TQvContactServiceItem::Validate(rtl::TStringList* results) {
  rtl::TStringList own;
  rtl::TStringList& lines = results != nullptr ? *results : own;
  lines.Clear();
  if (rtl::Trim(GetServiceName()).empty()) lines.Add(kServiceNameMsg);
  if (rtl::Trim(GetGraveSpace()).empty()) {
    const TQvServiceItem* service = TQvServiceItem::FindByPK(StoreOf(*this), GetQvServiceItemId());
    if (service != nullptr && service->GetGraveAddressRequiredYnBool()) {
      lines.Add(kGraveLocationMsg);
    }
  }
  return lines.Count() == 0;
}

bool TQvContactServiceItem::GetActiveYnBool() const { return zin::YNToBool(GetActiveYn()); }
void TQvContactServiceItem::SetActiveYnBool(bool value) { SetActiveYn(zin::BoolToYNLower(value)); }
bool TQvContactServiceItem::GetPaidYnBool() const { return zin::YNToBool(GetPaidYn()); }
void TQvContactServiceItem::SetPaidYnBool(bool value) { SetPaidYn(zin::BoolToYNLower(value)); }

std::string TQvContactServiceItem::GetGraveSpace() const {
  const std::string l1 = GetLevel1();
  if (l1 == NullString && GetLevel2() == NullString && GetLevel3() == NullString &&
      GetLevel4() == NullString && GetLevel5() == NullString) {
    return {};
  }
  const std::string location =
      TCEMGraveUtils::GetUnPackedLocation(l1, GetLevel2(), GetLevel3(), GetLevel4(), GetLevel5());
  return location == TCEMGraveUtils::BlankCemLocation(l1) ? std::string() : location;
}

void TQvContactServiceItem::SetGraveSpace(const std::string& value) {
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
  SetQvServiceItemId(service->GetQvServiceItemId());
  // A price the user already entered stays.
  if (GetAmount() == rtl::Currency() && !ModelReadonly()) SetAmount(service->GetAmount());
}

std::string TQvContactServiceItem::GetServiceDesc() const {
  const TQvServiceItem* service = TQvServiceItem::FindByPK(StoreOf(*this), GetQvServiceItemId());
  return service == nullptr ? std::string() : service->GetServiceDescription();
}

std::string TQvContactServiceItem::GetUddStr(int n) const {
  return zin::DateToTextBlank((this->*Udd(n).get_date)());
}
void TQvContactServiceItem::SetUddStr(int n, const std::string& value) {
  (this->*Udd(n).set_date)(zin::StrToDateBlank(value));
}
bool TQvContactServiceItem::GetUddEstBool(int n) const {
  return zin::YNToBool((this->*Udd(n).get_flag)());
}
void TQvContactServiceItem::SetUddEstBool(int n, bool value) {
  (this->*Udd(n).set_flag)(zin::BoolToYN(value));
}

}  // namespace cem

/*
 * Finds grave status rows and presents two of their columns, the export colour and the hosted
 * status code, in converted form. Both finders ask the working cache first and query the database
 * only on a miss. The two converted values are also registered as properties that run the same
 * getters and setters, so a conversion error surfaces on either route.
 */
#include "cem/rules/CEMstatBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemstatStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/qvComboOstrelStatusCodes.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Stt = TCEMStt;

// A colour property: published as an integer of type TColor.
rtl::PropInfo ColorProp(std::string_view name) {
  // Both lambdas cast the object to TCEMStt unchecked, so the property may only be used on
  // instances of that class. The colour travels as a 64-bit integer and is converted back to
  // TColor on writing.
  return rtl::PropInfo(
      name, rtl::PropType{rtl::PropKind::kInteger, "TColor"},
      [](const rtl::TObject& object) {
        return rtl::PropValue(
            static_cast<std::int64_t>(static_cast<const Stt&>(object).GetGISColorToExport()));
      },
      [](rtl::TObject& object, const rtl::PropValue& value) {
        static_cast<Stt&>(object).SetGISColorToExport(
            static_cast<zin::TColor>(rtl::prop_detail::ValueTraits<std::int64_t>::Unwrap(value)));
      });
}

std::vector<rtl::PropInfo> SttProps() {
  return Stt::RuleProps(
      {ColorProp("GISColorToExport"),
       rtl::Prop("OstrelStatusCode", &Stt::GetOstrelStatusCode, &Stt::SetOstrelStatusCode)});
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TCEMStt, TCustomCemstat, SttProps())

TCEMStt* TCEMStt::FindByPK(TStorage& store, std::int32_t id) {
  if (TCemstat* cache = CemstatCache(store)) {
    if (TCustomCemstat* row = cache->FindItemPK(id)) return RuleRow<TCEMStt>(row);
  }
  return RuleRow<TCEMStt>(TCustomCemstat_ByPK(store, id));
}

TCEMStt* TCEMStt::FindByName(TStorage& store, const std::string& name) {
  if (TCemstat* cache = CemstatCache(store)) {
    // The cache match is case-sensitive but the query folds case: with "Sold" stored, asking for
    // "sold" misses here and is looked up below as "SOLD".
    for (int i = 0; i < cache->Count(); ++i) {
      if (cache->GetItem(i)->GetStatusname() == name) return RuleRow<TCEMStt>(cache->GetItem(i));
    }
  }
  TCemstat* rows = TCemstat_ByCreateFirstPage(
      store, kAllRows, "StatusName_Upper = " + zin::SqlQuote(rtl::UpperCase(name)), "");
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TCEMStt>(rows->GetItem(0)) : nullptr;
}

zin::TColor TCEMStt::GetGISColorToExport() const { return zin::HexToColor(GetGisExportColor()); }
void TCEMStt::SetGISColorToExport(zin::TColor value) { SetGisExportColor(zin::ColorToHex(value)); }

std::string TCEMStt::GetOstrelStatusCode() const {
  const std::int32_t id = GetQvOstrelStatusCodesId();
  if (id == NullInteger) return {};
  std::string code = TQvComboOstrelStatusCodes::FindOstrelStatusCodeById(StoreOf(*this), id);
  // NullString becomes empty text, so callers have one value to test for no code.
  return code == NullString ? std::string() : code;
}

void TCEMStt::SetOstrelStatusCode(const std::string& value) {
  // Empty text skips the lookup and stores NullInteger, which the getter reads back as empty.
  SetQvOstrelStatusCodesId(
      value.empty() ? NullInteger
                    : TQvComboOstrelStatusCodes::FindOstrelIdByStatusCode(StoreOf(*this), value));
}

}  // namespace cem

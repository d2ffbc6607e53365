/*
 * Fills the status code pick list and translates between a status code and its key. FillLists
 * reads through the default store, while the two lookups use the store they are given. Each lookup
 * tries that store's working cache first and then asks the database for a single row, so a cache
 * that is absent or lacks the row costs a query but does not change the answer to "not found".
 */
#include "cem/rules/qvComboOstrelStatusCodes.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/QvOstrelStatusCodesModels.h"
#include "cem/ddl/QvOstrelStatusCodesStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/FormatSettings.h"

namespace cem {

TQvComboOstrelStatusCodes::TQvComboOstrelStatusCodes() { SetEventName(EventName()); }

// The lists stay parallel: the code at index i of items belongs to the key at index i of
// key_values. Both are cleared before the query, so a finder that returns nothing leaves them
// empty rather than stale.
void TQvComboOstrelStatusCodes::FillLists(rtl::TStringList* items, rtl::TStringList* key_values) {
  if (items != nullptr) items->Clear();
  if (key_values != nullptr) key_values->Clear();
  TQvOstrelStatusCodes* rows =
      TQvOstrelStatusCodes_ByCreateFirstPage(DefaultStore(), kAllRows, "", "status_code");
  if (rows == nullptr) return;
  for (int i = 0; i < rows->Count(); ++i) {
    if (items != nullptr) items->Add(rows->GetItem(i)->GetStatusCode());
    if (key_values != nullptr) {
      key_values->Add(rtl::IntToStr(rows->GetItem(i)->GetQvOstrelStatusCodesId()));
    }
  }
}

// The cache is scanned row by row because the status code is not its key; the comparison there is
// exact, including case.
std::int32_t TQvComboOstrelStatusCodes::FindOstrelIdByStatusCode(TStorage& store,
                                                                 const std::string& value) {
  if (TQvOstrelStatusCodes* cache = QvOstrelStatusCodesCache(store)) {
    for (int i = 0; i < cache->Count(); ++i) {
      if (cache->GetItem(i)->GetStatusCode() == value) {
        return cache->GetItem(i)->GetQvOstrelStatusCodesId();
      }
    }
  }
  // The value goes through SqlQuote because it is free text inside the condition.
  TQvOstrelStatusCodes* rows =
      TQvOstrelStatusCodes_ByCreateFirstPage(store, 1, "status_code = " + zin::SqlQuote(value), "");
  return rows != nullptr && rows->Count() == 1 ? rows->GetItem(0)->GetQvOstrelStatusCodesId()
                                               : NullInteger;
}

// Here the value is the primary key, so the cache can look it up directly without a scan.
std::string TQvComboOstrelStatusCodes::FindOstrelStatusCodeById(TStorage& store,
                                                                std::int32_t value) {
  if (TQvOstrelStatusCodes* cache = QvOstrelStatusCodesCache(store)) {
    if (TCustomQvOstrelStatusCode* row = cache->FindItemPK(value)) return row->GetStatusCode();
  }
  TQvOstrelStatusCodes* rows = TQvOstrelStatusCodes_ByCreateFirstPage(
      store, 1, "qv_ostrel_status_codes_id = " + zin::SqlInt(value), "");
  return rows != nullptr && rows->Count() == 1 ? rows->GetItem(0)->GetStatusCode() : NullString;
}

TQvComboOstrelStatusCodes& QvComboOstrelStatusCodes() {
  static TQvComboOstrelStatusCodes configuration;
  return configuration;
}

}  // namespace cem

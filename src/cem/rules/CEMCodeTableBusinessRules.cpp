/*
 * Looks up code table rows and supplies the computed properties of their rule classes. Lookups by
 * key go through one shared template, which asks the store's working cache first and the by-key
 * reader second; lookups by name or by default flag scan the cache themselves and then run a
 * filtered query. Either way the row is handed back as its rule class. The property lists built
 * first feed the class registrations, and the accessors at the end turn columns into display text
 * and back.
 */
#include "cem/rules/CEMCodeTableBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemmtypeStore.h"
#include "cem/ddl/CempcareStore.h"
#include "cem/ddl/CempplanStore.h"
#include "cem/ddl/CemsbrchStore.h"
#include "cem/ddl/QvNoteCategoriesStore.h"
#include "cem/ddl/QvServiceErasStore.h"
#include "cem/ddl/SysfieldStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// The working-cache row of `cache` with that key, else the row the by-key
// reader gives; as the rule class.
template <class Rule, class Cache, class ByPK, class... Key>
Rule* FindCachedOrRead(Cache* cache, ByPK read, const Key&... key) {
  // A missing cache and a cache without the key both fall through to the reader. The order
  // matters: a row held in the working cache takes precedence over what the reader would give for
  // the same key.
  if (cache != nullptr) {
    if (auto* row = cache->FindItemPK(key...)) return RuleRow<Rule>(row);
  }
  return RuleRow<Rule>(read(key...));
}

// Adds the text form of the price to the properties the column class already publishes; having a
// setter makes it writable by name.
std::vector<rtl::PropInfo> PlanProps() {
  return TCEMPlan::RuleProps({rtl::Prop("PurchaseplanpriceStr", &TCEMPlan::GetPurchaseplanpriceStr,
                                        &TCEMPlan::SetPurchaseplanpriceStr)});
}

// The city line is read-only because it is put together from three columns, so there is no single
// column to write back to.
std::vector<rtl::PropInfo> MemcProps() {
  return TCEMmemc::RuleProps({rtl::Prop("NameStr", &TCEMmemc::GetNameStr, &TCEMmemc::SetNameStr),
                              rtl::ReadOnlyProp("CitySTZip", &TCEMmemc::GetCitySTZip)});
}

std::vector<rtl::PropInfo> NoteCategoryProps() {
  return TQvNoteCategory::RuleProps(
      {rtl::ReadOnlyProp("DefaultNoteCatYEsNo", &TQvNoteCategory::GetDefaultNoteCatYEsNo)});
}

}  // namespace

// Ties each rule class to its table's row class and its published properties. An empty list means
// the class adds nothing to those of its column base.
CEM_IMPLEMENT_RULE_CLASS(TCEMSBrh, TCustomCemsbrch, TCEMSBrh::RuleProps({}))
CEM_IMPLEMENT_RULE_CLASS(TCEMPlan, TCustomCempplan, PlanProps())
CEM_IMPLEMENT_RULE_CLASS(TCEMcare, TCustomCempcare, TCEMcare::RuleProps({}))
CEM_IMPLEMENT_RULE_CLASS(TCEMmemc, TCustomCemmemco, MemcProps())
CEM_IMPLEMENT_RULE_CLASS(TCEMmtyp, TCustomCemmtype, TCEMmtyp::RuleProps({}))
CEM_IMPLEMENT_RULE_CLASS(TCEMServiceEra, TCustomQvServiceEra, TCEMServiceEra::RuleProps({}))
CEM_IMPLEMENT_RULE_CLASS(TQvCauseOfDeathCode, TCustomQvCauseOfDeathCode,
                         TQvCauseOfDeathCode::RuleProps({}))
CEM_IMPLEMENT_RULE_CLASS(TQvNoteCategory, TCustomQvNoteCategory, NoteCategoryProps())
CEM_IMPLEMENT_RULE_CLASS(TSysFld, TCustomSysfield, TSysFld::RuleProps({}))

// --- Finders ---------------------------------------------------------------

TCEMSBrh* TCEMSBrh::FindByCode(std::int32_t service_branch_code) {
  return FindByCode(DefaultStore(), service_branch_code);
}

TCEMSBrh* TCEMSBrh::FindByCode(TStorage& store, std::int32_t service_branch_code) {
  return FindCachedOrRead<TCEMSBrh>(
      CemsbrchCache(store), [&](std::int32_t key) { return TCustomCemsbrch_ByPK(store, key); },
      service_branch_code);
}

TCEMPlan* TCEMPlan::FindByPK(TStorage& store, std::int32_t id) {
  return FindCachedOrRead<TCEMPlan>(
      CempplanCache(store), [&](std::int32_t key) { return TCustomCempplan_ByPK(store, key); }, id);
}

TCEMcare* TCEMcare::FindByPK(TStorage& store, std::int32_t id) {
  return FindCachedOrRead<TCEMcare>(
      CempcareCache(store), [&](std::int32_t key) { return TCustomCempcare_ByPK(store, key); }, id);
}

TCEMmtyp* TCEMmtyp::FindByPK(TStorage& store, std::int32_t id) {
  return FindCachedOrRead<TCEMmtyp>(
      CemmtypeCache(store), [&](std::int32_t key) { return TCustomCemmtype_ByPK(store, key); }, id);
}

TCEMServiceEra* TCEMServiceEra::FindByCode(const std::string& service_era_code) {
  return FindByCode(DefaultStore(), service_era_code);
}

TCEMServiceEra* TCEMServiceEra::FindByCode(TStorage& store, const std::string& service_era_code) {
  return FindCachedOrRead<TCEMServiceEra>(
      QvServiceErasCache(store),
      [&](const std::string& key) { return TCustomQvServiceEra_ByPK(store, key); },
      service_era_code);
}

TQvNoteCategory* TQvNoteCategory::FindByPK(TStorage& store, std::int32_t category_id) {
  return FindCachedOrRead<TQvNoteCategory>(
      QvNoteCategoriesCache(store),
      [&](std::int32_t key) { return TCustomQvNoteCategory_ByPK(store, key); }, category_id);
}

// The cache is scanned row by row because the name is not the key. Both sides are trimmed and the
// name is upper-cased, so "burial" matches a cached "BURIAL  ".
TQvNoteCategory* TQvNoteCategory::FindByName(TStorage& store, const std::string& code) {
  if (rtl::Trim(code).empty()) return nullptr;
  const std::string wanted = rtl::Trim(rtl::UpperCase(code));
  if (TQvNoteCategories* cache = QvNoteCategoriesCache(store)) {
    for (int i = 0; i < cache->Count(); ++i) {
      if (rtl::Trim(cache->GetItem(i)->GetCodeUpper()) == wanted) {
        return RuleRow<TQvNoteCategory>(cache->GetItem(i));
      }
    }
  }
  // Reached when there is no cache or no cached match. The name enters the filter as a quoted
  // literal, and the first row wins if several match.
  TQvNoteCategories* rows = TQvNoteCategories_ByCreateFirstPage(
      store, kAllRows, "Code_Upper = " + zin::SqlQuote(rtl::UpperCase(code)), "");
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TQvNoteCategory>(rows->GetItem(0))
                                              : nullptr;
}

std::int32_t TQvNoteCategory::DefaultCategoryID(TStorage& store) {
  // -1 stands for "not found yet" and decides below whether the database is asked, so it must not
  // be used as a real category id.
  std::int32_t id = -1;
  if (TQvNoteCategories* cache = QvNoteCategoriesCache(store)) {
    for (int i = 0; i < cache->Count(); ++i) {
      // The first flagged row in cache order wins, and the database is then not consulted even if
      // another category is flagged there.
      if (zin::YNToBool(cache->GetItem(i)->GetDefaultNoteCategoryYn())) {
        id = cache->GetItem(i)->GetQvCategoryId();
        break;
      }
    }
  }
  if (id == -1) {
    TQvNoteCategories* rows = TQvNoteCategories_ByCreateFirstPage(
        store, kAllRows, "Default_Note_Category_Yn = " + zin::SqlQuote("y"), "");
    if (rows != nullptr && rows->Count() > 0) id = rows->GetItem(0)->GetQvCategoryId();
  }
  return id;
}

std::string TQvNoteCategory::DefaultCategoryCode(TStorage& store) {
  // With no default category, -1 is looked up like an ordinary key; the empty result relies on no
  // row having that id.
  const TQvNoteCategory* category = FindByPK(store, DefaultCategoryID(store));
  return category == nullptr ? std::string() : category->GetCode();
}

TSysFld* TSysFld::FindByTableandField(TStorage& store, const std::string& table_name,
                                      const std::string& field_name) {
  if (TSysfield* cache = SysfieldCache(store)) {
    for (int i = 0; i < cache->Count(); ++i) {
      const TCustomSysfield* row = cache->GetItem(i);
      if (row->GetTablename() == table_name && rtl::SameText(row->GetFieldname(), field_name)) {
        return RuleRow<TSysFld>(cache->GetItem(i));
      }
    }
  }
  // All rows are requested so that duplicates show in the count. With a limit of one row, the test
  // for exactly one below would accept an ambiguous match.
  TSysfield* rows = TSysfield_ByCreateFirstPage(
      store, kAllRows,
      "TableName = " + zin::SqlQuote(table_name) + "and FieldName = " + zin::SqlQuote(field_name),
      "");
  return rows != nullptr && rows->Count() == 1 ? RuleRow<TSysFld>(rows->GetItem(0)) : nullptr;
}

// --- Accessors -------------------------------------------------------------

std::string TCEMPlan::GetPurchaseplanpriceStr() const {
  return zin::CurrToText(GetPurchaseplanprice());
}
// For example, "($1,250.50)" loses its "$" and comma, the parentheses make it negative, and
// -1250.50 is stored.
void TCEMPlan::SetPurchaseplanpriceStr(const std::string& value) {
  SetPurchaseplanprice(zin::CurrencyTextToCurr(value));
}

// An emptied name does not read back as empty: "" is stored as "n/a", and GetNameStr returns that
// "n/a" unchanged.
void TCEMmemc::SetNameStr(const std::string& value) { SetName(zin::EmptyToNA(value)); }
// Built anew on each call from the current city, state and zip texts, so it follows edits to them
// without being refreshed.
std::string TCEMmemc::GetCitySTZip() const {
  return TQVNameAddrParserExec::CitySTZipIs(GetCityStr(), GetStateprovStr(), GetZipcodeStr());
}

std::string TQvNoteCategory::GetDefaultNoteCatYEsNo() const {
  return GetDefaultNoteCategoryYnBool() ? "Yes" : "No";
}

// Takes the row by reference, so the caller must already have found a faith before asking for its
// name.
std::string GetFaithName(const TCustomCemfaith& faith) { return faith.GetName(); }

}  // namespace cem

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
  if (cache != nullptr) {
    if (auto* row = cache->FindItemPK(key...)) return RuleRow<Rule>(row);
  }
  return RuleRow<Rule>(read(key...));
}

// Published "Str" accessor of a description text.
#define CEM_STR_PROP(Class, Name) rtl::Prop(#Name, &Class::Get##Name, &Class::Set##Name)

std::vector<rtl::PropInfo> SBrhProps() {
  RulePropTable table;
  table
      .Columns(TDefaultCemsbrch::StaticClassInfo(),
               {"Servicebranchcode", "Servicebranchname", "Servicebranchdescription",
                "SERVICEBRANCHNAMEUPPER"})
      .Add(CEM_STR_PROP(TCEMSBrh, ServiceBranchDescriptionStr));
  return table.Take();
}

std::vector<rtl::PropInfo> PlanProps() {
  RulePropTable table;
  table
      .Columns(
          TDefaultCempplan::StaticClassInfo(),
          {"Purchaseplancode", "Purchaseplanname", "Purchaseplanprice", "Purchaseplandescription"})
      .Add(CEM_STR_PROP(TCEMPlan, PurchaseplandescriptionStr))
      .Add(CEM_STR_PROP(TCEMPlan, PurchaseplanpriceStr));
  return table.Take();
}

std::vector<rtl::PropInfo> CareProps() {
  RulePropTable table;
  table
      .Columns(TDefaultCempcare::StaticClassInfo(),
               {"Perpetualcarecode", "Perpetualcarename", "Perpetualcareafee",
                "Perpetualcaredescription"})
      .Add(CEM_STR_PROP(TCEMcare, PerpetualcaredescriptionStr));
  return table.Take();
}

std::vector<rtl::PropInfo> MemcProps() {
  RulePropTable table;
  table
      .Columns(TDefaultCemmemco::StaticClassInfo(),
               {"Memcompanycode", "Name", "Address1", "Address2", "City", "Stateprov", "Zipcode",
                "Contactname", "Position1", "Phonenbr", "Extension", "Faxnbr", "Comments"})
      .Add(CEM_STR_PROP(TCEMmemc, NameStr))
      .Add(CEM_STR_PROP(TCEMmemc, Address1Str))
      .Add(CEM_STR_PROP(TCEMmemc, Address2Str))
      .Add(CEM_STR_PROP(TCEMmemc, CityStr))
      .Add(CEM_STR_PROP(TCEMmemc, StateprovStr))
      .Add(CEM_STR_PROP(TCEMmemc, ZipcodeStr))
      .Add(CEM_STR_PROP(TCEMmemc, ContactnameStr))
      .Add(CEM_STR_PROP(TCEMmemc, Position1Str))
      .Add(CEM_STR_PROP(TCEMmemc, PhonenbrStr))
      .Add(CEM_STR_PROP(TCEMmemc, ExtensionStr))
      .Add(CEM_STR_PROP(TCEMmemc, FaxnbrStr))
      .Add(CEM_STR_PROP(TCEMmemc, CommentsStr))
      .Add(rtl::ReadOnlyProp("CitySTZip", &TCEMmemc::GetCitySTZip));
  return table.Take();
}

std::vector<rtl::PropInfo> MtypProps() {
  RulePropTable table;
  table.Columns(TDefaultCemmtype::StaticClassInfo(), {"Memtypecode", "Memtypename", "Memtypedesc"})
      .Add(CEM_STR_PROP(TCEMmtyp, MemtypedescStr));
  return table.Take();
}

std::vector<rtl::PropInfo> EraProps() {
  RulePropTable table;
  const rtl::ClassInfo& columns = TDefaultQvServiceEra::StaticClassInfo();
  table.Columns(columns, {"ServiceEraCode", "Description"})
      .Add(CEM_STR_PROP(TCEMServiceEra, DescriptionStr))
      .Columns(columns, {"ServiceEraCodeUpper"});
  return table.Take();
}

std::vector<rtl::PropInfo> CauseProps() {
  RulePropTable table;
  table.Columns(TDefaultQvCauseOfDeathCode::StaticClassInfo(), {"CauseOfDeath"});
  return table.Take();
}

std::vector<rtl::PropInfo> NoteCategoryProps() {
  RulePropTable table;
  table
      .Columns(TDefaultQvNoteCategory::StaticClassInfo(),
               {"QvCategoryId", "Code", "Descr", "CodeUpper"})
      .Add(CEM_STR_PROP(TQvNoteCategory, DefaultNoteCategoryYnBool))
      .Add(rtl::ReadOnlyProp("DefaultNoteCatYEsNo", &TQvNoteCategory::GetDefaultNoteCatYEsNo));
  return table.Take();
}

std::vector<rtl::PropInfo> SysFldProps() {
  RulePropTable table;
  table.Columns(TDefaultSysfield::StaticClassInfo(),
                {"Tablename", "Fieldname", "Fieldalias", "Fieldtype", "Fieldlength", "Fieldscale",
                 "Fieldentryrule", "Selectable", "Searchable", "Sortable", "Nullable", "System"});
  return table.Take();
}

#undef CEM_STR_PROP

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TCEMSBrh, TCustomCemsbrch, SBrhProps())
CEM_IMPLEMENT_RULE_CLASS(TCEMPlan, TCustomCempplan, PlanProps())
CEM_IMPLEMENT_RULE_CLASS(TCEMcare, TCustomCempcare, CareProps())
CEM_IMPLEMENT_RULE_CLASS(TCEMmemc, TCustomCemmemco, MemcProps())
CEM_IMPLEMENT_RULE_CLASS(TCEMmtyp, TCustomCemmtype, MtypProps())
CEM_IMPLEMENT_RULE_CLASS(TCEMServiceEra, TCustomQvServiceEra, EraProps())
CEM_IMPLEMENT_RULE_CLASS(TQvCauseOfDeathCode, TCustomQvCauseOfDeathCode, CauseProps())
CEM_IMPLEMENT_RULE_CLASS(TQvNoteCategory, TCustomQvNoteCategory, NoteCategoryProps())
CEM_IMPLEMENT_RULE_CLASS(TSysFld, TCustomSysfield, SysFldProps())

// --- Finders ---------------------------------------------------------------

TCEMSBrh* TCEMSBrh::FindByCode(std::int32_t service_branch_code) {
  return FindByCode(DefaultStore(), service_branch_code);
}

TCEMSBrh* TCEMSBrh::FindByCode(TStorage& store, std::int32_t service_branch_code) {
  return FindCachedOrRead<TCEMSBrh>(
      CemsbrchCache(store), [&](std::int32_t key) { return TCustomCemsbrch_ByPK(store, key); },
      service_branch_code);
}

TCEMPlan* TCEMPlan::FindByPK(std::int32_t id) { return FindByPK(DefaultStore(), id); }

TCEMPlan* TCEMPlan::FindByPK(TStorage& store, std::int32_t id) {
  return FindCachedOrRead<TCEMPlan>(
      CempplanCache(store), [&](std::int32_t key) { return TCustomCempplan_ByPK(store, key); }, id);
}

TCEMcare* TCEMcare::FindByPK(std::int32_t id) { return FindByPK(DefaultStore(), id); }

TCEMcare* TCEMcare::FindByPK(TStorage& store, std::int32_t id) {
  return FindCachedOrRead<TCEMcare>(
      CempcareCache(store), [&](std::int32_t key) { return TCustomCempcare_ByPK(store, key); }, id);
}

TCEMmtyp* TCEMmtyp::FindByPK(std::int32_t id) { return FindByPK(DefaultStore(), id); }

TCEMmtyp* TCEMmtyp::FindByPK(TStorage& store, std::int32_t id) {
  return FindCachedOrRead<TCEMmtyp>(
      CemmtypeCache(store), [&](std::int32_t key) { return TCustomCemmtype_ByPK(store, key); }, id);
}

TCEMServiceEra* TCEMServiceEra::FindByCode(const std::string& service_era_code) {
  TStorage& store = DefaultStore();
  return FindCachedOrRead<TCEMServiceEra>(
      QvServiceErasCache(store),
      [&](const std::string& key) { return TCustomQvServiceEra_ByPK(store, key); },
      service_era_code);
}

TQvNoteCategory* TQvNoteCategory::FindByPK(std::int32_t category_id) {
  return FindByPK(DefaultStore(), category_id);
}

TQvNoteCategory* TQvNoteCategory::FindByPK(TStorage& store, std::int32_t category_id) {
  return FindCachedOrRead<TQvNoteCategory>(
      QvNoteCategoriesCache(store),
      [&](std::int32_t key) { return TCustomQvNoteCategory_ByPK(store, key); }, category_id);
}

TQvNoteCategory* TQvNoteCategory::FindByName(const std::string& code) {
  return FindByName(DefaultStore(), code);
}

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
  TQvNoteCategories* rows = TQvNoteCategories_ByCreateFirstPage(
      store, kAllRows, "Code_Upper = " + zin::SqlQuote(rtl::UpperCase(code)), "");
  return rows != nullptr && rows->Count() > 0 ? RuleRow<TQvNoteCategory>(rows->GetItem(0))
                                              : nullptr;
}

std::int32_t TQvNoteCategory::DefaultCategoryID() { return DefaultCategoryID(DefaultStore()); }

std::int32_t TQvNoteCategory::DefaultCategoryID(TStorage& store) {
  std::int32_t id = -1;
  if (TQvNoteCategories* cache = QvNoteCategoriesCache(store)) {
    for (int i = 0; i < cache->Count(); ++i) {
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

std::string TQvNoteCategory::DefaultCategoryCode() {
  const TQvNoteCategory* category = FindByPK(DefaultCategoryID());
  return category == nullptr ? std::string() : category->GetCode();
}

TSysFld* TSysFld::FindByTableandField(const std::string& table_name,
                                      const std::string& field_name) {
  return FindByTableandField(DefaultStore(), table_name, field_name);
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
  TSysfield* rows = TSysfield_ByCreateFirstPage(
      store, kAllRows,
      "TableName = " + zin::SqlQuote(table_name) + "and FieldName = " + zin::SqlQuote(field_name),
      "");
  return rows != nullptr && rows->Count() == 1 ? RuleRow<TSysFld>(rows->GetItem(0)) : nullptr;
}

// --- Accessors -------------------------------------------------------------

std::string TCEMSBrh::GetServiceBranchDescriptionStr() const {
  return zin::NAToEmpty(GetServicebranchdescription());
}
void TCEMSBrh::SetServiceBranchDescriptionStr(const std::string& value) {
  SetServicebranchdescription(zin::EmptyToNA(value));
}

std::string TCEMPlan::GetPurchaseplandescriptionStr() const {
  return zin::NAToEmpty(GetPurchaseplandescription());
}
void TCEMPlan::SetPurchaseplandescriptionStr(const std::string& value) {
  SetPurchaseplandescription(zin::EmptyToNA(value));
}
std::string TCEMPlan::GetPurchaseplanpriceStr() const {
  return zin::CurrToText(GetPurchaseplanprice());
}
void TCEMPlan::SetPurchaseplanpriceStr(const std::string& value) {
  SetPurchaseplanprice(zin::CurrencyTextToCurr(value));
}

std::string TCEMcare::GetPerpetualcaredescriptionStr() const {
  return zin::NAToEmpty(GetPerpetualcaredescription());
}
void TCEMcare::SetPerpetualcaredescriptionStr(const std::string& value) {
  SetPerpetualcaredescription(zin::EmptyToNA(value));
}

void TCEMmemc::SetNameStr(const std::string& value) { SetName(zin::EmptyToNA(value)); }
std::string TCEMmemc::GetAddress1Str() const { return zin::NAToEmpty(GetAddress1()); }
void TCEMmemc::SetAddress1Str(const std::string& value) { SetAddress1(zin::EmptyToNA(value)); }
std::string TCEMmemc::GetAddress2Str() const { return zin::NAToEmpty(GetAddress2()); }
void TCEMmemc::SetAddress2Str(const std::string& value) { SetAddress2(zin::EmptyToNA(value)); }
std::string TCEMmemc::GetCityStr() const { return zin::NAToEmpty(GetCity()); }
void TCEMmemc::SetCityStr(const std::string& value) { SetCity(zin::EmptyToNA(value)); }
std::string TCEMmemc::GetStateprovStr() const { return zin::NAToEmpty(GetStateprov()); }
void TCEMmemc::SetStateprovStr(const std::string& value) { SetStateprov(zin::EmptyToNA(value)); }
std::string TCEMmemc::GetZipcodeStr() const { return ZipForDisplay(GetZipcode()); }
void TCEMmemc::SetZipcodeStr(const std::string& value) { SetZipcode(zin::EmptyToNA(value)); }
std::string TCEMmemc::GetContactnameStr() const { return zin::NAToEmpty(GetContactname()); }
void TCEMmemc::SetContactnameStr(const std::string& value) {
  SetContactname(zin::EmptyToNA(value));
}
std::string TCEMmemc::GetPosition1Str() const { return zin::NAToEmpty(GetPosition1()); }
void TCEMmemc::SetPosition1Str(const std::string& value) { SetPosition1(zin::EmptyToNA(value)); }
std::string TCEMmemc::GetPhonenbrStr() const { return zin::NAToEmpty(GetPhonenbr()); }
void TCEMmemc::SetPhonenbrStr(const std::string& value) { SetPhonenbr(zin::EmptyToNA(value)); }
std::string TCEMmemc::GetExtensionStr() const { return zin::NAToEmpty(GetExtension()); }
void TCEMmemc::SetExtensionStr(const std::string& value) { SetExtension(zin::EmptyToNA(value)); }
std::string TCEMmemc::GetFaxnbrStr() const { return zin::NAToEmpty(GetFaxnbr()); }
void TCEMmemc::SetFaxnbrStr(const std::string& value) { SetFaxnbr(zin::EmptyToNA(value)); }
std::string TCEMmemc::GetCommentsStr() const { return zin::NAToEmpty(GetComments()); }
void TCEMmemc::SetCommentsStr(const std::string& value) { SetComments(zin::EmptyToNA(value)); }
std::string TCEMmemc::GetCitySTZip() const {
  return TQVNameAddrParserExec::CitySTZipIs(GetCityStr(), GetStateprovStr(), GetZipcodeStr());
}

std::string TCEMmtyp::GetMemtypedescStr() const { return zin::NAToEmpty(GetMemtypedesc()); }
void TCEMmtyp::SetMemtypedescStr(const std::string& value) {
  SetMemtypedesc(zin::EmptyToNA(value));
}

std::string TCEMServiceEra::GetDescriptionStr() const { return zin::NAToEmpty(GetDescription()); }
void TCEMServiceEra::SetDescriptionStr(const std::string& value) {
  SetDescription(zin::EmptyToNA(value));
}

bool TQvNoteCategory::GetDefaultNoteCategoryYnBool() const {
  return zin::YNToBool(GetDefaultNoteCategoryYn());
}
void TQvNoteCategory::SetDefaultNoteCategoryYnBool(bool value) {
  SetDefaultNoteCategoryYn(zin::BoolToYNLower(value));
}
std::string TQvNoteCategory::GetDefaultNoteCatYEsNo() const {
  return GetDefaultNoteCategoryYnBool() ? "Yes" : "No";
}

std::string GetFaithName(const TCustomCemfaith& faith) { return faith.GetName(); }

}  // namespace cem

// The business classes of the code tables and of the user-defined field
// catalogue: service branches, purchase plans, perpetual care plans,
// memorial companies, memorial types, service eras, causes of death, note
// categories and SYSFIELD.
//
// Each is a small class over its table's row model that publishes the
// columns its table file's rules section names (descriptions read "n/a" as
// empty and store an empty text as "n/a") with the few properties it
// computes itself, and offers finders that look in the global store's
// working cache before they read by key.
//
// Rows belong to their list or to the store's caches. One thread, the store's.
#pragma once

#include <cstdint>
#include <string>

#include "cem/ddl/CemfaithModels.h"
#include "cem/rules/CEMPlanColumns.h"
#include "cem/rules/CEMSBrhColumns.h"
#include "cem/rules/CEMServiceEraColumns.h"
#include "cem/rules/CEMcareColumns.h"
#include "cem/rules/CEMmemcColumns.h"
#include "cem/rules/CEMmtypColumns.h"
#include "cem/rules/QvCauseOfDeathCodeColumns.h"
#include "cem/rules/QvNoteCategoryColumns.h"
#include "cem/rules/SysFldColumns.h"

namespace cem {

class TStorage;

class TCEMSBrh : public CEMSBrhColumns {
  RTL_DECLARE_CLASS(TCEMSBrh)
  // For the search, report and remote-registry code, which has no store at
  // hand yet: the same on the default store.
  static TCEMSBrh* FindByCode(std::int32_t service_branch_code);
  static TCEMSBrh* FindByCode(TStorage& store, std::int32_t service_branch_code);
};

class TCEMPlan : public CEMPlanColumns {
  RTL_DECLARE_CLASS(TCEMPlan)
  static TCEMPlan* FindByPK(TStorage& store, std::int32_t id);
  // The price as currency text with two decimals; written through the
  // currency text reading ("$" and "," dropped, parentheses negative, 0 for
  // text that is not a number).
  std::string GetPurchaseplanpriceStr() const;
  void SetPurchaseplanpriceStr(const std::string& value);
};

class TCEMcare : public CEMcareColumns {
  RTL_DECLARE_CLASS(TCEMcare)
  static TCEMcare* FindByPK(TStorage& store, std::int32_t id);
};

class TCEMmemc : public CEMmemcColumns {
  RTL_DECLARE_CLASS(TCEMmemc)
  // Read unchanged; an empty text is stored as "n/a".
  std::string GetNameStr() const { return GetName(); }
  void SetNameStr(const std::string& value);
  std::string GetCitySTZip() const;
};

class TCEMmtyp : public CEMmtypColumns {
  RTL_DECLARE_CLASS(TCEMmtyp)
  static TCEMmtyp* FindByPK(TStorage& store, std::int32_t id);
};

class TCEMServiceEra : public CEMServiceEraColumns {
  RTL_DECLARE_CLASS(TCEMServiceEra)
  // For the search, report and remote-registry code, which has no store at
  // hand yet: the same on the default store.
  static TCEMServiceEra* FindByCode(const std::string& service_era_code);
  static TCEMServiceEra* FindByCode(TStorage& store, const std::string& service_era_code);
};

class TQvCauseOfDeathCode : public QvCauseOfDeathCodeColumns {
  RTL_DECLARE_CLASS(TQvCauseOfDeathCode)
};

class TQvNoteCategory : public QvNoteCategoryColumns {
  RTL_DECLARE_CLASS(TQvNoteCategory)
  static TQvNoteCategory* FindByPK(TStorage& store, std::int32_t category_id);
  // nullptr for a blank name; else the working-cache category whose trimmed
  // CodeUpper equals the name upper-cased and trimmed, else the first
  // database row whose Code_Upper equals it upper-cased (untrimmed).
  static TQvNoteCategory* FindByName(TStorage& store, const std::string& code);
  // The default category's id (working cache first, then the database);
  // -1 when there is none.
  static std::int32_t DefaultCategoryID(TStorage& store);
  // Code of the default category; empty when none.
  static std::string DefaultCategoryCode(TStorage& store);
  // "Yes" or "No".
  std::string GetDefaultNoteCatYEsNo() const;
};

class TSysFld : public SysFldColumns {
  RTL_DECLARE_CLASS(TSysFld)
  // The working-cache row of that table (exact) and field (any case); else
  // the database row when the query gives exactly one; nullptr otherwise.
  static TSysFld* FindByTableandField(TStorage& store, const std::string& table_name,
                                      const std::string& field_name);
};

// The faith's name, as the faith lookup list shows it.
std::string GetFaithName(const TCustomCemfaith& faith);

}  // namespace cem

// The business classes of the code tables and of the user-defined field
// catalogue: service branches, purchase plans, perpetual care plans,
// memorial companies, memorial types, service eras, causes of death, note
// categories and SYSFIELD.
//
// Each is a small class over its table's row model that publishes the
// table's columns followed by its own text accessors (descriptions read
// "n/a" as empty and store an empty text as "n/a") and offers finders that
// look in the global store's working cache before they read by key.
//
// Rows belong to their list or to the store's caches. One thread, the store's.
#pragma once

#include <cstdint>
#include <string>

#include "cem/ddl/CemfaithModels.h"
#include "cem/ddl/CemmemcoModels.h"
#include "cem/ddl/CemmtypeModels.h"
#include "cem/ddl/CempcareModels.h"
#include "cem/ddl/CempplanModels.h"
#include "cem/ddl/CemsbrchModels.h"
#include "cem/ddl/QvCauseOfDeathCodesModels.h"
#include "cem/ddl/QvNoteCategoriesModels.h"
#include "cem/ddl/QvServiceErasModels.h"
#include "cem/ddl/SysfieldModels.h"

namespace cem {

class TStorage;

class TCEMSBrh : public TCustomCemsbrch {
  RTL_DECLARE_CLASS(TCEMSBrh)
  static TCEMSBrh* FindByCode(std::int32_t service_branch_code);
  static TCEMSBrh* FindByCode(TStorage& store, std::int32_t service_branch_code);
  std::string GetServiceBranchDescriptionStr() const;
  void SetServiceBranchDescriptionStr(const std::string& value);
};

class TCEMPlan : public TCustomCempplan {
  RTL_DECLARE_CLASS(TCEMPlan)
  static TCEMPlan* FindByPK(std::int32_t id);
  static TCEMPlan* FindByPK(TStorage& store, std::int32_t id);
  std::string GetPurchaseplandescriptionStr() const;
  void SetPurchaseplandescriptionStr(const std::string& value);
  // The price as currency text with two decimals; written through the
  // currency text reading ("$" and "," dropped, parentheses negative, 0 for
  // text that is not a number).
  std::string GetPurchaseplanpriceStr() const;
  void SetPurchaseplanpriceStr(const std::string& value);
};

class TCEMcare : public TCustomCempcare {
  RTL_DECLARE_CLASS(TCEMcare)
  static TCEMcare* FindByPK(std::int32_t id);
  static TCEMcare* FindByPK(TStorage& store, std::int32_t id);
  std::string GetPerpetualcaredescriptionStr() const;
  void SetPerpetualcaredescriptionStr(const std::string& value);
};

class TCEMmemc : public TCustomCemmemco {
  RTL_DECLARE_CLASS(TCEMmemc)
  // Read unchanged; an empty text is stored as "n/a".
  std::string GetNameStr() const { return GetName(); }
  void SetNameStr(const std::string& value);
  std::string GetAddress1Str() const;
  void SetAddress1Str(const std::string& value);
  std::string GetAddress2Str() const;
  void SetAddress2Str(const std::string& value);
  std::string GetCityStr() const;
  void SetCityStr(const std::string& value);
  std::string GetStateprovStr() const;
  void SetStateprovStr(const std::string& value);
  // Read trimmed with one trailing "-" dropped.
  std::string GetZipcodeStr() const;
  void SetZipcodeStr(const std::string& value);
  std::string GetContactnameStr() const;
  void SetContactnameStr(const std::string& value);
  std::string GetPosition1Str() const;
  void SetPosition1Str(const std::string& value);
  std::string GetPhonenbrStr() const;
  void SetPhonenbrStr(const std::string& value);
  std::string GetExtensionStr() const;
  void SetExtensionStr(const std::string& value);
  std::string GetFaxnbrStr() const;
  void SetFaxnbrStr(const std::string& value);
  std::string GetCommentsStr() const;
  void SetCommentsStr(const std::string& value);
  std::string GetCitySTZip() const;
};

class TCEMmtyp : public TCustomCemmtype {
  RTL_DECLARE_CLASS(TCEMmtyp)
  static TCEMmtyp* FindByPK(std::int32_t id);
  static TCEMmtyp* FindByPK(TStorage& store, std::int32_t id);
  std::string GetMemtypedescStr() const;
  void SetMemtypedescStr(const std::string& value);
};

class TCEMServiceEra : public TCustomQvServiceEra {
  RTL_DECLARE_CLASS(TCEMServiceEra)
  static TCEMServiceEra* FindByCode(const std::string& service_era_code);
  std::string GetDescriptionStr() const;
  void SetDescriptionStr(const std::string& value);
};

class TQvCauseOfDeathCode : public TCustomQvCauseOfDeathCode {
  RTL_DECLARE_CLASS(TQvCauseOfDeathCode)
};

class TQvNoteCategory : public TCustomQvNoteCategory {
  RTL_DECLARE_CLASS(TQvNoteCategory)
  static TQvNoteCategory* FindByPK(std::int32_t category_id);
  static TQvNoteCategory* FindByPK(TStorage& store, std::int32_t category_id);
  // nullptr for a blank name; else the working-cache category whose trimmed
  // CodeUpper equals the name upper-cased and trimmed, else the first
  // database row whose Code_Upper equals it upper-cased (untrimmed).
  static TQvNoteCategory* FindByName(const std::string& code);
  static TQvNoteCategory* FindByName(TStorage& store, const std::string& code);
  // The default category's id (working cache first, then the database);
  // -1 when there is none.
  static std::int32_t DefaultCategoryID();
  static std::int32_t DefaultCategoryID(TStorage& store);
  // Code of the default category; empty when none.
  static std::string DefaultCategoryCode();
  bool GetDefaultNoteCategoryYnBool() const;
  void SetDefaultNoteCategoryYnBool(bool value);
  // "Yes" or "No".
  std::string GetDefaultNoteCatYEsNo() const;
};

class TSysFld : public TCustomSysfield {
  RTL_DECLARE_CLASS(TSysFld)
  // The working-cache row of that table (exact) and field (any case); else
  // the database row when the query gives exactly one; nullptr otherwise.
  static TSysFld* FindByTableandField(const std::string& table_name, const std::string& field_name);
  static TSysFld* FindByTableandField(TStorage& store, const std::string& table_name,
                                      const std::string& field_name);
};

// The faith's name, as the faith lookup list shows it.
std::string GetFaithName(const TCustomCemfaith& faith);

}  // namespace cem

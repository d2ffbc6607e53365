// Required and recommended fields.
//
// An administrator declares per kind of record (object id 1 grave, 2
// contact, 3 occupant) which properties must be filled in ("y") and which
// should be ("a") in SY_REQUIRED_PROPERTIES. `TSyRequiredProperty` is the
// rule row's entry class; `TQVReqAlerts` the process-wide cache of every
// rule (`QVReqAlerts`), loaded when a database is opened; and
// `TQVRequiredAlertValidate` walks a business object's published
// properties and collects a message per empty required (recommended)
// property, with the lowest view that holds one. One thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cem/rules/SyRequiredPropertyColumns.h"
#include "rtl/ClassInfo.h"
#include "rtl/StringList.h"

namespace cem {

class TStorage;

enum class TQVRequiredAlert { raNone, raRequired, raAlert };
// "y" required, "a" recommended, any other text (letter case counts) none.
TQVRequiredAlert RequiredAlertOf(const std::string& choice);

class TSyRequiredProperty : public SyRequiredPropertyColumns {
  RTL_DECLARE_CLASS(TSyRequiredProperty)

  TSyRequiredProperty() = default;
  static TSyRequiredProperty* FindByIDandName(TStorage& store, std::int32_t object_id,
                                              const std::string& prop_name);
  std::string GetPropertyAliasOrUDFAlias() const;
  TQVRequiredAlert GetRequiredChoiceEnum() const { return RequiredAlertOf(GetRequiredChoice()); }
};

struct TQVReqAlert {
  std::int32_t FPropertyID = 0;
  std::int32_t FObjectID = 0;
  std::string FPropertyName;
  std::string FPropertyNameUpper;
  std::int32_t FViewNumber = 0;
  std::string FRequiredChoice;
  std::string FUserCanChangeYn = "y";
  std::string FPropertyAlias;
  TQVRequiredAlert RequiredChoiceEnum() const { return RequiredAlertOf(FRequiredChoice); }
  bool UserCanChangeBool() const;
};

class TQVReqAlerts {
 public:
  // Empties the cache, then reads every rule when the store is open.
  void LoadData();
  void LoadData(TStorage& store);
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  // nullptr outside 0 .. Count - 1.
  const TQVReqAlert* Items(int index) const;
  int IndexOf(std::int32_t object_id, const std::string& property_name) const;
  void Add(TQVReqAlert alert) { FItems.push_back(std::move(alert)); }

 private:
  std::vector<TQVReqAlert> FItems;
};

// The process's rule cache.
TQVReqAlerts& QVReqAlerts();

class TQVRequiredAlertValidate {
 public:
  rtl::TStringList& Errors() { return FErrors; }
  rtl::TStringList& Alerts() { return FAlerts; }
  bool IsTabMsg() const { return FIsTabMsg; }
  void SetIsTabMsg(bool value) { FIsTabMsg = value; }
  int ViewToFocusTo() const { return FViewToFocusTo; }
  // Index 1 to 4; other indexes are ignored.
  void SetViewCaption(int index, const std::string& caption);

  // Object ids 1 to 3 only.
  void CheckForRequiredProperties(std::int32_t object_id, const rtl::TObject& model);
  void CheckForAlerts(std::int32_t object_id, const rtl::TObject& model);

 private:
  void Walk(std::int32_t object_id, const rtl::TObject& model, TQVRequiredAlert wanted,
            rtl::TStringList& into);
  std::string ViewText(std::int32_t view_number) const;

  rtl::TStringList FErrors;
  rtl::TStringList FAlerts;
  std::string FViewOverride[4];
  bool FIsTabMsg = false;
  int FViewToFocusTo = -1;
};

}  // namespace cem

/*
 * Finds properties left empty on a business object although a rule row marks them as required or
 * recommended, and turns them into messages. Rule rows are copied from the store into one
 * process-wide list; the validator then walks the object's class information and looks up each
 * writable property in that list by object id and upper-case name. The list has to be loaded
 * before a check, since an empty one produces no messages, and rules changed in the store count
 * only after the next load.
 */
#include "cem/rules/QVRequiredAlerts.h"

#include <cmath>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/SyRequiredPropertiesStore.h"
#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVWorkspaceViews.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/PropDeclarations.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Req = TSyRequiredProperty;

std::vector<rtl::PropInfo> RequiredProps() {
  return Req::RuleProps(
      {rtl::ReadOnlyProp("PropertyAliasOrUDFAlias", &Req::GetPropertyAliasOrUDFAlias)});
}

// Whether the value of a property counts as not filled in; `alias` decides
// whether a floating value is compared with the blank date or with 0.
bool IsEmptyValue(const rtl::PropInfo& prop, const rtl::PropValue& value,
                  const std::string& alias) {
  switch (prop.Kind()) {
    case rtl::PropKind::kChar:
    case rtl::PropKind::kString:
    case rtl::PropKind::kLString:
    case rtl::PropKind::kWChar:
    case rtl::PropKind::kWString:
    case rtl::PropKind::kUString: {
      // A value that holds something other than a string gives a null pointer here and so counts
      // as filled in. Text made up only of blanks counts as empty.
      const auto* text = std::get_if<std::string>(&value);
      return text != nullptr && rtl::Trim(*text).empty();
    }
    case rtl::PropKind::kFloat: {
      // A floating property may carry a plain double, a date or a currency amount, so each is
      // brought to a double before the one comparison below.
      double number = 0;
      if (const auto* d = std::get_if<double>(&value))
        number = *d;
      else if (const auto* date = std::get_if<rtl::VarDate>(&value))
        number = date->value;
      else if (const auto* c = std::get_if<rtl::Currency>(&value))
        number = c->ToDouble();
      else
        return false;
      // The alias is searched for "date" in any letter case: "Birth Date" is compared with the
      // blank date, "Price" with 0.
      const double reference =
          rtl::LowerCase(alias).find("date") != std::string::npos ? BlankDate() : 0.0;
      // Both sides are rounded to four decimals, so tiny differences do not make a value look
      // filled in. Against 0, 0.00002 becomes 0.2 and rounds to 0, which is empty, while 0.0001
      // becomes 1 and is not.
      return std::round(number * 10000.0) == std::round(reference * 10000.0);
    }
    case rtl::PropKind::kInteger: {
      if (const auto* i = std::get_if<std::int32_t>(&value)) return *i == 0;
      const auto* wide = std::get_if<std::int64_t>(&value);
      return wide != nullptr && *wide == 0;
    }
    // Other kinds are never reported as empty, so a rule on such a property yields no message.
    default:
      return false;
  }
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TSyRequiredProperty, TCustomSyRequiredProperty, RequiredProps())

TQVRequiredAlert RequiredAlertOf(const std::string& choice) {
  if (choice == "y") return TQVRequiredAlert::raRequired;
  if (choice == "a") return TQVRequiredAlert::raAlert;
  return TQVRequiredAlert::raNone;
}

bool TQVReqAlert::UserCanChangeBool() const { return YNFlag(FUserCanChangeYn, YNLetters::kEither); }

// Searches the cached rows first and queries the store only when none of them matches.
TSyRequiredProperty* TSyRequiredProperty::FindByIDandName(TStorage& store, std::int32_t object_id,
                                                          const std::string& prop_name) {
  const std::string upper = rtl::UpperCase(prop_name);
  if (TSyRequiredProperties* cache = SyRequiredPropertiesCache(store)) {
    for (int i = 0; i < cache->Count(); ++i) {
      TCustomSyRequiredProperty* row = cache->GetItem(i);
      if (row->GetObjectId() == object_id && row->GetPropertyNameUpper() == upper) {
        return RuleRow<TSyRequiredProperty>(row);
      }
    }
  }
  TSyRequiredProperties* rows = TSyRequiredProperties_ByCreateFirstPage(
      store, kAllRows,
      "Object_ID = " + std::to_string(object_id) +
          " and Property_Name_Upper = " + zin::SqlQuote(upper),
      "");
  // Several matching rows are treated like none: the caller gets nullptr rather than an arbitrary
  // one of them.
  return rows != nullptr && rows->Count() == 1 ? RuleRow<TSyRequiredProperty>(rows->GetItem(0))
                                               : nullptr;
}

// For a user-defined field the caption in the field catalogue wins over the alias in the rule row,
// which serves only when no catalogue entry is found.
std::string TSyRequiredProperty::GetPropertyAliasOrUDFAlias() const {
  const std::string name = GetPropertyName();
  std::string table;
  std::string field;
  const std::int32_t object = GetObjectId();
  // Deed fields shown with a grave carry the prefix "Deed", which the catalogue name lacks:
  // "DeedUdText1" loses four characters and is looked up as "UDTEXT1" in the deed table.
  if (object == 1 && name.rfind("DeedUd", 0) == 0) {
    table = table_names::kCemdeed;
    field = rtl::UpperCase(name.substr(4));
  } else if (name.rfind("Ud", 0) == 0 && object >= 1 && object <= 3) {
    table = object == 1   ? table_names::kCemplot
            : object == 2 ? table_names::kQvContacts
                          : table_names::kCemocc;
    field = rtl::UpperCase(name);
  }
  if (!table.empty()) {
    if (const TSysFld* udf = TSysFld::FindByTableandField(StoreOf(*this), table, field)) {
      return udf->GetFieldalias();
    }
  }
  return GetPropertyAlias();
}

TQVReqAlerts& QVReqAlerts() {
  static TQVReqAlerts alerts;
  return alerts;
}

void TQVReqAlerts::LoadData() {
  if (TStorage* store = CemStorage()) {
    LoadData(*store);
  } else {
    // Without a store the old rules are dropped too, so a later check cannot apply rules from an
    // earlier load.
    FItems.clear();
  }
}

void TQVReqAlerts::LoadData(TStorage& store) {
  FItems.clear();
  // The list is already empty at this point, so an inactive store leaves no rules behind.
  if (!store.GetActive()) return;
  TSyRequiredProperties* rows = TSyRequiredProperties_ByCreateFirstPage(
      store, kAllRows, "", "Object_ID, Property_Name_Upper");
  for (int i = 0; rows != nullptr && i < rows->Count(); ++i) {
    const TCustomSyRequiredProperty* row = rows->GetItem(i);
    TQVReqAlert alert;
    // The fields are copied into a plain record, so later checks do not depend on the store's rows
    // staying alive.
    alert.FPropertyID = row->GetPropertyId();
    alert.FPropertyName = row->GetPropertyName();
    alert.FPropertyNameUpper = row->GetPropertyNameUpper();
    alert.FObjectID = row->GetObjectId();
    alert.FViewNumber = row->GetViewNumber();
    alert.FRequiredChoice = row->GetRequiredChoice();
    alert.FUserCanChangeYn = row->GetUserCanChangeYn();
    alert.FPropertyAlias = row->GetPropertyAlias();
    FItems.push_back(std::move(alert));
  }
}

const TQVReqAlert* TQVReqAlerts::Items(int index) const {
  return index < 0 || index >= Count() ? nullptr : &FItems[static_cast<std::size_t>(index)];
}

// Linear search that ignores the letter case of the given name. The -1 for no match can go
// straight to Items, which answers nullptr for it.
int TQVReqAlerts::IndexOf(std::int32_t object_id, const std::string& property_name) const {
  const std::string upper = rtl::UpperCase(property_name);
  for (int i = 0; i < Count(); ++i) {
    if (FItems[i].FObjectID == object_id && FItems[i].FPropertyNameUpper == upper) return i;
  }
  return -1;
}

void TQVRequiredAlertValidate::SetViewCaption(int index, const std::string& caption) {
  if (index >= 1 && index <= 4) FViewOverride[index - 1] = caption;
}

void TQVRequiredAlertValidate::CheckForRequiredProperties(std::int32_t object_id,
                                                          const rtl::TObject& model) {
  // Both results are reset before the range test, so an id outside 1 to 3 leaves no errors and no
  // view from an earlier check.
  FViewToFocusTo = -1;
  FErrors.Clear();
  if (object_id < 1 || object_id > 3) return;
  Walk(object_id, model, TQVRequiredAlert::raRequired, FErrors);
}

void TQVRequiredAlertValidate::CheckForAlerts(std::int32_t object_id, const rtl::TObject& model) {
  FAlerts.Clear();
  // The view is shared with the check for required properties, so read it before running the other
  // check.
  FViewToFocusTo = -1;
  Walk(object_id, model, TQVRequiredAlert::raAlert, FAlerts);
}

std::string TQVRequiredAlertValidate::ViewText(std::int32_t view_number) const {
  if (view_number <= 0) return "";
  // A blank caption does not count as an override. Views are numbered from 1 but steps from 0, so
  // view 5, which has no override slot, asks for step 4.
  if (view_number <= 4 && !rtl::Trim(FViewOverride[view_number - 1]).empty()) {
    return FViewOverride[view_number - 1];
  }
  const IQVWorkspaceViews* views = WorkspaceViews();
  return views == nullptr ? std::string() : views->StepCaption(view_number - 1);
}

void TQVRequiredAlertValidate::Walk(std::int32_t object_id, const rtl::TObject& model,
                                    TQVRequiredAlert wanted, rtl::TStringList& into) {
  const TQVReqAlerts& rules = QVReqAlerts();
  // The class's own properties first, then each ancestor's.
  for (const rtl::ClassInfo* cls = &model.ClassType(); cls != nullptr; cls = cls->Parent()) {
    // A class lists its ancestors' properties ahead of its own, so starting at the parent's count
    // visits each one once. With 5 in the parent and 8 here, only indexes 5, 6 and 7 are looked
    // at.
    const int inherited = cls->Parent() == nullptr ? 0 : cls->Parent()->PropCount();
    const auto props = cls->Properties();
    for (int p = inherited; p < static_cast<int>(props.size()); ++p) {
      const rtl::PropInfo& prop = props[static_cast<std::size_t>(p)];
      const rtl::PropKind kind = prop.Kind();
      if (!prop.IsWritable() || kind == rtl::PropKind::kClass ||
          kind == rtl::PropKind::kInterface || kind == rtl::PropKind::kUnknown) {
        continue;
      }
      const TQVReqAlert* rule = rules.Items(rules.IndexOf(object_id, prop.Name()));
      if (rule == nullptr || rule->RequiredChoiceEnum() != wanted) continue;
      rtl::PropValue value = prop.Get(model);
      // An untouched social security number still holds the dashes of its input mask. Once
      // trimmed, that is "-  -", which has to be turned into an empty string or it would pass as
      // filled in.
      if (rtl::LowerCase(prop.Name()) == "ssn") {
        if (const auto* text = std::get_if<std::string>(&value);
            text != nullptr && rtl::Trim(*text) == "-  -") {
          value = rtl::PropValue(std::string());
        }
      }
      if (!IsEmptyValue(prop, value, rule->FPropertyAlias)) continue;
      // Keeps the lowest view number, with -1 meaning none yet: views 3, 1, 2 in turn give 3, 1,
      // 1.
      if (FViewToFocusTo == -1 || rule->FViewNumber < FViewToFocusTo) {
        FViewToFocusTo = rule->FViewNumber;
      }
      const std::string message =
          std::string(wanted == TQVRequiredAlert::raRequired ? "Required" : "Recommended") +
          " information on the " + ViewText(rule->FViewNumber) + " " +
          (FIsTabMsg ? "tab" : "view") + " has not been entered.";
      // The text names the view and not the property, so three empty properties on one view would
      // give the same line three times; only the first is kept.
      if (into.IndexOf(message) < 0) into.Add(message);
    }
  }
}

}  // namespace cem

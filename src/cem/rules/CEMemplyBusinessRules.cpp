/*
 * Finds employees, builds their sort name and keeps the estimated flag of a date in step with that
 * date. Both date setters remember the old value, store the new one and leave the flag to
 * DateChanged. That step compares the two dates, so the old one must be read before the store.
 */
#include "cem/rules/CEMemplyBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CememplyStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsUrl.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Empl = TCEMempl;

std::vector<rtl::PropInfo> EmplProps() {
  return Empl::RuleProps({rtl::ReadOnlyProp("SortName", &Empl::GetSortName)});
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TCEMempl, TCustomCememply, EmplProps())

TCEMempl* TCEMempl::FindByPK(TStorage& store, std::int32_t empnbr) {
  if (TCememply* cache = CememplyCache(store)) {
    if (TCustomCememply* row = cache->FindItemPK(empnbr)) return RuleRow<TCEMempl>(row);
  }
  return RuleRow<TCEMempl>(TCustomCememply_ByPK(store, empnbr));
}

void TCEMempl::DateChanged(rtl::TDateTime old_date, rtl::TDateTime new_date,
                           void (TCustomCememply::*set_flag)(const TVx4LogicalDomain&),
                           const char* flag) {
  // An unchanged date or a read-only row leaves the flag, its editable state and the publisher
  // untouched.
  if (new_date == old_date || ModelReadonly()) return;
  // The estimated flag can be set only while its date is filled.
  if (new_date == BlankDate()) {
    (this->*set_flag)("N");
    SetPropState(flag, false);
  } else {
    SetPropState(flag, true);
  }
  PublishChanges(FPublisher, {flag});
}

void TCEMempl::SetEmphiredate(rtl::TDateTime value) {
  const rtl::TDateTime old_date = GetEmphiredate();
  // The call names the base class, since an unqualified call would come back to this override and
  // never end.
  TCustomCememply::SetEmphiredate(value);
  DateChanged(old_date, value, &TCustomCememply::SetEmphiredateest, "HireDateEst");
}

void TCEMempl::SetDateofbirth(rtl::TDateTime value) {
  const rtl::TDateTime old_date = GetDateofbirth();
  TCustomCememply::SetDateofbirth(value);
  DateChanged(old_date, value, &TCustomCememply::SetDateofbirthest, "DateBirthEst");
}

std::string TCEMempl::GetSortName() const {
  // Last name "Smith", first name "John" and suffix "Jr" give "Smith, John Jr". An empty first
  // name adds no blank, because TrimLeft removes the lone space.
  std::string name = rtl::Trim(rtl::TrimLeft(GetEmplname() + ", ") +
                               rtl::TrimLeft(GetEmpfname() + " ") + GetEmpsuffix());
  // Without any name only the comma is left. With just a last name the text is "Smith,", which
  // loses its comma below.
  if (name == ",") return {};
  if (!name.empty() && name.back() == ',') name.pop_back();
  return name;
}

}  // namespace cem

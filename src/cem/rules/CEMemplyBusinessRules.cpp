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

// A text accessor that passes a column through unchanged, published under
// the name the forms use.
template <class G, class S>
rtl::PropInfo Alias(std::string_view name, G getter, S setter) {
  return rtl::Prop(name, getter, setter);
}

std::vector<rtl::PropInfo> EmplProps() {
  using Row = TCustomCememply;
  RulePropTable table;
  table
      .Columns(TDefaultCememply::StaticClassInfo(),
               {"Empnbr",          "Emphiredate",     "Emphiredateest",   "Empposition",
                "Emplname",        "Empfname",        "Empaddr1",         "Empaddr2",
                "Empcity",         "Empstateprov",    "Empzipcode",       "Contactname",
                "Contactposition", "Contactphonenbr", "Contactextension", "Contactfaxnbr",
                "Filler1",         "Empsuffix",       "Mobilephonenbr",   "Emailaddr",
                "Dateofbirth",     "Dateofbirthest",  "Socsecnbr",        "Notes",
                "Lasteditdate",    "Lastedituser",    "EmplnameUpper",    "EmpfnameUpper",
                "EmpsuffixUpper"})
      .Add(rtl::Prop("DateBirthEst", &Empl::GetDateBirthEst, &Empl::SetDateBirthEst))
      .Add(rtl::ReadOnlyProp("SortName", &Empl::GetSortName))
      .Add(rtl::Prop("HireDateEst", &Empl::GetHireDateEst, &Empl::SetHireDateEst))
      .Add(Alias("Position", &Row::GetEmpposition, &Row::SetEmpposition))
      .Add(Alias("Address1", &Row::GetEmpaddr1, &Row::SetEmpaddr1))
      .Add(Alias("Address2", &Row::GetEmpaddr2, &Row::SetEmpaddr2))
      .Add(Alias("City", &Row::GetEmpcity, &Row::SetEmpcity))
      .Add(Alias("State", &Row::GetEmpstateprov, &Row::SetEmpstateprov))
      .Add(rtl::Prop("ZipCode", &Empl::GetZipCode, &Empl::SetZipCode))
      .Add(Alias("PhoneNbr", &Row::GetContactphonenbr, &Row::SetContactphonenbr))
      .Add(Alias("Extension", &Row::GetContactextension, &Row::SetContactextension))
      .Add(Alias("FaxNbr", &Row::GetContactfaxnbr, &Row::SetContactfaxnbr))
      .Add(Alias("Suffix", &Row::GetEmpsuffix, &Row::SetEmpsuffix))
      .Add(Alias("MobilePhone", &Row::GetMobilephonenbr, &Row::SetMobilephonenbr))
      .Add(Alias("Email", &Row::GetEmailaddr, &Row::SetEmailaddr))
      .Add(Alias("SocialSecurityNbr", &Row::GetSocsecnbr, &Row::SetSocsecnbr))
      .Add(Alias("EmplNotes", &Row::GetNotes, &Row::SetNotes))
      .Add(rtl::Prop("DateofbirthStr", &Empl::GetDateofbirthStr, &Empl::SetDateofbirthStr))
      .Add(rtl::ReadOnlyProp("EmplNotesNOCR", &Empl::GetEmplNotesNOCR));
  return table.Take();
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TCEMempl, TCustomCememply, EmplProps())

TCEMempl* TCEMempl::FindByPK(std::int32_t empnbr) {
  TStorage& store = DefaultStore();
  if (TCememply* cache = CememplyCache(store)) {
    if (TCustomCememply* row = cache->FindItemPK(empnbr)) return RuleRow<TCEMempl>(row);
  }
  return RuleRow<TCEMempl>(TCustomCememply_ByPK(store, empnbr));
}

void TCEMempl::DateChanged(rtl::TDateTime old_date, rtl::TDateTime new_date,
                           void (TCustomCememply::*set_flag)(const TVx4LogicalDomain&),
                           const char* flag) {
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
  TCustomCememply::SetEmphiredate(value);
  DateChanged(old_date, value, &TCustomCememply::SetEmphiredateest, "HireDateEst");
}

void TCEMempl::SetDateofbirth(rtl::TDateTime value) {
  const rtl::TDateTime old_date = GetDateofbirth();
  TCustomCememply::SetDateofbirth(value);
  DateChanged(old_date, value, &TCustomCememply::SetDateofbirthest, "DateBirthEst");
}

bool TCEMempl::GetDateBirthEst() const { return GetDateofbirthest() == "Y"; }
void TCEMempl::SetDateBirthEst(bool value) { SetDateofbirthest(zin::BoolToYN(value)); }
bool TCEMempl::GetHireDateEst() const { return GetEmphiredateest() == "Y"; }
void TCEMempl::SetHireDateEst(bool value) { SetEmphiredateest(zin::BoolToYN(value)); }

std::string TCEMempl::GetSortName() const {
  std::string name = rtl::Trim(rtl::TrimLeft(GetEmplname() + ", ") +
                               rtl::TrimLeft(GetEmpfname() + " ") + GetEmpsuffix());
  if (name == ",") return {};
  if (!name.empty() && name.back() == ',') name.pop_back();
  return name;
}

std::string TCEMempl::GetZipCode() const { return ZipCodeText(GetEmpzipcode()); }

std::string TCEMempl::GetDateofbirthStr() const { return zin::DateToTextBlank(GetDateofbirth()); }
void TCEMempl::SetDateofbirthStr(const std::string& value) {
  SetDateofbirth(zin::StrToDateBlank(value));
}
std::string TCEMempl::GetEmplNotesNOCR() const { return zin::StrNoCR(GetNotes(), false); }

}  // namespace cem

/*
 * Computes the display texts of several list views and registers each row class with the
 * properties it publishes. The `...Props` functions pair property names with getters, and the
 * class macros take those lists, so a getter left out of its list is not published by name. Most
 * getters format the row's own columns; the setup, image, address and name getters also go to the
 * row's store through `StoreOf`, so they need a row that belongs to one. Of these, only the setup
 * lookup reuses its earlier result.
 */
#include "cem/rules/CEMListViewRows.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemimageModels.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "commons/ddl/QVTypes.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/PropDeclarations.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// CemSetup is a class property that can also be written.
rtl::PropInfo CemSetupProp() {
  // Built by hand because the other properties here use read-only or object helpers, while this
  // one needs a setter as well. The class info of `TCEMSetup` goes into the property type, so the
  // property carries the class of the object it holds.
  const rtl::ClassInfo& setup = TCEMSetup::StaticClassInfo();
  return rtl::PropInfo(
      "CemSetup", rtl::PropType{rtl::PropKind::kClass, setup.Name(), {}, &setup},
      [](const rtl::TObject& object) {
        // The downcast is unchecked: the property may only be read on a `TQvListCemSetup`. The
        // result is then widened to `TObject*`, the pointer type the setter looks for in the
        // value.
        return rtl::PropValue(
            static_cast<rtl::TObject*>(static_cast<const TQvListCemSetup&>(object).GetCemSetup()));
      },
      [](rtl::TObject& object, const rtl::PropValue& value) {
        // `get_if` gives null when the value holds something other than an object pointer, and the
        // `dynamic_cast` gives null for an object of another class. Either way the row's setup is
        // cleared instead of pointing at a wrong type, and the next read looks it up again by
        // code.
        rtl::TObject* const* held = std::get_if<rtl::TObject*>(&value.value());
        static_cast<TQvListCemSetup&>(object).SetCemSetup(
            held != nullptr ? dynamic_cast<TCEMSetup*>(*held) : nullptr);
      });
}

std::vector<rtl::PropInfo> CemSetupProps() {
  using Row = TQvListCemSetup;
  return Row::RuleProps({rtl::ReadOnlyProp("AddressNumbering", &Row::GetAddressNumbering),
                         rtl::ReadOnlyProp("AddressNumberNoCode", &Row::GetAddressNumberNoCode),
                         rtl::ReadOnlyProp("SortName", &Row::GetSortName),
                         rtl::ReadOnlyProp("NbrPlotsStr", &Row::GetNbrPlotsStr),
                         rtl::ReadOnlyProp("IsPrimaryCemStr", &Row::GetIsPrimaryCemStr),
                         rtl::ReadOnlyProp("AnyImagesNbr", &Row::GetAnyImagesNbr), CemSetupProp(),
                         rtl::ObjectProp("CemImages", &Row::GetCemImages)});
}

std::vector<rtl::PropInfo> EmployeeProps() {
  return TCEMListCememply::RuleProps(
      {rtl::ReadOnlyProp("SortName", &TCEMListCememply::GetSortName)});
}

std::vector<rtl::PropInfo> RoleProps() {
  using Row = TQvListQvRole;
  return Row::RuleProps({rtl::ReadOnlyProp("IsActiveYn", &Row::GetIsActiveYn),
                         rtl::ReadOnlyProp("IsSystemYn", &Row::GetIsSystemYn),
                         rtl::ReadOnlyProp("WorkspaceTypeStr", &Row::GetWorkspaceTypeStr)});
}

std::vector<rtl::PropInfo> ServiceItemProps() {
  using Row = TQvListQvServiceItem;
  return Row::RuleProps({rtl::ReadOnlyProp("IsActiveYn", &Row::GetIsActiveYn),
                         rtl::ReadOnlyProp("AmountStr", &Row::GetAmountStr)});
}

std::vector<rtl::PropInfo> ContactPlotProps() {
  using Row = TQvListQvContactPlot;
  // A property getter takes no argument, so the template binds the level number at compile time
  // and gives each level a member function of its own.
  return Row::RuleProps({rtl::ReadOnlyProp("Level1Str", &Row::GetLevelStrN<1>),
                         rtl::ReadOnlyProp("Level2Str", &Row::GetLevelStrN<2>),
                         rtl::ReadOnlyProp("Level3Str", &Row::GetLevelStrN<3>),
                         rtl::ReadOnlyProp("Level4Str", &Row::GetLevelStrN<4>),
                         rtl::ReadOnlyProp("Level5Str", &Row::GetLevelStrN<5>),
                         rtl::ReadOnlyProp("GraveAddress", &Row::GetGraveAddress),
                         rtl::ReadOnlyProp("OccNames", &Row::GetOccNames),
                         rtl::ReadOnlyProp("ReservedNames", &Row::GetReservedNames)});
}

std::vector<rtl::PropInfo> LevelDescrProps() {
  return TQVListCemPlotLevelDescr::RuleProps(
      {rtl::ReadOnlyProp("GraveValueUnP", &TQVListCemPlotLevelDescr::GetGraveValueUnP)});
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TQvListCemSetup, TCustomQvListCemcf, CemSetupProps())
CEM_IMPLEMENT_RULE_CLASS(TCEMListCememply, TCustomQvListCememply, EmployeeProps())
CEM_IMPLEMENT_RULE_CLASS(TQvListQvRole, TCustomQvListQvRole, RoleProps())
CEM_IMPLEMENT_RULE_CLASS(TQvListQvServiceItem, TCustomQvListQvServiceItem, ServiceItemProps())
CEM_IMPLEMENT_RULE_CLASS(TQvListQvContactPlot, TCustomQvListQvContactPlot, ContactPlotProps())
CEM_IMPLEMENT_RULE_CLASS(TQVListCemPlotLevelDescr, TCustomQvListCemplotLevelDescr,
                         LevelDescrProps())

// --- Cemetery setups ---------------------------------------------------------

std::string TQvListCemSetup::GetAddressNumbering() const {
  return AddressNumberingOf(GetLevel1name(), GetLevel2name(), GetLevel3name(), GetLevel4name(),
                            GetLevel5name());
}

std::string TQvListCemSetup::GetAddressNumberNoCode() const {
  return AddressNumberNoCodeOf(GetLevel2name(), GetLevel3name(), GetLevel4name(), GetLevel5name());
}

std::string TQvListCemSetup::GetSortName() const {
  // A primary contact of 0 means none, and then the name columns are not looked at.
  if (GetPrimarycontact() == 0) return {};
  // Each part brings its own separator, and `TrimLeft` removes the blank left by an empty first
  // name. "Smith", "Ann", "Jr" give "Smith, Ann Jr".
  std::string name =
      rtl::TrimLeft(GetLastName() + ", ") + rtl::TrimLeft(GetFirstName() + " ") + GetSuffix();
  name = rtl::Trim(name);
  // With only a last name the text is "Smith," after the trim, so the comma is dropped to leave
  // "Smith". With no names at all it is "," and becomes empty; the `empty` test guards `back()`,
  // which must not be called on an empty string.
  if (!name.empty() && name.back() == ',') name.pop_back();
  return name;
}

std::string TQvListCemSetup::GetNbrPlotsStr() const {
  return rtl::FloatToStr(GetNbrplots().ToDouble());
}

TCEMSetup* TQvListCemSetup::GetCemSetup() const {
  // A failed search leaves the field null, so a code without a setup is searched for again on each
  // read. Once found, the setup is not looked up again, even if the row's code changes.
  if (FCemSetup == nullptr) FCemSetup = TCEMSetup::FindByPK(StoreOf(*this), GetCode());
  return FCemSetup;
}

TCemimage* TQvListCemSetup::GetCemImages() const {
  // The field is overwritten on each read and holds just the latest list. The one it replaces is
  // not freed here, since the lists are the store's.
  FCemImages = CemeteryImages(StoreOf(*this), GetCode(), GetImgcode());
  return FCemImages;
}

// --- Employees, roles, service items ----------------------------------------

std::string TCEMListCememply::GetSortName() const {
  // The last argument is the title, which is passed empty for an employee.
  return TQVNameAddrParserExec::SortNameIs(GetEmpfname(), GetEmpsuffix(), GetEmplname(), "");
}

std::string TQvListQvRole::GetWorkspaceTypeStr() const {
  return zin::TCrConvertEnum::WorkspaceTypeToStr(GetWorkspaceType());
}

std::string TQvListQvServiceItem::GetAmountStr() const { return zin::CurrToText(GetAmount()); }

// --- Contact plots, grave level descriptions --------------------------------

std::string TQvListQvContactPlot::GetLevelStr(int n) const {
  // The default branch serves level 5 and also any number outside 1 to 5, so a wrong `n` gives
  // level 5's text and no error.
  switch (n) {
    case 1:
      return TCEMGraveUtils::UnPackCemLevel(GetLevel1());
    case 2:
      return TCEMGraveUtils::UnPackCemLevel(GetLevel2());
    case 3:
      return TCEMGraveUtils::UnPackCemLevel(GetLevel3());
    case 4:
      return TCEMGraveUtils::UnPackCemLevel(GetLevel4());
    default:
      return TCEMGraveUtils::UnPackCemLevel(GetLevel5());
  }
}

std::string TQvListQvContactPlot::GetGraveAddress() const {
  // Passes the levels as stored, still packed, and not the texts of `GetLevelStr`.
  return TCEMGraveUtils::GetUnPackedLocation(StoreOf(*this), GetLevel1(), GetLevel2(), GetLevel3(),
                                             GetLevel4(), GetLevel5());
}

std::string TQvListQvContactPlot::GetOccNames() const {
  // Occupants are found by the deed's cemetery code and the occupant id number, unlike the
  // reserved names below, which are found by the five levels. A null result becomes an empty text.
  const TCemplotOccupantsResult* names =
      StoreOf(*this).CemplotOccupants(GetDeedcemcode(), GetOccidnbr());
  return names != nullptr ? names->OccNames() : std::string();
}

std::string TQvListQvContactPlot::GetReservedNames() const {
  // The levels must go in as stored; the unpacked texts are for display and would not be the same
  // key.
  const TCemplotReservednamesResult* names = StoreOf(*this).CemplotReservednames(
      GetLevel1(), GetLevel2(), GetLevel3(), GetLevel4(), GetLevel5());
  return names != nullptr ? names->ReservedNames() : std::string();
}

std::string TQVListCemPlotLevelDescr::GetGraveValueUnP() const {
  // Unpacks first, so the packed value reaches `UnPackCemLevel` in its stored case and only the
  // finished text is upper-cased.
  return rtl::UpperCase(TCEMGraveUtils::UnPackCemLevel(GetGraveValue()));
}

}  // namespace cem

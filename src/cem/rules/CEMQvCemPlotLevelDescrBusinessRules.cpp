#include "cem/rules/CEMQvCemPlotLevelDescrBusinessRules.h"

#include "cem/rules/CEMGraveUtils.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Descr = TQvCemplotLevelDescr;

std::vector<rtl::PropInfo> DescrProps() {
  RulePropTable t;
  t.Columns(TDefaultQvCemplotLevelDescr::StaticClassInfo(),
            {"DescrId", "Code", "GraveLevel", "GraveValue", "Descr", "EsriMapValue"})
      .Add(rtl::Prop("CodeStr", &Descr::GetCodeStr, &Descr::SetCodeStr))
      .Add(rtl::Prop("GraveValueUnP", &Descr::GetGraveValueUnP, &Descr::SetGraveValueUnP));
  return t.Take();
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TQvCemplotLevelDescr, TCustomQvCemplotLevelDescr, DescrProps())

void TQvCemplotLevelDescr::PublishCode() const {
  // The update reads CodeStr again; that read must not publish once more.
  if (FPublisher == nullptr || FPublishing) return;
  FPublishing = true;
  try {
    FPublisher->NotifyPubProp("FCemCode");
    FPublisher->UpdateUI();
  } catch (...) {
    FPublishing = false;
    throw;
  }
  FPublishing = false;
}

std::string TQvCemplotLevelDescr::GetCodeStr() const {
  std::string code = GetCode();
  PublishCode();
  return code;
}

void TQvCemplotLevelDescr::SetCodeStr(const std::string& value) {
  SetCode(value);
  PublishCode();
}

std::string TQvCemplotLevelDescr::GetGraveValueUnP() const {
  return rtl::UpperCase(TCEMGraveUtils::UnPackCemLevel(GetGraveValue()));
}

void TQvCemplotLevelDescr::SetGraveValueUnP(const std::string& value) {
  SetGraveValue(TCEMGraveUtils::PackCemLevel(value));
}

}  // namespace cem

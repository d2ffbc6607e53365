/*
 * Converts a level description's stored values to screen text and back, and announces the cemetery
 * code to a publisher. Both code accessors go through PublishCode, which does nothing while no
 * publisher is attached; the level value passes through the pack and unpack helpers without any
 * notice.
 */
#include "cem/rules/CEMQvCemPlotLevelDescrBusinessRules.h"

#include "cem/rules/CEMGraveUtils.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using Descr = TQvCemplotLevelDescr;

std::vector<rtl::PropInfo> DescrProps() {
  return Descr::RuleProps(
      {rtl::Prop("CodeStr", &Descr::GetCodeStr, &Descr::SetCodeStr),
       rtl::Prop("GraveValueUnP", &Descr::GetGraveValueUnP, &Descr::SetGraveValueUnP)});
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TQvCemplotLevelDescr, TCustomQvCemplotLevelDescr, DescrProps())

void TQvCemplotLevelDescr::PublishCode() const {
  // A read inside the delivery publishes into it; the publisher drops that.
  if (FPublisher == nullptr) return;
  FPublisher->NotifyPubProp("FCemCode");
  FPublisher->UpdateUI();
}

std::string TQvCemplotLevelDescr::GetCodeStr() const {
  // Copied before publishing, so the caller gets the code as it stood before the publisher ran.
  std::string code = GetCode();
  PublishCode();
  return code;
}

void TQvCemplotLevelDescr::SetCodeStr(const std::string& value) {
  SetCode(value);
  PublishCode();
}

std::string TQvCemplotLevelDescr::GetGraveValueUnP() const {
  // Upper-casing applies to reading only; the setter packs the text as given.
  return rtl::UpperCase(TCEMGraveUtils::UnPackCemLevel(GetGraveValue()));
}

void TQvCemplotLevelDescr::SetGraveValueUnP(const std::string& value) {
  SetGraveValue(TCEMGraveUtils::PackCemLevel(value));
}

}  // namespace cem

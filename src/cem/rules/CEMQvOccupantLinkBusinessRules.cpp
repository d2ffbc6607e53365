/*
 * Registers the occupant link class without computed properties and checks its two required texts.
 */
#include "cem/rules/CEMQvOccupantLinkBusinessRules.h"

#include "cem/rules/CEMRuleSupport.h"
#include "rtl/SysUtils.h"

namespace cem {

CEM_IMPLEMENT_RULE_CLASS(TQVOccupantLink, TCustomQvOccupantLink, TQVOccupantLink::RuleProps({}))

bool TQVOccupantLink::Validate(rtl::TStringList* results) {
  // Takes the messages when `results` is null, so the count still decides the answer.
  rtl::TStringList scratch;
  rtl::TStringList& out = results != nullptr ? *results : scratch;
  out.Clear();
  if (rtl::Trim(GetLinkCaption()).empty()) out.Add(kCaptionRequired);
  if (rtl::Trim(GetLinkUrl()).empty()) out.Add(kUrlRequired);
  return out.Count() == 0;
}

}  // namespace cem

#include "cem/rules/CEMQvOccupantLinkBusinessRules.h"

#include "cem/rules/CEMRuleSupport.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {
std::vector<rtl::PropInfo> LinkProps() {
  RulePropTable t;
  t.Columns(TDefaultQvOccupantLink::StaticClassInfo(),
            {"LinkId", "LinkCaption", "LinkUrl", "Occcemcode", "Occidnbr", "Occlevel",
             "Lasteditdate", "Lastedituser"});
  return t.Take();
}
}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TQVOccupantLink, TCustomQvOccupantLink, LinkProps())

bool TQVOccupantLink::Validate(rtl::TStringList* results) {
  rtl::TStringList scratch;
  rtl::TStringList& out = results != nullptr ? *results : scratch;
  out.Clear();
  if (rtl::Trim(GetLinkCaption()).empty()) out.Add(kCaptionRequired);
  if (rtl::Trim(GetLinkUrl()).empty()) out.Add(kUrlRequired);
  return out.Count() == 0;
}

}  // namespace cem

#include "cem/ui/base/QVRequiredAlertTabOrderExecUnit.h"

#include <QCheckBox>
#include <QLabel>
#include <utility>

#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/QVRequiredAlerts.h"
#include "cem/ui/base/CEMRequiredAlertRules.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinControlTree.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

std::function<bool()>& SkipWithNoRulesSource() {
  static std::function<bool()> source;
  return source;
}

bool SkipWithNoRules() {
  if (SkipWithNoRulesSource()) return SkipWithNoRulesSource()();
  // Without an open store there are no rules to follow either.
  if (!RequiredAlertRules().StoreOpen()) return false;
  return TCEMOption::find()->GetSkipWithNoRulesBool();
}

void SetTabStop(QWidget* control, bool tab_stop) {
  const int policy = control->focusPolicy();
  control->setFocusPolicy(
      static_cast<Qt::FocusPolicy>(tab_stop ? (policy | Qt::TabFocus) : (policy & ~Qt::TabFocus)));
}

bool TabStop(const QWidget* control) { return (control->focusPolicy() & Qt::TabFocus) != 0; }

// The rule of a control, by its name without the lower-case prefix; nullptr
// when there is none.
const TQVReqAlert* RuleOf(const QWidget* control, std::int32_t object_id) {
  const std::string property =
      rtl::UpperCase(zin::StripLowerCasePrefix(control->objectName().toStdString()));
  return QVReqAlerts().Items(QVReqAlerts().IndexOf(object_id, property));
}

// With a rule the control is a tab stop unless the rule is none.
void FollowRule(QWidget* control, const TQVReqAlert& rule) {
  SetTabStop(control, rule.RequiredChoiceEnum() != TQVRequiredAlert::raNone);
}

}  // namespace

std::int32_t ReqAlertObjectIdOfForm(const std::string& class_name) {
  const std::string::size_type scope = class_name.rfind("::");
  const std::string name =
      rtl::UpperCase(scope == std::string::npos ? class_name : class_name.substr(scope + 2));
  static const std::pair<const char*, std::int32_t> kForms[] = {
      {"TQVMGWFORM", 1},
      {"TQVMCWFORM", 2},
      {"TQVMOWFORM", 3},
      {"TQVOWNEROCCNEWRECORDFORM", 2},
      {"TQVNEWOCCUPANTRECORDFORM", 3},
  };
  for (const auto& [form, id] : kForms) {
    if (name == form) return id;
  }
  return 0;
}

std::function<bool()> TQVReqAlertTabOrder::SetSkipWithNoRulesSource(std::function<bool()> source) {
  return std::exchange(SkipWithNoRulesSource(), std::move(source));
}

void TQVReqAlertTabOrder::Execute() {
  if (FForm == nullptr) return;
  FObjectID = ReqAlertObjectIdOfForm(FForm->metaObject()->className());
  if (FObjectID == 0 || !SkipWithNoRules()) return;
  // The form itself is a container whatever its class; its children are
  // visited with their next siblings.
  const QList<QWidget*> children = zin::ChildControls(FForm);
  for (int i = 0; i < children.size(); ++i) {
    Visit(children[i], i + 1 < children.size() ? children[i + 1] : nullptr);
  }
}

void TQVReqAlertTabOrder::Visit(QWidget* control, QWidget* next_sibling) {
  if (zin::IsWalkedContainer(control)) {
    const QList<QWidget*> children = zin::ChildControls(control);
    for (int i = 0; i < children.size(); ++i) {
      Visit(children[i], i + 1 < children.size() ? children[i + 1] : nullptr);
    }
    return;
  }
  // Captions take no focus; they are no entry controls.
  if (qobject_cast<QLabel*>(control) != nullptr) return;
  const TQVReqAlert* rule = RuleOf(control, FObjectID);
  if (qobject_cast<zin::TZINCalendarEdit*>(control) != nullptr) {
    if (rule != nullptr) FollowRule(control, *rule);
    // The estimate box beside a date goes with its date.
    if (auto* estimate = qobject_cast<zin::TTestZinCheckBoxv3*>(next_sibling)) {
      SetTabStop(estimate, TabStop(control));
    }
    return;
  }
  if (qobject_cast<QCheckBox*>(control) != nullptr) {
    if (rule == nullptr) {
      SetTabStop(control, false);
    } else {
      FollowRule(control, *rule);
    }
    return;
  }
  if (rule != nullptr) FollowRule(control, *rule);
}

}  // namespace cem

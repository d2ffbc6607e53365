/*
 * Answers the framework's caption colouring from the global store, the process's rule cache and a
 * task function set from outside. Only that function is kept here, so each question reads the
 * current state. The colours come from the options row, so ask StoreOpen before asking for them.
 */
#include "cem/ui/base/CEMRequiredAlertRules.h"

#include <QString>
#include <utility>

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/QVRequiredAlerts.h"

namespace cem {

QColor QColorOfTColor(zin::TColor color) {
  return QColor(QString::fromStdString("#" + zin::ColorToHex(color)));
}

bool CEMRequiredAlertRules::StoreOpen() const {
  const TStorage* store = CemStorage();
  return store != nullptr && store->GetActive();
}

int CEMRequiredAlertRules::TaskIndex() const { return task_index_ ? task_index_() : 0; }

zin::IZinRequiredAlertRules::Choice CEMRequiredAlertRules::ChoiceFor(
    int object_id, const std::string& property) const {
  // The index goes to Items unchecked; a property without a rule is caught by the null test below.
  const TQVReqAlert* rule = QVReqAlerts().Items(QVReqAlerts().IndexOf(object_id, property));
  if (rule == nullptr) return Choice::None;
  switch (rule->RequiredChoiceEnum()) {
    case TQVRequiredAlert::raRequired:
      return Choice::Required;
    case TQVRequiredAlert::raAlert:
      return Choice::Alert;
    case TQVRequiredAlert::raNone:
      break;
  }
  return Choice::None;
}

QColor CEMRequiredAlertRules::RequiredColor() const {
  return QColorOfTColor(static_cast<zin::TColor>(CurrentOption()->GetRequiredBgColor()));
}

QColor CEMRequiredAlertRules::AlertColor() const {
  return QColorOfTColor(static_cast<zin::TColor>(CurrentOption()->GetAlertBgColor()));
}

std::function<int()> CEMRequiredAlertRules::SetTaskIndexSource(std::function<int()> source) {
  return std::exchange(task_index_, std::move(source));
}

CEMRequiredAlertRules& RequiredAlertRules() {
  static CEMRequiredAlertRules rules;
  return rules;
}

zin::TQVRequiredAlertControlColors& RequiredAlertColors() {
  // The rules object is completed first, so at exit the colours are destroyed before the rules
  // they refer to.
  static zin::TQVRequiredAlertControlColors colors(RequiredAlertRules());
  return colors;
}

}  // namespace cem

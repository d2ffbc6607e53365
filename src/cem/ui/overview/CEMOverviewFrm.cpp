/*
 * Names the application's overview page after kClassName and registers it under that same name.
 */
#include "cem/ui/overview/CEMOverviewFrm.h"

#include "commons/ui/ZinFormClasses.h"

namespace cem {

TCEMOverviewForm::TCEMOverviewForm(QWidget* owner) : TZINOverviewForm(owner) {
  setObjectName(kClassName);
}

void RegisterOverviewForms() {
  zin::RegisterFormClass<TCEMOverviewForm>(TCEMOverviewForm::kClassName);
}

}  // namespace cem

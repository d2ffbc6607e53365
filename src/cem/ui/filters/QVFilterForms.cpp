/*
 * Ties five filter dialogs to the names by which a window looks them up; renaming a class must
 * leave its string alone unless the places that ask for it change too.
 */
#include "cem/ui/filters/QVFilterForms.h"

#include "cem/ui/filters/QVCemeterySetupFilterFrm.h"
#include "cem/ui/filters/QVContactsFilterFrm.h"
#include "cem/ui/filters/QVGravesFilterFrm.h"
#include "cem/ui/filters/QVOccupantsFilterFrm.h"
#include "cem/ui/filters/QVSalesJournalFilterFrm.h"
#include "commons/ui/ZinFormClasses.h"

namespace cem {

void RegisterFilterForms() {
  zin::RegisterFormClass<TQVGravesFilterForm>("TQVGravesFilterForm");
  zin::RegisterFormClass<TQVOccupantsFilterForm>("TQVOccupantsFilterForm");
  zin::RegisterFormClass<TQVContactsFilterForm>("TQVContactsFilterForm");
  zin::RegisterFormClass<TQVCemeterySetupFilterForm>("TQVCemeterySetupFilterForm");
  zin::RegisterFormClass<TQVSalesJournalFilterForm>("TQVSalesJournalFilterForm");
}

}  // namespace cem

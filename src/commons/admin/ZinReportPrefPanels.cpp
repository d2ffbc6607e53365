#include "commons/admin/ZinReportPrefPanels.h"

#include "commons/admin/ZinPrefsReportEmailFrm.h"
#include "commons/ui/ZinFormClasses.h"

namespace zin {

void RegisterReportPreferencePanels() {
  RegisterFormClass<TZinPrefsReportEmailForm>("TZinPrefsReportEmailForm");
}

}  // namespace zin

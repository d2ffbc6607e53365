#include "commons/admin/ZinReportPrefPanels.h"

#include "commons/admin/ZinPrefsReportEmailFrm.h"
#include "commons/admin/ZinReportPreferencesFrm.h"
#include "commons/admin/ZinSysPrefReportCopyFrm.h"
#include "commons/ui/ZinFormClasses.h"

namespace zin {

void RegisterReportPreferencePanels() {
  RegisterFormClass<TZinReportPreferencesPanelForm>("TZinReportPreferencesPanelForm");
  RegisterFormClass<TZinPrefsReportEmailForm>("TZinPrefsReportEmailForm");
  RegisterFormClass<TZinSysPrefReportCopyForm>("TZinSysPrefReportCopyForm");
}

}  // namespace zin

#include "commons/admin/ZinReportPrefPanels.h"

#include "commons/admin/ZinPrefsReportEmailFrm.h"
#include "commons/admin/ZinSysPrefReportCopyFrm.h"
#include "commons/ui/ZinFormClasses.h"

namespace zin {

void RegisterReportPreferencePanels() {
  RegisterFormClass<TZinPrefsReportEmailForm>("TZinPrefsReportEmailForm");
  RegisterFormClass<TZinSysPrefReportCopyForm>("TZinSysPrefReportCopyForm");
}

}  // namespace zin

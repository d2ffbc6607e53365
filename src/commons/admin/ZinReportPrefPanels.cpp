/*
 * Makes the three report panels known by class name and passes the user's rights on as plain yes
 * or no values, which do not follow a later change of rights until SetReportPreferenceRights runs
 * again.
 */
#include "commons/admin/ZinReportPrefPanels.h"

#include "commons/admin/ZinPrefsReportEmailFrm.h"
#include "commons/admin/ZinReportPreferencesFrm.h"
#include "commons/admin/ZinSysPrefReportCopyFrm.h"
#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/ui/ZinFormClasses.h"

namespace zin {

void RegisterReportPreferencePanels() {
  RegisterFormClass<TZinReportPreferencesPanelForm>("TZinReportPreferencesPanelForm");
  RegisterFormClass<TZinPrefsReportEmailForm>("TZinPrefsReportEmailForm");
  RegisterFormClass<TZinSysPrefReportCopyForm>("TZinSysPrefReportCopyForm");
}

void SetReportPreferenceRights() {
  const bool edit_prefs = CanEditPrefs() && !IsAuthAdmin();
  SetReportPrefsAllowed(edit_prefs);
  SetReportEmailPrefsAllowed(edit_prefs);
  SetReportCopyAllowed(CanCopyReportSetup());
}

}  // namespace zin

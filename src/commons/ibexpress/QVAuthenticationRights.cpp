/*
 * Maps fixed right names to yes/no answers; all predicates except the constant one for secured
 * images end in UserPermits, which fetches the module anew on each call, so no answer is cached
 * here.
 */
#include "commons/ibexpress/QVAuthenticationRights.h"

#include "commons/ibexpress/ZinIbxAuthDataModule.h"

namespace zin {

bool UserPermits(const std::string& right) {
  TZinIbxAuthDataModule* module = ZinIbxAuthDataModule();
  // The null test has to stay first, because && then skips the call through a null pointer.
  return module != nullptr && module->Permits(right);
}

bool CanEdit() { return UserPermits("qv_edit"); }
bool CanEditPrefs() { return UserPermits("qv_edit_prefs"); }
bool CanEditReports() { return UserPermits("qv_edit_reports"); }
bool CanCopyReportSetup() { return UserPermits("qv_copyrpt_setup"); }
bool CanEditTools() { return UserPermits("qv_edit_tools"); }
bool CanViewOrEdit() { return UserPermits("qv_view") || UserPermits("qv_edit"); }
bool CanViewCemSetup() { return UserPermits("qv_view_cemsetup") || UserPermits("qv_edit_cemsetup"); }
// Holding qv_print_reports alone is enough to view reports, though CanEditReports still answers
// false.
bool CanViewReports() {
  return UserPermits("qv_view_reports") || UserPermits("qv_edit_reports") ||
         UserPermits("qv_print_reports");
}
bool CanViewTools() { return UserPermits("qv_view_tools") || UserPermits("qv_edit_tools"); }
bool IsAuthAdmin() { return UserPermits("sy_admin_auth"); }
bool CanViewSecuredImages() { return false; }
bool CanViewSecuredNotes() { return UserPermits("qv_view_secured_notes"); }
bool CanUseEsriServices() { return UserPermits("qv_esri_services"); }
// Import, map identification and geo id assignment share one right, so they are granted or refused
// together.
bool CanImportEsriData() { return CanUseEsriServices(); }
bool CanIdentifyOnMap() { return CanUseEsriServices(); }
bool CanAssignGeoIds() { return CanUseEsriServices(); }

}  // namespace zin

// The named rights predicates the application asks before it offers an action.
//
// Each predicate asks the rights module in use (`ZinIbxAuthDataModule`) and
// answers false when there is none, which is the case in the console
// exporter and whenever rights are not checked. Where a predicate accepts
// several rights they are tried left to right and the first one held answers.
#pragma once

#include <string>

namespace zin {

bool UserPermits(const std::string& right);
bool CanEdit();
bool CanEditPrefs();
bool CanEditReports();
bool CanCopyReportSetup();
bool CanEditTools();
bool CanViewOrEdit();
bool CanViewCemSetup();
bool CanViewReports();
bool CanViewTools();
bool IsAuthAdmin();
// Secured images are never shown.
bool CanViewSecuredImages();
bool CanViewSecuredNotes();
bool CanUseEsriServices();
bool CanImportEsriData();
bool CanIdentifyOnMap();
bool CanAssignGeoIds();

}  // namespace zin

#include "desktop/QVDesktopStartup.h"

#include <exception>

#include "cem/reports/QVReportViewer.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/metadata/ZinMetadataDatabaseMaker.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinImageDialogs.h"
#include "commons/ui/ZinSaneScanner.h"
#include "commons/utils/ZinOptions.h"
#include "desktop/CEMExceptionHandler.h"
#include "desktop/QVMainFrm.h"

namespace zin {

DesktopStartup::DesktopStartup()
    : previous_forms_(RegisteredFormClasses()),
      previous_handler_(ApplicationExceptionHandler()),
      handler_(std::make_unique<TCEMExceptionHandler>()) {
  SetStartupErrorReporter([](const std::string& message) {
    ShowMessageDialog("Error: " + message, TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
  });
  InitializeOptionFiles();
  // The metadata log-in and the administrator fall-back, before anything
  // connects to a metadata database.
  meta::LoadMetadataSettingsFromOptionFiles();
  // The forms found by class name: the task forms, tools and dialogs.
  RegisterDesktopForms();
  // Reports run from the menus show in the preview window.
  previous_presenter_ = cem::reports::SetReportPresenter(&cem::reports::ShowReportPresentation);
  // The image pages scan through SANE, from the scanner chosen in the
  // scanner options.
  previous_scanner_ = SetImageScanner([](QWidget* parent) {
    return ScanWithSane(parent, TZinScannerOptionsDialogForm::GetScannerSourceId());
  });
  previous_lister_ = SetScannerSourceLister(&SaneScannerNames);
  SetApplicationExceptionHandler(handler_.get());
  // The first run on a machine: the metadata database holds the aliases,
  // folders and archives that backup, restore and new databases need.
  try {
    meta::EnsureLocalMetadataDatabase();
  } catch (const std::exception& e) {
    HandleApplicationException(e);
  }
  // A restore that a stopped program left behind keeps its database shut
  // down for every desk until it is finished (each failure is logged).
  meta::TZinDbArchiveService::FinishAbandonedRestores();
}

DesktopStartup::~DesktopStartup() {
  SetApplicationExceptionHandler(previous_handler_);
  SetScannerSourceLister(std::move(previous_lister_));
  SetImageScanner(std::move(previous_scanner_));
  cem::reports::SetReportPresenter(std::move(previous_presenter_));
  RestoreFormClasses(previous_forms_);
  FinalizeOptionFiles();
  SetStartupErrorReporter({});
}

}  // namespace zin

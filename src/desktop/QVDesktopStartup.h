// What the desktop program sets up around its main window, in one place, so
// that QVDesktop and the workflow tests start the window the same way: the
// option files (brought up to date by the migrations beside the program),
// the registered forms, the report viewer, the scanner, the cemetery
// exception handler and, on a machine that has none, the local metadata
// database. The map views are not among them: QVDesktop installs those
// itself, since they need the map libraries.
//
// Everything it installs is process-wide; its destructor puts back what it
// found (the option files closed, the forms registered before it). One at a
// time, on the UI thread, after the QApplication exists.
#pragma once

#include <memory>
#include <vector>

#include "cem/reports/QVRptReportUtils.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/ui/ZinScannerHooks.h"

namespace zin {

class TCEMExceptionHandler;
class TZINExceptionHandler;

class DesktopStartup {
 public:
  // A start-up failure (an option file, the metadata database) is shown to
  // the person and start-up goes on, as the program has always done.
  DesktopStartup();
  ~DesktopStartup();
  DesktopStartup(const DesktopStartup&) = delete;
  DesktopStartup& operator=(const DesktopStartup&) = delete;

 private:
  std::vector<TFormClass> previous_forms_;
  cem::reports::ReportPresenter previous_presenter_;
  ImageScanner previous_scanner_;
  ScannerSourceLister previous_lister_;
  TZINExceptionHandler* previous_handler_ = nullptr;
  std::unique_ptr<TCEMExceptionHandler> handler_;
};

}  // namespace zin

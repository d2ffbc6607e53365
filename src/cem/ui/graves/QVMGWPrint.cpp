/*
 * Keeps one process-wide report printer, empty until one is installed, and hands each print
 * request to it, or shows a message when there is none.
 */
#include "cem/ui/graves/QVMGWPrint.h"

#include <utility>

#include "cem/ui/graves/QVMGWFrm.h"
#include "commons/ui/ZinDialogs.h"

namespace cem {

namespace {

TGravesReportPrinter& GravesReportPrinter() {
  static TGravesReportPrinter printer;
  return printer;
}

}  // namespace

TGravesReportPrinter SetGravesReportPrinter(TGravesReportPrinter printer) {
  // After the swap the parameter holds the former printer, which goes back to the caller for
  // putting in place again.
  std::swap(GravesReportPrinter(), printer);
  return printer;
}

void PrintGravesReport(bool deed_report, const TQVListQvPlot* row) {
  if (!GravesReportPrinter()) {
    zin::ShowMessageDialog("Reports cannot be printed: this program was started without them.",
                           zin::TMsgDlgType::mtInformation,
                           zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
    return;
  }
  GravesReportPrinter()(deed_report, row);
}

}  // namespace cem

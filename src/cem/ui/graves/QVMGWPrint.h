// The report side of the graves workspace: its Print button prints one
// report of the grave row through the printer the desktop installs
// (`SetGravesReportPrinter`, declared with the workspace in QVMGWFrm.h), or
// says that the program runs without reports. UI thread only.
#pragma once

namespace cem {

class TQVListQvPlot;

// Prints the deed report (`deed_report`) or the grave report for `row`
// (null: no row) through the installed printer; without one, tells the
// person in a message.
void PrintGravesReport(bool deed_report, const TQVListQvPlot* row);

}  // namespace cem

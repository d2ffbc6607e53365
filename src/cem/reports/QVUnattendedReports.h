// Running report templates with nobody at the screen, for the tools that do
// it (the render tool, the report benchmark): every executor registered, a
// message goes to the error output and every question is answered Cancel,
// and the filter dialogs give a fixed answer: the report options their
// defaults, the graves dialog its default order (the graves by owner the
// owner order), the cemetery setup every active cemetery, the journals the
// years 2000 to 2030. UI thread only; a process that installs it keeps it.
#pragma once

#include <string>

namespace cem::reports {

// `tool` names the program in the messages it prints.
void InstallUnattendedReportRuns(const std::string& tool);

// True for a template whose report does not run without its filter dialog
// (graves by owner, the journals, the cemetery setup): run it with the
// dialog shown, which the answers above then fill in.
bool ReportNeedsItsDialog(const std::string& template_file);

}  // namespace cem::reports

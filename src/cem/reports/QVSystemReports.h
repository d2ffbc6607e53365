// The reports the system prints of itself, and the hooks that reach the
// reports from the lower layers.
//
// The system event entries print through "SysEvent.RTM" of the reports
// folder over the pipelines "SYEntry" (the chosen entries, every column, in
// Entry_ID order) and "Transfer" (the report title); the mass data entry's
// list of addresses that existed already prints through
// "other/MassEntryReport.rtm" over "TextPipeline" (Location, CemeteryName,
// ErrorMsg, read from the run's tab-delimited file). Pages go to the
// installed report viewer (QVRptReportUtils.h). UI thread only.
#pragma once

#include <string>

namespace zin {
class TZINEventEntriesReportForm;
enum class TEventEntriesPrintMode;
}  // namespace zin

namespace cem::reports {

// Prints the form's current choice: with preview, to the printer, or opens
// the template in the designer. The print transaction is committed also when
// printing fails.
void PrintEventEntriesReport(zin::TZINEventEntriesReportForm& form,
                             zin::TEventEntriesPrintMode mode);

// Prints the exception list with the template named relative to the reports
// folder. A missing template says so and prints nothing.
void PrintMassEntryExceptions(const std::string& exception_file, const std::string& template_file);

// Opens the mass-entry exception list's template (relative to the reports
// folder) in the designer, its preview over an empty list; a missing
// template is told to the person.
void EditMassEntryExceptions(const std::string& template_file);

// Installs the printers of the event entries, the mass data entry and the
// graves workspace's Print button, the mass data entry's template editor and
// the script functions' dialogs. The desktop calls it once at start-up.
void InstallReportHooks();

}  // namespace cem::reports

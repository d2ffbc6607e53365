// The program's report designer: a template opens in the template editor
// (ZinReportEditorFrm.h), its preview laid out over the run's data as a run
// lays it out, with the scripts' questions answered by their defaults so that
// a preview asks nothing. A standard report is shipped with the program and
// is never written: the editor saves its changes as a custom report, in the
// custom reports folder below the same folders the standard one lies in.
// UI thread only.
#pragma once

#include <string>

#include "commons/reports/DataPipeline.h"

namespace cem::reports {

// Where the changes of a standard report are saved: the custom folder, the
// folders the template lies in below the standard folder, and the template's
// file name, numbered " (2)", " (3)" ... when a file of that name exists.
std::string CustomReportCopyName(const std::string& standard_file_name,
                                 const std::string& standard_folder,
                                 const std::string& custom_folder);

// Opens the template in the editor and returns when it closes. Without a
// desktop (no QApplication) it only says that no designer is available. A
// template that cannot be read is told to the person.
void OpenReportEditor(const std::string& report_file_name,
                      const zin::reports::PipelineSet& pipelines);

}  // namespace cem::reports

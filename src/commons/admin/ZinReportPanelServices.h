// What the report panels of the preferences dialog need from the report
// engine: where the templates live and how a template names itself. The
// engine installs its own answers at start-up; until then the defaults
// below stand (no folders, a template's caption is its file name).
// UI thread only.
#pragma once

#include <functional>
#include <string>

namespace zin {

struct TReportPanelServices {
  // The folder of the shipped templates (its "standard" sub-folder holds them).
  std::function<std::string()> reports_root_folder;
  // The folder of the site's own templates.
  std::function<std::string()> custom_reports_folder;
  // The caption a template file gives itself.
  std::function<std::string(const std::string& path)> read_report_caption;
  // Whether a stored template path (relative or full) is a shipped template.
  std::function<bool(const std::string& path)> is_standard_report;
};

const TReportPanelServices& ReportPanelServices();
// Installs the engine's answers; a member left empty keeps its default.
void SetReportPanelServices(TReportPanelServices services);

// The full path of a stored template path: under the reports root for a
// shipped template, else under the custom folder.
std::string FullReportPath(const std::string& stored_path);
// A template's caption without the part from "&" on.
std::string ReportCaptionOf(const std::string& path);

}  // namespace zin

/*
 * Holds one set of answers about report templates for the whole program and builds full paths and
 * captions from it. The set starts as the defaults, and SetReportPanelServices overwrites it in
 * place, so a reference got earlier from ReportPanelServices sees the new answers. Each of the
 * four members holds a function at all times, which is why callers invoke them without a test.
 */
#include "commons/admin/ZinReportPanelServices.h"

#include <filesystem>

#include "rtl/SysUtils.h"

namespace zin {
namespace {

TReportPanelServices Defaults() {
  TReportPanelServices services;
  services.reports_root_folder = [] { return std::string(); };
  services.custom_reports_folder = [] { return std::string(); };
  services.read_report_caption = [](const std::string& path) {
    return std::filesystem::path(path).stem().string();
  };
  services.is_standard_report = [](const std::string& path) {
    const std::string lower = rtl::LowerCase(path);
    // The root is asked for at call time, so this default follows a root folder installed later.
    // Asking while Defaults runs would re-enter the initialisation of the static in Installed.
    const std::string root = rtl::LowerCase(ReportPanelServices().reports_root_folder());
    if (!root.empty() && lower.rfind(root, 0) == 0) return true;
    return lower.rfind("standard/", 0) == 0 || lower.rfind("standard\\", 0) == 0;
  };
  return services;
}

TReportPanelServices& Installed() {
  static TReportPanelServices services = Defaults();
  return services;
}

// Stored paths may have been written on a system that separates folders with "\".
std::string Join(std::string folder, std::string stored) {
  for (char& c : stored)
    if (c == '\\') c = '/';
  // An empty folder gets no slash, else "standard/a.rtm" would turn into "/standard/a.rtm".
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + stored;
}

}  // namespace

const TReportPanelServices& ReportPanelServices() { return Installed(); }

void SetReportPanelServices(TReportPanelServices services) {
  const TReportPanelServices defaults = Defaults();
  TReportPanelServices& installed = Installed();
  // A member left empty goes back to the default, not to the answer installed before.
  installed.reports_root_folder =
      services.reports_root_folder ? services.reports_root_folder : defaults.reports_root_folder;
  installed.custom_reports_folder = services.custom_reports_folder ? services.custom_reports_folder
                                                                   : defaults.custom_reports_folder;
  installed.read_report_caption =
      services.read_report_caption ? services.read_report_caption : defaults.read_report_caption;
  installed.is_standard_report =
      services.is_standard_report ? services.is_standard_report : defaults.is_standard_report;
}

std::string FullReportPath(const std::string& stored_path) {
  const TReportPanelServices& services = ReportPanelServices();
  return Join(services.is_standard_report(stored_path) ? services.reports_root_folder()
                                                       : services.custom_reports_folder(),
              stored_path);
}

std::string ReportCaptionOf(const std::string& path) {
  const std::string caption = ReportPanelServices().read_report_caption(path);
  const auto amp = caption.find('&');
  return amp == std::string::npos ? caption : caption.substr(0, amp);
}

}  // namespace zin

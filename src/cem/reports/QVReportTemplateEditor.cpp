/*
 * Picks where changes to a template will be saved, then runs the template editor with a callback
 * that lays out its preview. For a standard report, the copy name is worked out and its folder
 * created before the editor opens, so that the save target and the note can be handed over
 * together. The preview callback uses the caller's pipelines by reference, so they must outlive
 * the editor call.
 */
#include "cem/reports/QVReportTemplateEditor.h"

#include <QApplication>
#include <filesystem>

#include "cem/reports/ZinRptReportUnit.h"
#include "commons/reports/ReportModel.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/ScriptEngine.h"
#include "commons/reports/ZinReportEditorFrm.h"
#include "commons/ui/ZinDialogs.h"
#include "rtl/Exceptions.h"

namespace cem::reports {

namespace {

void TellMessage(const std::string& text, zin::TMsgDlgType type) {
  zin::ShowMessageDialog(text, type, zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
}

}  // namespace

std::string CustomReportCopyName(const std::string& standard_file_name,
                                 const std::string& standard_folder,
                                 const std::string& custom_folder) {
  namespace fs = std::filesystem;
  const fs::path file(standard_file_name);
  fs::path standard = fs::path(standard_folder).lexically_normal();
  if (standard.filename().empty()) standard = standard.parent_path();  // a trailing separator
  // With the standard folder /r/standard/, the file /r/standard/Sales/a.rtm gives "Sales" here.
  const fs::path below = file.parent_path().lexically_normal().lexically_relative(standard);
  fs::path folder(custom_folder);
  // A template directly in the standard folder gives ".", and one outside it gives a path starting
  // with ".." or an empty one; their copies go straight into the custom folder.
  if (!below.empty() && below != "." && *below.begin() != "..") folder /= below;
  fs::path copy = folder / file.filename();
  for (int n = 2; fs::exists(copy); ++n)
    copy = folder /
           (file.stem().string() + " (" + std::to_string(n) + ")" + file.extension().string());
  return copy.string();
}

void OpenReportEditor(const std::string& report_file_name,
                      const zin::reports::PipelineSet& pipelines) {
  // The cast also gives null when no application object exists or when it is a plain
  // QCoreApplication, which cannot show widgets.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    TellMessage("No report designer is available here.  The template " + report_file_name +
                    " is a text file that a text editor can change.",
                zin::TMsgDlgType::mtInformation);
    return;
  }
  // Both stay empty for a report that is not standard.
  std::string save_name;
  std::string note;
  if (IsStandardReport(report_file_name, true)) {
    save_name = CustomReportCopyName(report_file_name, ReportsRootFolder() + "standard/",
                                     CustomReportsFolder());
    std::error_code error;
    // A folder that cannot be made makes the save fail, and the save says so.
    std::filesystem::create_directories(std::filesystem::path(save_name).parent_path(), error);
    note =
        "This is a standard report, which stays as shipped: Save keeps your changes as the "
        "custom report " +
        save_name + ".";
  }
  const auto layout = [&pipelines](const zin::reports::Report& report) {
    // A fresh engine serves each layout; the hook points to this local, so it is valid only until
    // LayoutReport returns.
    zin::reports::ScriptEngine scripts(report, pipelines, nullptr);
    zin::reports::LayoutOptions options;
    options.hook = &scripts;
    // The preview breaks and stretches texts as the run does.
    options.measure = &zin::reports::PainterTextMeasure();
    return zin::reports::LayoutReport(report, pipelines, options);
  };
  // Only a failed open is reported here; other exceptions pass to the caller.
  try {
    zin::reports::EditReportTemplate(report_file_name, layout, save_name, note,
                                     QApplication::activeWindow());
  } catch (const rtl::EFOpenError& e) {
    TellMessage(e.what(), zin::TMsgDlgType::mtError);
  }
}

}  // namespace cem::reports

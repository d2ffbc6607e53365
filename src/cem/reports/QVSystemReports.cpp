/*
 * Prints the system event entries and the mass-entry exception list, and installs the hooks
 * through which lower layers reach these reports. Both printers follow one path: find the
 * template, copy the data into memory pipelines, lay out the pages with scripts running, and hand
 * them to the viewer. Editing opens the designer on the template over the same pipeline names
 * instead. A template that is not found ends the call with a message before data is read.
 */
#include "cem/reports/QVSystemReports.h"

#include <fstream>
#include <memory>

#include "cem/reports/QVRptReportUtils.h"
#include "cem/reports/ZinRptReportUnit.h"
#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/ui/graves/QVMGWFrm.h"
#include "cem/ui/masstools/QVMassDataEntryFrm.h"
#include "commons/admin/ZinEventEntriesReport.h"
#include "commons/ibexpress/ZinIbxRowQuery.h"
#include "commons/reports/DataPipeline.h"
#include "commons/reports/ReportModel.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/ScriptEngine.h"
#include "commons/reports/ZinReportScriptDialogs.h"
#include "commons/ui/ZinDialogs.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

namespace {

// Every row of the open query, from where it stands.
std::unique_ptr<zin::reports::MemoryPipeline> SystemReportRows(const std::string& user_name,
                                                               zin::RowQuery& query) {
  std::vector<std::string> names;
  for (int i = 0; i < query.FieldCount(); ++i) names.push_back(query.FieldName(i));
  auto rows = std::make_unique<zin::reports::MemoryPipeline>(user_name, names);
  // Starts at the query's current row and drains it. The values go into memory, so the pipeline
  // stays usable after the query is closed and its transaction committed.
  for (; !query.Eof(); query.Next()) {
    std::vector<rtl::Variant> row;
    for (int i = 0; i < query.FieldCount(); ++i) row.push_back(query.Value(i));
    rows->Append(std::move(row));
  }
  return rows;
}

zin::reports::LaidOutReport LayOutSystemReport(const zin::reports::Report& report,
                                               const zin::reports::PipelineSet& pipelines) {
  zin::reports::ScriptEngine scripts(report, pipelines, zin::reports::InstalledScriptDialogs());
  zin::reports::LayoutOptions options;
  // The options hold the address of a local, which is enough because the layout is finished before
  // this function returns.
  options.hook = &scripts;
  options.measure = &zin::reports::PainterTextMeasure();
  return zin::reports::LayoutReport(report, pipelines, options);
}

void SystemReportMissing(const std::string& file_name) {
  zin::ShowMessageDialog("The report template " + file_name +
                             " was not found.  Reinstall the reports or set the reports folder "
                             "in the program's settings.",
                         zin::TMsgDlgType::mtError, zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
}

// The three fields of a line of the exception file; missing ones are empty.
std::vector<rtl::Variant> ExceptionLineFields(const std::string& line) {
  std::vector<rtl::Variant> fields;
  std::size_t start = 0;
  // Yields exactly three fields: "Lot 5<tab>Oak Hill" gives "Lot 5", "Oak Hill" and an empty text,
  // and columns after the third are dropped.
  while (fields.size() < 3) {
    // After the last field, start is one past the line's size. Being equal to the size still means
    // a real, empty field behind a trailing tab, so the test must stay strictly greater.
    if (start > line.size()) {
      fields.emplace_back(std::string());
      continue;
    }
    const std::size_t tab = line.find('\t', start);
    const std::size_t end = tab == std::string::npos ? line.size() : tab;
    fields.emplace_back(line.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

}  // namespace

void PrintEventEntriesReport(zin::TZINEventEntriesReportForm& form,
                             zin::TEventEntriesPrintMode mode) {
  const std::string file = zin::EventEntriesTemplateFile();
  if (!rtl::FileExists(file)) {
    SystemReportMissing(file);
    return;
  }
  zin::TZINEventEntriesReportDataModule& data = form.DataModule();
  zin::reports::MemoryPipeline transfer("Transfer", {"Mode", "AsciiFileLocation", "ReportTitle"});
  transfer.Append({std::string(), std::string(), form.ReportTitle});
  // Declared outside the try block because the designer at the end still reads these rows after
  // the query is gone.
  std::unique_ptr<zin::reports::MemoryPipeline> entries;
  zin::reports::PipelineSet pipelines;
  data.StartTransaction();
  try {
    zin::IbxRowQuery query(data.OpenData(form.CurrentChoice()));
    entries = SystemReportRows("SYEntry", query);
    pipelines.Add(*entries);
    pipelines.Add(transfer);
    if (mode != zin::TEventEntriesPrintMode::Edit) {
      const zin::reports::Report report = zin::reports::LoadReport(file);
      const zin::reports::LaidOutReport pages = LayOutSystemReport(report, pipelines);
      // The pages are complete by now, so the transaction ends here and is not held open while
      // somebody reads the preview.
      data.CommitTransaction();
      ShowLaidOutReport(pages, mode == zin::TEventEntriesPrintMode::Printer);
      return;
    }
  } catch (...) {
    data.CommitTransaction();
    throw;
  }
  // The designer previews the template over the entries the form shows; a
  // template that does not read is opened all the same, to be mended.
  data.CommitTransaction();
  DesignReport(file, pipelines);
}

void PrintMassEntryExceptions(const std::string& exception_file, const std::string& template_file) {
  const std::string file = ReportFileInFolder(ReportsRootFolder(), template_file);
  // The folder lookup can come back empty; the message then names the template as the caller gave
  // it.
  if (file.empty() || !rtl::FileExists(file)) {
    SystemReportMissing(file.empty() ? template_file : file);
    return;
  }
  zin::reports::MemoryPipeline rows("TextPipeline", {"Location", "CemeteryName", "ErrorMsg"});
  std::ifstream in(exception_file, std::ios::binary);
  // Unlike a missing template, which only shows a message, an exception file that cannot be opened
  // throws to the caller.
  if (!in) throw rtl::EFOpenError("Cannot open file \"" + exception_file + "\".");
  for (std::string line; std::getline(in, line);) {
    // The stream is binary, so the carriage return of a Windows line end is still there and would
    // otherwise end up in the last field. Blank lines make no row.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) rows.Append(ExceptionLineFields(line));
  }
  const zin::reports::Report report = zin::reports::LoadReport(file);
  zin::reports::PipelineSet pipelines;
  pipelines.Add(rows);
  // False asks for the preview and not the printer, as the mode test in PrintEventEntriesReport
  // shows.
  ShowLaidOutReport(LayOutSystemReport(report, pipelines), false);
}

void EditMassEntryExceptions(const std::string& template_file) {
  const std::string file = ReportFileInFolder(ReportsRootFolder(), template_file);
  if (file.empty() || !rtl::FileExists(file)) {
    SystemReportMissing(file.empty() ? template_file : file);
    return;
  }
  // No run is under way: the preview shows the list's fields with no rows.
  const zin::reports::MemoryPipeline rows("TextPipeline", {"Location", "CemeteryName", "ErrorMsg"});
  zin::reports::PipelineSet pipelines;
  // Pipeline name and columns must match those in PrintMassEntryExceptions, or a template edited
  // here would not find its fields when printed.
  pipelines.Add(rows);
  DesignReport(file, pipelines);
}

void InstallReportHooks() {
  zin::reports::InstallScriptDialogs(&zin::reports::FormScriptDialogs());
  zin::SetEventEntriesPrinter(&PrintEventEntriesReport);
  cem::SetExceptionReportPrinter(&PrintMassEntryExceptions);
  cem::SetExceptionReportEditor(&EditMassEntryExceptions);
  cem::SetGravesReportPrinter([](bool deed_report, const TQVListQvPlot* row) {
    // With no current grave the Print button does nothing.
    if (row == nullptr) return;
    // The grave's key fields are gathered in a local that lives only for this call, so the
    // printers must not keep its address.
    const TQVGraveReportRow grave{row->GetCode(),   row->GetLevel1(), row->GetLevel2(),
                                  row->GetLevel3(), row->GetLevel4(), row->GetLevel5(),
                                  row->GetDeednbr()};
    if (deed_report)
      PrintDeedReport(&grave);
    else
      PrintGraveReport(&grave);
  });
}

}  // namespace cem::reports

// Running a report template: the template names the executor that fetches its
// data, through the caption of its hidden "RTMDMNAME" component (the report
// key and option words joined by "&"). The runner reads that caption, finds
// the executor for the key in a fixed table, sets it up with the options and
// the caller's filter lines, and views or edits the report.
//
// The executors register themselves by class name; a key whose executor is
// not registered runs nothing, as a key in no row does. This file also holds
// every fact the system reads from a template's text (the templates are read
// line by line, never parsed). UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <chrono>

#include "commons/reports/DataPipeline.h"
#include "commons/reports/ReportLayout.h"
#include "commons/reports/ReportProgress.h"
#include "commons/reports/ZinReportPreviewFrm.h"
#include "rtl/StringList.h"

namespace zin::reports {
class TZinReportFilters;
}  // namespace zin::reports

namespace cem::reports {

// --- Template text -------------------------------------------------------

// The text after "datafield =" of every line that holds it, lower-cased,
// quotes removed, in file order.
void ReadTemplateDataFields(const std::string& file_name, rtl::TStringList& list);
// The upper-cased caption of the component with that user name; empty when
// the template has none.
std::string ReadComponentCaption(const std::string& file_name, const std::string& user_name);
// The same read lower-cased, with every ";" turned into ","; pass the user
// name in lower case.
std::string ReadComponentCaptionAsList(const std::string& file_name, const std::string& user_name);
bool TemplateUsesPipeline(const std::string& pipeline_name, const std::string& file_name);
// Whether `word` stands anywhere in the template file, in any case (a band, a
// component, a sub-report or a script naming it); false for a file that
// cannot be read.
bool TemplateMentions(const std::string& word, const std::string& file_name);
// False for a missing file or one that prints the page count.
bool TemplateAllowsOnePass(const std::string& file_name);

// One item of a key caption decoded: "+" is a blank, "%%" a percent sign,
// "%" and two hexadecimal digits that character.
std::string DecodeReportKeyItem(const std::string& item);
// The caption split at "&", each item decoded.
std::vector<std::string> SplitReportKeyCaption(const std::string& caption);
// The option words of a template: the key caption's items after the first,
// then those of "RTMDMNAME2" to "RTMDMNAME4", upper-cased, joined with "&".
std::string ReadReportKeyOptions(const std::string& file_name,
                                 const std::vector<std::string>& key_items);

// Whether the spreadsheet output turns text that reads as a number into a
// number; on for every run unless the options ask for "XLSASTEXT".
bool XlsConvertsTextToNumbers();
// Turns the conversion on, or off when the options hold "XLSASTEXT", which
// then leaves the options.
void ApplyXlsAsText(std::string& options);

// The time all the scripts of one report run may take together: the
// application options' [Reports] ScriptSecondsPerRun, 120 seconds when unset,
// blank or not a number above 0.
std::chrono::milliseconds ReportScriptBudget();
inline constexpr const char* kReportScriptBudgetHint =
    "the setting ScriptSecondsPerRun in the section [Reports] of the application options";

// --- Executors -----------------------------------------------------------

// What every report executor offers the runner. A descendant fetches the
// rows (`LoadReportData`) into pipelines it owns and adds them to the set;
// the base lays the template out over them and hands the pages to the
// report output (preview, printer or a PDF file).
class TQVReportExecutor {
 public:
  explicit TQVReportExecutor(std::string report_file_name);
  TQVReportExecutor(const TQVReportExecutor&) = delete;
  TQVReportExecutor& operator=(const TQVReportExecutor&) = delete;
  virtual ~TQVReportExecutor();

  const std::string& ReportFileName() const { return FReportFileName; }
  bool SkipPreview = false;
  bool EditingReport = false;
  // The preview offers new criteria (the filter step again, the report
  // redone in place), text search, the outline at opening, and e-mail.
  bool EnableAutoSearch = true;
  bool EnableTextSearch = true;
  bool EnableOutline = false;
  bool EnableEmail = true;
  bool SkipFilterForm = false;
  // name=value lines from the caller ("RTM_SQL=", "RTM_JOIN=").
  rtl::TStringList FltList;

  virtual void SetOtherOpt(const std::string& options) { FOtherOpt = options; }
  const std::string& OtherOpt() const { return FOtherOpt; }
  // Whether an option word is among the options (exact, upper-case words).
  bool HasOption(const std::string& word) const;
  // The criteria the run prints, which the template reads as the pipeline
  // "Filters" (no rows until they are described).
  zin::reports::TZinReportFilters& ReportFilters() { return *FReportFilters; }

  // Asks the filter form (unless skipped); false when the user cancelled.
  virtual bool AssignReportProperties() = 0;
  // Loads the data and shows the report; a run that finds no rows says so.
  virtual void ViewReport();
  // Loads the data and opens the template in the report designer.
  virtual void EditReport();
  // Loads the data and writes the report to a PDF file, showing nothing.
  void PrintToPdf(const std::string& file_name);
  // The preview's "New Criteria...": the filter step again, a new load and a
  // new layout. Nothing when the person cancelled the step or the load, or
  // when no rows matched (which a warning tells); the pages on show were
  // laid out before and stay as they are.
  std::optional<zin::reports::RedoneReport> RedoWithNewCriteria();

  // Whether a view run writes a new PDF file and opens it instead of the
  // preview or the printer, and the copies printing asks for.
  virtual bool WritesPdfAndShows() const { return false; }
  virtual int CopiesToPrint() const { return 1; }
  // Called once a load has ended, however it ended, before anything shows.
  std::function<void()> OnLoadFinished;
  // Follows the layout and the writing of a PDF file after the load; a
  // cancel ends the run showing nothing and leaving no file. Null: none.
  std::shared_ptr<zin::reports::ReportProgress> OutputProgress;
  // Called once the pages are made (and a PDF file written), however that
  // ended, before the preview, the printer or the PDF program shows them.
  std::function<void()> OnOutputReady;

 protected:
  // Fetches the rows into pipelines the executor owns and adds them to
  // `pipelines`. False when the load was cancelled.
  virtual bool LoadReportData(zin::reports::PipelineSet& pipelines) = 0;
  // Whether the loaded data holds no record to print.
  virtual bool IsEmpty() const { return false; }
  // Loads the rows and the criteria, then OnLoadFinished however it ended.
  bool LoadForRun(zin::reports::PipelineSet& pipelines);
  // Before the filter step of a re-run from the preview.
  virtual void BeforeNewCriteria() {}
  // Runs on the template just loaded, before it is laid out over the loaded
  // pipelines (every view, PDF and re-run); it may change the report in
  // memory, never the template file. Nothing here.
  virtual void AfterTemplateLoad(zin::reports::Report& report);

 private:
  zin::reports::PreviewOptions PreviewChoices();
  std::function<void(zin::reports::Report&)> AfterLoadStep();
  // Loads the rows and adds the criteria; false when cancelled.
  bool LoadPipelines(zin::reports::PipelineSet& pipelines);

  std::unique_ptr<zin::reports::TZinReportFilters> FReportFilters;
  std::string FReportFileName;
  std::string FOtherOpt;
};

using ReportExecutorFactory =
    std::function<std::unique_ptr<TQVReportExecutor>(const std::string& report_file_name)>;

// One row of the executor key table.
struct TQVReportExecutorKey {
  const char* procedure_key;
  const char* legacy_key;  // empty when the executor has none
  const char* executor_class;
};

// The fixed table, in the order keys are tried.
const std::vector<TQVReportExecutorKey>& ReportExecutorKeys();

// Makes the executor class of a table row runnable; a second registration
// replaces the first. Unregister with an empty factory.
void RegisterReportExecutor(const std::string& executor_class, ReportExecutorFactory factory);
// Registers `Exec`, made from the report file name, as `executor_class`.
template <class Exec>
void RegisterReportExecutorClass(const std::string& executor_class) {
  RegisterReportExecutor(executor_class,
                         [](const std::string& file) -> std::unique_ptr<TQVReportExecutor> {
                           return std::make_unique<Exec>(file);
                         });
}
bool ReportExecutorRegistered(const std::string& executor_class);

// Whether a row's keys select the executor for a template with that key and
// option words: the procedure key equals the key, or the legacy key's two
// "&" items equal the first two items of key + "&" + options.
bool ReportKeyMatches(const std::string& procedure_key, const std::string& legacy_key,
                      const std::string& key, const std::string& options);

// The table's executor class for a key and options; empty when no row matches.
std::string ReportExecutorClassFor(const std::string& key, const std::string& options);

// Sets up and runs the executor of the first matching row ("VIEW" views,
// any other mode edits); nothing when no row matches or its class is not
// registered. The executor is freed also when it raises.
void CreateReportExecutor(const std::string& key, const std::string& file_name,
                          const std::string& mode, const std::string& options,
                          const rtl::TStringList& filters, bool skip_preview,
                          bool skip_filter_form);

// Runs a template: reads its key caption and hands it to its executor.
// A template without a key runs nothing and says nothing.
void RunReport(const std::string& file_name, const std::string& mode,
               const rtl::TStringList* filters, bool skip_preview, bool skip_filter_form);

// --- Output --------------------------------------------------------------

// Where a laid-out report goes: `skip_preview` asks for the printer. The
// default shows a print preview, or prints through the print dialog.
using ReportViewer =
    std::function<void(const zin::reports::LaidOutReport& report, bool skip_preview)>;
// Opens a template in the designer; `pipelines` are the run's data, which
// the designer's preview lays the template out over. The default is the
// template editor (QVReportTemplateEditor.h).
using ReportDesigner = std::function<void(const std::string& report_file_name,
                                          const zin::reports::PipelineSet& pipelines)>;
// Install replacements (tests, the desktop); an empty function restores the
// default. Each returns the one it replaced.
ReportViewer SetReportViewer(ReportViewer viewer);
ReportDesigner SetReportDesigner(ReportDesigner designer);
// What the run on show allows in the preview besides its pages.
struct ReportShowing {
  bool skip_preview = false;
  // The pages' title, search, outline and new criteria (no mailer).
  zin::reports::PreviewOptions preview;
  bool enable_email = true;
};
// Where a view run goes when no ReportViewer is installed: the desktop's
// preview with all it offers. An empty function restores the default (the
// viewer's); returns the one it replaced.
using ReportPresenter =
    std::function<void(const zin::reports::LaidOutReport& report, const ReportShowing& showing)>;
ReportPresenter SetReportPresenter(ReportPresenter presenter);
// Hand pages to the installed viewer, a template to the installed designer
// (the defaults when none is installed).
void ShowLaidOutReport(const zin::reports::LaidOutReport& report, bool skip_preview);
void DesignReport(const std::string& report_file_name,
                  const zin::reports::PipelineSet& pipelines = {});
// Opens a PDF file a run wrote; the default hands it to the desktop's PDF
// program and says so when there is none.
using ReportPdfOpener = std::function<void(const std::string& file_name)>;
ReportPdfOpener SetReportPdfOpener(ReportPdfOpener opener);
// Tells that a view run found no rows to print; the default says "No records
// were found that match the specified criteria." in a message box. A caller
// with nobody to answer a box (a batch tool) installs its own.
using ReportNoRowsNotice = std::function<void(const std::string& report_file_name)>;
ReportNoRowsNotice SetReportNoRowsNotice(ReportNoRowsNotice notice);
// Where a view run with nobody at the screen (the render tool, the report
// benchmark) writes its PDF in place of the viewer: the pages stream into
// `file_name` as they are laid out (memory stays flat in pages), and
// `written` hears how many pages the file holds. An empty file name (the
// default) hands the pages to the viewer. Returns the one it replaced.
struct ReportPdfTarget {
  std::string file_name;
  std::function<void(std::size_t pages)> written;
};
ReportPdfTarget SetReportPdfTarget(ReportPdfTarget target);
// Sets up what an executor shows while it counts and loads, before its run;
// the default (with a desktop) is the "Please wait..." form with Cancel.
using ReportProgressInstaller = std::function<void(TQVReportExecutor& executor)>;
ReportProgressInstaller SetReportProgressInstaller(ReportProgressInstaller installer);

// --- One-click reports of the graves workspace ---------------------------

struct TQVGraveReportRow {
  std::string Code, Level1, Level2, Level3, Level4, Level5, Deednbr;
};

// The template the user assigned to the workspace's button ("Reports1" of
// the user options section "Graves" or "Deeds"), run for one grave or deed
// without the filter form; a message when none is assigned. Null: nothing.
void PrintGraveReport(const TQVGraveReportRow* row);
void PrintDeedReport(const TQVGraveReportRow* row);

}  // namespace cem::reports

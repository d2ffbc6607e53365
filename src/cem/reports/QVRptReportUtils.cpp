/*
 * Runs a report from its template file: a caption in the template's text gives a key and option
 * words, the key picks an executor class, and the executor loads the data and sends the pages to
 * the screen, a printer, a PDF file or the designer. RunReport reads the caption and passes on to
 * CreateReportExecutor, which sets up the executor, runs its filter step and then views or edits.
 * Executor factories must be registered beforehand, or the run ends silently. The factories and
 * the installable hooks are process-wide state without a lock, so they belong to one thread.
 */
#include "cem/reports/QVRptReportUtils.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QString>
#include <QUrl>
#include <cstdlib>
#include <map>

#include "cem/reports/QVReportRunProgress.h"
#include "cem/reports/QVReportTemplateEditor.h"
#include "cem/reports/ZinRptReportUnit.h"
#include "commons/reports/ReportModel.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/ScriptEngine.h"
#include "commons/reports/ZinReportFilters.h"
#include "commons/reports/ZinReportPDFFilesExecUnit.h"
#include "commons/reports/ZinReportPreviewFrm.h"
#include "commons/reports/ZinReportScriptDialogs.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

namespace {

rtl::TStringList ReadLines(const std::string& file_name) {
  rtl::TStringList lines;
  lines.LoadFromFile(file_name);
  return lines;
}

// Answers the whole line when it holds `part`, else an empty string, so callers test the result
// for emptiness.
std::string Contains(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos ? line : std::string();
}

std::string WithoutQuotes(const std::string& text) {
  return rtl::Trim(rtl::StringReplace(text, "'", "", rtl::rfReplaceAll));
}

// Cuts at the first equals sign only, so a caption that holds one itself keeps it: "CAPTION =
// 'A=B'" gives " 'A=B'", and WithoutQuotes then takes off the blank and the quotes.
std::string AfterFirstEquals(const std::string& line) {
  const std::size_t equals = line.find('=');
  return equals == std::string::npos ? std::string() : line.substr(equals + 1);
}

// The caption after the component's user-name line, both compared in the
// case `convert` gives the lines.
std::string CaptionAfterUserName(const std::string& file_name, const std::string& user_name_line,
                                 const std::string& caption_mark,
                                 std::string (*convert)(std::string_view)) {
  // The marks must come in the case `convert` produces, since only the file's lines are converted.
  // The answer is in that case too.
  const rtl::TStringList lines = ReadLines(file_name);
  bool found_user = false;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string line = convert(lines[i]);
    if (!found_user) {
      // A caption counts only below the user-name line, and the first one from there on wins. The
      // template therefore has to store a component's user name before its caption.
      found_user = !Contains(line, user_name_line).empty();
    } else if (!Contains(line, caption_mark).empty()) {
      return WithoutQuotes(AfterFirstEquals(line));
    }
  }
  return {};
}

// Keeps empty items: "A&&B" gives "A", "" and "B", and an empty text gives one empty item. The
// result thus holds at least one item, which RunReport relies on when it takes the front one as
// the key.
std::vector<std::string> SplitAmp(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t amp = text.find('&', start);
    items.push_back(text.substr(start, amp == std::string::npos ? std::string::npos : amp - start));
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return items;
}

// Leading empty items leave no separator, since one is added only once there is text before it: ""
// and "A" join to "A", while "A", "" and "B" join to "A&&B".
std::string JoinAmp(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) {
    if (!joined.empty()) joined += '&';
    joined += item;
  }
  return joined;
}

// Shared by the whole process and set anew for each RunReport that reaches ApplyXlsAsText, so it
// describes the latest such run and not a particular executor.
bool& XlsConversion() {
  static bool converts = true;
  return converts;
}

// Keyed by executor class name, the third column of ReportExecutorKeys. A local static is built on
// first use, so registrations made during static initialisation find it ready.
std::map<std::string, ReportExecutorFactory>& Factories() {
  static std::map<std::string, ReportExecutorFactory> factories;
  return factories;
}

void DefaultViewer(const zin::reports::LaidOutReport& report, bool skip_preview) {
  QPrinter printer(QPrinter::HighResolution);
  // A copy count of zero or less becomes one.
  printer.setCopyCount(std::max(1, report.copies));
  if (skip_preview) {
    QPrintDialog dialog(&printer);
    if (dialog.exec() == QDialog::Accepted) zin::reports::PaintAllPages(report, printer);
    return;
  }
  QPrintPreviewDialog preview(&printer);
  // The dialog can ask for painting more than once, for instance after a change of page setup. The
  // pages are captured by reference, which holds because `exec` returns before `report` goes out
  // of scope.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                   [&report](QPrinter* device) { zin::reports::PaintAllPages(report, *device); });
  preview.exec();
}

void DefaultPdfOpener(const std::string& file_name) {
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file_name)))) return;
  zin::ShowMessageDialog(
      "The report was saved as " + file_name + ", but no program could be started to show it.",
      zin::TMsgDlgType::mtWarning, zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
}

// Only a desktop has a screen to show progress on.
void DefaultProgressInstaller(TQVReportExecutor& executor) {
  // The cast also gives null when there is no application object at all, so a run without a
  // desktop simply goes on without progress.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  InstallReportRunProgress(executor);
}

void DefaultNoRowsNotice(const std::string&) {
  zin::ShowMessageDialog("No records were found that match the specified criteria.",
                         zin::TMsgDlgType::mtInformation,
                         zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
}

// An empty function in this slot means the default notice. The opener, installer, viewer,
// presenter and designer slots below follow the same pattern: their users test the slot first and
// go to a default, or to the next choice, when it is empty.
ReportNoRowsNotice& NoRowsNotice() {
  static ReportNoRowsNotice notice;
  return notice;
}

ReportPdfOpener& PdfOpener() {
  static ReportPdfOpener opener;
  return opener;
}

ReportProgressInstaller& ProgressInstaller() {
  static ReportProgressInstaller installer;
  return installer;
}

ReportViewer& Viewer() {
  static ReportViewer viewer;
  return viewer;
}

// Here an empty file name, not an empty function, marks the slot as unused.
ReportPdfTarget& PdfTarget() {
  static ReportPdfTarget target;
  return target;
}

ReportPresenter& Presenter() {
  static ReportPresenter presenter;
  return presenter;
}

ReportDesigner& Designer() {
  static ReportDesigner designer;
  return designer;
}

// Without an options service the option reads as empty, just like a key that was not set.
std::string UserOption(const std::string& section, const std::string& key) {
  const std::shared_ptr<zin::TZinINIOptionsService> service = zin::UserINIOptionsService();
  return service ? service->GetINI().ReadString(section, key, "") : std::string();
}

// The assigned template of a one-click button, resolved below its folder;
// empty when none is assigned or the name points outside the folders.
std::string OneClickTemplate(const std::string& section) {
  const std::string path = rtl::Trim(UserOption(section, "Reports1"));
  const std::string folder =
      IsStandardReport(path, false) ? ReportsRootFolder() : CustomReportsFolder();
  // An unassigned name, a name that does not resolve and a file that is gone all end in the same
  // message. Callers have nothing more to report and just stop on the empty answer.
  const std::string file = ReportFileInFolder(folder, path);
  if (file.empty() || !rtl::FileExists(file)) {
    zin::ShowMessageDialog(
        "No report has been associated.  You must assign a report for this button in Edit "
        "Preferences|Reports.",
        zin::TMsgDlgType::mtInformation, zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
    return {};
  }
  return file;
}

}  // namespace

// --- Template text -------------------------------------------------------

void ReadTemplateDataFields(const std::string& file_name, rtl::TStringList& list) {
  // Names are appended to what `list` already holds, lower-cased and without quotes: "DataField =
  // 'Level1'" adds "level1". The mark includes one blank before the equals sign, so other spacing
  // is not recognised.
  const rtl::TStringList lines = ReadLines(file_name);
  const std::string mark = "datafield =";
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string line = rtl::LowerCase(lines[i]);
    const std::size_t at = line.find(mark);
    if (at != std::string::npos) list.Add(WithoutQuotes(line.substr(at + mark.size())));
  }
}

// Both sides are upper-cased, so `user_name` may come in any case and the caption is returned in
// upper case. The key and option words of a run get their case from here.
std::string ReadComponentCaption(const std::string& file_name, const std::string& user_name) {
  return CaptionAfterUserName(file_name, "USERNAME = '" + rtl::UpperCase(user_name) + "'",
                              "CAPTION = ", &rtl::UpperCase);
}

// The lines are lower-cased but `user_name` is not, so it has to be passed in lower case. A
// caption such as "A;B" comes back as "a,b".
std::string ReadComponentCaptionAsList(const std::string& file_name, const std::string& user_name) {
  const std::string caption = CaptionAfterUserName(file_name, "username = '" + user_name + "'",
                                                   "caption = ", &rtl::LowerCase);
  return rtl::StringReplace(caption, ";", ",", rtl::rfReplaceAll);
}

bool TemplateUsesPipeline(const std::string& pipeline_name, const std::string& file_name) {
  const rtl::TStringList lines = ReadLines(file_name);
  // The name is looked for as a part of the line, and it has to stand on the same line as one of
  // the two pipeline properties. A mention elsewhere, in a label for example, does not count.
  const std::string name = rtl::LowerCase(rtl::Trim(pipeline_name));
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string line = rtl::LowerCase(rtl::Trim(lines[i]));
    if (line.find(name) == std::string::npos) continue;
    if (line.find("datapipelinename =") != std::string::npos ||
        line.find("datapipeline =") != std::string::npos)
      return true;
  }
  return false;
}

bool TemplateMentions(const std::string& word, const std::string& file_name) {
  // A file that does not exist mentions nothing, so callers need no check of their own.
  if (!rtl::FileExists(file_name)) return false;
  const std::string wanted = rtl::LowerCase(word);
  const rtl::TStringList lines = ReadLines(file_name);
  for (int i = 0; i < lines.Count(); ++i)
    if (rtl::LowerCase(lines[i]).find(wanted) != std::string::npos) return true;
  return false;
}

bool TemplateAllowsOnePass(const std::string& file_name) {
  // One hit anywhere in the template refuses the single pass, and so does a missing file: the
  // answer is true only for text that was read to its end.
  if (!rtl::FileExists(file_name)) return false;
  const rtl::TStringList lines = ReadLines(file_name);
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string line = rtl::LowerCase(lines[i]);
    // "vtpageset" also finds "vtpagesetdesc".
    if (line.find("vtpageset") != std::string::npos ||
        line.find("vtpagecount") != std::string::npos)
      return false;
  }
  return true;
}

// Decodes the escapes that let an item hold a blank or the separator itself: "A+B%26C%%" becomes
// "A B&C%". The doubled percent sign is tested before the hex pair, and a percent sign that starts
// neither is kept as it stands, so malformed text passes through without an error.
std::string DecodeReportKeyItem(const std::string& item) {
  std::string text;
  for (std::size_t i = 0; i < item.size(); ++i) {
    const char c = item[i];
    if (c == '+') {
      text += ' ';
    } else if (c == '%' && i + 1 < item.size() && item[i + 1] == '%') {
      text += '%';
      ++i;
    } else if (c == '%' && i + 2 < item.size() && rtl::HexDigitValue(item[i + 1]) >= 0 &&
               rtl::HexDigitValue(item[i + 2]) >= 0) {
      text += static_cast<char>(rtl::HexByteValue(std::string_view(item).substr(i + 1, 2)));
      // Skips the two digits just used; the loop's own step passes the percent sign.
      i += 2;
    } else {
      text += c;
    }
  }
  return text;
}

std::vector<std::string> SplitReportKeyCaption(const std::string& caption) {
  // Splitting comes before decoding. The other way round, an escaped "%26" would turn into a
  // separator and break its item in two.
  std::vector<std::string> items = SplitAmp(caption);
  for (std::string& item : items) item = DecodeReportKeyItem(item);
  return items;
}

// Collects the option words in a fixed order: the rest of the key caption first, then the captions
// of the three further components. Items "QVREPORTDM" and "GRAVES" with a second caption "A&B"
// give "GRAVES&A&B". The order matters, since ReportKeyMatches takes the first option as the
// second half of an older key.
std::string ReadReportKeyOptions(const std::string& file_name,
                                 const std::vector<std::string>& key_items) {
  std::vector<std::string> options;
  // Starts at one because item zero is the key itself.
  for (std::size_t i = 1; i < key_items.size(); ++i)
    options.push_back(rtl::UpperCase(key_items[i]));
  for (const char* more : {"RTMDMNAME2", "RTMDMNAME3", "RTMDMNAME4"}) {
    const std::string caption = rtl::Trim(ReadComponentCaption(file_name, more));
    // An empty caption would still split into one empty item and put a stray separator into the
    // options.
    if (caption.empty()) continue;
    for (const std::string& item : SplitReportKeyCaption(caption))
      options.push_back(rtl::UpperCase(item));
  }
  return JoinAmp(options);
}

// Reads the limit as seconds, with fractions allowed: "2.5" gives 2500 milliseconds. It is read
// again for each layout, so a changed setting counts from the next one.
std::chrono::milliseconds ReportScriptBudget() {
  const std::shared_ptr<zin::TZinINIOptionsService> service = zin::AppINIOptionsService();
  const std::string text =
      service ? rtl::Trim(service->GetINI().ReadString("Reports", "ScriptSecondsPerRun", ""))
              : std::string();
  char* end = nullptr;
  const double seconds = text.empty() ? 0 : std::strtod(text.c_str(), &end);
  // Text after the number ("5s"), zero, negative values and more than a day's 86400 seconds all
  // fall back to the default. The test is written as not greater than zero so that a NaN fails it
  // too; the upper limit also keeps the conversion to milliseconds in range.
  if (text.empty() || end == nullptr || *end != '\0' || !(seconds > 0) || seconds > 86400)
    return zin::reports::ScriptEngine::kDefaultRunBudget;
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

bool XlsConvertsTextToNumbers() { return XlsConversion(); }

void ApplyXlsAsText(std::string& options) {
  // Reset first, so that a text-only run does not carry over to the next report.
  XlsConversion() = true;
  // Without the word, `options` is left exactly as it came.
  if (rtl::UpperCase(options).find("XLSASTEXT") == std::string::npos) return;
  XlsConversion() = false;
  std::vector<std::string> kept;
  for (const std::string& item : SplitReportKeyCaption(options)) {
    const std::string word = rtl::UpperCase(item);
    // The word is taken out so that it cannot stand where a key's second half is expected:
    // "XLSASTEXT&GRAVES" becomes "GRAVES", which ReportKeyMatches can then pair with the key.
    if (word != "XLSASTEXT") kept.push_back(word);
  }
  options = JoinAmp(kept);
}

// --- Executors -----------------------------------------------------------

TQVReportExecutor::TQVReportExecutor(std::string report_file_name)
    : FReportFilters(std::make_unique<zin::reports::TZinReportFilters>()),
      FReportFileName(std::move(report_file_name)) {}

// Defined here, where the filters' type is complete for the unique_ptr that deletes it.
TQVReportExecutor::~TQVReportExecutor() = default;

bool TQVReportExecutor::LoadPipelines(zin::reports::PipelineSet& pipelines) {
  // On false the run stops, and `pipelines` may be partly filled; callers drop it or, like
  // EditReport, use it as it is.
  if (!LoadReportData(pipelines)) return false;
  // Offered also before any description (then without rows), so every
  // template that prints the criteria runs.
  pipelines.Add(FReportFilters->Pipeline());
  return true;
}

// Compares whole items in their exact case: with "GRAVES&A" the word "GRAVE" is not found. Options
// that come through RunReport are in upper case, so `word` has to be as well.
bool TQVReportExecutor::HasOption(const std::string& word) const {
  for (const std::string& item : SplitAmp(FOtherOpt))
    if (item == word) return true;
  return false;
}

namespace {

// Tells the executor's listener that the output is ready, also when making
// it raised.
class OutputReadyNotice {
 public:
  // Keeps a reference, not a copy, so the function has to outlive the notice. A temporary passed
  // here would dangle by the time the destructor calls it.
  explicit OutputReadyNotice(const std::function<void()>& notice) : FNotice(notice) {}
  OutputReadyNotice(const OutputReadyNotice&) = delete;
  OutputReadyNotice& operator=(const OutputReadyNotice&) = delete;
  ~OutputReadyNotice() { Notify(); }
  // Tells the listener early where the order matters; the flag then keeps the destructor from
  // telling it a second time.
  void Notify() {
    if (FNotice && !FDone) FNotice();
    FDone = true;
  }

 private:
  const std::function<void()>& FNotice;
  bool FDone = false;
};

// Loads the template (the properties the engine does not know go to the
// log) and lays it out over the pipelines under `progress`, with the model
// the pages point into. `after_load` may change the loaded model before the
// layout (the executor's after-template-load step). With a `sink` the pages
// go to it as they are finished and the result keeps none. Raises
// EReportCancelled when the person cancelled.
zin::reports::RedoneReport LayOut(const std::string& file_name,
                                  const zin::reports::PipelineSet& pipelines,
                                  const std::function<void(zin::reports::Report&)>& after_load,
                                  zin::reports::ReportProgress* progress = nullptr,
                                  zin::reports::PageSink* sink = nullptr) {
  zin::reports::RedoneReport laid_out;
  // The model sits on the heap so that its address stays the same when the result is moved to the
  // caller; the pages would otherwise point at a moved-from object.
  laid_out.model = std::make_unique<zin::reports::Report>(zin::reports::LoadReport(file_name));
  for (const std::string& warning : laid_out.model->warnings) {
    zin::LogMessage("Report " + file_name + ": " + warning);
    zin::DebugTrace("Report " + file_name + ": " + warning, 0);
  }
  // Has to run before the script engine is built over the model, so that scripts and layout both
  // work on the changed template.
  if (after_load) after_load(*laid_out.model);
  zin::reports::ScriptEngine scripts(*laid_out.model, pipelines,
                                     zin::reports::InstalledScriptDialogs());
  // Without a limit, a script that loops endlessly would hold up the layout for good.
  scripts.SetRunBudget(ReportScriptBudget(), kReportScriptBudgetHint);
  zin::reports::LayoutOptions options;
  options.hook = &scripts;
  options.measure = &zin::reports::PainterTextMeasure();
  options.progress = progress;
  // A null sink leaves the finished pages in the result, which the preview needs; the PDF and
  // printer routes pass one and ignore the result.
  options.sink = sink;
  laid_out.pages = zin::reports::LayoutReport(*laid_out.model, pipelines, options);
  return laid_out;
}

// Lays the template out straight into the PDF file `pdf` (written whole or
// not at all), then tells `ready`. Answers the pages written; nullopt when
// the person cancelled (the file is left as it was).
std::optional<std::size_t> LayOutToPdf(const std::string& file_name,
                                       const zin::reports::PipelineSet& pipelines,
                                       const std::function<void(zin::reports::Report&)>& after_load,
                                       zin::reports::ReportProgress* progress,
                                       const std::function<void()>& ready, const std::string& pdf) {
  // Stands outside the try block and is not told explicitly here, so the listener hears once
  // writing has ended, whether it succeeded, was cancelled or raised.
  OutputReadyNotice notice(ready);
  try {
    return zin::reports::WritePdfAsLaidOut(
        QString::fromStdString(pdf),
        [&](zin::reports::PageSink& sink) {
          LayOut(file_name, pipelines, after_load, progress, &sink);
        },
        progress);
  } catch (const zin::reports::EReportCancelled&) {
    // Only a cancel becomes an answer; any other error goes on to the caller.
    return std::nullopt;
  }
}

// Lays the template out straight to the printer (ZinReportPreviewFrm.h):
// `ready` is told once the last page is laid out, before the print dialog
// asks. False when the person cancelled the layout or the dialog.
bool LayOutToPrinter(const std::string& file_name, const zin::reports::PipelineSet& pipelines,
                     const std::function<void(zin::reports::Report&)>& after_load,
                     zin::reports::ReportProgress* progress, const std::function<void()>& ready,
                     int copies) {
  // The print call tells it before the dialog opens. The destructor covers the roads that end
  // sooner, such as a cancelled layout.
  OutputReadyNotice notice(ready);
  try {
    return zin::reports::PrintReportAsLaidOut(
        [&](zin::reports::PageSink& sink) {
          LayOut(file_name, pipelines, after_load, progress, &sink);
        },
        copies, [&notice] { notice.Notify(); }, QApplication::activeWindow());
  } catch (const zin::reports::EReportCancelled&) {
    return false;
  }
}

// Lays the template out over the pipelines, tells `ready`, then hands the
// pages to `show`. False when the person cancelled; nothing was shown then.
bool LayOutAndShow(const std::string& file_name, const zin::reports::PipelineSet& pipelines,
                   const std::function<void(zin::reports::Report&)>& after_load,
                   zin::reports::ReportProgress* progress, const std::function<void()>& ready,
                   const std::function<void(zin::reports::LaidOutReport&)>& show) {
  OutputReadyNotice notice(ready);
  try {
    zin::reports::RedoneReport laid_out = LayOut(file_name, pipelines, after_load, progress);
    // Told before `show`, which may block in a modal preview: a listener that closes a progress
    // window would otherwise do so only after the preview was closed.
    notice.Notify();
    // The pages and their model live only until this call returns, so `show` must not keep
    // references to them.
    if (show) show(laid_out.pages);
  } catch (const zin::reports::EReportCancelled&) {
    return false;
  }
  return true;
}

// Tells the executor's listener that a load ended, also when it raised.
class LoadFinishedNotice {
 public:
  explicit LoadFinishedNotice(const std::function<void()>& notice) : FNotice(notice) {}
  LoadFinishedNotice(const LoadFinishedNotice&) = delete;
  LoadFinishedNotice& operator=(const LoadFinishedNotice&) = delete;
  // Runs when the load's scope is left by any road, which is why the notice has no separate call
  // to tell it.
  ~LoadFinishedNotice() {
    if (FNotice) FNotice();
  }

 private:
  const std::function<void()>& FNotice;
};

}  // namespace

// Does nothing by itself; an executor overrides it to change the loaded template before it is laid
// out.
void TQVReportExecutor::AfterTemplateLoad(zin::reports::Report&) {}

// Captures the executor by pointer, so the returned function may be used only while the executor
// lives.
std::function<void(zin::reports::Report&)> TQVReportExecutor::AfterLoadStep() {
  return [this](zin::reports::Report& report) { AfterTemplateLoad(report); };
}

// The listener is told after LoadPipelines is through but before the caller acts on the answer, so
// a waiting display can be gone before a message or the designer appears.
bool TQVReportExecutor::LoadForRun(zin::reports::PipelineSet& pipelines) {
  const LoadFinishedNotice notice(OnLoadFinished);
  return LoadPipelines(pipelines);
}

// Takes the first output that applies, in this order: the no-rows notice, a PDF file that is
// opened afterwards, the installed PDF target, the printer without preview, and last a viewer, the
// presenter or the default preview. Moving one of these tests changes which setting wins when
// several are on.
void TQVReportExecutor::ViewReport() {
  zin::reports::PipelineSet pipelines;
  // A load that answers false ends the run without a message.
  if (!LoadForRun(pipelines)) return;
  // Asked only after the load, since the rows are not there before it.
  if (IsEmpty()) {
    (NoRowsNotice() ? NoRowsNotice() : ReportNoRowsNotice(&DefaultNoRowsNotice))(FReportFileName);
    return;
  }
  const int copies = CopiesToPrint();
  if (WritesPdfAndShows()) {
    // Written in full before it opens: a failed write leaves no file behind
    // and reaches the caller.
    const std::string file_name = zin::reports::ReportPDFFiles().NewPDFFileIs();
    std::optional<std::size_t> pages;
    try {
      pages = LayOutToPdf(FReportFileName, pipelines, AfterLoadStep(), OutputProgress.get(),
                          OnOutputReady, file_name);
    } catch (...) {
      // Not even the empty file handed out stays behind.
      QFile::remove(QString::fromStdString(file_name));
      throw;
    }
    // No page count means a cancel: the file handed out is removed and the opener is not called.
    if (!pages) {
      QFile::remove(QString::fromStdString(file_name));  // cancelled
      return;
    }
    (PdfOpener() ? PdfOpener() : ReportPdfOpener(&DefaultPdfOpener))(file_name);
    return;
  }
  if (!PdfTarget().file_name.empty()) {
    // Copied because the layout and the `written` callback may run code that installs another
    // target, which would replace the function while it is being called.
    const ReportPdfTarget target = PdfTarget();
    const std::optional<std::size_t> pages =
        LayOutToPdf(FReportFileName, pipelines, AfterLoadStep(), OutputProgress.get(),
                    OnOutputReady, target.file_name);
    // A cancelled run does not call `written`; a finished one passes the number of pages.
    if (pages && target.written) target.written(*pages);
    return;
  }
  // Straight to the printer, the pages streamed as they are laid out; a
  // viewer installed in place of the desktop's gets the pages whole.
  if (SkipPreview && !Viewer()) {
    // A cancelled print leaves nothing to undo here, so the answer is not looked at.
    LayOutToPrinter(FReportFileName, pipelines, AfterLoadStep(), OutputProgress.get(),
                    OnOutputReady, copies);
    return;
  }
  LayOutAndShow(FReportFileName, pipelines, AfterLoadStep(), OutputProgress.get(), OnOutputReady,
                [&](zin::reports::LaidOutReport& printed) {
                  // Set in place: a copy would hold every page twice.
                  printed.copies = copies;
                  // An installed viewer goes before the presenter, and only the presenter gets the
                  // title, search and e-mail choices. The default viewer serves when neither is
                  // installed.
                  if (Viewer()) {
                    Viewer()(printed, SkipPreview);
                  } else if (Presenter()) {
                    Presenter()(printed, ReportShowing{SkipPreview, PreviewChoices(), EnableEmail});
                  } else {
                    DefaultViewer(printed, SkipPreview);
                  }
                });
}

zin::reports::PreviewOptions TQVReportExecutor::PreviewChoices() {
  zin::reports::PreviewOptions options;
  try {
    // Opens the template a second time just for its caption, which can fail even though the layout
    // went well; a title is not worth losing the finished pages for.
    options.title = ReadReportCaption(FReportFileName, true);
  } catch (const rtl::Exception&) {
    // A template that cannot be read again keeps its own name as the title.
  }
  options.text_search = EnableTextSearch;
  options.outline = EnableOutline;
  // The preview runs inside ViewReport, so the executor outlives it.
  if (EnableAutoSearch) options.new_criteria = [this] { return RedoWithNewCriteria(); };
  return options;
}

// Repeats the filter step, load and layout for an open preview and returns the new pages with
// their model. Nullopt means there is nothing new to show: the filter step or load answered false,
// or no rows matched.
std::optional<zin::reports::RedoneReport> TQVReportExecutor::RedoWithNewCriteria() {
  // Has to come before the filter step, because an override may change what that step offers.
  BeforeNewCriteria();
  if (!AssignReportProperties()) return std::nullopt;
  zin::reports::PipelineSet pipelines;
  if (!LoadForRun(pipelines)) return std::nullopt;
  // Shows its own message and does not go through the installed no-rows notice.
  if (IsEmpty()) {
    zin::ShowMessageDialog("No records were found that match the specified criteria.",
                           zin::TMsgDlgType::mtWarning, zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
    return std::nullopt;
  }
  // The notation is asked again for the new pages.
  zin::reports::ResetNotationForRun();
  // Runs without a sink, since the preview needs the pages whole, and without the executor's
  // output progress.
  zin::reports::RedoneReport redone = LayOut(FReportFileName, pipelines, AfterLoadStep());
  // Asked again, since the new criteria may have changed the number of copies.
  redone.pages.copies = CopiesToPrint();
  return redone;
}

void TQVReportExecutor::EditReport() {
  // The designer opens whether or not the load was cancelled: the template
  // is what is being edited.
  zin::reports::PipelineSet pipelines;
  // The answer is ignored, but an error raised by the load still passes on and keeps the designer
  // from opening.
  LoadForRun(pipelines);
  (Designer() ? Designer() : ReportDesigner(&OpenReportEditor))(FReportFileName, pipelines);
}

// Makes no check for rows, so a report without any is still laid out and written. A cancel returns
// quietly, while a failed write raises.
void TQVReportExecutor::PrintToPdf(const std::string& file_name) {
  zin::reports::PipelineSet pipelines;
  if (!LoadForRun(pipelines)) return;
  LayOutToPdf(FReportFileName, pipelines, AfterLoadStep(), OutputProgress.get(), OnOutputReady,
              file_name);
}

// Maps a template's key to its executor class. A row matches by its procedure key or by its older
// two-part key; an empty second column means that only the procedure key counts. Rows are searched
// from the top and the first match wins, so a new row must not repeat an earlier key.
const std::vector<TQVReportExecutorKey>& ReportExecutorKeys() {
  static const std::vector<TQVReportExecutorKey> keys = {
      {"QV_RPT_CEMPLOT_EXEC", "QVREPORTDM&GRAVES", "TQVRptCemPlotExec"},
      {"QV_RPT_GRAVEBYOWNER_EXEC", "QVREPORTDM&GRAVEBYOWNER", "TQVRptCemPlotByOwnerExec"},
      {"SALESJOURNAL", "QVREPORTDM&SALESJOURNAL", "TQVRptSalesJournalExec"},
      {"CASHJOURNAL", "QVREPORTDM&CASHJOURNAL", "TQVRptCashJournalExec"},
      {"CEMMEMCO", "QVREPORTDM&MEMCO", "TQVRptCEMMemCoExec"},
      {"CEMMTYPE", "QVREPORTDM&MTYPE", "TQVRptCEMMTypeExec"},
      {"CEMSTYPE", "QVREPORTDM&GRAVETYPE", "TQVRptCEMSTypeExec"},
      {"CEMSALES", "QVREPORTDM&SAGENT", "TQVRptCEMSalesExec"},
      {"CEMPCARE", "QVREPORTDM&PCARE", "TQVRptCEMPCareExec"},
      {"CEMPPLAN", "QVREPORTDM&PURCH", "TQVRptCEMPPlanExec"},
      {"QV_RPT_CENSUS_EXEC", "QVREPORTDM&GRAVESTATS", "TQVRptCensusExec"},
      {"QV_RPT_SALES_TOTALS_EXEC", "QVREPORTDM&GRAVESSALES", "TQVRptSalesFinancialExec"},
      {"QV_RPT_QVCONTACTS_EXEC", "QVREPORTDM&CONTACTS", "TQVRptQvContactsExec"},
      {"QV_RELATIONSHIPS", "QVREPORTDM&RELATIONSHIP", "TQVRptRelationshipsExec"},
      {"QV_ROLES", "", "TQVRptRolesExec"},
      {"QV_SERVICE_ITEMS", "", "TQVRptQVServiceItemsExec"},
      {"QV_RPT_QVCONTACT_SITEMS_EXEC", "", "TQVRptQvContactServiceItemsExec"},
      {"QV_RPT_SERVICE_INVOICE_EXEC", "", "TQVRptServiceInvoiceExec"},
      {"QV_RPT_DUPLICATE_CONTACTS_EXEC", "", "TQVRptDuplicateContactsExec"},
      {"CEMBRLTP", "QVREPORTDM&BTYPE", "TQVRptCEMBrltpExec"},
      {"CEMCVTP", "QVREPORTDM&CVTP", "TQVRptCEMCvTpExec"},
      {"CEMETHBG", "QVREPORTDM&ETHBG", "TQVRptCEMEthbgExec"},
      {"CEMFAITH", "QVREPORTDM&FAITH", "TQVRptCEMFaithExec"},
      {"CEMFNRL", "QVREPORTDM&FHOME", "TQVRptCEMFnrlExec"},
      {"QV_RPT_CEMOCC_EXEC", "QVREPORTDM&CEMOCC", "TQVRptCemOcExec"},
      {"CEMSTAT", "QVREPORTDM&STYPE", "TQVRptCEMStatExec"},
      {"CAUSE_OF_DEATH", "", "TQVRptQVCauseofDeathExec"},
      {"QV_RPT_CEMCF_EXEC", "QVREPORTDM&CEMCF", "TQVRptCemCfExec"},
      {"QV_RPT_CEMEMPLY_EXEC", "QVREPORTDM&EMPLOYEES", "TQVRptCEMEmplyExec"},
      {"QV_RPT_CEMPLOT_OCC_DUPS", "", "TQVRptCemPlotOccDupsExec"},
      {"QV_RPT_CEMOCC_ORPHS", "", "TQVRptCemOccOrphanedRecordsExec"},
  };
  return keys;
}

void RegisterReportExecutor(const std::string& executor_class, ReportExecutorFactory factory) {
  // An empty factory removes the entry, and a second registration for the same class replaces the
  // first.
  if (factory)
    Factories()[executor_class] = std::move(factory);
  else
    Factories().erase(executor_class);
}

bool ReportExecutorRegistered(const std::string& executor_class) {
  return Factories().count(executor_class) != 0;
}

bool ReportKeyMatches(const std::string& procedure_key, const std::string& legacy_key,
                      const std::string& key, const std::string& options) {
  // Compared in exact case; RunReport passes keys in upper case, as the table has them.
  if (key == procedure_key) return true;
  if (legacy_key.empty()) return false;
  const std::vector<std::string> legacy = SplitAmp(legacy_key);
  // Key and options are joined so that the older pair can be checked against the first two items.
  // Key "QVREPORTDM" with options "GRAVES&A" gives "QVREPORTDM", "GRAVES" and "A", which matches
  // "QVREPORTDM&GRAVES"; further options play no part.
  const std::vector<std::string> running = SplitAmp(key + "&" + options);
  return legacy.size() == 2 && running.size() >= 2 && legacy[0] == running[0] &&
         legacy[1] == running[1];
}

// Answers an empty name when no row fits, which CreateReportExecutor takes as nothing to run.
std::string ReportExecutorClassFor(const std::string& key, const std::string& options) {
  for (const TQVReportExecutorKey& row : ReportExecutorKeys())
    if (ReportKeyMatches(row.procedure_key, row.legacy_key, key, options))
      return row.executor_class;
  return {};
}

void CreateReportExecutor(const std::string& key, const std::string& file_name,
                          const std::string& mode, const std::string& options,
                          const rtl::TStringList& filters, bool skip_preview,
                          bool skip_filter_form) {
  const std::string executor_class = ReportExecutorClassFor(key, options);
  if (executor_class.empty()) return;
  const auto factory = Factories().find(executor_class);
  // A class that is in the table but has no registered factory ends the run silently;
  // ReportExecutorRegistered lets a caller find out beforehand.
  if (factory == Factories().end()) return;
  // Freed on every road out, also when a step raises.
  const std::unique_ptr<TQVReportExecutor> executor = factory->second(file_name);
  if (!executor) return;
  // Options, filters and flags are set before AssignReportProperties, because the filter step may
  // read them.
  executor->SkipPreview = skip_preview;
  executor->EditingReport = mode == "EDIT";
  // A run that skips the filter form also offers no new criteria from its preview.
  if (skip_filter_form) executor->EnableAutoSearch = false;
  executor->SetOtherOpt(options);
  executor->SkipFilterForm = skip_filter_form;
  executor->FltList.AddStrings(filters);
  // False ends the run before any progress display is installed or data is loaded.
  if (!executor->AssignReportProperties()) return;
  (ProgressInstaller() ? ProgressInstaller()
                       : ReportProgressInstaller(&DefaultProgressInstaller))(*executor);
  // The mode is compared in exact case, and whatever is not "VIEW" opens the designer. Only "EDIT"
  // also sets EditingReport.
  if (mode == "VIEW")
    executor->ViewReport();
  else
    executor->EditReport();
}

void RunReport(const std::string& file_name, const std::string& mode,
               const rtl::TStringList* filters, bool skip_preview, bool skip_filter_form) {
  // The caption of this component makes a template runnable: its first item is the key and the
  // rest are options, as in "QVREPORTDM&GRAVES".
  const std::string caption = rtl::Trim(ReadComponentCaption(file_name, "RTMDMNAME"));
  // Clears the notation kept from an earlier run before anything of this one can ask for it.
  zin::reports::ResetNotationForRun();
  // A template without the caption runs nothing and shows no message.
  if (caption.empty()) return;
  const std::vector<std::string> items = SplitReportKeyCaption(caption);
  std::string options = ReadReportKeyOptions(file_name, items);
  // Has to come before the executor is chosen, as it may take a word out of the options that the
  // key match reads.
  ApplyXlsAsText(options);
  CreateReportExecutor(items.front(), file_name, mode, options,
                       filters != nullptr ? *filters : rtl::TStringList(), skip_preview,
                       skip_filter_form);
}

// Swaps and returns the previous viewer, so a caller can install its own for a while and put the
// old one back. The other setters work the same way.
ReportViewer SetReportViewer(ReportViewer viewer) {
  std::swap(Viewer(), viewer);
  return viewer;
}

// A target with an empty file name ends the redirection.
ReportPdfTarget SetReportPdfTarget(ReportPdfTarget target) {
  std::swap(PdfTarget(), target);
  return target;
}

ReportPresenter SetReportPresenter(ReportPresenter presenter) {
  std::swap(Presenter(), presenter);
  return presenter;
}

ReportDesigner SetReportDesigner(ReportDesigner designer) {
  std::swap(Designer(), designer);
  return designer;
}

// Shows pages laid out elsewhere. Unlike ViewReport it does not ask the presenter: without an
// installed viewer the default one is used.
void ShowLaidOutReport(const zin::reports::LaidOutReport& report, bool skip_preview) {
  (Viewer() ? Viewer() : ReportViewer(&DefaultViewer))(report, skip_preview);
}

void DesignReport(const std::string& report_file_name, const zin::reports::PipelineSet& pipelines) {
  (Designer() ? Designer() : ReportDesigner(&OpenReportEditor))(report_file_name, pipelines);
}

ReportPdfOpener SetReportPdfOpener(ReportPdfOpener opener) {
  std::swap(PdfOpener(), opener);
  return opener;
}

ReportNoRowsNotice SetReportNoRowsNotice(ReportNoRowsNotice notice) {
  std::swap(NoRowsNotice(), notice);
  return notice;
}

// Read in CreateReportExecutor after the filter step, so a new installer applies to runs that have
// not yet got that far.
ReportProgressInstaller SetReportProgressInstaller(ReportProgressInstaller installer) {
  std::swap(ProgressInstaller(), installer);
  return installer;
}

// --- One-click reports ---------------------------------------------------

void PrintGraveReport(const TQVGraveReportRow* row) {
  // A null row does nothing, not even the message about a missing assignment.
  if (row == nullptr) return;
  const std::string file = OneClickTemplate("Graves");
  if (file.empty()) return;
  rtl::TStringList filters;
  // The row's values become part of an SQL condition, so each one is quoted. Level1 is compared as
  // it stands, the other four levels in lower case: a Level2 of "A" is looked for as "a".
  filters.Add("RTM_SQL=Level1 = " + zin::SqlQuote(row->Level1) +
              " and Level2 = " + rtl::LowerCase(zin::SqlQuote(row->Level2)) +
              " and Level3 = " + rtl::LowerCase(zin::SqlQuote(row->Level3)) +
              " and Level4 = " + rtl::LowerCase(zin::SqlQuote(row->Level4)) +
              " and Level5 = " + rtl::LowerCase(zin::SqlQuote(row->Level5)));
  filters.Add("RTM_JOIN=");
  // The row already is the criterion, so the filter form is skipped, and with it the preview's new
  // criteria. The preview itself is still shown.
  RunReport(file, "VIEW", &filters, false, true);
}

void PrintDeedReport(const TQVGraveReportRow* row) {
  if (row == nullptr) return;
  const std::string file = OneClickTemplate("Deeds");
  if (file.empty()) return;
  rtl::TStringList filters;
  // Selects by cemetery code and deed number together, so the same deed number under another code
  // does not match, while each plot that shares both does.
  filters.Add("RTM_SQL= CEMPlot.Code = " + zin::SqlQuote(row->Code) +
              " and CEMPlot.DeedNbr = " + zin::SqlQuote(row->Deednbr));
  filters.Add("RTM_JOIN=");
  // Runs like the grave report: with a preview but without the filter form.
  RunReport(file, "VIEW", &filters, false, true);
}

}  // namespace cem::reports

// Running the shipped "Grave List" and "Grave Card" to PDF on growing
// databases, against the report's own count and row statements run bare by
// an outside-style reader (BenchReference.h, nothing of this project).
//
// Usage: bench_report_run [--repeats N] [graves ...]
// Run pinned, so that the parent and every child share one processor:
//   taskset -c 3 build-bench/bench/bench_report_run --repeats 3 5000 20000
//
// For each grave count (default 5000 and 20000) makes a fresh cemetery
// database in a temporary folder (scripts/make-database, started with an
// argument vector) and fills it in a child with the benchmarks' organisation
// (BenchFill.h); then, per template, runs N interleaved rounds (default 3),
// each one fresh child process per path:
//
//   report  the template run as the desktop runs it without a person
//           (QVUnattendedReports.h: the filter dialogs answered with their
//           defaults, every grave), laid out and written to a PDF file; the
//           wall time of the run, the pages written and the peak resident
//           size (getrusage) in total, above what the child had once
//           connected and above what it had when the layout began (the rows
//           loaded: what the layout and the PDF add). The child also keeps the count and row
//           statements the report sent, their parameters written in;
//   bare    those statements, each prepared and every row fetched by the
//           outside reader, text BLOBs read whole, values only looked at.
//
// Prints per template and size the medians, the ratio of the medians and
// the range of the rounds' own ratios (target: the report at most twice its
// bare statements), the pages and the peak memory, and then from the
// smallest size to the largest how time and memory grew against the rows
// (target: time linear in rows, memory flat in pages: above the loaded rows
// it must not grow). Folders are removed
// at the end.
//
// For profiling one run on its own:
//   bench_report_run --fill <database> <graves>
//   bench_report_run --report <template> <database> <pdf>
// and for a grave template printed to the printer in place of the PDF file
// (the graves dialog answering the printer, the print dialog a printer
// that writes `pdf`), printing the same figures:
//   bench_report_run --print <template> <database> <pdf>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QPrinter>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <firebird/Interface.h>
#include <fmt/format.h>

#include "BenchFill.h"
#include "BenchReference.h"
#include "cem/ddl/CEMDao.h"
#include "cem/reports/CEMSyRptMsgReportBusinessRules.h"
#include "cem/reports/QVReportRunProgress.h"
#include "cem/reports/QVRptCemPlotExecUnit.h"
#include "cem/reports/QVRptReportUtils.h"
#include "cem/reports/QVUnattendedReports.h"
#include "cem/rules/CEMDesktopEntryClasses.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/reports/ZinReportPreviewFrm.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/Exceptions.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kTemplates[] = {"Graves/GrvReport/Grave List.rtm", "Graves/Grave Card.rtm"};

// The shipped templates, in the reports root's standard folder.
std::string TemplatePath(const std::string& relative) {
  const fs::path path = fs::path(BENCH_TEMPLATES_DIR) / "standard" / relative;
  if (!fs::exists(path)) throw std::runtime_error("no template " + path.string());
  return path.string();
}

// Passes the output's progress on and notes the peak resident size when the
// layout starts: the rows are loaded then, so what the run adds after it is
// the layout's and the PDF's own.
class LoadedMark final : public zin::reports::ReportProgress {
 public:
  LoadedMark(std::shared_ptr<zin::reports::ReportProgress> next, long& loaded_kb)
      : next_(std::move(next)), loaded_kb_(loaded_kb) {}
  bool Step(zin::reports::ReportPhase phase, std::size_t done, std::size_t total) override {
    if (loaded_kb_ == 0 && phase == zin::reports::ReportPhase::Layout) loaded_kb_ = bench::PeakKb();
    return next_ ? next_->Step(phase, done, total) : true;
  }

 private:
  std::shared_ptr<zin::reports::ReportProgress> next_;
  long& loaded_kb_;
};

// Child: one report run; prints "seconds pages peak_kb connected_kb
// loaded_kb" and
// writes the statements it sent to `pdf` + ".sql", one a line. With
// `to_printer` the run prints, to a printer that writes `pdf`.
int RunReportChild(const std::string& template_file, const std::string& database,
                   const std::string& pdf, bool to_printer = false) {
  bench::PinTo(bench::BenchCpu());
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int argc = 1;
  char name[] = "bench_report_run";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  cem::TStorage& store = *cem::CemStorage();
  cem::SetDesktopEntryClasses(store);
  cem::SetReportEntryClasses(store);
  store.Database().SetDatabaseName(database);
  store.Database().Params().Add("user_name=SYSDBA");
  store.Open();
  zin::LoadDomainCatalogue(store.Database());
  cem::reports::InstallUnattendedReportRuns("bench_report_run");
  std::vector<std::string> statements;
  zin::SetTraceSink([&statements](int, std::string_view text) {
    for (const std::string_view prefix : {"RecCountSQL = ", "AddSQL = "}) {
      if (text.substr(0, prefix.size()) == prefix) {
        std::string sql(text.substr(prefix.size()));
        std::replace(sql.begin(), sql.end(), '\n', ' ');
        statements.push_back(sql);
      }
    }
  });
  std::size_t pages = 0;
  if (to_printer) {
    const cem::reports::TQVRptCemPlotExec::GravesDialog answer =
        cem::reports::TQVRptCemPlotExec::SetGravesDialog(nullptr);
    cem::reports::TQVRptCemPlotExec::SetGravesDialog([answer](const auto& input, auto& output) {
      const bool answered = !answer || answer(input, output);
      output.PrintReportTo = zin::TQVPrintReportTo::ptPrinter;
      return answered;
    });
    zin::reports::SetPrinterQuestion([&pages, pdf](QPrinter& printer, std::size_t count, QWidget*) {
      printer.setOutputFileName(QString::fromStdString(pdf));
      pages = count;
      return true;
    });
  } else {
    // The pages stream into the file as they are laid out, as the PDF roads
    // of the desktop write them.
    cem::reports::SetReportPdfTarget({pdf, [&pages](std::size_t written) { pages = written; }});
  }
  bool no_rows = false;
  cem::reports::SetReportNoRowsNotice([&](const std::string&) { no_rows = true; });
  long loaded_kb = 0;
  // The desktop's own progress, as a run without this mark gets it.
  cem::reports::SetReportProgressInstaller([&loaded_kb](cem::reports::TQVReportExecutor& executor) {
    cem::reports::InstallReportRunProgress(executor);
    executor.OutputProgress = std::make_shared<LoadedMark>(executor.OutputProgress, loaded_kb);
  });
  const long connected_kb = bench::PeakKb();
  const Clock::time_point start = Clock::now();
  cem::reports::RunReport(template_file, "VIEW", nullptr, false,
                          !to_printer && !cem::reports::ReportNeedsItsDialog(template_file));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  zin::SetTraceSink(nullptr);
  if (no_rows || pages == 0) throw std::runtime_error(template_file + " printed nothing");
  std::ofstream(pdf + ".sql") << [&] {
    std::string all;
    for (const std::string& sql : statements) all += sql + "\n";
    return all;
  }();
  store.Close();
  std::printf("%.6f %zu %ld %ld %ld\n", seconds, pages, bench::PeakKb(), connected_kb, loaded_kb);
  return 0;
}

// Child: the statements of a report run, bare; prints "seconds rows".
int BareChild(const std::string& sql_file, const std::string& database) {
  bench::PinTo(bench::BenchCpu());
  std::vector<std::string> statements;
  std::ifstream in(sql_file);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) statements.push_back(line);
  }
  if (statements.empty()) throw std::runtime_error("no statements in " + sql_file);
  benchref::Connection connection(database);
  const Clock::time_point start = Clock::now();
  long rows = 0;
  std::uint64_t bytes = 0;
  for (const std::string& sql : statements) rows += benchref::Fetch(connection, sql, true, bytes);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%.6f %ld\n", seconds, rows);
  return 0;
}

template <class T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Run {
  double report = 0, bare = 0;
  long pages = 0, peak_kb = 0, delta_kb = 0, output_kb = 0;
};

struct Summary {
  double report = 0, bare = 0;
  long pages = 0, peak_kb = 0, delta_kb = 0, output_kb = 0;
};

std::map<std::string, std::map<int, Summary>> summaries;  // per template, per grave count

void BenchGraves(int graves, int repeats, const std::string& self) {
  const bench::TempFolder folder("bench-report-run");
  const std::string pattern = folder.Path().string();
  const std::string database = (fs::path(pattern) / "bench.fdb").string();
  bench::Run({BENCH_MAKE_DATABASE, database, BENCH_BUILD_DIR});
  std::fputs(bench::Run({self, "--fill", database, std::to_string(graves)}).c_str(), stdout);

  for (const char* relative : kTemplates) {
    const std::string file = TemplatePath(relative);
    const std::string pdf = (fs::path(pattern) / "report.pdf").string();
    std::vector<Run> runs;
    for (int round = 0; round < repeats; ++round) {
      Run run;
      std::istringstream report(bench::Run({self, "--report", file, database, pdf}));
      long connected_kb = 0, loaded_kb = 0;
      if (!(report >> run.report >> run.pages >> run.peak_kb >> connected_kb >> loaded_kb)) {
        throw std::runtime_error("unreadable report child output");
      }
      run.delta_kb = run.peak_kb - connected_kb;
      run.output_kb = run.peak_kb - loaded_kb;
      std::istringstream bare(bench::Run({self, "--bare", pdf + ".sql", database}));
      long rows = 0;
      if (!(bare >> run.bare >> rows)) throw std::runtime_error("unreadable bare child output");
      runs.push_back(run);
    }
    std::vector<double> report_times, bare_times, ratios;
    std::vector<long> pages, peaks, deltas, outputs;
    for (const Run& run : runs) {
      report_times.push_back(run.report);
      bare_times.push_back(run.bare);
      ratios.push_back(run.report / run.bare);
      pages.push_back(run.pages);
      peaks.push_back(run.peak_kb);
      deltas.push_back(run.delta_kb);
      outputs.push_back(run.output_kb);
    }
    Summary summary{Median(report_times), Median(bare_times), Median(pages),
                    Median(peaks),        Median(deltas),     Median(outputs)};
    summaries[relative][graves] = summary;
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf(
        "%-34s %7d graves %6ld pages: report %7.2f s, bare %6.2f s, ratio %5.2f (%.2f-%.2f), "
        "target <= 2; peak %6.1f MiB, above connected %6.1f MiB (%.1f KiB a page), "
        "above the loaded rows %6.1f MiB\n",
        relative, graves, summary.pages, summary.report, summary.bare,
        summary.report / summary.bare, *low, *high, summary.peak_kb / 1024.0,
        summary.delta_kb / 1024.0, static_cast<double>(summary.delta_kb) / summary.pages,
        summary.output_kb / 1024.0);
    std::fflush(stdout);
  }
}

int Bench(const std::vector<int>& grave_counts, int repeats) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::printf("%d interleaved rounds of fresh processes, pinned to processor %d\n", repeats,
              bench::BenchCpu());
  for (const int graves : grave_counts) BenchGraves(graves, repeats, self);
  for (const auto& [relative, sizes] : summaries) {
    if (sizes.size() < 2) continue;
    const auto& [small_graves, small] = *sizes.begin();
    const auto& [large_graves, large] = *sizes.rbegin();
    std::printf(
        "%s, %d against %d graves (%.2fx the rows): report time %.2fx, bare time %.2fx, "
        "memory above connected %.2fx, above the loaded rows %.2fx (target: time linear in "
        "rows, memory flat in pages beyond the rows)\n",
        relative.c_str(), large_graves, small_graves,
        static_cast<double>(large_graves) / small_graves, large.report / small.report,
        large.bare / small.bare, static_cast<double>(large.delta_kb) / std::max(1L, small.delta_kb),
        static_cast<double>(large.output_kb) / std::max(1L, small.output_kb));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::ReportingErrors([&] {
    if (argc == 4 && std::strcmp(argv[1], "--fill") == 0) {
      bench::Fill(argv[2], std::atoi(argv[3]));
      std::printf("filled %s graves\n", argv[3]);
      return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "--report") == 0) {
      return RunReportChild(argv[2], argv[3], argv[4]);
    }
    if (argc == 5 && std::strcmp(argv[1], "--print") == 0) {
      return RunReportChild(argv[2], argv[3], argv[4], true);
    }
    if (argc == 4 && std::strcmp(argv[1], "--bare") == 0) return BareChild(argv[2], argv[3]);
    int repeats = 3;
    std::vector<int> grave_counts;
    for (int i = 1; i < argc; ++i) {
      if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc) {
        repeats = std::atoi(argv[++i]);
      } else {
        grave_counts.push_back(std::atoi(argv[i]));
      }
    }
    if (grave_counts.empty()) grave_counts = {5000, 20000};
    if (repeats <= 0 || std::any_of(grave_counts.begin(), grave_counts.end(),
                                    [](int graves) { return graves <= 0; })) {
      std::fprintf(stderr, "usage: bench_report_run [--repeats N] [graves ...]\n");
      return 2;
    }
    return Bench(grave_counts, repeats);
  });
}

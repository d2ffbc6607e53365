// A long report's layout and writing step a progress and stop within the
// phase when it asks them to, leaving no file behind.
#include "commons/reports/ReportProgress.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commons/reports/CsvWriter.h"
#include "commons/reports/ReportLayout.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/XlsxWriter.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinFiles.h"

namespace zin::reports {
namespace {

// One saved field per 10 mm band: 24 records to a Letter page.
const char kProgressTemplate[] =
    "object Report: TRptReport\n"
    "  ArchiveFileName = 'Grave Cards&QVCem'\n"
    "  DataPipelineName = 'DBREPORT'\n"
    "  object Detail: TRptDetailBand\n"
    "    Height = 10\n"
    "    object NameText: TRptDBText\n"
    "      DataField = 'Name'\n"
    "      Save = True\n"
    "      Width = 40\n"
    "      Height = 5\n"
    "    end\n"
    "  end\n"
    "end\n";

// Records every step; answers false from the `stop_at`-th step of `stop_in` on.
class RecordingProgress final : public ReportProgress {
 public:
  struct StepSeen {
    ReportPhase phase;
    std::size_t done, total;
  };
  // Left empty, it equals no phase, so the default recorder lets every run go to its end.
  std::optional<ReportPhase> stop_in;
  std::size_t stop_at = 0;
  std::vector<StepSeen> steps;

  bool Step(ReportPhase phase, std::size_t done, std::size_t total) override {
    steps.push_back({phase, done, total});
    // The step is recorded before the answer is given, so the refused step counts too: with
    // stop_at 120 the steps 0 to 120 are kept, 121 in all.
    return !(stop_in == phase && done >= stop_at);
  }
  // Counts one phase only, because a run may report steps of other phases to the same recorder.
  std::size_t StepsIn(ReportPhase phase) const {
    std::size_t n = 0;
    for (const StepSeen& s : steps) n += s.phase == phase;
    return n;
  }
};

// Keeps the rows alive as long as the pipeline set that refers to them. Members are destroyed in
// reverse order, so the set goes before the rows.
struct ProgressRun {
  Report report;
  std::unique_ptr<MemoryPipeline> rows;
  PipelineSet pipelines;
};

// Builds the report over rows named "grave 1" to "grave <count>", so the text of the last record
// tells whether the end of the report was reached.
std::unique_ptr<ProgressRun> ProgressRows(int count) {
  auto run = std::make_unique<ProgressRun>();
  run->report = BuildReport(ReadTemplate(kProgressTemplate));
  run->rows = std::make_unique<MemoryPipeline>("DBREPORT", std::vector<std::string>{"Name"});
  for (int i = 1; i <= count; ++i) run->rows->Append({"grave " + std::to_string(i)});
  run->pipelines.Add(*run->rows);
  return run;
}

TEST(ReportProgressTest, TheLayoutStepsPerRecordAndStopsWhereItIsCancelled) {
  const auto run = ProgressRows(500);
  RecordingProgress progress;
  LayoutOptions options;
  options.progress = &progress;
  const LaidOutReport laid_out = LayoutReport(run->report, run->pipelines, options);
  // There is one step before the first record and one after each record: 0, 1, ... 500 makes 501.
  ASSERT_EQ(progress.StepsIn(ReportPhase::Layout), 501u);
  EXPECT_EQ(progress.steps.front().done, 0u);
  EXPECT_EQ(progress.steps.back().done, 500u);
  EXPECT_EQ(progress.steps.back().total, 500u);

  RecordingProgress cancelling;
  cancelling.stop_in = ReportPhase::Layout;
  cancelling.stop_at = 120;
  options.progress = &cancelling;
  EXPECT_THROW(LayoutReport(run->report, run->pipelines, options), EReportCancelled);
  // Stopped at the step that said so, not at the end of the phase.
  EXPECT_EQ(cancelling.steps.size(), 121u);
  (void)laid_out;
}

TEST(ReportProgressTest, EachWriterStepsAndACancelKeepsTheEarlierFile) {
  const auto run = ProgressRows(200);
  const LaidOutReport laid_out = LayoutReport(run->report, run->pipelines);
  // At 24 records to a page, 200 records fill eight pages and put the last 8 on a ninth.
  const std::size_t pages = laid_out.pages.size();
  ASSERT_GT(pages, 4u);
  QTemporaryDir dir;
  // One writer with the phase it reports and the number of steps it should count up to. The paged
  // writers count pages, the CSV and spreadsheet writers count rows.
  struct Case {
    const char* name;
    ReportPhase phase;
    std::size_t total;  // pages or rows
    std::function<void(const std::string& file, ReportProgress* progress)> write;
  };
  const Case cases[] = {
      {"report.pdf", ReportPhase::Pdf, pages,
       [&](const std::string& file, ReportProgress* progress) {
         WritePdf(laid_out, QString::fromStdString(file), progress);
       }},
      {"report.csv", ReportPhase::Csv, 200,
       [&](const std::string& file, ReportProgress* progress) {
         // The progress goes to ReportCsv, which runs before WriteCsvFile is called. A cancel
         // thrown there means the file on disk is never opened.
         WriteCsvFile(file, ReportCsv(laid_out, progress));
       }},
      {"report.xlsx", ReportPhase::Spreadsheet, 200,
       [&](const std::string& file, ReportProgress* progress) {
         WriteReportXlsx(laid_out, file, true, progress);
       }},
      {"printed.pdf", ReportPhase::Print, pages,
       [&](const std::string& file, ReportProgress* progress) {
         // A QPdfWriter takes the place of the printer here, so the painting of a print job can be
         // run without a device.
         QPdfWriter writer(QString::fromStdString(file));
         PaintAllPages(laid_out, writer, progress);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.filePath(c.name).toStdString();
    RecordingProgress whole;
    c.write(file, &whole);
    // A writer also reports step 0, so 200 rows give 201 steps and the last one has done equal to
    // total.
    ASSERT_EQ(whole.StepsIn(c.phase), c.total + 1);
    EXPECT_EQ(whole.steps.back().done, c.total);
    QFile written(QString::fromStdString(file));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The finished file is kept in memory as the reference that the cancelled second run is
    // compared with.
    const QByteArray before = written.readAll();
    written.close();
    ASSERT_FALSE(before.isEmpty());
    if (c.phase == ReportPhase::Print) continue;  // a print job has no file to keep

    RecordingProgress cancelling;
    cancelling.stop_in = c.phase;
    // Halfway is late enough that work has been done and early enough that some remains. For 9
    // pages the integer division gives 4, so steps 0 to 4 are seen, which is 5; for 200 rows it
    // gives 100 and 101 steps.
    cancelling.stop_at = c.total / 2;
    // The second run writes to the same path as the first, so a writer that truncated its target
    // at the start would fail the comparison below.
    EXPECT_THROW(c.write(file, &cancelling), EReportCancelled);
    EXPECT_EQ(cancelling.StepsIn(c.phase), c.total / 2 + 1);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), before);
    // A cancelled run must not leave a partial file beside the target either.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file + ".part")));
  }
}

TEST(ReportProgressTest, APdfNamesTheReportAsTitleAndTheProgramAsAuthor) {
  QProcess probe;
  probe.start("pdfinfo", {"-v"});
  // waitForFinished also returns false when the program could not be started, so a missing tool
  // fails here with a clear message and not later as a puzzling mismatch.
  ASSERT_TRUE(probe.waitForFinished(30000)) << "pdfinfo (poppler-utils) is missing";
  const auto run = ProgressRows(60);
  const LaidOutReport laid_out = LayoutReport(run->report, run->pipelines);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("cards.pdf");
  WritePdf(laid_out, pdf);
  QProcess info;
  info.start("pdfinfo", {pdf});
  ASSERT_TRUE(info.waitForFinished(30000));
  ASSERT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
  const std::string text = info.readAllStandardOutput().toStdString();
  // The expected author is read from the running test program itself, so the test does not depend
  // on a fixed text. It must not be empty, or the search below would prove nothing.
  const std::string author =
      GetFileVersionValue(PlatformEnvironment::ProgramPath(), "FileDescription");
  ASSERT_FALSE(author.empty());
  // The template's ArchiveFileName is 'Grave Cards&QVCem'; the title ends before the ampersand.
  EXPECT_NE(text.find("Title:           Grave Cards\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Author:          " + author + "\n"), std::string::npos) << text;
  // 60 records at 24 to a page make 24 + 24 + 12, so three pages, and "grave 60" stands on the
  // third.
  EXPECT_NE(text.find("Pages:           3\n"), std::string::npos) << text;
  // The moved cross-reference table still finds every object: the text of
  // the last page reads back.
  QProcess last_page;
  last_page.start("pdftotext", {"-f", "3", "-l", "3", pdf, "-"});
  ASSERT_TRUE(last_page.waitForFinished(30000));
  EXPECT_NE(last_page.readAllStandardOutput().toStdString().find("grave 60"), std::string::npos);
  // The tool writes complaints about a damaged file to its error output and may still extract
  // text, so that output has to be empty as well.
  EXPECT_EQ(last_page.readAllStandardError().toStdString(), "");
}

}  // namespace
}  // namespace zin::reports

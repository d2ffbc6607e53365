#include "commons/reports/ZinReportPreviewFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include "../../commons/ui/UITestSupport.h"
#include "commons/reports/CsvWriter.h"
#include "commons/reports/TemplateReader.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace zin::reports {
namespace {

// Ten records of one line each on pages with room for four: three pages,
// "Record n" on each line and "Sheet n" in each footer.
class ReportPreviewTest : public ::testing::Test {
 protected:
  ReportPreviewTest()
      : report_(BuildReport(ReadTemplate("object Report: TRptReport\n"
                                         "  PaperWidth = 100\n"
                                         "  PaperHeight = 90\n"
                                         "  DataPipelineName = 'DBREPORT'\n"
                                         "  object Detail: TRptDetailBand\n"
                                         "    Height = 15\n"
                                         "    object NameText: TRptDBText\n"
                                         "      DataField = 'Name'\n"
                                         "      Width = 60\n"
                                         "      Height = 6\n"
                                         "    end\n"
                                         "  end\n"
                                         "  object Footer: TRptFooterBand\n"
                                         "    Height = 10\n"
                                         "    object PageText: TRptSystemVariable\n"
                                         "      VarType = vtPageNoDesc\n"
                                         "      Width = 40\n"
                                         "      Height = 6\n"
                                         "    end\n"
                                         "  end\n"
                                         "end\n"))),
        rows_("DBREPORT", {"Name"}) {
    for (int i = 1; i <= 10; ++i) rows_.Append({"Record " + std::to_string(i)});
    pipelines_.Add(rows_);
    laid_out_ = LayoutReport(report_, pipelines_);
  }

  static std::string PreviewPdfText(const QString& file_name) {
    QProcess text;
    text.start("pdftotext", {"-layout", file_name, "-"});
    EXPECT_TRUE(text.waitForFinished(30000)) << "pdftotext (poppler-utils) is missing";
    return QString::fromUtf8(text.readAllStandardOutput()).toStdString();
  }

  Report report_;
  MemoryPipeline rows_;
  PipelineSet pipelines_;
  LaidOutReport laid_out_;
  QTemporaryDir dir_;
};

TEST_F(ReportPreviewTest, NavigationMovesThroughThePagesAndStopsAtTheEnds) {
  ASSERT_EQ(laid_out_.pages.size(), 3u);
  TZinReportPreviewForm form(laid_out_);
  auto& page_no = uitest::Child<QSpinBox>(form, "edtPageNo");
  auto& prior = uitest::Child<QToolButton>(form, "btnPrior");
  auto& next = uitest::Child<QToolButton>(form, "btnNext");
  EXPECT_EQ(uitest::Child<QLabel>(form, "lblPageCount").text(), "of 3");
  EXPECT_EQ(form.CurrentPage(), 0u);
  EXPECT_FALSE(prior.isEnabled());
  next.click();
  EXPECT_EQ(form.CurrentPage(), 1u);
  EXPECT_EQ(page_no.value(), 2);
  uitest::Child<QToolButton>(form, "btnLast").click();
  EXPECT_EQ(form.CurrentPage(), 2u);
  EXPECT_FALSE(next.isEnabled());
  EXPECT_TRUE(prior.isEnabled());
  form.GoToPage(7);
  EXPECT_EQ(form.CurrentPage(), 2u);
  page_no.setValue(1);
  EXPECT_EQ(form.CurrentPage(), 0u);
  form.PriorPage();
  EXPECT_EQ(form.CurrentPage(), 0u);
}

TEST_F(ReportPreviewTest, ZoomFitsThePageOrStepsAndDrawsThePageAtThatScale) {
  TZinReportPreviewForm form(laid_out_);
  form.resize(700, 500);
  form.show();
  QApplication::processEvents();
  auto& image = uitest::Child<QLabel>(form, "imgPage");
  const QSize room = uitest::Child<QScrollArea>(form, "scrPage").viewport()->size();

  EXPECT_EQ(form.Zoom(), TZinReportPreviewForm::ZoomMode::PageWidth);
  const double width = image.pixmap().deviceIndependentSize().width();
  EXPECT_LE(width, room.width());
  EXPECT_GT(width, room.width() * 0.85);
  const int page_width_zoom = form.ZoomPercent();

  uitest::Child<QToolButton>(form, "btnWholePage").click();
  EXPECT_LE(image.pixmap().deviceIndependentSize().height(), room.height());
  EXPECT_LT(form.ZoomPercent(), page_width_zoom);

  uitest::Child<QToolButton>(form, "btnZoom100").click();
  const double dots_per_mm = form.logicalDpiX() / 25.4;
  EXPECT_NEAR(image.pixmap().deviceIndependentSize().width(), 100 * dots_per_mm, 2);
  const struct {
    void (TZinReportPreviewForm::*step)();
    int from, to;
  } steps[] = {
      {&TZinReportPreviewForm::ZoomIn, 100, 125}, {&TZinReportPreviewForm::ZoomOut, 100, 75},
      {&TZinReportPreviewForm::ZoomIn, 110, 125}, {&TZinReportPreviewForm::ZoomOut, 110, 100},
      {&TZinReportPreviewForm::ZoomIn, 400, 400}, {&TZinReportPreviewForm::ZoomOut, 10, 10}};
  for (const auto& s : steps) {
    form.ZoomTo(s.from);
    (form.*s.step)();
    EXPECT_EQ(form.ZoomPercent(), s.to) << s.from;
  }
  form.ZoomTo(1000);
  EXPECT_EQ(form.ZoomPercent(), 400);
  EXPECT_EQ(form.Zoom(), TZinReportPreviewForm::ZoomMode::Fixed);
}

TEST_F(ReportPreviewTest, PrintingHonoursThePrintersPageRange) {
  TZinReportPreviewForm form(laid_out_);
  form.GoToPage(2);
  const struct {
    QPrinter::PrintRange range;
    int from, to;
    std::vector<std::string> printed, left_out;
  } cases[] = {
      {QPrinter::AllPages, 0, 0, {"Page 1", "Page 3", "Record 10"}, {}},
      {QPrinter::PageRange, 2, 9, {"Page 2", "Page 3", "Record 5"}, {"Page 1", "Record 4"}},
      {QPrinter::CurrentPage, 0, 0, {"Page 3", "Record 9"}, {"Page 2", "Record 8"}},
  };
  for (const auto& c : cases) {
    const QString pdf = dir_.filePath(QString("range%1.pdf").arg(int(c.range)));
    {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      printer.setPrintRange(c.range);
      printer.setFromTo(c.from, c.to);
      ASSERT_TRUE(form.PrintTo(printer));
    }
    const std::string text = PreviewPdfText(pdf);
    for (const std::string& expected : c.printed)
      EXPECT_NE(text.find(expected), std::string::npos) << expected;
    for (const std::string& absent : c.left_out)
      EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir_.filePath("none.pdf"));
  printer.setPrintRange(QPrinter::PageRange);
  printer.setFromTo(5, 6);
  EXPECT_FALSE(form.PrintTo(printer)) << "a range past the last page prints nothing";
}

TEST_F(ReportPreviewTest, SaveAsWritesTheChosenKindAndTellsWhatCannotBeWritten) {
  ScopedRecordingDialogs dialogs;
  TZinReportPreviewForm form(laid_out_);
  dialogs->Answer(mrOk, false, dir_.filePath("plain").toStdString());
  dialogs->Answer(mrOk, false, dir_.filePath("sheet.XLSX").toStdString());
  dialogs->Answer(mrOk, false, dir_.filePath("data.csv").toStdString());
  dialogs->Answer(mrOk, false, "");
  form.SaveAs();  // no extension: a PDF
  form.SaveAs();
  form.SaveAs();  // nothing is marked to be saved to CSV
  form.SaveAs();  // cancelled
  EXPECT_NE(PreviewPdfText(dir_.filePath("plain.pdf")).find("Record 10"), std::string::npos);
  EXPECT_TRUE(QFile::exists(dir_.filePath("sheet.XLSX")));
  EXPECT_FALSE(QFile::exists(dir_.filePath("data.csv")));
  ASSERT_EQ(dialogs->Count(), 5);
  EXPECT_EQ(dialogs->LastText(), "Report is not setup to print to a csv file.");
}

}  // namespace
}  // namespace zin::reports

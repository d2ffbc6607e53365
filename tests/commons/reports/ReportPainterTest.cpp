/*
 * Checks what the painter draws, by looking at rendered pixels and at the text that pdftotext
 * reads back from written PDF files. Most tests build a template with PainterTemplate, lay it out
 * over made-up records with PainterLayOut, and pass the result to RenderPage or WritePdf.
 * Positions are worked out in millimetres from the paper's edge, which means adding the 6.35 mm
 * margin to a component's Left or Top, and are then turned into dots. The PDF text tests need
 * pdftotext to be installed.
 */
#include "commons/reports/ReportPainter.h"

#include "commons/reports/ReportTable.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace zin::reports {
namespace {

// Amounts right-aligned in a box whose right edge is 6.35 + 50 + 40 = 96.35 mm
// from the paper's left edge.
std::string PainterTemplate(const std::string& extra_components = {}) {
  // The extra components land inside the detail band, behind the two texts, so each must be closed
  // by its own end before the band's end follows. The detail band is 10 mm high, which puts record
  // n, counted from 0, at 6.35 + 10 * n mm.
  return "object Report: TRptReport\n"
         "  DataPipelineName = 'DBREPORT'\n"
         "  object Detail: TRptDetailBand\n"
         "    Height = 10\n"
         "    object NameText: TRptDBText\n"
         "      DataField = 'Name'\n"
         "      Width = 40\n"
         "      Height = 5\n"
         "    end\n"
         "    object AmountText: TRptDBText\n"
         "      DataField = 'Amount'\n"
         "      DisplayFormat = '#,0.00'\n"
         "      Alignment = taRightJustify\n"
         "      Left = 50\n"
         "      Width = 40\n"
         "      Height = 5\n"
         "    end\n" +
         extra_components +
         "  end\n"
         "  object Footer: TRptFooterBand\n"
         "    Height = 10\n"
         "    object PageText: TRptSystemVariable\n"
         "      VarType = vtPageSetDesc\n"
         "      Left = 150\n"
         "    end\n"
         "  end\n"
         "end\n";
}

// Keeps the report and its rows alive beside the layout made from them: the placed items still
// reach their component through a pointer, and one test lays the same rows out a second time.
struct PainterRun {
  Report report;
  std::unique_ptr<MemoryPipeline> rows;
  LaidOutReport laid_out;
};

std::unique_ptr<PainterRun> PainterLayOut(const std::string& text, int records,
                                          const TextMeasure* measure = nullptr) {
  // The run is put on the heap first and laid out in place, so the report does not move to another
  // address after the layout has been made from it.
  auto run = std::make_unique<PainterRun>();
  run->report = BuildReport(ReadTemplate(text));
  run->rows =
      std::make_unique<MemoryPipeline>("DBREPORT", std::vector<std::string>{"Name", "Amount"});
  for (int i = 1; i <= records; ++i) {
    // Amounts of growing width: 1.50, 22.50, ... 1,234,567.50 by the end.
    double amount = 1.5;
    // Record i gets 1.5 times 15 to the power of i - 1: record 3 gets 337.50 and record 6 gets
    // 1,139,062.50.
    for (int k = 1; k < i; ++k) amount = amount * 15;
    run->rows->Append({"row " + std::to_string(i), amount});
  }
  PipelineSet pipelines;
  pipelines.Add(*run->rows);
  LayoutOptions options;
  options.measure = measure;
  run->laid_out = LayoutReport(run->report, pipelines, options);
  return run;
}

// The rightmost column of dark pixels between two heights, or -1.
int PainterRightmostInk(const QImage& image, int top, int bottom, int from_x, int to_x) {
  int rightmost = -1;
  for (int y = top; y < bottom; ++y) {
    for (int x = from_x; x < to_x; ++x) {
      // Text edges are smoothed into greys, so a pixel counts as ink only when it is darker than
      // the middle of the range. The bottom row and the to_x column are not looked at.
      if (qGray(image.pixel(x, y)) < 128) rightmost = std::max(rightmost, x);
    }
  }
  return rightmost;
}

TEST(ReportPainterTest, RightAlignedNumbersOfAnyWidthEndAtTheBoxEdge) {
  const auto run = PainterLayOut(PainterTemplate(), 6);
  const int dpi = 200;
  const QImage image = RenderPage(run->laid_out, 0, dpi);
  // 215.9 mm at 200 dots an inch is 1700 dots. If the page had another size, every position
  // computed below would be off.
  ASSERT_EQ(image.width(), qRound(215.9 * dpi / 25.4));
  const double dots_per_mm = dpi / 25.4;
  const int box_left = qRound((6.35 + 50) * dots_per_mm);
  const int box_right = qRound((6.35 + 90) * dots_per_mm);
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    const double top = 6.35 + row * 10;
    // The scan goes on for 20 dots past the box, so that a number running over the edge is seen
    // and not cut off by the search itself.
    const int ink = PainterRightmostInk(image, qRound(top * dots_per_mm),
                                        qRound((top + 5) * dots_per_mm), box_left, box_right + 20);
    // Four dots are about half a millimetre at this resolution, which allows for the blank space
    // beside the last digit.
    EXPECT_GE(ink, box_right - 4);
    EXPECT_LE(ink, box_right);
  }
}

// Any dark pixel in the rectangle (dots).
bool PainterInkIn(const QImage& image, const QRect& area) {
  // QRect::right() and bottom() are the last column and row inside the rectangle, so the loops
  // include them; a width of 10 covers exactly 10 columns.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

// A row of capitals in a 10 mm box at 100 mm, another running past the right
// margin (209.55 mm), and a memo of six lines in a 5 mm box at 120 mm.
const char kPainterOverflow[] =
    "    object Wide: TRptLabel\n"
    "      Left = 100\n"
    "      Width = 10\n"
    "      Height = 5\n"
    "      Caption = 'WWWWWWWWWWWWWWWWWWWW'\n"
    "    end\n"
    "    object PastMargin: TRptLabel\n"
    "      Left = 190\n"
    "      Width = 40\n"
    "      Height = 5\n"
    "      Caption = 'WWWWWWWWWWWWWWWWWWWW'\n"
    "    end\n"
    "    object Lines: TRptMemo\n"
    "      Left = 120\n"
    "      Width = 30\n"
    "      Height = 5\n"
    "      Lines.Strings = ( 'one' 'two' 'three' 'four' 'five' 'six' )\n";

TEST(ReportPainterTest, TextsAreCutAtTheirBoxesAndAtTheMargin) {
  const int dpi = 150;
  const double dots = dpi / 25.4;
  const auto dot = [&](double mm) { return qRound(mm * dots); };
  // The layout runs once without a text measure and once with the painter's own; the cut at the
  // box must hold in both cases.
  for (const bool measured : {false, true}) {
    SCOPED_TRACE(measured);
    // kPainterOverflow leaves its last object, the memo, open. The caller closes it, which lets
    // the later part of the test add a Stretch property first.
    const auto run = PainterLayOut(PainterTemplate(std::string(kPainterOverflow) + "    end\n"), 1,
                                   measured ? &PainterTextMeasure() : nullptr);
    const QImage image = RenderPage(run->laid_out, 0, dpi);
    const double top = 6.35;
    // Ink inside each box, none past it.
    EXPECT_TRUE(PainterInkIn(image, QRect(dot(106.35), dot(top), dot(10) - 1, dot(5))));
    // Starts one dot past the edge to allow for rounding, and its 9 mm stop at 125.35 mm, before
    // the memo's box begins at 126.35 mm.
    EXPECT_FALSE(PainterInkIn(image, QRect(dot(116.35) + 1, dot(top), dot(9), dot(5))));
    EXPECT_TRUE(PainterInkIn(image, QRect(dot(196.35), dot(top), dot(13), dot(5))));
    // The label's box would reach 236.35 mm, beyond the paper itself, yet the ink must end at the
    // margin. The 6 mm looked at stay within the 215.9 mm page, so no pixel outside the image is
    // read.
    EXPECT_FALSE(PainterInkIn(image, QRect(dot(209.55) + 1, dot(top), dot(6), dot(5))));
    EXPECT_TRUE(PainterInkIn(image, QRect(dot(126.35), dot(top), dot(30), dot(5))));
    // With a single record nothing else is placed in these 20 mm, so ink here could only be memo
    // lines running out of the 5 mm box.
    EXPECT_FALSE(PainterInkIn(image, QRect(dot(126.35), dot(top + 5) + 1, dot(30), dot(20))));
    // Painted again, with the texts' measures remembered, the page is the same.
    EXPECT_EQ(RenderPage(run->laid_out, 0, dpi), image);
  }
  // Stretching, the memo shows all six lines.
  std::string stretched = std::string(kPainterOverflow) + "      Stretch = True\n    end\n";
  // Stretching needs to know how high the lines are, so this layout is given the painter's
  // measure.
  const auto run = PainterLayOut(PainterTemplate(stretched), 1, &PainterTextMeasure());
  const PlacedItem* memo = nullptr;
  for (const PlacedItem& item : run->laid_out.pages[0].items)
    if (item.component->name == "Lines") memo = &item;
  // The pointer leads into run->laid_out, so it holds as long as run does; it stays null if the
  // memo was not placed on the first page.
  ASSERT_NE(memo, nullptr);
  ASSERT_EQ(memo->lines.size(), 6u);
  ASSERT_TRUE(memo->height);
  const QImage image = RenderPage(run->laid_out, 0, dpi);
  // Five lines stand above the sixth, so its top lies five line heights below the top of the box.
  const double last_line = 6.35 + 5 * memo->line_height;
  EXPECT_TRUE(
      PainterInkIn(image, QRect(dot(126.35), dot(last_line), dot(30), dot(memo->line_height))));
}

// Texts that kern, join into ligatures or run long, each in a box that ends
// a little inside its ink and in one that ends a little past it: the first
// is cut at its box, the second keeps its last glyph whole.
TEST(ReportPainterTest, TextsAtTheirBoxEdgeAreCutWhereTheirInkPassesIt) {
  const int dpi = 150;
  const double dots = dpi / 25.4;
  // This one-pixel image is never drawn on. It lends its resolution to the font metrics, so that
  // the text is measured at the same 150 dots an inch at which the page is rendered.
  QImage device(1, 1, QImage::Format_RGB32);
  device.setDotsPerMeterX(qRound(dots * 1000));
  device.setDotsPerMeterY(qRound(dots * 1000));
  // The label sets no font of its own, so this must be the font and size the painter falls back
  // on; otherwise the boxes would be sized for different ink.
  QFont font("DejaVu Sans");
  font.setPointSizeF(10);
  const QFontMetricsF metrics(font, &device);
  const double left = 100, top = 6.35;
  for (const char* text : {"AVAWAY Tower", "Ty. Yo, Wa. To", "office fluffy", "i", "WAVE",
                           "Lindqvist-Fairweather, Maximilian"}) {
    // The bounding rectangle gives the end of the ink, whereas the advance width would include the
    // blank space after the last glyph.
    const double ink_right = metrics.boundingRect(QString::fromLatin1(text)).right() / dots;
    // 0.4 mm is a little over two dots here, enough that rounding to whole dots cannot turn a cut
    // text into a whole one.
    for (const double past : {-0.4, 0.4}) {
      SCOPED_TRACE(std::string(text) + (past < 0 ? ", cut" : ", whole"));
      const double width = ink_right + past;
      const std::string label = "    object Edge: TRptLabel\n      Left = " + std::to_string(left) +
                                "\n      Width = " + std::to_string(width) +
                                "\n      Height = 5\n      Caption = '" + text + "'\n    end\n";
      const auto run = PainterLayOut(PainterTemplate(label), 1, &PainterTextMeasure());
      const QImage image = RenderPage(run->laid_out, 0, dpi);
      const int box_right = qRound((6.35 + left + width) * dots);
      // Looks 5 mm beyond the box, so that ink passing its edge is found. Starting at the box's
      // left edge keeps the name and the amount of the same record out of the search.
      const int rightmost =
          PainterRightmostInk(image, qRound(top * dots), qRound((top + 5) * dots),
                              qRound((6.35 + left) * dots), box_right + qRound(5 * dots));
      EXPECT_LE(rightmost, box_right);
      // Whole, the ink reaches as far as its measure says.
      if (past > 0) {
        // Two dots of slack cover rounding and faint edge pixels. A last glyph that was dropped or
        // clipped would end further left than that.
        EXPECT_GE(rightmost, qRound((6.35 + left + ink_right) * dots) - 2);
      }
    }
  }
}

TEST(ReportPainterTest, PdfHoldsEveryPageWithItsText) {
  QProcess probe;
  probe.start("pdftotext", {"-v"});
  // Fails with a clear message when the tool cannot be started, before the missing text could be
  // taken for a fault in the PDF.
  ASSERT_TRUE(probe.waitForFinished(30000)) << "pdftotext (poppler-utils) is missing";
  const auto run = PainterLayOut(PainterTemplate(), 30);
  // Thirty rows of 10 mm need 300 mm, more than one sheet of Letter paper, 279.4 mm high, can
  // hold.
  ASSERT_EQ(run->laid_out.pages.size(), 2u);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("report.pdf");
  WritePdf(run->laid_out, pdf);
  const auto page_text = [&](int page) {
    QProcess process;
    process.start("pdftotext",
                  {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    EXPECT_TRUE(process.waitForFinished(30000));
    return process.readAllStandardOutput().toStdString();
  };
  const std::string first = page_text(1);
  const std::string second = page_text(2);
  // The space after the number matters: without it, 'row 1' would also be found in 'row 10' to
  // 'row 19'.
  EXPECT_NE(first.find("row 1 "), std::string::npos) << first;
  EXPECT_NE(first.find("1.50"), std::string::npos) << first;
  EXPECT_NE(first.find("Page 1 of 2"), std::string::npos) << first;
  EXPECT_EQ(first.find("row 30"), std::string::npos) << first;
  EXPECT_NE(second.find("row 30"), std::string::npos) << second;
  // Right-aligned amounts of different widths end in one column.
  const auto line_end = [&](const std::string& start) {
    const std::size_t at = first.find(start);
    // The result is the distance from the row's label to the last character of its line that is
    // not a space. The labels all start in the same column, so equal distances mean that the lines
    // end in the same column.
    return at == std::string::npos ? std::string::npos
                                   : first.find_last_not_of(" \n", first.find('\n', at)) - at;
  };
  EXPECT_EQ(line_end("row 1 "), line_end("row 6 ")) << first;
  EXPECT_NE(second.find("Page 2 of 2"), std::string::npos) << second;
}

// WritePdf is given a layout that kept all its pages, while WritePdfAsLaidOut hands a sink to the
// layout and writes the pages as they arrive. Both are made from the same report and rows, so they
// have to read the same.
TEST(ReportPainterTest, APdfWrittenAsLaidOutReadsAsOneOfKeptPagesAndAFailedOneLeavesTheOld) {
  const auto run = PainterLayOut(PainterTemplate(), 70);
  // Seventy rows of 10 mm are 700 mm, and two Letter sheets have only 558.8 mm between them.
  ASSERT_EQ(run->laid_out.pages.size(), 3u);
  QTemporaryDir dir;
  const QString kept_pdf = dir.filePath("kept.pdf");
  const QString streamed_pdf = dir.filePath("streamed.pdf");
  WritePdf(run->laid_out, kept_pdf);
  PipelineSet pipelines;
  pipelines.Add(*run->rows);
  // Setting options.sink sends the pages to the writer. The rows were already read once by
  // PainterLayOut and are read again from the start here.
  const auto lay_out = [&](PageSink& sink) {
    LayoutOptions options;
    options.sink = &sink;
    LayoutReport(run->report, pipelines, options);
  };
  // The return value is the number of pages written.
  EXPECT_EQ(WritePdfAsLaidOut(streamed_pdf, lay_out), 3u);
  const auto text = [](const QString& pdf) {
    QProcess process;
    process.start("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(process.waitForFinished(30000)) << "pdftotext (poppler-utils) is missing";
    return process.readAllStandardOutput().toStdString();
  };
  const std::string streamed = text(streamed_pdf);
  // The texts are compared and not the bytes, since a PDF can also carry details such as the time
  // it was made.
  EXPECT_EQ(streamed, text(kept_pdf));
  // The total has to be right even though the pages are written while the layout is being made.
  EXPECT_NE(streamed.find("Page 3 of 3"), std::string::npos) << streamed;

  // A layout that fails halfway leaves the earlier file whole and no part file.
  const auto failing = [&](PageSink& sink) {
    // All pages go to the sink before the error is raised, so the writer has already done its work
    // when it must give up the new file.
    lay_out(sink);
    throw EReportError("failed after the last page");
  };
  EXPECT_THROW(WritePdfAsLaidOut(streamed_pdf, failing), EReportError);
  // The target already held a good PDF from the first call. Its text must be unchanged, so the new
  // pages may replace it only after the layout has succeeded.
  EXPECT_EQ(text(streamed_pdf), streamed);
  EXPECT_FALSE(QFile::exists(streamed_pdf + ".part"));
}

TEST(ReportPainterTest, UnwritablePdfRaisesAReportError) {
  const auto run = PainterLayOut(PainterTemplate(), 1);
  // The folder does not exist, so the file cannot be opened; the caller must learn of it by an
  // exception and not be left without a file in silence.
  EXPECT_THROW(WritePdf(run->laid_out, "/nonexistent-folder/report.pdf"), EReportError);
}

// Gives the picture as the hexadecimal text that a template holds between the braces of
// Picture.Data. PNG loses nothing, so the colours tested later are exactly those filled in.
std::string PainterPictureHex(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes.toHex().toStdString();
}

TEST(ReportPainterTest, ImagesFitTheirBoxAndUnreadablePicturesAreRefused) {
  QImage red(8, 2, QImage::Format_RGB32);  // 4:1, so 20 x 5 mm in a 20 x 10 mm box
  red.fill(Qt::red);
  const std::string image_at = [](const std::string& hex) {
    return "    object Picture: TRptImage\n"
           "      Left = 100\n"
           "      Width = 20\n"
           "      Height = 10\n"
           "      Picture.Data = {" +
           hex + "}\n    end\n";
  }(PainterPictureHex(red));
  const auto run = PainterLayOut(PainterTemplate(image_at), 1);
  const QImage page = RenderPage(run->laid_out, 0, 254);  // 10 dots a millimetre
  const int centre_x = qRound((6.35 + 110) * 10);
  // The picture is 5 mm high in a 10 mm box and centred, so it covers 2.5 to 7.5 mm from the top:
  // red at 5, white at 2 and at 8. The last check, half a millimetre from the left edge, shows
  // that it fills the whole width.
  EXPECT_EQ(page.pixelColor(centre_x, qRound((6.35 + 5) * 10)), QColor(Qt::red));
  EXPECT_EQ(page.pixelColor(centre_x, qRound((6.35 + 2) * 10)), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(centre_x, qRound((6.35 + 8) * 10)), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(qRound((6.35 + 100.5) * 10), qRound((6.35 + 5) * 10)), QColor(Qt::red));

  // Two bytes that form no picture pass the template reader and the layout; they are refused only
  // when the page is painted.
  const auto broken = PainterLayOut(
      PainterTemplate("    object Picture: TRptImage\n      Picture.Data = {0102}\n    end\n"), 1);
  EXPECT_THROW(RenderPage(broken->laid_out, 0), EReportError);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("broken.pdf");
  EXPECT_THROW(WritePdf(broken->laid_out, pdf), EReportError);
  // The error comes while the PDF is being written, and no half-made file may be left behind.
  EXPECT_FALSE(QFileInfo::exists(pdf));
}

// A picture named by a field of each record: drawn into the box where the
// file reads, nothing where the name is blank, the file gone or not a picture.
TEST(ReportPainterTest, DataBoundImagesDrawTheFileTheirFieldNames) {
  QTemporaryDir dir;
  QImage blue(20, 10, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  const QString picture = dir.filePath("map.png");
  ASSERT_TRUE(blue.save(picture, "PNG"));
  const QString garbage = dir.filePath("garbage.jpg");
  {
    // The inner block closes the file at its end, so the bytes are on disk before the painter
    // tries to read them.
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
  }
  const Report report =
      BuildReport(ReadTemplate("object Report: TRptReport\n"
                               "  DataPipelineName = 'DBREPORT'\n"
                               "  object Detail: TRptDetailBand\n"
                               "    Height = 12\n"
                               "    object Map: TRptDBImage\n"
                               "      DataField = 'Picture'\n"
                               "      Left = 10\n"
                               "      Width = 20\n"
                               "      Height = 10\n"
                               "    end\n"
                               "  end\n"
                               "end\n"));
  MemoryPipeline rows("DBREPORT", {"Picture"});
  // One record for each case, in this order: a good picture, a blank name, a file that is not
  // there and a file that is no picture. The last three must leave their boxes white without
  // raising an error, unlike a bad picture inside the template.
  for (const QString& name : {picture, QString(), dir.filePath("gone.png"), garbage})
    rows.Append({name.toStdString()});
  PipelineSet pipelines;
  pipelines.Add(rows);
  const LaidOutReport laid_out = LayoutReport(report, pipelines);
  const QImage page = RenderPage(laid_out, 0, 254);  // 10 dots a millimetre
  const int x = qRound((6.35 + 20) * 10);
  // The band is 12 mm high and the box 10 mm, so the middle of a box lies 5 mm below the top of
  // its record: for record 2 that is 6.35 + 24 + 5 = 35.35 mm.
  auto centre_of_record = [](int record) { return qRound((6.35 + 12 * record + 5) * 10); };
  EXPECT_EQ(page.pixelColor(x, centre_of_record(0)), QColor(Qt::blue));
  for (int record : {1, 2, 3})
    EXPECT_EQ(page.pixelColor(x, centre_of_record(record)), QColor(Qt::white)) << record;
  // Nothing to print as text or to a spreadsheet column.
  EXPECT_EQ(DetailTable(report, laid_out, true).header.size(), 0u);

  // An image bound to data must name its DataField, and one without is refused when the report is
  // built, before there is anything to lay out.
  EXPECT_THROW(BuildReport(ReadTemplate("object Report: TRptReport\n"
                                        "  object Detail: TRptDetailBand\n"
                                        "    object Map: TRptDBImage\n"
                                        "    end\n"
                                        "  end\n"
                                        "end\n")),
               EReportError);
}

}  // namespace
}  // namespace zin::reports

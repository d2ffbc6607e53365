/*
 * Drives the report preview form through its own buttons, edits and labels, and also tests
 * printing straight from a layout without a form. Most tests build a form on the fixture's
 * three-page layout, operate a control, then read the form's state or the pixels of its page
 * picture. What is printed, saved as PDF or mailed is checked by turning the resulting PDF back
 * into text. Answers to dialogs have to be queued or hooked in before the call that opens the
 * dialog, since the test gets control back only after that call has ended.
 */
#include "commons/reports/ZinReportPreviewFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "../../commons/reports/SmallReport.h"
#include "../../commons/ui/UITestSupport.h"
#include "ReportTestSupport.h"
#include "commons/reports/CsvWriter.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/TemplateReader.h"
#include "commons/reports/ZinReportEmailFrm.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "rtl/Exceptions.h"

namespace zin::reports {
namespace {

// Ten records of one line each on pages with room for four: three pages,
// "Record n" on each line and "Sheet n" in each footer.
class ReportPreviewTest : public ::testing::Test {
 protected:
  // Ten records at four to a page split as 1 to 4, 5 to 8 and 9 to 10. The page ranges, search
  // results and record numbers expected in the tests below depend on that split, so a change to
  // the heights or the record count changes them too.
  ReportPreviewTest()
      : small_(smallreport::SmallReportTemplate({.paper_height = 90,
                                                 .detail_height = "15",
                                                 .before_detail = "",
                                                 .after_detail =
                                                     "  object Footer: TRptFooterBand\n"
                                                     "    Height = 10\n"
                                                     "    object PageText: TRptSystemVariable\n"
                                                     "      VarType = vtPageNoDesc\n"
                                                     "      Width = 40\n"
                                                     "      Height = 6\n"
                                                     "    end\n"
                                                     "  end\n"}),
               {"Name"}, smallreport::NumberedRecords(10)) {}

  // Runs pdftotext with "-" as its output file, so the text arrives on standard output. A missing
  // tool or a run longer than 30 seconds is recorded as a failure, but the function still returns
  // whatever it has read, possibly an empty string. EXPECT is needed here because a fatal
  // assertion cannot be used in a function that returns a value.
  static std::string PreviewPdfText(const QString& file_name) {
    QProcess text;
    text.start("pdftotext", {"-layout", file_name, "-"});
    EXPECT_TRUE(text.waitForFinished(30000)) << "pdftotext (poppler-utils) is missing";
    return QString::fromUtf8(text.readAllStandardOutput()).toStdString();
  }

  smallreport::SmallReport small_;
  // The directory and the files written to it are removed with the fixture, so a test needs no
  // clean-up of its own.
  QTemporaryDir dir_;
};

TEST_F(ReportPreviewTest, NavigationMovesThroughThePagesAndStopsAtTheEnds) {
  // The indices below assume three pages, so a different layout stops the test here. CurrentPage()
  // counts from 0 while the page box counts from 1: index 1 is shown as 2.
  ASSERT_EQ(small_.laid_out.pages.size(), 3u);
  TZinReportPreviewForm form(small_.laid_out);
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
  // The last valid index is 2, so 7 is out of range and the form stays on the last page.
  form.GoToPage(7);
  EXPECT_EQ(form.CurrentPage(), 2u);
  // Changing the number in the box moves the form as well: 1 in the box is index 0.
  page_no.setValue(1);
  EXPECT_EQ(form.CurrentPage(), 0u);
  // Already on the first page, so the step back must not wrap round or underflow the unsigned
  // index.
  form.PriorPage();
  EXPECT_EQ(form.CurrentPage(), 0u);
}

TEST_F(ReportPreviewTest, ZoomFitsThePageOrStepsAndDrawsThePageAtThatScale) {
  TZinReportPreviewForm form(small_.laid_out);
  form.resize(700, 500);
  form.show();
  // The scroll area gets its real size only when the pending layout events have run. Reading the
  // viewport before that would give a size the zoom was not computed for.
  QApplication::processEvents();
  auto& image = uitest::Child<QLabel>(form, "imgPage");
  const QSize room = uitest::Child<QScrollArea>(form, "scrPage").viewport()->size();

  EXPECT_EQ(form.Zoom(), TZinReportPreviewForm::ZoomMode::PageWidth);
  const double width = image.pixmap().deviceIndependentSize().width();
  EXPECT_LE(width, room.width());
  // The picture may be a little narrower than the viewport but must nearly fill it: with 600 units
  // of room, a width above 510 and up to 600 passes.
  EXPECT_GT(width, room.width() * 0.85);
  const int page_width_zoom = form.ZoomPercent();

  uitest::Child<QToolButton>(form, "btnWholePage").click();
  EXPECT_LE(image.pixmap().deviceIndependentSize().height(), room.height());
  EXPECT_LT(form.ZoomPercent(), page_width_zoom);

  uitest::Child<QToolButton>(form, "btnZoom100").click();
  // A millimetre is 1/25.4 inch, so at 96 dots per inch it takes about 3.78 dots, and the 100 mm
  // wide page comes to about 378 at 100 percent. The tolerance of 2 absorbs rounding to whole
  // pixels.
  const double dots_per_mm = form.logicalDpiX() / 25.4;
  EXPECT_NEAR(image.pixmap().deviceIndependentSize().width(), 100 * dots_per_mm, 2);
  const struct {
    // A pointer to member lets one loop exercise both ZoomIn and ZoomOut.
    void (TZinReportPreviewForm::*step)();
    int from, to;
  } steps[] = {
      {&TZinReportPreviewForm::ZoomIn, 100, 125}, {&TZinReportPreviewForm::ZoomOut, 100, 75},
      {&TZinReportPreviewForm::ZoomIn, 110, 125}, {&TZinReportPreviewForm::ZoomOut, 110, 100},
      {&TZinReportPreviewForm::ZoomIn, 400, 400}, {&TZinReportPreviewForm::ZoomOut, 10, 10}};
  // Zooming goes to the next fixed step rather than adding an amount: 110 lies between two steps,
  // so it goes up to 125 and down to 100. At the limits, 400 and 10, a further step changes
  // nothing.
  for (const auto& s : steps) {
    form.ZoomTo(s.from);
    (form.*s.step)();
    EXPECT_EQ(form.ZoomPercent(), s.to) << s.from;
  }
  // A value above the limit is cut to 400, and choosing a percentage leaves the fitting modes for
  // the fixed one.
  form.ZoomTo(1000);
  EXPECT_EQ(form.ZoomPercent(), 400);
  EXPECT_EQ(form.Zoom(), TZinReportPreviewForm::ZoomMode::Fixed);
}

TEST_F(ReportPreviewTest, PrintingHonoursThePrintersPageRange) {
  TZinReportPreviewForm form(small_.laid_out);
  // Page index 2 is what the CurrentPage case below prints, so its output must hold page 3 alone.
  form.GoToPage(2);
  // The range 2 to 9 runs past the end and is cut to pages 2 and 3. The absent texts are chosen so
  // that they are not the start of another one: "Record 1" would also be found in "Record 10",
  // while "Record 4" and "Record 8" are unambiguous among ten records.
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
    // The range's enum value in the name gives each case its own file, so a case cannot pass on
    // the output of the one before.
    const QString pdf = dir_.filePath(QString("range%1.pdf").arg(int(c.range)));
    {
      // The inner block destroys the printer before the PDF is read back.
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
  // Unlike 2 to 9 above, 5 to 6 has no page in common with the three that exist, so there is
  // nothing left to print and the result is false.
  printer.setFromTo(5, 6);
  EXPECT_FALSE(form.PrintTo(printer)) << "a range past the last page prints nothing";
}

// Printing straight from the layout: the pages stream through the spool to
// the printer, the dialog is asked once the page count is known, and the
// printed pages read as the PDF written from the same layout.
TEST_F(ReportPreviewTest, PrintingAsLaidOutStreamsThePagesTheDialogChose) {
  // 120 records at four to a page make 30 pages. The footer here names the total as well ("Page 30
  // of 30"), a number that is known only when the layout has reached its end, which makes it a
  // good check on streamed pages.
  smallreport::SmallReport many(
      smallreport::SmallReportTemplate({.paper_height = 90,
                                        .detail_height = "15",
                                        .before_detail = "",
                                        .after_detail = "  object Footer: TRptFooterBand\n"
                                                        "    Height = 10\n"
                                                        "    object PageText: TRptSystemVariable\n"
                                                        "      VarType = vtPageSetDesc\n"
                                                        "      Width = 40\n"
                                                        "      Height = 6\n"
                                                        "    end\n"
                                                        "  end\n"}),
      {"Name"}, smallreport::NumberedRecords(120));
  // Each call lays the report out afresh and hands the pages to the given sink. The PDF writer and
  // the print runs below share this function, so their texts can be compared.
  const auto lay_out = [&](PageSink& sink) {
    LayoutOptions options;
    options.sink = &sink;
    LayoutReport(many.report, many.pipelines, options);
  };
  const QString pdf = dir_.filePath("laid-out.pdf");
  const std::size_t pages = WritePdfAsLaidOut(pdf, lay_out);
  ASSERT_EQ(pages, 30u);

  // The printer hook captures this variable by reference, so assigning to it between runs changes
  // the next answer without installing a new hook.
  struct Question {
    QPrinter::PrintRange range;
    int from, to;
    bool accept;
  } question{QPrinter::AllPages, 0, 0, true};
  std::size_t asked_pages = 0;
  int asked_copies = 0;
  bool laid_out_before_asking = false, laid_out = false;
  const QString printed = dir_.filePath("printed.pdf");
  // The previous hook is kept so that it can be put back at the end of the test.
  const PrinterQuestion previous =
      SetPrinterQuestion([&](QPrinter& printer, std::size_t count, QWidget*) {
        asked_pages = count;
        asked_copies = printer.copyCount();
        // Copies the flag at the moment of asking. It is set by the callback passed as the third
        // argument below, so true here means that callback ran before the question.
        laid_out_before_asking = laid_out;
        // A file name ending in .pdf switches QPrinter to PDF output, so the run needs no real
        // printer.
        printer.setOutputFileName(printed);
        printer.setPrintRange(question.range);
        printer.setFromTo(question.from, question.to);
        return question.accept;
      });
  ScopedRecordingDialogs dialogs;
  EXPECT_TRUE(PrintReportAsLaidOut(lay_out, 2, [&] { laid_out = true; }));
  EXPECT_EQ(asked_pages, 30u);
  EXPECT_EQ(asked_copies, 2);
  EXPECT_TRUE(laid_out_before_asking);
  const std::string all = PreviewPdfText(printed);
  // Compares the whole text, so a lost, repeated or reordered page would show up and not just a
  // missing last one.
  EXPECT_EQ(all, PreviewPdfText(pdf));
  EXPECT_NE(all.find("Page 30 of 30"), std::string::npos) << all;

  question = {QPrinter::PageRange, 2, 3, true};
  EXPECT_TRUE(PrintReportAsLaidOut(lay_out));
  const std::string range = PreviewPdfText(printed);
  EXPECT_NE(range.find("Page 2 of 30"), std::string::npos) << range;
  EXPECT_NE(range.find("Page 3 of 30"), std::string::npos) << range;
  // Pages 2 and 3 hold records 5 to 12. The line break matters: without it, "Record 12" would also
  // match "Record 120" on the last page.
  EXPECT_NE(range.find("Record 12\n"), std::string::npos) << range;
  EXPECT_EQ(range.find("Page 1 of 30"), std::string::npos) << range;
  EXPECT_EQ(range.find("Record 13\n"), std::string::npos) << range;
  EXPECT_EQ(dialogs->Count(), 0);

  // A cancelled dialog prints nothing; a range past the end is a failure told.
  QFile::remove(printed);
  // Removing the earlier output first is what gives the file check below its meaning.
  question = {QPrinter::AllPages, 0, 0, false};
  EXPECT_FALSE(PrintReportAsLaidOut(lay_out));
  EXPECT_FALSE(QFile::exists(printed));
  // Pages 31 to 40 lie wholly past page 30. The call still returns true because the dialog was
  // accepted; false is what a cancelled dialog gives. The failure reaches the user through the
  // message.
  question = {QPrinter::PageRange, 31, 40, true};
  EXPECT_TRUE(PrintReportAsLaidOut(lay_out));
  EXPECT_FALSE(QFile::exists(printed));
  EXPECT_EQ(dialogs->LastText(), "The report could not be printed.");
  // The hook refers to local variables of this test, so it must not stay installed after they are
  // gone.
  SetPrinterQuestion(previous);
}

TEST_F(ReportPreviewTest, SaveAsWritesTheChosenKindAndTellsWhatCannotBeWritten) {
  ScopedRecordingDialogs dialogs;
  TZinReportPreviewForm form(small_.laid_out);
  // The four answers are queued in the order in which the SaveAs calls below use them up. The
  // upper-case extension checks that the kind is recognised whatever its case, and the empty name
  // stands for a cancelled dialog.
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
  // Four questions for a file name and one message, the refusal of the CSV file. The other three
  // calls therefore said nothing more.
  ASSERT_EQ(dialogs->Count(), 5);
  EXPECT_EQ(dialogs->LastText(), "Report is not setup to print to a csv file.");
}

// Stands in for the user's mail server: drafts from the office account and
// keeps what it is asked to send.
class RecordingMailer : public ReportMailer {
 public:
  MailMessage Draft(const std::string& title) override {
    MailMessage draft;
    draft.from = "office@cemetery.example";
    draft.cc = {"office@cemetery.example"};
    draft.subject = title;
    return draft;
  }
  void Send(const MailMessage& message) override {
    // Throws before the message is stored, so a refused message does not show up in sent.
    if (refuse) throw rtl::Exception("The e-mail could not be sent: 550 relay refused");
    sent.push_back(message);
  }
  bool refuse = false;
  std::vector<MailMessage> sent;
};

using cem::reports::testing::WhenEmailDialogOpens;

// The colour of the page picture at a point given in millimetres from the
// page's top left corner.
QColor PagePixel(TZinReportPreviewForm& form, double left_mm, double top_mm) {
  const QImage image = uitest::Child<QLabel>(form, "imgPage").pixmap().toImage();
  // Dots per millimetre at the current zoom, multiplied by the device pixel ratio because the
  // image holds physical pixels. At 96 dots per inch, 100 percent and a ratio of 2 this gives
  // about 7.56, so a point 50 mm from the left is read at column 377.
  const double dots_per_mm =
      form.logicalDpiX() * form.ZoomPercent() / 100.0 / 25.4 * image.devicePixelRatio();
  return image.pixelColor(static_cast<int>(left_mm * dots_per_mm),
                          static_cast<int>(top_mm * dots_per_mm));
}

TEST_F(ReportPreviewTest, SearchHighlightsTheMatchesAndMovesThroughThemRoundThePages) {
  TZinReportPreviewForm form(small_.laid_out);
  form.resize(700, 500);
  form.show();
  auto& find = uitest::Child<QLineEdit>(form, "edtFindText");
  auto& result = uitest::Child<QLabel>(form, "lblFindResult");
  EXPECT_EQ(find.placeholderText(), "<FindText>");
  // "record 1" is in "Record 1" (page 1) and "Record 10" (page 3).
  QTest::keyClicks(&find, "record 1");
  // Typing alone is not relied on to search; Return starts it. The lower-case text also shows that
  // case is ignored.
  QTest::keyClick(&find, Qt::Key_Return);
  EXPECT_EQ(result.text(), "1 of 2");
  EXPECT_EQ(form.CurrentPage(), 0u);
  // The match's box is tinted right of its text; the next line's is not.
  ASSERT_EQ(form.Matches().size(), 2u);
  // A match refers to its item by index within its page. The first match is on page 0, so the
  // index is looked up there to find where the box is drawn.
  const PlacedItem& first = small_.laid_out.pages[0].items[form.Matches()[0].item];
  const QColor tinted = PagePixel(form, first.left + 50, first.top + 3);
  // White has a blue value of 255, so a value below 200 shows that a colour was laid over the
  // paper.
  EXPECT_LT(tinted.blue(), 200) << tinted.name().toStdString();
  // 18 mm is the 3 mm used above plus the 15 mm height of one detail line, which lands in the box
  // of "Record 2", where nothing matches.
  EXPECT_EQ(PagePixel(form, first.left + 50, first.top + 18), QColor(Qt::white));

  auto& next = uitest::Child<QToolButton>(form, "btnFindNext");
  auto& prior = uitest::Child<QToolButton>(form, "btnFindPrior");
  next.click();
  EXPECT_EQ(result.text(), "2 of 2");
  EXPECT_EQ(form.CurrentPage(), 2u);
  next.click();  // round to the first
  EXPECT_EQ(form.CurrentPage(), 0u);
  prior.click();  // and back round to the last
  EXPECT_EQ(form.CurrentPage(), 2u);
  EXPECT_EQ(result.text(), "2 of 2");

  // A new text starts from the page on show.
  form.GoToPage(1);
  // The text occurs once in each footer, so there are three matches. Starting on page index 1, the
  // first one found is the second of three.
  find.setText("Page ");
  next.click();
  EXPECT_EQ(result.text(), "2 of 3");
  EXPECT_EQ(form.CurrentPage(), 1u);
  // A search without a result leaves the page where it was.
  find.setText("Nowhere");
  next.click();
  EXPECT_EQ(result.text(), "Not found");
  EXPECT_EQ(form.CurrentPage(), 1u);
  find.clear();
  EXPECT_TRUE(form.Matches().empty());
  // The pixel check reads the page on show, so the form has to return to the page that was tinted
  // before.
  form.FirstPage();
  EXPECT_EQ(PagePixel(form, first.left + 50, first.top + 3), QColor(Qt::white));
}

TEST_F(ReportPreviewTest, OutlineListsThePagesAndJumpsToTheOneClicked) {
  TZinReportPreviewForm form(small_.laid_out);
  form.resize(900, 600);
  form.show();
  auto& outline = uitest::Child<QTreeWidget>(form, "tvOutline");
  auto& toggle = uitest::Child<QToolButton>(form, "btnOutline");
  // Hidden until asked for, unless the run opens with it.
  EXPECT_FALSE(outline.isVisible());
  toggle.click();
  ASSERT_TRUE(outline.isVisible());
  ASSERT_EQ(outline.topLevelItemCount(), 3);
  EXPECT_EQ(outline.topLevelItem(2)->text(0), "Page 3");
  // Lets the newly shown tree lay out its rows before the position of one is read.
  QApplication::processEvents();
  const QRect row = outline.visualItemRect(outline.topLevelItem(2));
  // Item views receive mouse events on their viewport, and visualItemRect gives viewport
  // coordinates, so the click goes there and not to the tree itself.
  QTest::mouseClick(outline.viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(form.CurrentPage(), 2u);
  toggle.click();
  EXPECT_FALSE(outline.isVisible());

  PreviewOptions opened;
  opened.outline = true;
  opened.text_search = false;
  TZinReportPreviewForm with_outline(small_.laid_out, opened);
  // isVisible() is false for a child of a window that is not shown, so without this call the check
  // on the search box would pass whatever the option did.
  with_outline.show();
  EXPECT_TRUE(uitest::Child<QTreeWidget>(with_outline, "tvOutline").isVisible());
  EXPECT_FALSE(uitest::Child<QLineEdit>(with_outline, "edtFindText").isVisible());
}

TEST_F(ReportPreviewTest, EmailSendsTheReportAsAPdfToTheAddressesTyped) {
  ScopedRecordingDialogs dialogs;
  // The mailer is shared between the options and the test, which reads what was sent and later
  // switches on the refusal.
  auto mailer = std::make_shared<RecordingMailer>();
  PreviewOptions options;
  options.title = "Ten Records";
  options.mailer = mailer;
  TZinReportPreviewForm form(small_.laid_out, options);
  form.show();
  // The callback is set up before the click, because the click returns only when the dialog has
  // been dealt with.
  WhenEmailDialogOpens(form, [&](TZinReportEmailForm& dialog) {
    auto& to = uitest::Child<QLineEdit>(dialog, "edtTo");
    EXPECT_EQ(uitest::Child<QLineEdit>(dialog, "edtCc").text(), "office@cemetery.example");
    EXPECT_EQ(uitest::Child<QLineEdit>(dialog, "edtSubject").text(), "Ten Records");
    EXPECT_EQ(uitest::Child<QLabel>(dialog, "lblAttachmentValue").text(), "Ten Records.pdf");
    // An address that could add a recipient keeps the dialog open.
    QTest::keyClicks(&to, "ann@example.org>, x");
    uitest::Child<QPushButton>(dialog, "btnSend").click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialogs->LastText(), "\"ann@example.org>\" is not an e-mail address.");
    // A semicolon separates addresses just as the comma above does, and the blank after it is
    // dropped.
    to.setText("ann@example.org; bob@example.net");
    uitest::Child<QPushButton>(dialog, "btnSend").click();
  });
  uitest::Child<QToolButton>(form, "btnEmail").click();
  ASSERT_EQ(mailer->sent.size(), 1u);
  const MailMessage& sent = mailer->sent[0];
  EXPECT_EQ(sent.to, (std::vector<std::string>{"ann@example.org", "bob@example.net"}));
  EXPECT_EQ(sent.cc, (std::vector<std::string>{"office@cemetery.example"}));
  EXPECT_EQ(sent.from, "office@cemetery.example");
  EXPECT_EQ(sent.attachment_name, "Ten Records.pdf");
  EXPECT_EQ(sent.attachment_type, "application/pdf");
  // rfind with position 0 can match only at the start, so this is a prefix test for the PDF
  // signature.
  EXPECT_EQ(sent.attachment.rfind("%PDF-", 0), 0u);
  const QString pdf = dir_.filePath("sent.pdf");
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The size is passed explicitly because PDF data may contain zero bytes, which would end a plain
  // C string early.
  file.write(sent.attachment.data(), static_cast<qint64>(sent.attachment.size()));
  file.close();
  EXPECT_NE(PreviewPdfText(pdf).find("Record 10"), std::string::npos);
  EXPECT_EQ(dialogs->LastText(), "The email has been sent.");

  // A refusal is told; a cancelled dialog sends nothing and says nothing.
  mailer->refuse = true;
  WhenEmailDialogOpens(form, [](TZinReportEmailForm& dialog) {
    uitest::Child<QLineEdit>(dialog, "edtTo").setText("ann@example.org");
    uitest::Child<QPushButton>(dialog, "btnSend").click();
  });
  form.EmailReport();
  EXPECT_EQ(dialogs->LastText(), "The e-mail could not be sent: 550 relay refused");
  // Remembers the number of dialogs so far; an unchanged count after the cancelled run proves that
  // no message was shown.
  const int told = dialogs->Count();
  WhenEmailDialogOpens(form, [](TZinReportEmailForm& dialog) {
    uitest::Child<QPushButton>(dialog, "btnCancel").click();
  });
  form.EmailReport();
  EXPECT_EQ(dialogs->Count(), told);
  EXPECT_EQ(mailer->sent.size(), 1u);
  // Without a mailer the action is not offered.
  TZinReportPreviewForm plain(small_.laid_out);
  plain.show();
  EXPECT_FALSE(uitest::Child<QToolButton>(plain, "btnEmail").isVisible());
}

TEST_F(ReportPreviewTest, NewCriteriaRedoesTheReportInPlaceOrKeepsThePagesOnShow) {
  // The callback below captures the records, pipelines, counter and flag by reference. They are
  // declared before the form so that they outlive it.
  MemoryPipeline two("DBREPORT", {"Name"});
  two.Append({std::string("Record A")});
  two.Append({std::string("Record B")});
  PipelineSet redo_pipelines;
  redo_pipelines.Add(two);
  int asked = 0;
  bool cancel = false;
  PreviewOptions options;
  options.new_criteria = [&]() -> std::optional<RedoneReport> {
    ++asked;
    if (cancel) return std::nullopt;
    RedoneReport redone;
    // The new pages are laid out from this copy and returned together with it. The copy lives on
    // the heap, so its address stays the same when the result is moved into the form.
    redone.model = std::make_unique<Report>(small_.report);
    redone.pages = LayoutReport(*redone.model, redo_pipelines);
    return redone;
  };
  TZinReportPreviewForm form(small_.laid_out, options);
  form.show();
  // Leaves the form on the last page with matches found. Both belong to the old pages, so the
  // checks below can show that the redo resets them.
  form.LastPage();
  uitest::Child<QLineEdit>(form, "edtFindText").setText("Record");
  form.FindNext();
  auto& criteria = uitest::Child<QToolButton>(form, "btnNewCriteria");
  ASSERT_TRUE(criteria.isVisible());
  criteria.click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(form.PageCount(), 1u);
  EXPECT_EQ(form.CurrentPage(), 0u);
  EXPECT_EQ(uitest::Child<QLabel>(form, "lblPageCount").text(), "of 1");
  EXPECT_TRUE(form.Matches().empty());
  EXPECT_EQ(uitest::Child<QTreeWidget>(form, "tvOutline").topLevelItemCount(), 1);
  form.SaveTo(dir_.filePath("redone.pdf"));
  const std::string text = PreviewPdfText(dir_.filePath("redone.pdf"));
  EXPECT_NE(text.find("Record B"), std::string::npos);
  // The old report had "Record 1" and "Record 10", so finding neither shows that saving uses the
  // new pages.
  EXPECT_EQ(text.find("Record 1"), std::string::npos);

  // An empty result means the step was cancelled. The callback is still asked, but the one-page
  // report stays in place.
  cancel = true;
  criteria.click();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(form.PageCount(), 1u) << "a cancelled step keeps the pages on show";
  TZinReportPreviewForm plain(small_.laid_out);
  plain.show();
  EXPECT_FALSE(uitest::Child<QToolButton>(plain, "btnNewCriteria").isVisible());
}

}  // namespace
}  // namespace zin::reports

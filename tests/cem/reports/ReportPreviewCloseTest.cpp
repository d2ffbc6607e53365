// Closing the report preview with Esc: the preview closes as with its Close
// button, both when shown on its own and inside its modal run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "commons/reports/TemplateReader.h"
#include "commons/reports/ZinReportPreviewFrm.h"

namespace zin::reports {
namespace {

class ReportPreviewCloseTest : public ::testing::Test {
 protected:
  ReportPreviewCloseTest()
      : report_(BuildReport(ReadTemplate("object Report: TRptReport\n"
                                         "  PaperWidth = 100\n"
                                         "  PaperHeight = 90\n"
                                         "  object Title: TRptTitleBand\n"
                                         "    Height = 15\n"
                                         "    object Words: TRptLabel\n"
                                         "      Caption = 'One page'\n"
                                         "      Width = 60\n"
                                         "      Height = 6\n"
                                         "    end\n"
                                         "  end\n"
                                         "end\n"))),
        laid_out_(LayoutReport(report_, pipelines_)) {}

  // The third member is laid out from the first two, and C++ initialises members in declaration
  // order, so laid_out_ has to stay last.
  Report report_;
  PipelineSet pipelines_;
  LaidOutReport laid_out_;
};

TEST_F(ReportPreviewCloseTest, EscClosesThePreviewAsItsCloseButtonDoes) {
  for (const bool by_esc : {true, false}) {
    SCOPED_TRACE(by_esc ? "Esc" : "Close button");
    // QPointer turns null when its object is destroyed, which lets the test tell a deleted form
    // from a hidden one.
    QPointer<TZinReportPreviewForm> preview = new TZinReportPreviewForm(laid_out_);
    // A closed window goes; a hidden one would stay.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));

    if (by_esc)
      QTest::keyClick(preview, Qt::Key_Escape);
    else
      preview->findChild<QToolButton*>("btnClose")->click();

    // Deletion on close goes through deleteLater, which only posts an event. No event loop runs
    // here, so that event is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull()) << "the preview was only hidden";
    // Does nothing when the pointer is already null; after a failed check it frees the form that
    // was left over.
    delete preview;
  }
}

TEST_F(ReportPreviewCloseTest, EscEndsTheModalPreview) {
  TZinReportPreviewForm preview(laid_out_);
  bool closed = false;
  QObject::connect(&preview, &QDialog::finished, [&] { closed = true; });
  // exec() blocks, so the key press is queued first. A zero timer fires once the event loop
  // started by exec() is running. If Esc did not end that loop, the next line would not return.
  QTimer::singleShot(0, &preview, [&] { QTest::keyClick(&preview, Qt::Key_Escape); });
  preview.exec();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(preview.isVisible());
}

}  // namespace
}  // namespace zin::reports

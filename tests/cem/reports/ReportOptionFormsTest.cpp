// The two "Report Options" dialogs, answered by a test runner in place of
// the modal loop.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <vector>

#include "cem/reports/QVReportDetailSummaryFrm.h"
#include "cem/reports/QVReportOptionsFrm.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinSecondaryForm.h"

namespace cem::reports {
namespace {

using zin::uitest::Child;

// The option dialogs run here without a modal loop: a runner installed with
// zin::SetModalFormRunner gets the built form, clicks its buttons and hands back a modal result.
// The tests then read the options object passed in, so each one covers both loading the form and
// writing it back. The runner is shared state outside the fixture, and TearDown clears it so that
// no lambda of a finished test is called by a later one.
class ReportOptionFormsTest : public ::testing::Test {
 protected:
  void TearDown() override { zin::SetModalFormRunner(nullptr); }

  // Runs ShowReportOptions with `act` as what the person does; closing by
  // OK unless `act` closes the window itself.
  void RunOptions(report_options::TReportOptions& options,
                  const std::function<void(QWidget&)>& act) {
    // Capturing `act` by reference works because the form is shown and answered before RunOptions
    // returns.
    zin::SetModalFormRunner([&act](zin::TZinSecondaryForm& form) {
      act(form);
      // A form left open counts as OK, and so does a closed one with a modal result of 0;
      // otherwise the form's own result is passed on.
      return form.isVisible() || form.ModalResult() == 0 ? static_cast<int>(zin::mrOk)
                                                         : form.ModalResult();
    });
    ShowReportOptions(options);
  }

  // click() also emits clicked, which setChecked() would not, so handlers tied to a person's click
  // take part.
  static void Click(QWidget& form, const char* name) { Child<QRadioButton>(form, name).click(); }
};

TEST_F(ReportOptionFormsTest, DefaultsShowDetailAndPrinterAndKeepTheNotation) {
  report_options::TReportOptions options;
  bool shown = false;
  RunOptions(options, [&shown](QWidget& form) {
    shown = true;
    EXPECT_TRUE(Child<QRadioButton>(form, "rbDetail").isChecked());
    EXPECT_TRUE(Child<QRadioButton>(form, "rbToPrinter").isChecked());
    EXPECT_FALSE(Child<QRadioButton>(form, "rbToPreview").isChecked());
    EXPECT_EQ(Child<QLineEdit>(form, "edtNotation").text(), "");
    EXPECT_TRUE(Child<QGroupBox>(form, "pnlPrintTo").isEnabled());
    Child<QLineEdit>(form, "edtNotation").setText("Board meeting copy");
  });
  // Without this check, a runner that was never called would skip the expectations inside the
  // lambda unnoticed.
  ASSERT_TRUE(shown);
  EXPECT_TRUE(options.DoDetailOnly);
  EXPECT_FALSE(options.DoTotalsOnly || options.DoBoth || options.ToPDF || options.ToPreview());
  EXPECT_TRUE(options.ToPrinter);
  EXPECT_EQ(options.ReportNotation, "Board meeting copy");
}

TEST_F(ReportOptionFormsTest, TotalsOnlyClickedFirstSendsTheReportToThePreview) {
  struct Case {
    const char* what;
    std::vector<const char*> clicks;
    bool to_printer;
  };
  // Only a totals click that comes first moves the destination. In the third case the clicks end
  // on the printer, the same state as the default, yet having chosen a destination is enough to
  // keep it.
  const Case cases[] = {
      {"totals first", {"rbTotals"}, false},
      {"both, then totals", {"rbBoth", "rbTotals"}, true},
      {"a destination first, then totals", {"rbToPDF", "rbToPrinter", "rbTotals"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    report_options::TReportOptions options;
    RunOptions(options, [&c](QWidget& form) {
      for (const char* name : c.clicks) Click(form, name);
    });
    EXPECT_TRUE(options.DoTotalsOnly);
    EXPECT_FALSE(options.DoDetailOnly);
    EXPECT_EQ(options.ToPrinter, c.to_printer);
    EXPECT_EQ(options.ToPreview(), !c.to_printer);
  }
}

TEST_F(ReportOptionFormsTest, LockedDestinationIsStillSavedAndTheCloseBoxKeepsChoices) {
  report_options::TReportOptions options;
  options.AllowPrintToPrinter = false;
  options.ToPrinter = false;
  // The PDF choice differs from the default printer, so a destination lost on the way through the
  // disabled group would show.
  options.ToPDF = true;
  RunOptions(options, [](QWidget& form) {
    EXPECT_FALSE(Child<QGroupBox>(form, "pnlPrintTo").isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(form, "rbToPDF").isChecked());
    Click(form, "rbBoth");
    Child<QLineEdit>(form, "edtNotation").setText("draft");
    // After close() the form is no longer visible, so RunOptions does not substitute mrOk unless
    // the modal result is 0.
    form.close();
  });
  EXPECT_TRUE(options.DoBoth);
  EXPECT_TRUE(options.ToPDF);
  EXPECT_FALSE(options.ToPrinter);
  EXPECT_EQ(options.ReportNotation, "draft");
}

TEST_F(ReportOptionFormsTest, PreviewWrittenTrueClearsTheOtherDestinations) {
  report_options::TReportOptions options;
  options.ToPDF = true;
  options.SetToPreview(false);
  // ToPrinter is still true from the defaults; writing false to the preview clears neither
  // destination.
  EXPECT_TRUE(options.ToPrinter && options.ToPDF);
  options.SetToPreview(true);
  EXPECT_TRUE(options.ToPreview());
  EXPECT_FALSE(options.ToPrinter || options.ToPDF);
}

TEST_F(ReportOptionFormsTest, DetailOrSummaryComesBack) {
  detail_summary::TReportOptions options;
  zin::SetModalFormRunner([](zin::TZinSecondaryForm& form) {
    EXPECT_FALSE(Child<QRadioButton>(form, "rbDetail").isChecked());
    EXPECT_TRUE(Child<QRadioButton>(form, "rbSummary").isChecked());
    Child<QRadioButton>(form, "rbDetail").click();
    form.close();
    return form.ModalResult();
  });
  ShowReportDetailSummaryOptions(options);
  EXPECT_TRUE(options.DoDetail);
  EXPECT_FALSE(options.DoSummary);

  // The contacts filter's question loads what it is given.
  zin::SetModalFormRunner([](zin::TZinSecondaryForm& form) {
    EXPECT_TRUE(Child<QRadioButton>(form, "rbDetail").isChecked());
    Child<QRadioButton>(form, "rbSummary").click();
    return static_cast<int>(zin::mrOk);
  });
  // Detail is the opposite of what the first dialog showed by default, so a form that ignored its
  // arguments would fail.
  bool detail = true;
  bool summary = false;
  AskReportDetailSummary(detail, summary);
  EXPECT_FALSE(detail);
  EXPECT_TRUE(summary);
}

}  // namespace
}  // namespace cem::reports

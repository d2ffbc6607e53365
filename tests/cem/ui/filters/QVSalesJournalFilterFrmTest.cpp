/*
 * Checks the sales journal date dialog through the function that shows it. A modal form runner
 * takes the place of the user: it fills in the form, presses OK and, if that is refused, Cancel.
 * The fixture's three values are passed in and written back on OK, so each test can compare them
 * with their starting values.
 */
#include "cem/ui/filters/QVSalesJournalFilterFrm.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {
namespace {

class QVSalesJournalFilterFrmTest : public ::testing::Test {
 protected:
  // The runner is held outside the fixture and would otherwise answer the dialogs of later tests.
  void TearDown() override { zin::SetModalFormRunner(nullptr); }
  // Runs the dialog: `fill` changes it, then OK is pressed (and Cancel when
  // OK did not close it).
  bool Show(std::function<void(QWidget&)> fill) {
    // The lambda holds a copy of fill, since the runner stays installed after Show has returned
    // and its parameter is gone.
    zin::SetModalFormRunner([fill](zin::TZinSecondaryForm& form) {
      fill(form);
      form.findChild<QPushButton*>("btnOK")->click();
      if (form.ModalResult() != zin::mrOk) form.findChild<QPushButton*>("btnCancel")->click();
      return form.ModalResult();
    });
    return ShowSalesJournalFilter(begin_, end_, print_to_);
  }

  zin::ScopedRecordingDialogs dialogs;
  // The starting dates 1 and 2 differ from those the tests type, so an unwanted write shows up.
  rtl::TDateTime begin_ = 1;
  rtl::TDateTime end_ = 2;
  zin::TQVPrintReportTo print_to_ = zin::TQVPrintReportTo::ptPrinter;
};

TEST_F(QVSalesJournalFilterFrmTest, BothDatesAreNeeded) {
  EXPECT_FALSE(Show(
      [](QWidget& form) { form.findChild<QLineEdit*>("edtBeginDate")->setText("01/01/2020"); }));
  EXPECT_EQ(dialogs->LastText(), "You must enter a beginning and ending date range");
  EXPECT_EQ(begin_, 1);  // nothing is written without OK
  EXPECT_EQ(print_to_, zin::TQVPrintReportTo::ptPrinter);
}

TEST_F(QVSalesJournalFilterFrmTest, OkGivesTheDatesAndTheDestination) {
  ASSERT_TRUE(Show([](QWidget& form) {
    form.findChild<QLineEdit*>("edtBeginDate")->setText("01/01/2020");
    form.findChild<QLineEdit*>("edtEndDate")->setText("01/31/2020");
    form.findChild<QRadioButton*>("rbToPDF")->setChecked(true);
  }));
  EXPECT_EQ(begin_, rtl::EncodeDate(2020, 1, 1));
  EXPECT_EQ(end_, rtl::EncodeDate(2020, 1, 31));
  EXPECT_EQ(print_to_, zin::TQVPrintReportTo::ptPDF);
  EXPECT_EQ(dialogs->Count(), 0);
}

}  // namespace
}  // namespace cem

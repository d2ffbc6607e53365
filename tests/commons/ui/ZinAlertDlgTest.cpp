/*
 * Shows a list of alerts in a yes-or-no dialog and checks the answer for each way of closing it.
 * SetAlertDialogRunner replaces the step that runs the dialog: the test's function inspects the
 * form, acts on it and returns its result, which ShowAlertDialog passes on.
 */
#include "commons/ui/ZinAlertDlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ui/UITestSupport.h"

namespace zin {
namespace {

using uitest::Child;

TEST(ZinAlertDlgTest, ListsTheAlertsAndAnswersYesOnlyForYes) {
  rtl::TStringList alerts;
  alerts.Add("Date of Death is blank.");
  alerts.Add("Section is blank.");
  struct Case {
    const char* how;
    std::function<void(TZinAlertDialogForm&)> act;
    int answer;
  };
  // Escape goes through reject(), which has to answer mrNo like the No button.
  const Case cases[] = {
      {"Yes", [](TZinAlertDialogForm& f) { Child<QPushButton>(f, "btnYes").click(); }, mrYes},
      {"No", [](TZinAlertDialogForm& f) { Child<QPushButton>(f, "btnNo").click(); }, mrNo},
      {"Escape", [](TZinAlertDialogForm& f) { f.reject(); }, mrNo}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    SetAlertDialogRunner([&](TZinAlertDialogForm& form) {
      EXPECT_EQ(form.windowTitle().toStdString(), "Alert");
      EXPECT_EQ(Child<QLabel>(form, "lblUserError").text().toStdString(),
                "One or more fields may not be filled out correctly.  Do you wish to continue?");
      EXPECT_EQ(Child<QPlainTextEdit>(form, "memSystemError").toPlainText().toStdString(),
                "Date of Death is blank.\nSection is blank.");
      c.act(form);
      return form.result();
    });
    EXPECT_EQ(ShowAlertDialog(alerts), c.answer);
  }
  // The runner refers to locals of this test, so it must not stay installed after it.
  SetAlertDialogRunner({});
}

}  // namespace
}  // namespace zin

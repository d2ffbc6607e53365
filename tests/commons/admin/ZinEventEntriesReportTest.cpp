/*
 * Checks, on rows written to SY_EVT_ENTRIES, that the report form counts only the ticked kinds of
 * entry and keeps at least one kind ticked.
 */
#include "commons/admin/ZinEventEntriesReport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "commons/admin/AdminTestSupport.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "rtl/DateTime.h"

namespace zin {
namespace {

class ZinEventEntriesDataTest : public admintest::ConnectedTest {
 protected:
  // Values go into the statement as they stand, so none may contain a single quote.
  void Entry(const char* type, const char* stamp, const char* category,
             const char* process = "{P1}") {
    Exec(std::string(
             "insert into SY_EVT_ENTRIES (ENTRY_STAMP, ENTRY_PROCESS, ENTRY_TYPE, ENTRY_SOURCE, "
             "ENTRY_CATEGORY, ENTRY_DESCRIPTION) values ('") +
         stamp + "', '" + process + "', '" + type + "', 'QVDesktop', '" + category + "', 'text')");
  }
};

TEST_F(ZinEventEntriesDataTest, TheFormKeepsOneKindChosenAndCountsTheChoice) {
  Entry("E", "2024-03-05 10:00:00", "Backup");
  Entry("I", "2024-03-05 11:00:00", "Backup");
  TZINEventEntriesReportForm form(*module_);
  form.ShowCategoryPanel(false);
  form.CountEntries();
  EXPECT_EQ(form.edtNumberOfEntries->text(), "2");
  // Leaves errors as the only kind, so the count falls from both rows to the one of type E.
  for (QCheckBox* box : {form.ckbWarnings, form.ckbInformation, form.ckbCriticalWarnings})
    box->click();
  EXPECT_EQ(form.edtNumberOfEntries->text(), "1");
  // A click on the last ticked box does not stick.
  form.ckbErrors->click();
  EXPECT_TRUE(form.ckbErrors->isChecked());
  EXPECT_FALSE(form.btnPrint->isEnabled());
}

}  // namespace
}  // namespace zin

#include "commons/admin/ZinEventEntriesReport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "commons/admin/AdminTestSupport.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "rtl/DateTime.h"

namespace zin {
namespace {

TEST(ZinEventEntriesReportTest, FilterText) {
  struct Case {
    const char* name;
    EventEntriesChoice choice;
    const char* filter;
  };
  EventEntriesChoice errors_until;
  errors_until.information = false;
  errors_until.crit_warnings = false;
  errors_until.end_date = rtl::EncodeDate(2024, 3, 5);
  EventEntriesChoice range;
  range.warnings = false;
  range.begin_date = rtl::EncodeDate(2024, 1, 2);
  range.end_date = rtl::EncodeDate(2024, 1, 3);
  EventEntriesChoice process;
  process.entry_process = "{A1}";
  process.category = "O'Brien";
  EventEntriesChoice blank_category;
  blank_category.category = "   ";
  const Case cases[] = {
      {"errors and warnings up to the end of a day", errors_until,
       " WHERE (Entry_Type in ('E','W'))  and Entry_Stamp <= '2024-03-05 23:59:59'"},
      {"a range", range,
       " WHERE (Entry_Type in ('E','I','C'))  and Entry_Stamp >= '2024-01-02 00:00:00' and Entry_Stamp <= "
       "'2024-01-03 23:59:59'"},
      {"process and category", process,
       " WHERE (Entry_Type in ('E','W','I','C'))  and (Entry_Process = '{A1}')  and (Entry_Category = "
       "'O''Brien') "},
      {"a blank category adds nothing", blank_category, " WHERE (Entry_Type in ('E','W','I','C')) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EventEntriesFilter(c.choice), c.filter);
  }
}

class ZinEventEntriesDataTest : public admintest::ConnectedTest {
 protected:
  void Entry(const char* type, const char* stamp, const char* category, const char* process = "{P1}") {
    Exec(std::string("insert into SY_EVT_ENTRIES (ENTRY_STAMP, ENTRY_PROCESS, ENTRY_TYPE, ENTRY_SOURCE, "
                     "ENTRY_CATEGORY, ENTRY_DESCRIPTION) values ('") +
         stamp + "', '" + process + "', '" + type + "', 'QVDesktop', '" + category + "', 'text')");
  }
};

TEST_F(ZinEventEntriesDataTest, CountsCategoriesAndTheLastProcess) {
  Entry("E", "2024-03-05 23:30:00", "Backup", "{OLD}");
  Entry("W", "2024-03-06 00:00:01", "Backup", "{NEW}");
  Entry("I", "2024-03-01 10:00:00", " ");
  Entry("C", "2024-02-01 10:00:00", "Export");
  TZINEventEntriesReportDataModule data(*module_);
  EventEntriesChoice choice;
  EXPECT_EQ(data.CountData(choice), 4);
  choice.information = false;
  choice.crit_warnings = false;
  choice.end_date = rtl::EncodeDate(2024, 3, 5);
  EXPECT_EQ(data.CountData(choice), 1);

  rtl::TStringList categories;
  data.LoadCategories(categories);
  ASSERT_EQ(categories.Count(), 2);
  EXPECT_EQ(categories[0], "Backup");
  EXPECT_EQ(categories[1], "Export");
  EXPECT_EQ(data.GetLastEntryProcess("Backup", "QVDesktop"), "{NEW}");
  EXPECT_EQ(data.GetLastEntryProcess("Nothing", "QVDesktop"), "");
}

TEST_F(ZinEventEntriesDataTest, TheFormKeepsOneKindChosenAndCountsTheChoice) {
  Entry("E", "2024-03-05 10:00:00", "Backup");
  Entry("I", "2024-03-05 11:00:00", "Backup");
  TZINEventEntriesReportForm form(*module_);
  form.ShowCategoryPanel(false);
  form.CountEntries();
  EXPECT_EQ(form.edtNumberOfEntries->text(), "2");
  for (QCheckBox* box : {form.ckbWarnings, form.ckbInformation, form.ckbCriticalWarnings}) box->click();
  EXPECT_EQ(form.edtNumberOfEntries->text(), "1");
  form.ckbErrors->click();
  EXPECT_TRUE(form.ckbErrors->isChecked());
  EXPECT_FALSE(form.btnPrint->isEnabled());
}

}  // namespace
}  // namespace zin

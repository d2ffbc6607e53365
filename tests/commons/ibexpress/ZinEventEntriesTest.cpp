/*
 * Turns a choice of entry types, dates, process and category into a WHERE clause, then uses such
 * choices to count and read event entries in a test database. The filter is compared as exact
 * text, blanks included, so a change of spacing in the builder shows up here.
 */
#include "commons/ibexpress/ZinEventEntries.h"

#include <gtest/gtest.h>

#include <string>

#include "commons/ibexpress/ConnectedModuleTest.h"
#include "rtl/DateTime.h"

namespace zin {
namespace {

TEST(ZinEventEntriesTest, FilterText) {
  struct Case {
    const char* name;
    EventEntriesChoice choice;
    const char* filter;
  };
  // A new choice has all four types on and no dates, process or category; each case changes only
  // what it needs. Switching off information and critical warnings leaves 'E','W'.
  EventEntriesChoice errors_until;
  errors_until.information = false;
  errors_until.crit_warnings = false;
  // The end date covers its whole day: 5 March becomes a limit of 23:59:59, not midnight.
  errors_until.end_date = rtl::EncodeDate(2024, 3, 5);
  EventEntriesChoice range;
  range.warnings = false;
  range.begin_date = rtl::EncodeDate(2024, 1, 2);
  range.end_date = rtl::EncodeDate(2024, 1, 3);
  EventEntriesChoice process;
  process.entry_process = "{A1}";
  // The quote must come out doubled to stay inside the SQL literal.
  process.category = "O'Brien";
  EventEntriesChoice blank_category;
  blank_category.category = "   ";
  const Case cases[] = {
      {"errors and warnings up to the end of a day", errors_until,
       " WHERE (Entry_Type in ('E','W'))  and Entry_Stamp <= '2024-03-05 23:59:59'"},
      {"a range", range,
       " WHERE (Entry_Type in ('E','I','C'))  and Entry_Stamp >= '2024-01-02 00:00:00' and "
       "Entry_Stamp <= "
       "'2024-01-03 23:59:59'"},
      {"process and category", process,
       " WHERE (Entry_Type in ('E','W','I','C'))  and (Entry_Process = '{A1}')  and "
       "(Entry_Category = "
       "'O''Brien') "},
      {"a blank category adds nothing", blank_category,
       " WHERE (Entry_Type in ('E','W','I','C')) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EventEntriesFilter(c.choice), c.filter);
  }
}

class ZinEventEntriesReadTest : public ibexpresstest::ConnectedModuleTest {
 protected:
  // Values are joined straight into the SQL text, so arguments have to be given without single
  // quotes.
  void Entry(const char* type, const char* stamp, const char* category,
             const char* process = "{P1}") {
    Database().RunSql(std::string("insert into SY_EVT_ENTRIES (ENTRY_STAMP, ENTRY_PROCESS, "
                                  "ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, ENTRY_DESCRIPTION) "
                                  "values ('") +
                      stamp + "', '" + process + "', '" + type + "', 'QVDesktop', '" + category +
                      "', 'text');");
  }
};

TEST_F(ZinEventEntriesReadTest, CountsReadsCategoriesAndTheLastProcess) {
  Entry("E", "2024-03-05 23:30:00", "Backup", "{OLD}");
  Entry("W", "2024-03-06 00:00:01", "Backup", "{NEW}");
  Entry("I", "2024-03-01 10:00:00", " ");
  Entry("C", "2024-02-01 10:00:00", "Export");
  TZINEventEntriesReportDataModule data(*connection_);
  EventEntriesChoice choice;
  EXPECT_EQ(data.CountData(choice), 4);
  choice.information = false;
  choice.crit_warnings = false;
  choice.end_date = rtl::EncodeDate(2024, 3, 5);
  // Only the first entry is left: the warning falls one second after midnight on 6 March, and the
  // other two types are switched off.
  EXPECT_EQ(data.CountData(choice), 1);

  data.StartTransaction();
  // The rows are read to the end before the transaction is committed.
  ibx::TIBQuery& rows = data.OpenData(EventEntriesChoice());
  std::string processes;
  for (; !rows.Eof(); rows.Next()) processes += rows.FieldByName("ENTRY_PROCESS").AsString();
  data.CommitTransaction();
  // This is not time order: ascending would put both {P1} rows first, descending would put {NEW}
  // before {OLD}.
  EXPECT_EQ(processes, "{OLD}{NEW}{P1}{P1}");

  rtl::TStringList categories;
  data.LoadCategories(categories);
  // Two Backup entries give one category, and the blank category is left out.
  ASSERT_EQ(categories.Count(), 2);
  EXPECT_EQ(categories[0], "Backup");
  EXPECT_EQ(categories[1], "Export");
  // Of the two Backup entries the later one, stamped 6 March, gives the process. Without a match
  // the result is an empty string.
  EXPECT_EQ(data.GetLastEntryProcess("Backup", "QVDesktop"), "{NEW}");
  EXPECT_EQ(data.GetLastEntryProcess("Nothing", "QVDesktop"), "");
}

}  // namespace
}  // namespace zin

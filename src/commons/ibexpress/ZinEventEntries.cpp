/*
 * Builds the where text for a choice of event entries and runs the report's reads with it.
 * CountData and OpenData share SYQuery and SYIBTransaction, so each closes the query first, and a
 * count ends any rows still open from OpenData. CountData commits when done, while OpenData leaves
 * the transaction active for the caller to read on. LoadCategories and GetLastEntryProcess use
 * local transactions and leave the report's open rows alone.
 */
#include "commons/ibexpress/ZinEventEntries.h"

#include <cmath>

#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/SysUtils.h"

namespace zin {

EventEntriesChoice::EventEntriesChoice() : begin_date(kBlankDate), end_date(kBlankDate) {}

std::string EventEntriesFilter(const EventEntriesChoice& choice) {
  std::string types;
  // Puts a comma before each letter but the first, so errors and warnings alone give 'E','W'.
  auto add_type = [&types](bool selected, const char* letter) {
    if (!selected) return;
    if (!types.empty()) types += ",";
    types += SqlQuote(letter);
  };
  add_type(choice.errors, "E");
  add_type(choice.warnings, "W");
  add_type(choice.information, "I");
  add_type(choice.crit_warnings, "C");
  std::string dates;
  if (choice.begin_date != kBlankDate) dates = "Entry_Stamp >= " + SqlTimeStamp(choice.begin_date);
  // A date counts days, with the time as its fraction. The floor drops the time and 86399/86400
  // adds all but the last second, so 45000.25 becomes 45000 at 23:59:59. The begin date is used
  // with whatever time it holds.
  if (choice.end_date != kBlankDate) {
    // The end of that day: 23:59:59.
    const double end = std::floor(choice.end_date) + (86399.0 / 86400.0);
    if (!dates.empty()) dates += " and ";
    dates += "Entry_Stamp <= " + SqlTimeStamp(end);
  }
  if (!dates.empty()) dates = " and " + dates;
  std::string filter = " WHERE (Entry_Type in (" + types + ")) " + dates;
  // Trim serves just to detect a blank choice; the comparison uses the text as given, blanks
  // included.
  if (!rtl::Trim(choice.entry_process).empty())
    filter += " and (Entry_Process = " + SqlQuote(choice.entry_process) + ") ";
  if (!rtl::Trim(choice.category).empty())
    filter += " and (Entry_Category = " + SqlQuote(choice.category) + ") ";
  DebugTrace(filter, 0);
  return filter;
}

TZINEventEntriesReportDataModule::TZINEventEntriesReportDataModule(TZinIbxDataModule& connection)
    : FConnection(connection), SYIBTransaction(&connection.IBDatabase()) {
  // SYQuery is declared after SYIBTransaction in the class, so it is destroyed before the
  // transaction it points to.
  SYQuery.SetDatabase(&connection.IBDatabase());
  SYQuery.SetTransaction(&SYIBTransaction);
}

TZINEventEntriesReportDataModule::~TZINEventEntriesReportDataModule() {
  // An exception leaving a destructor would end the program, so errors from closing or committing
  // are logged here instead.
  try {
    SYQuery.Close();
    CommitTransaction();
  } catch (const std::exception& e) {
    LogException(e);
  }
}

void TZINEventEntriesReportDataModule::StartTransaction() {
  if (SYIBTransaction.Active()) SYIBTransaction.Commit();
  SYIBTransaction.StartTransaction();
}

void TZINEventEntriesReportDataModule::CommitTransaction() {
  if (SYIBTransaction.Active()) SYIBTransaction.Commit();
}

std::int64_t TZINEventEntriesReportDataModule::CountData(const EventEntriesChoice& choice) {
  SYQuery.Close();
  SYQuery.SQL().Clear();
  SYQuery.SQL().Add("Select count(entry_id) from SY_EVT_ENTRIES " + EventEntriesFilter(choice));
  // Joins a transaction that is already active, and the commit below then ends that one too.
  if (!SYIBTransaction.Active()) SYIBTransaction.StartTransaction();
  SYQuery.Open();
  const std::int64_t count = SYQuery.Fields(0).AsInt64();
  SYQuery.Close();
  SYIBTransaction.Commit();
  return count;
}

ibx::TIBQuery& TZINEventEntriesReportDataModule::OpenData(const EventEntriesChoice& choice) {
  SYQuery.Close();
  SYQuery.SQL().Clear();
  SYQuery.SQL().Add("Select * from SY_EVT_ENTRIES " + EventEntriesFilter(choice) +
                    " Order By Entry_ID");
  if (!SYIBTransaction.Active()) SYIBTransaction.StartTransaction();
  SYQuery.Open();
  // The caller gets the member query itself, not a copy, so the reference is valid only while this
  // module lives and its rows last until the query is next closed.
  return SYQuery;
}

void TZINEventEntriesReportDataModule::LoadCategories(rtl::TStringList& values) {
  values.Clear();
  ibx::TIBTransaction transaction(&FConnection.IBDatabase());
  ibx::TIBQuery query;
  query.SetDatabase(&FConnection.IBDatabase());
  query.SetTransaction(&transaction);
  query.SQL().Add("Select distinct entry_category from sy_evt_entries order by entry_category");
  transaction.StartTransaction();
  query.Open();
  for (; !query.Eof(); query.Next()) {
    // The value is added untrimmed, so it can go back into EventEntriesChoice and match the stored
    // text.
    const std::string category = query.Fields(0).AsString();
    if (!rtl::Trim(category).empty()) values.Add(category);
  }
  query.Close();
  transaction.Commit();
}

std::string TZINEventEntriesReportDataModule::GetLastEntryProcess(const std::string& entry_category,
                                                                  const std::string& entry_source) {
  ibx::TIBTransaction transaction(&FConnection.IBDatabase());
  ibx::TIBQuery query;
  query.SetDatabase(&FConnection.IBDatabase());
  query.SetTransaction(&transaction);
  query.SQL().Add("Select * from");
  query.SQL().Add("  sy_evt_entries");
  query.SQL().Add("where Entry_Category = :EntryCategory");
  query.SQL().Add("   and Entry_Source = :EntrySource");
  // Newest first, so the first row is the answer and the others are never fetched by this method.
  query.SQL().Add("order by Entry_Stamp DESC");
  query.ParamByName("EntryCategory").SetAsString(entry_category);
  query.ParamByName("EntrySource").SetAsString(entry_source);
  transaction.StartTransaction();
  query.Open();
  // Eof right after Open means no row matched, and the field must not be read then. The value is
  // copied out before the query closes.
  std::string process = query.Eof() ? std::string() : query.FieldByName("ENTRY_PROCESS").AsString();
  query.Close();
  transaction.Commit();
  return process;
}

}  // namespace zin

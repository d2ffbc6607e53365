// The reads of the system event entries report: which entries of
// SY_EVT_ENTRIES the administrator chose (by type, date range, process and
// category), the where text of that choice, and `TZINEventEntriesReportDataModule`,
// which counts and reads the chosen entries on the connection module's
// database. The data module keeps one transaction and one query of its own
// for the count and the rows the report prints; the category list and the
// last process read on a transaction each. It borrows the connection module,
// which must outlive it. One thread at a time.
#pragma once

#include <cstdint>
#include <string>

#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace zin {

class TZinIbxDataModule;

// Which entries: the types, the date range (the blank date for none), the
// process and the category (blank for all).
struct EventEntriesChoice {
  std::string entry_process;
  std::string category;
  bool errors = true;
  bool warnings = true;
  bool information = true;
  bool crit_warnings = true;
  rtl::TDateTime begin_date;
  rtl::TDateTime end_date;
  EventEntriesChoice();
};

// " WHERE (Entry_Type in ('E','W',...)) " followed by the date, process and
// category conditions (see the .cpp); the text is traced.
std::string EventEntriesFilter(const EventEntriesChoice& choice);

class TZINEventEntriesReportDataModule {
 public:
  explicit TZINEventEntriesReportDataModule(TZinIbxDataModule& connection);
  // Closes the query and commits its transaction; errors are logged.
  ~TZINEventEntriesReportDataModule();
  TZINEventEntriesReportDataModule(const TZINEventEntriesReportDataModule&) = delete;
  TZINEventEntriesReportDataModule& operator=(const TZINEventEntriesReportDataModule&) = delete;

  // The number of entries the choice covers; commits the module's transaction.
  std::int64_t CountData(const EventEntriesChoice& choice);
  // Opens SYQuery on the chosen entries in Entry_ID order, on the first row;
  // the query stays open on the module's transaction until the next call or
  // CommitTransaction.
  ibx::TIBQuery& OpenData(const EventEntriesChoice& choice);
  // The categories in the table, blank ones skipped.
  void LoadCategories(rtl::TStringList& values);
  // The process of the newest entry of that category and source; empty when none.
  std::string GetLastEntryProcess(const std::string& entry_category,
                                  const std::string& entry_source);
  // Commits what the module's transaction had open and starts it again.
  void StartTransaction();
  void CommitTransaction();

 private:
  TZinIbxDataModule& FConnection;
  ibx::TIBTransaction SYIBTransaction;
  ibx::TIBQuery SYQuery;
};

}  // namespace zin

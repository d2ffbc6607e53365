// The messages of the report templates, over SY_RPT_MSG_REPORTS and
// SY_RPT_MSG_DETAILS: finding a report's row by its file name, loading its
// messages, copying a report with its messages and deleting a report.
//
// A report row is found by the upper case of its file name
// (REPORT_FILENAME_UPPER), which the database keeps equal to the upper-cased
// REPORT_FILENAME on every insert and update; a copy also carries the upper
// case of its own new name in the cache, so that the source and the copy are
// each found by their own name and each keep their messages.
//
// Rows live in the store's caches and result lists in its current result
// scope; CloneReport and DeleteReport run the store's unit of work, which
// commits and empties the caches. Used on the thread that owns the store.
#pragma once

#include <cstdint>
#include <string_view>

namespace cem {

class TStorage;
class TCustomSyRptMsgReport;
class TSyRptMsgDetails;

class ReportMessages {
 public:
  ReportMessages() = delete;

  // The report row of `file_name`: the first working-cache row whose
  // ReportFilenameUpper equals the upper-cased name, else the one database
  // row with that upper-case name; nullptr when there is none or when the
  // database holds more than one. Database errors propagate.
  static TCustomSyRptMsgReport* FindByReportName(TStorage& store, std::string_view file_name);
  // The messages of `report`, ordered by message type and then by key, as a
  // result list that mirrors added and deleted items into the working cache;
  // an item added to it gets the report's key.
  static TSyRptMsgDetails* GetSyRptMsgDetails(TStorage& store, const TCustomSyRptMsgReport& report);
  // Copies `source` and its messages as the report of `new_file_name`, with
  // keys drawn from the generators, and saves. Returns the copy's key. On a
  // database error the unit of work rolls back and the error propagates.
  static std::int32_t CloneReport(TStorage& store, const TCustomSyRptMsgReport& source,
                                  std::string_view new_file_name);
  // Deletes the report row (the database deletes its messages with it) and saves.
  static void DeleteReport(TStorage& store, const TCustomSyRptMsgReport& report);
};

}  // namespace cem

// The report rows of the message tables as business objects: a report row
// knows its template's caption, folder alias and whether the template is a
// standard report and still exists; the rules load a report's messages into
// the one-record table the templates print, copy them with a cloned
// template and delete them with it.
//
// The three entry classes are installed on the store by
// `SetReportEntryClasses` (with the other desktop entry classes, before the
// store opens). Used on the thread that owns the store.
#pragma once

#include <cstdint>
#include <string>

#include "cem/ddl/SyRequiredObjectNamesModels.h"
#include "cem/ddl/SyRptMsgDetailsModels.h"
#include "cem/ddl/SyRptMsgReportsModels.h"

namespace zin::reports {
class TZinMemTable;
}  // namespace zin::reports

namespace cem {

class TStorage;

class TSyRptMsgReport : public TCustomSyRptMsgReport {
  RTL_DECLARE_CLASS(TSyRptMsgReport)

  // The store's report row of a template (see ReportMessages); nullptr when
  // there is none.
  static TCustomSyRptMsgReport* FindByReportName(TStorage& store, const std::string& file_name);

  // The file name column with the reports root in front for a standard report.
  std::string FullFileName() const;
  // The template's caption without the program suffix, else the column's text.
  std::string GetReportCaption() const;
  // The shown folder: "Custom." and the custom folder's alias for a custom
  // report, the alias of the folder below "standard\" for a standard one.
  std::string GetDirectoryAlias() const;
  bool GetIsAStandardReport() const;
  bool GetDoesReportExist() const;
};

class TSyRptMsgDetail : public TCustomSyRptMsgDetail {
  RTL_DECLARE_CLASS(TSyRptMsgDetail)
};

class TSyRequiredObjectName : public TCustomSyRequiredObjectName {
  RTL_DECLARE_CLASS(TSyRequiredObjectName)
};

// Installs the three classes above as the store's entry classes.
void SetReportEntryClasses(TStorage& store);

class TSyRptMsgReportsBusinessRules {
 public:
  // Over one report row, or none (`report` null).
  TSyRptMsgReportsBusinessRules(TStorage& store, const TCustomSyRptMsgReport* report);

  // Replaces the table's fields and rows: without a row one field "NoMsgs"
  // and no record; with a row one field per message line, named by its
  // type, and one record whose fields hold CR LF, the text, CR LF CR LF.
  // `any_loaded` tells whether a message line was there.
  void LoadMessagesForReport(zin::reports::TZinMemTable& table, bool& any_loaded);
  // Copies the row and its messages as the report of `new_report_name`; the
  // copy's key. Database errors propagate.
  std::int32_t CloneReport(const std::string& new_report_name);
  void Delete();

 private:
  TStorage& FStore;
  const TCustomSyRptMsgReport* FReport;
};

}  // namespace cem

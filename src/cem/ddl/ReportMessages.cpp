#include "cem/ddl/ReportMessages.h"

#include <limits>
#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/SyRptMsgDetailsModels.h"
#include "cem/ddl/SyRptMsgDetailsStore.h"
#include "cem/ddl/SyRptMsgReportsModels.h"
#include "cem/ddl/SyRptMsgReportsStore.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Page size of the finders that want every row.
constexpr std::int32_t kAllRows = std::numeric_limits<std::int32_t>::max();

}  // namespace

TCustomSyRptMsgReport* ReportMessages::FindByReportName(TStorage& store,
                                                        std::string_view file_name) {
  const std::string upper = rtl::AnsiUpperCase(file_name);
  TSyRptMsgReports* cache = SyRptMsgReportsCache(store);
  for (int i = 0; i < cache->Count(); ++i) {
    if (cache->GetItem(i)->GetReportFilenameUpper() == upper) return cache->GetItem(i);
  }
  TSyRptMsgReports* rows = TSyRptMsgReports_ByCreateFirstPage(
      store, kAllRows, "Report_FileNAme_Upper = " + zin::SqlQuote(upper), "");
  // Two rows under one name are ambiguous: neither is taken.
  return rows->Count() == 1 ? rows->GetItem(0) : nullptr;
}

TSyRptMsgDetails* ReportMessages::GetSyRptMsgDetails(TStorage& store,
                                                     const TCustomSyRptMsgReport& report) {
  const std::int32_t report_id = report.GetReportId();
  TSyRptMsgDetails* messages = TSyRptMsgDetails_ByCreateFirstPage(
      store, kAllRows, "Report_id = " + zin::SqlInt(report_id), "Message_Type");
  messages->SetSyncCache(true);
  messages->SetOnNewItem([report_id](zin::TCustomModels*, zin::TCustomModel* item) {
    static_cast<TCustomSyRptMsgDetail*>(item)->SetReportId(report_id);
  });
  return messages;
}

std::int32_t ReportMessages::CloneReport(TStorage& store, const TCustomSyRptMsgReport& source,
                                         std::string_view new_file_name) {
  // Read the source's messages before the copy takes keys, so that the copy's
  // own rows are not among them.
  TSyRptMsgDetails* messages = GetSyRptMsgDetails(store, source);
  std::vector<const TCustomSyRptMsgDetail*> to_copy;
  for (int i = 0; i < messages->Count(); ++i) to_copy.push_back(messages->GetItem(i));

  TCustomSyRptMsgReport* copy = SyRptMsgReportsCache(store)->Add();
  copy->Clone(&source);
  copy->SetReportFilename(std::string(new_file_name));
  // The copy is found by its own name: it must not carry its source's upper case.
  copy->SetReportFilenameUpper(rtl::AnsiUpperCase(new_file_name));
  const std::int32_t copy_id = NextValueFor_sy_rpt_msg_reports_ids(store);
  copy->SetReportId(copy_id);
  for (const TCustomSyRptMsgDetail* message : to_copy) {
    TCustomSyRptMsgDetail* row = SyRptMsgDetailsCache(store)->Add();
    row->Clone(message);
    row->SetMessageId(NextValueFor_sy_rpt_msg_details_ids(store));
    row->SetReportId(copy_id);
  }
  store.ApplyUpdates();
  return copy_id;
}

void ReportMessages::DeleteReport(TStorage& store, const TCustomSyRptMsgReport& report) {
  SyRptMsgReportsCache(store)->DeletePK(report.GetReportId());
  store.ApplyUpdates();
}

}  // namespace cem

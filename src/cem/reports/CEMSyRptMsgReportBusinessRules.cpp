/*
 * Derives what a report row shows from one stored value, the file name column: the full path,
 * whether the template exists, its caption and its folder alias are worked out on each call and
 * not cached. Whether the report is standard or custom decides how the path is built, and the path
 * decides the existence test and the caption. The rules object keeps a store reference and a row
 * pointer, frees neither, and leaves message lookup, cloning and deleting to ReportMessages.
 */
#include "cem/reports/CEMSyRptMsgReportBusinessRules.h"

#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/ReportMessages.h"
#include "cem/reports/ZinRptReportUnit.h"
#include "commons/reports/ZinRptMainCommonDataUnit.h"
#include "rtl/PropDeclarations.h"
#include "rtl/SysUtils.h"

namespace cem {

// The first three properties read and write through the base class's accessors; the last four have
// no setter because they are computed from the file name.
RTL_IMPLEMENT_CLASS(TSyRptMsgReport, TCustomSyRptMsgReport,
                    rtl::Prop("ReportId", &TCustomSyRptMsgReport::GetReportId,
                              &TCustomSyRptMsgReport::SetReportId, "Integer"),
                    rtl::Prop("ReportFilename", &TCustomSyRptMsgReport::GetReportFilename,
                              &TCustomSyRptMsgReport::SetReportFilename, "string"),
                    rtl::Prop("ReportFilenameUpper", &TCustomSyRptMsgReport::GetReportFilenameUpper,
                              &TCustomSyRptMsgReport::SetReportFilenameUpper, "string"),
                    rtl::ReadOnlyProp("ReportCaption", &TSyRptMsgReport::GetReportCaption),
                    rtl::ReadOnlyProp("DirectoryAlias", &TSyRptMsgReport::GetDirectoryAlias),
                    rtl::ReadOnlyProp("IsAStandardReport", &TSyRptMsgReport::GetIsAStandardReport),
                    rtl::ReadOnlyProp("DoesReportExist", &TSyRptMsgReport::GetDoesReportExist))

RTL_IMPLEMENT_CLASS(TSyRptMsgDetail, TCustomSyRptMsgDetail)
RTL_IMPLEMENT_CLASS(TSyRequiredObjectName, TCustomSyRequiredObjectName)

void SetReportEntryClasses(TStorage& store) {
  store.SetEntryClass(kSyRptMsgReportsTable, TSyRptMsgReport::StaticClassInfo());
  store.SetEntryClass(kSyRptMsgDetailsTable, TSyRptMsgDetail::StaticClassInfo());
  store.SetEntryClass(kSyRequiredObjectNamesTable, TSyRequiredObjectName::StaticClassInfo());
}

TCustomSyRptMsgReport* TSyRptMsgReport::FindByReportName(TStorage& store,
                                                         const std::string& file_name) {
  return ReportMessages::FindByReportName(store, file_name);
}

bool TSyRptMsgReport::GetIsAStandardReport() const {
  return reports::IsStandardReport(GetReportFilename(), true);
}

std::string TSyRptMsgReport::FullFileName() const {
  const std::string name = GetReportFilename();
  // The root is joined without adding a separator, so it must end with one: root "/r/" and column
  // "standard/a.rtm" give "/r/standard/a.rtm".
  return GetIsAStandardReport() ? reports::ReportsRootFolder() + name : name;
}

bool TSyRptMsgReport::GetDoesReportExist() const { return rtl::FileExists(FullFileName()); }

std::string TSyRptMsgReport::GetReportCaption() const {
  const std::string file = FullFileName();
  return rtl::FileExists(file) ? reports::ReadReportCaption(file, true) : GetReportFilename();
}

std::string TSyRptMsgReport::GetDirectoryAlias() const {
  auto without_separators = [](std::string path) {
    for (char& c : path)
      if (c == '/') c = reports::kReportDelimiter;
    return path;
  };
  // Lower case and one delimiter on both sides let the prefix cuts below match however the path
  // was typed.
  std::string folder = without_separators(rtl::LowerCase(GetReportFilename()));
  // Keeps the folder with its trailing delimiter. A bare file name has no delimiter, so npos + 1
  // wraps to 0 and the whole text is erased, leaving an empty folder.
  folder.erase(folder.find_last_of(reports::kReportDelimiter) + 1);
  auto cut = [&folder](const std::string& prefix) {
    if (!prefix.empty() && folder.compare(0, prefix.size(), prefix) == 0)
      folder.erase(0, prefix.size());
  };
  if (GetIsAStandardReport()) {
    // The order matters: "standard" is at the front only once a leading root is gone. With root
    // "/r/", both "/r/standard/sales/a.rtm" and "standard/sales/a.rtm" leave just the "sales"
    // folder for the alias.
    cut(without_separators(rtl::LowerCase(reports::ReportsRootFolder())));
    cut(std::string("standard") + reports::kReportDelimiter);
    return reports::TranslateDirectoryAlias(folder);
  }
  cut(without_separators(rtl::LowerCase(reports::CustomReportsFolder())));
  return "Custom." + reports::TranslateDirectoryAlias(folder);
}

TSyRptMsgReportsBusinessRules::TSyRptMsgReportsBusinessRules(TStorage& store,
                                                             const TCustomSyRptMsgReport* report)
    : FStore(store), FReport(report) {}

void TSyRptMsgReportsBusinessRules::LoadMessagesForReport(zin::reports::TZinMemTable& table,
                                                          bool& any_loaded) {
  any_loaded = false;
  table.Clear();
  if (FReport == nullptr) {
    table.SetFields({"NoMsgs"});
    return;
  }
  TSyRptMsgDetails* lines = ReportMessages::GetSyRptMsgDetails(FStore, *FReport);
  std::vector<std::string> names;
  // The fields must exist before a value can be set by name, so the lines are walked twice: once
  // for the types, once for the texts.
  for (int i = 0; i < lines->Count(); ++i) names.push_back(lines->GetItem(i)->GetMessageType());
  any_loaded = !names.empty();
  table.SetFields(names);
  // The record is appended even when the report has no message lines; any_loaded is what tells the
  // two cases apart.
  const std::size_t row = table.Append();
  for (int i = 0; i < lines->Count(); ++i) {
    const TCustomSyRptMsgDetail* line = lines->GetItem(i);
    table.SetValue(row, line->GetMessageType(),
                   rtl::Variant("\r\n" + line->GetMessageDesc() + "\r\n\r\n"));
  }
}

// Needs a rules object built over a row, as does Delete; only LoadMessagesForReport accepts a null
// report.
std::int32_t TSyRptMsgReportsBusinessRules::CloneReport(const std::string& new_report_name) {
  return ReportMessages::CloneReport(FStore, *FReport, new_report_name);
}

void TSyRptMsgReportsBusinessRules::Delete() { ReportMessages::DeleteReport(FStore, *FReport); }

}  // namespace cem

/*
 * Adapts loaded grave templates to the current pipelines and writes out user-defined criteria
 * lines. For templates, the constructor supplies two lists of column names, `Converts` decides by
 * version, and `ConvertGraveReports` then walks the bands down to single components, whose field
 * names are matched against the lists. The lists must be upper-case, because the match raises only
 * the component's side. `TQVRptUDFExec` is independent of this: it reads labels and values through
 * its list pointers and sends them to the report's filters.
 */
#include "cem/reports/QVRptConvertReportsExec.h"

#include <charconv>

#include "cem/ddl/CEMDao.h"
#include "cem/reports/ZinRptReportUnit.h"
#include "commons/ibexpress/ZinIbxRowQuery.h"
#include "commons/reports/ReportModel.h"
#include "commons/reports/ZinReportFilters.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

namespace {

// `part` must already be upper-case; only `field` is raised. The match is a substring, so
// "Plot_SortName" contains "SORTNAME".
bool ConvertContains(const std::string& field, const std::string& part) {
  return rtl::UpperCase(field).find(part) != std::string::npos;
}

// Templates write the version with a point whatever the locale; 0 when the
// value is not a number (the file name comes back when the word is absent).
double ConvertTemplateVersion(const std::string& file_name) {
  const std::string text = rtl::Trim(ReadTemplateValue(file_name, "VERSION"));
  double version = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
  // The whole text has to be a number: "11.05" gives 11.05, but "11b" stops before the "b" and
  // gives 0.
  return error == std::errc() && end == text.data() + text.size() ? version : 0;
}

// Only database texts and memos are re-bound; other component kinds keep their binding.
void ConvertComponent(zin::reports::Component& c, const TQVRptConvertReportsExec& exec) {
  using zin::reports::ComponentKind;
  const bool memo = c.kind == ComponentKind::DBMemo;
  const bool text = c.kind == ComponentKind::DBText;
  if (!memo && !text) return;
  const auto bind = [&c](const std::string& pipeline, const std::string& field) {
    c.pipeline = pipeline;
    c.field = field;
  };
  // A memo can show several lines, so it gets the owners' names with line breaks; a single-line
  // text gets only the first owner's. After the first re-binding the field no longer contains
  // "SORTNAME", so the second test leaves it alone.
  if (memo) {
    if (ConvertContains(c.field, "MAILINGNAME"))
      bind(exec.CemPlotPipeline, "owner_names_with_crlf");
    if (ConvertContains(c.field, "SORTNAME")) bind(exec.CemPlotPipeline, "owner_names_with_crlf");
  } else {
    if (ConvertContains(c.field, "MAILINGNAME")) bind(exec.CemPlotPipeline, "first_ownermailname");
    if (ConvertContains(c.field, "SORTNAME")) bind(exec.CemPlotPipeline, "first_ownername");
  }
  // Each test reads the field as the earlier ones left it.
  for (int i = 0; i < exec.DeedFieldList().Count(); ++i)
    if (ConvertContains(c.field, exec.DeedFieldList()[i]))
      bind(exec.CemDeedPipeline, exec.DeedFieldList()[i]);
  // Runs last, so a field that still contains an owner column after the deed loop ends on the
  // owners' pipeline.
  for (int i = 0; i < exec.GraveOwnerFieldList().Count(); ++i)
    if (ConvertContains(c.field, exec.GraveOwnerFieldList()[i]))
      bind(exec.GraveOwnersPipeline, exec.GraveOwnerFieldList()[i]);
}

void ConvertBand(std::optional<zin::reports::Band>& band, const TQVRptConvertReportsExec& exec) {
  if (!band) return;
  for (zin::reports::Component& c : band->components) ConvertComponent(c, exec);
}

}  // namespace

TQVRptConvertReportsExec::TQVRptConvertReportsExec(rtl::TStringList deed_fields,
                                                   rtl::TStringList grave_owner_fields)
    : FDeedFieldList(std::move(deed_fields)), FGraveOwnerFieldList(std::move(grave_owner_fields)) {}

// Both lists are filled before the object exists, so an error in either query leaves no
// half-filled converter.
TQVRptConvertReportsExec::TQVRptConvertReportsExec(TStorage& store)
    : FDeedFieldList(ReadResultFieldNames(store, "select * from qv_rpt_cemdeed_exec(" +
                                                     zin::SqlQuote("") + "," + zin::SqlQuote("") +
                                                     ")")),
      // The owners' names come from the selectable wrapper the GraveOwners
      // pipeline reads: cemocc_owners itself is an executable procedure,
      // which a select cannot read.
      FGraveOwnerFieldList(ReadResultFieldNames(store, "Select * from qv_rpt_grave_owners_exec(" +
                                                           zin::SqlQuote("") + "," +
                                                           zin::SqlQuote("") + ")")) {}

rtl::TStringList TQVRptConvertReportsExec::ReadResultFieldNames(TStorage& store,
                                                                const std::string& select_sql) {
  const std::unique_ptr<zin::RowQuery> query = zin::NewStoreRowQuery(store);
  rtl::TStringList names;
  query->StartTransaction();
  try {
    query->SetSQL(select_sql);
    query->Open();
    for (int i = 0; i < query->FieldCount(); ++i) {
      const std::string name = rtl::UpperCase(query->FieldName(i));
      // Joined results can repeat a column name; the first position is kept.
      if (names.IndexOf(name) < 0) names.Add(name);
    }
    query->Close();
  } catch (...) {
    // The rollback comes before the rethrow, so the caller gets the original error with no
    // transaction left open.
    if (query->InTransaction()) query->Rollback();
    throw;
  }
  // Closing the query may already have ended the transaction.
  if (query->InTransaction()) query->Rollback();
  return names;
}

bool TQVRptConvertReportsExec::Converts(const std::string& template_file) const {
  const double version = ConvertTemplateVersion(template_file);
  // An unreadable version is 0 and counts as old. With `CheckVersion` set, 10.5 and 0 are
  // converted and 11 is not; without it every version is.
  return !(version != 0 && version >= 11 && CheckVersion);
}

void TQVRptConvertReportsExec::ConvertGraveReports(zin::reports::Report& report,
                                                   const std::string& template_file) const {
  if (!Converts(template_file)) return;
  ConvertBand(report.title, *this);
  ConvertBand(report.page_header, *this);
  // Each group carries its own header and footer, and either may be absent; `ConvertBand` skips
  // those.
  for (zin::reports::Group& group : report.groups) {
    ConvertBand(group.header, *this);
    ConvertBand(group.footer, *this);
  }
  ConvertBand(report.detail, *this);
  ConvertBand(report.summary, *this);
  ConvertBand(report.page_footer, *this);
}

TQVRptUDFExec::TQVRptUDFExec()
    : UDFLabels(&FOwnLabels), UDFValues(&FOwnValues), FilterList(&FOwnFilters) {}

namespace {

// "Color" becomes "Color:", while "Color:" and an empty label stay as they are.
std::string UdfLabel(const std::string& label) {
  if (label.empty() || label.ends_with(':')) return label;
  return label + ":";
}

}  // namespace

void TQVRptUDFExec::Execute() const {
  if (ReportFilters == nullptr || UDFLabels == nullptr || UDFValues == nullptr) return;
  for (const char* kind : {"UDA", "UDN"}) {
    // With the default bounds 1 and 4 this adds UDA1 to UDA4, then UDN1 to UDN4. The same key
    // finds the label in one list and the value in the other.
    for (int n = LowVal; n <= HighVal; ++n) {
      const std::string key = kind + std::to_string(n);
      ReportFilters->AddLineToFilter(UdfLabel(UDFLabels->Values(key)), UDFValues->Values(key));
    }
  }
  for (int n = LowVal; n <= HighVal; ++n) {
    const std::string number = std::to_string(n);
    const std::string begin = UDFValues->Values("BEGINDATE" + number);
    const std::string end = UDFValues->Values("ENDDATE" + number);
    // Skipped only when both ends are blank; the joined " to " would otherwise print as a
    // criterion.
    if (rtl::Trim(begin + end).empty()) continue;
    ReportFilters->AddLineToFilter(UdfLabel(UDFLabels->Values("UDD" + number)),
                                   begin + " to " + end);
  }
}

}  // namespace cem::reports

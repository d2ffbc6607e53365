/*
 * Adds sales totals per cemetery, and per purchase and care plan within it, to a report on graves.
 * Four in-memory tables are declared in the constructor. A load first runs the inherited one, then
 * calls a stored procedure with the run's search criteria, keeps its rows in a hidden table and
 * folds them into one master and two plan tables. These are later added to the report's pipelines
 * after the inherited ones. Once the template is loaded, the grave lines can be switched off so
 * that only the totals print.
 */
#include "cem/reports/QVRptSalesFinancialExecUnit.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "commons/ibexpress/ZinIbxRowQuery.h"
#include "commons/reports/ReportModel.h"
#include "commons/reports/ZinRptMainCommonDataUnit.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

namespace {

// A null amount comes back as a currency zero, so callers can store or add the result without a
// null test of their own.
rtl::Variant SalesAmount(const zin::reports::TZinMemTable& table, std::size_t row,
                         const char* field) {
  const rtl::Variant value = table.GetValue(row, field);
  return value.IsNull() ? rtl::Variant(rtl::Currency()) : rtl::Variant(value.AsCurrency());
}

// The page header's captions of the grave lines' columns, and the rule under
// them, in the shipped template.
constexpr std::string_view kGraveColumnCaptions[] = {
    "LocationCaption", "DeedCaption", "CertificateCaption", "StatusCaption",
    "PriceCaption",    "CareCaption", "CaptionLine"};

}  // namespace

TQVRptSalesFinancialExec::TQVRptSalesFinancialExec(const std::string& report_file_name,
                                                   TStorage* store)
    : TQVRptCemPlotExec(report_file_name, store) {
  SalesTables.NewQuery = zin::DatabaseRowQueries(Store());
  // Holds the procedure's rows as fetched. It is working data for ComputeSalesTotals, so it is
  // marked not visible, and its fields are set only when the query's columns are known.
  zin::reports::TZINRtmTable& totals = SalesTables.Add("Totals", nullptr);
  totals.Name = "ppTotals";
  totals.Visible = false;
  auto add = [&](const char* user_name) -> zin::reports::TZinMemTable& {
    zin::reports::TZINRtmTable& table = SalesTables.AddKbMemTable(user_name);
    table.Name = std::string("pp") + user_name;
    table.SkipWhenNoRecords = false;
    return table.Data();
  };
  zin::reports::TZinMemTable& master = add("Master");
  master.SetFields({"CemeteryCode", "CemeteryName", "NbrLocations", "NbrDeeds", "NbrCerts",
                    "PurchasePriceTotal", "PCareTotal", "ReportNotation", "DetailTotalsBoth"});
  // One row per cemetery is expected here; ComputeSalesTotals locates by the same field before it
  // appends.
  master.SetIndex("idxCemCode", {"CemeteryCode"}, {});
  for (const char* name : {"PurchasePlan", "PerpetualCare"}) {
    zin::reports::TZinMemTable& plans = add(name);
    plans.SetFields({"CemeteryCode", "Code", "CodeNbr", "CodeOrder", "Name", "NbrOfDeeds",
                     "NbrOfCerts", "Amount", "PctOfTotal"});
    plans.SetIndex("idxMain", {"CemeteryCode", "Code", "CodeNbr", "CodeOrder"}, {});
  }
}

bool TQVRptSalesFinancialExec::AssignReportProperties() {
  return AssignReportPropertiesWithOptions(ReportOptions);
}

void TQVRptSalesFinancialExec::AssignReportParameters() {
  AssignReportParametersWithOptions(ReportOptions);
}

// The totals are computed on every load, after the inherited packets, so a re-run with new
// criteria refreshes them too.
void TQVRptSalesFinancialExec::LoadReportPackets() {
  TQVRptCemPlotExec::LoadReportPackets();
  ComputeSalesTotals();
}

void TQVRptSalesFinancialExec::ComputeSalesTotals() {
  std::string where, join;
  OutputOptions.SearchCriteria.GetWhereAndJoin("cemplot", where, join, true);
  // Bound as parameters: the texts go to the procedure, never into this SQL.
  zin::reports::TZinMemTable& totals = SalesTables.TableByUserName("Totals").Data();
  {
    const std::unique_ptr<zin::RowQuery> source = zin::NewStoreRowQuery(Store());
    source->SetParamCheck(true);
    source->SetSQL("Select * from QV_RPT_SALES_TOTALS_EXEC(:WhereSQL, :JoinSQL)");
    source->SetParamTextByName("wheresql", where);
    source->SetParamTextByName("joinsql", join);
    source->StartTransaction();
    source->Open();
    totals.Clear();
    // The columns are taken from the result itself, so the table follows whatever the procedure
    // returns. The code below still relies on certain names, such as CEMETERYCODE and AMOUNT.
    std::vector<std::string> fields;
    for (int i = 0; i < source->FieldCount(); ++i) fields.push_back(source->FieldName(i));
    totals.SetFields(fields);
    for (; !source->Eof(); source->Next()) {
      const std::size_t row = totals.Append();
      for (int i = 0; i < source->FieldCount(); ++i)
        totals.SetValue(row, fields[static_cast<std::size_t>(i)], source->Value(i));
    }
    source->Close();
    if (source->InTransaction()) source->Commit();
  }

  zin::reports::TZinMemTable& master = SalesTables.TableByUserName("Master").Data();
  zin::reports::TZinMemTable& purchase = SalesTables.TableByUserName("PurchasePlan").Data();
  zin::reports::TZinMemTable& care = SalesTables.TableByUserName("PerpetualCare").Data();
  // The plan amounts below are added to what a row already holds, so rows left from an earlier
  // load would be counted twice.
  master.EmptyTable();
  purchase.EmptyTable();
  care.EmptyTable();
  const std::string detail_totals_both = DetailTotalsBoth(ReportOptions);
  const std::vector<std::size_t> rows = totals.RowsInOrder();
  const int count = static_cast<int>(rows.size());
  const char* const stage = "Calculating Totals, do not disturb...";
  StepStage(stage, 0, count);
  int done = 0;
  // The step for 0 was reported before the loop and its answer is not used, so the first row is
  // always handled. With 5 rows, a cancel noticed when done is 2 leaves the first two in the
  // totals.
  for (std::size_t row : rows) {
    // Cancel stops the totals with the rows so far.
    if (done > 0 && !StepStage(stage, done, count)) break;
    ++done;
    const rtl::Variant code = totals.GetValue(row, "CEMETERYCODE");
    std::size_t m;
    // Several result rows can carry the same cemetery. The master fields are overwritten, not
    // summed: two rows that both say 12 deeds leave 12, not 24.
    if (auto found = master.Locate({"CemeteryCode"}, {code})) {
      m = *found;
    } else {
      m = master.Append();
    }
    master.SetValue(m, "CemeteryCode", code);
    master.SetValue(m, "CemeteryName", totals.GetValue(row, "CEMETERYNAME"));
    // The result's columns bear the same names in upper case, so "NbrDeeds" is read from
    // "NBRDEEDS".
    for (const char* field : {"NbrDeeds", "NbrCerts", "NbrLocations"})
      master.SetValue(m, field, totals.GetValue(row, rtl::UpperCase(field)));
    master.SetValue(m, "ReportNotation", rtl::Variant(ReportOptions.ReportNotation));
    master.SetValue(m, "DetailTotalsBoth", rtl::Variant(detail_totals_both));
    master.SetValue(m, "PurchasePriceTotal", SalesAmount(totals, row, "PURCHASEPRICETOTAL"));
    master.SetValue(m, "PCareTotal", SalesAmount(totals, row, "PCARETOTAL"));

    const std::string kind = rtl::UpperCase(rtl::Trim(rtl::VarToStr(totals.GetValue(row, "CODE"))));
    // A row with any other code, or none, has already updated the master row and adds nothing to
    // the plans.
    if (kind != "PURCHPLAN" && kind != "PERPCARE") continue;
    zin::reports::TZinMemTable& plans = kind == "PURCHPLAN" ? purchase : care;
    const rtl::Variant name = totals.GetValue(row, "NAME");
    std::size_t p;
    // Plans merge by cemetery and name only. Rows of the same name with different CodeNbr or
    // CodeOrder share one line, which keeps the numbers of the last row.
    if (auto found = plans.Locate({"CemeteryCode", "Name"}, {code, name})) {
      p = *found;
    } else {
      p = plans.Append();
      // A new row needs these zeros because the sums below read the stored value back without a
      // null test; only the incoming values are tested.
      plans.SetValue(p, "NbrOfDeeds", rtl::Variant(std::int64_t{0}));
      plans.SetValue(p, "NbrOfCerts", rtl::Variant(std::int64_t{0}));
      plans.SetValue(p, "Amount", rtl::Variant(rtl::Currency()));
      plans.SetValue(p, "PctOfTotal", rtl::Variant(0.0));
    }
    plans.SetValue(p, "CemeteryCode", code);
    plans.SetValue(p, "Code", rtl::Variant(kind));
    plans.SetValue(p, "CodeNbr", totals.GetValue(row, "CODENBR"));
    plans.SetValue(p, "CodeOrder", totals.GetValue(row, "CODEORDER"));
    plans.SetValue(p, "Name", name);
    auto add_count = [&](const char* field, const char* source_field) {
      const rtl::Variant value = totals.GetValue(row, source_field);
      plans.SetValue(p, field,
                     rtl::Variant(plans.GetValue(p, field).AsInt64() +
                                  (value.IsNull() ? 0 : value.AsInt64())));
    };
    add_count("NbrOfDeeds", "NBROFDEEDS");
    add_count("NbrOfCerts", "NBROFCERTS");
    // Amounts accumulate: 100.00 and then 50.00 under one name give 150.00, and a null adds
    // nothing.
    plans.SetValue(p, "Amount",
                   rtl::Variant(plans.GetValue(p, "Amount").AsCurrency() +
                                SalesAmount(totals, row, "AMOUNT").AsCurrency()));
    const rtl::Variant pct = totals.GetValue(row, "PCTOFTOTAL");
    // The shares are summed as delivered, not recomputed from the amounts: 12.5 and 7.5 become 20.
    plans.SetValue(p, "PctOfTotal",
                   rtl::Variant(plans.GetValue(p, "PctOfTotal").AsDouble() +
                                (pct.IsNull() ? 0.0 : pct.AsDouble())));
  }
}

// Only the value "T" hides the detail band; for any other the template stays as the inherited step
// left it. The change is made to the loaded report, not to the template file.
void TQVRptSalesFinancialExec::AfterTemplateLoad(zin::reports::Report& report) {
  TQVRptCemPlotExec::AfterTemplateLoad(report);
  if (DetailTotalsBoth(ReportOptions) != "T") return;
  if (report.detail) report.detail->visible = false;
  // Without the grave lines their column captions would head nothing.
  if (report.page_header) {
    // Captions are matched by exact, case-sensitive name among the header's own components, so one
    // renamed in a customised template stays on the page.
    for (zin::reports::Component& component : report.page_header->components) {
      if (std::find(std::begin(kGraveColumnCaptions), std::end(kGraveColumnCaptions),
                    component.name) != std::end(kGraveColumnCaptions))
        component.visible = false;
    }
  }
}

// The tables stay members of this executor, which must therefore outlive the use of the set.
void TQVRptSalesFinancialExec::AddReportPipelines(zin::reports::PipelineSet& pipelines) {
  TQVRptCemPlotExec::AddReportPipelines(pipelines);
  SalesTables.AddVisibleTo(pipelines);
}

}  // namespace cem::reports

/*
 * A load runs through LoadReportData: the SQL is built and the rows are counted, the parameters
 * are assigned, the rows are copied packet by packet into FReportTable, and that table is offered
 * as a pipeline. One borrowed query serves both the count and the rows, so its SQL and parameters
 * are set anew for the second use. The query must be set before a load, because the build, count
 * and copy steps use it without a null test. A cancel is carried in ReportFinished, while failures
 * travel as exceptions.
 */
#include "cem/reports/ZinRptMainCommonExecUnit.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "commons/ddl/ZinRowQuery.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

TZinMainCommonExec::TZinMainCommonExec(const std::string& report_file_name,
                                       const std::string& report_user_name,
                                       const std::string& report_pipeline_name)
    : TQVReportExecutor(report_file_name),
      FReportTable(report_user_name),
      FReportPipelineName(rtl::Trim(report_pipeline_name).empty() ? "ppDBReport"
                                                                  : report_pipeline_name) {
  // The data set works on the member table, so both must live as long as the executor.
  FReportDataSet.SetDataSet(&FReportTable);
  // A blank or missing template file is no error here; FieldList then stays empty.
  if (!report_file_name.empty() && rtl::FileExists(report_file_name))
    ReadTemplateDataFields(report_file_name, FieldList);
}

TZinMainCommonExec::~TZinMainCommonExec() = default;

void TZinMainCommonExec::SetReportQuery(zin::RowQuery* query) { FQuery = query; }

void TZinMainCommonExec::SetReportUserName(const std::string& user_name) {
  // The name is only stored here. The base AssignReportParameters applies it, so an override that
  // does not call the base leaves the pipeline's name as it was.
  FPendingUserName = user_name;
}

int TZinMainCommonExec::PacketSizeFor(int record_count) {
  // With the default rounding mode, 500 rows give 2.5 and so 2, 700 give 3.5 and so 4, and 12,000
  // give 60. A count of 0 gives 1.
  const double size = std::nearbyint(static_cast<double>(record_count) / 200.0);
  return size < 1 ? 1 : static_cast<int>(size);
}

std::string TZinMainCommonExec::TraceQuerySQL(const std::string& prefix) {
  std::string text = FQuery != nullptr ? FQuery->SQL() : std::string();
  // The values go into a copy of the text; the query keeps its own SQL and parameters. Without a
  // query the line is just the prefix.
  if (FQuery != nullptr) {
    for (int i = 0; i < FQuery->ParamCount(); ++i) {
      const rtl::Variant param = FQuery->ParamValue(i);
      std::string value;
      if (param.IsNull())
        value = "null";
      else if (param.VarType() == rtl::TVarType::varString)
        // A literal as SQL writes it, so that the line runs as it stands.
        value = rtl::QuotedStr(param.AsString());
      else
        value = rtl::VarToStr(param);
      text = rtl::StringReplace(text, ":" + FQuery->ParamName(i), value,
                                rtl::rfReplaceAll | rtl::rfIgnoreCase);
    }
  }
  const std::string line = prefix + rtl::TrimRight(text);
  zin::DebugTrace(line, 0);
  return line;
}

void TZinMainCommonExec::RestartTransaction() {
  if (FQuery == nullptr) return;
  // An open transaction is committed before the next one starts, so work pending on the query's
  // transaction is kept, not rolled back.
  if (FQuery->InTransaction()) FQuery->Commit();
  FQuery->StartTransaction();
}

void TZinMainCommonExec::CommitTransaction() {
  if (FQuery != nullptr && FQuery->InTransaction()) FQuery->Commit();
}

void TZinMainCommonExec::BuildReportSQL() {
  ColumnSelectList = "*";
  RestartTransaction();
  // A complete SQL text wins over the procedure. Otherwise a procedure P with the list ":A, :B"
  // gives "Select * from P(:A, :B) ", and a blank list leaves out the brackets.
  if (!rtl::Trim(QuerySQL).empty())
    FRowSQL = QuerySQL;
  else if (!rtl::Trim(ParameterList).empty())
    FRowSQL = "Select " + ColumnSelectList + " from " + ProcedureName + "(" + ParameterList + ") ";
  else
    FRowSQL = "Select " + ColumnSelectList + " from " + ProcedureName;
  // The count has to come before the row SQL is set: it runs on the same query and leaves its SQL
  // empty.
  ReportRecordCount = CountReportRecords();
  FQuery->Close();
  FQuery->SetSQL(FRowSQL);
}

int TZinMainCommonExec::CountReportRecords() {
  RestartTransaction();
  int count = 0;
  try {
    std::string sql = RecordCountQuerySQL;
    if (rtl::Trim(sql).empty()) {
      sql = !rtl::Trim(ParameterList).empty()
                ? "Select " + CountColumn + " from " + ProcedureName + "(" + ParameterList + ") "
                : "Select " + CountColumn + " from " + ProcedureName + " ";
    }
    FQuery->Close();
    FQuery->SetSQL(sql);
    // This virtual call runs for the count and again for the rows, so an override must suit both
    // SQL texts and bear being called twice.
    AssignReportParameters();
    TraceQuerySQL("RecCountSQL = ");
    FQuery->Open();
    count = FQuery->Eof() ? 0 : FQuery->AsInteger(0);
    FQuery->Close();
    FQuery->SetSQL("");
  } catch (...) {
    // A failed count closes the query and ends its transaction before the exception goes on to the
    // caller.
    FQuery->Close();
    CommitTransaction();
    throw;
  }
  CommitTransaction();
  return count;
}

void TZinMainCommonExec::AssignReportParameters() {
  FQuery->ClearParams();
  // Once renamed, the table no longer matches "DBREPORT", so the second call in a load changes
  // nothing.
  if (!FPendingUserName.empty() && FReportTable.UserName() == "DBREPORT")
    FReportTable.SetUserName(FPendingUserName);
}

void TZinMainCommonExec::LoadReportPackets() {
  TraceQuerySQL("AddSQL = ");
  FReportDataSet.ReadOnly = false;
  FReportDataSet.PacketRecords = 0;
  // The guard makes the data set read-only again on every way out, including the exceptions thrown
  // below.
  struct ReadOnlyAgain {
    zin::reports::TZinRptMainDataSet& buffer;
    ~ReadOnlyAgain() { buffer.ReadOnly = true; }
  } read_only_again{FReportDataSet};
  // The index is built before any row is copied. Missing order fields raise here, ahead of
  // EmptyTable, so the rows of an earlier load are still in the table then.
  if (!AllowNoOrderByIndex) {
    if (rtl::Trim(OrderFields).empty())
      throw rtl::EAssertionFailed("No FOrderFields for unit: " + ClassName());
    FReportDataSet.BuildOrderByIndex(OrderFields);
  }
  FReportTable.EmptyTable();
  // The count came from the same procedure a moment ago; a guess only, so a
  // wild one reserves no more than a modest table.
  constexpr int kMostRowsReserved = 1 << 20;
  if (ReportRecordCount > 0)
    FReportTable.Reserve(static_cast<std::size_t>(std::min(ReportRecordCount, kMostRowsReserved)));
  FIsEmpty = true;
  FReportDataSet.PacketRecords = PacketSizeFor(ReportRecordCount);
  ReportFinished = true;
  try {
    // This first step reports 0 rows; a cancel here skips the copy loop altogether.
    if (OnProgress && !OnProgress(0, ReportRecordCount)) ReportFinished = false;
    // A new source every load: the buffer remembers the first it is given.
    zin::reports::TZinRptMainDataSet buffer;
    buffer.SetDataSet(&FReportTable);
    buffer.OnCustomFields = FReportDataSet.OnCustomFields;
    buffer.OnCustomDataLoad = FReportDataSet.OnCustomDataLoad;
    buffer.PacketRecords = FReportDataSet.PacketRecords;
    while (ReportFinished && !buffer.GetPacket(FQuery)) {
      if (buffer.PacketNbr() == 0 && OnProgress &&
          !OnProgress(static_cast<int>(FReportTable.RecordCount()), ReportRecordCount)) {
        // A cancel keeps the rows copied so far, and the steps after the loop still run: detail
        // tables open, the query closes and the transaction is committed.
        ReportFinished = false;
        break;
      }
      buffer.GetNextPacket();
    }
    // The local buffer ends with this block, so its record number is handed to the lasting data
    // set.
    FReportDataSet.RecNbr = buffer.RecNbr;
  } catch (const std::bad_alloc&) {
    throw zin::EZinRTMOutofMemoryError("out of memory");
  } catch (const rtl::Exception& e) {
    // Memory failures that arrive as a general exception are known only by their message, in any
    // case. They become the same type as bad_alloc; other exceptions pass unchanged.
    if (rtl::LowerCase(e.what()).find("out of memory") != std::string::npos)
      throw zin::EZinRTMOutofMemoryError(e.what());
    throw;
  }
  // The rows decide, not the count: a count taken before a change of the
  // data must not print an empty row or hide a real one.
  FIsEmpty = FReportTable.RecordCount() == 0;
  // Detail tables are opened before the query is closed and its transaction committed, so an
  // override can still use both.
  OpenDetailTables();
  FQuery->Close();
  CommitTransaction();
}

bool TZinMainCommonExec::LoadReportData(zin::reports::PipelineSet& pipelines) {
  // The filter lines are copied before the hook runs, so changes the hook makes to FltList do not
  // show in FilterFormList.
  FilterFormList.Assign(FltList);
  if (OnBeforeSetParameters) OnBeforeSetParameters();
  BuildReportSQL();
  AssignReportParameters();
  LoadReportPackets();
  // The pipelines are added after a cancelled load too; the caller learns of the cancel from the
  // result alone.
  pipelines.Add(FReportTable);
  AddReportPipelines(pipelines);
  return ReportFinished;
}

void TZinMainCommonExec::AddReportPipelines(zin::reports::PipelineSet&) {}

}  // namespace cem::reports

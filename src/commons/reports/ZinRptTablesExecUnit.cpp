#include "commons/reports/ZinRptTablesExecUnit.h"

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/reports/ReportModel.h"
#include "rtl/SysUtils.h"

namespace zin::reports {

TZINRtmTable::TZINRtmTable(Kind kind, const std::string& user_name, const TZinMemTable* master,
                           ibx::TIBDatabase* database)
    : Name("ppDB" + user_name),
      FKind(kind),
      FMaster(master),
      FDatabase(database),
      FTable(user_name) {}

TZINRtmTable::~TZINRtmTable() = default;

void TZINRtmTable::SQLAdd(const std::string& sql) {
  if (FKind != Kind::Query) return;
  Visible = true;
  FSQL = sql;
  FTable.Clear();
  if (FDatabase == nullptr) throw EReportError("Report Table " + UserName() + " has no database");
  ibx::TIBTransaction transaction(FDatabase);
  ibx::TIBQuery query(FDatabase);
  query.SetTransaction(&transaction);
  query.SetParamCheck(true);
  query.SQL().Add(sql);
  ibx::TIBParams& params = query.Params();
  const bool on_master = FMaster != nullptr && FMaster->RecNo < FMaster->RecordCount();
  for (int i = 0; i < params.Count(); ++i) {
    ibx::TIBParam& param = params[i];
    const auto field = on_master ? FMaster->FieldIndex(param.Name()) : std::nullopt;
    param.SetValue(field ? VariantToSqlValue(FMaster->Value(FMaster->RecNo, *field))
                         : ibx::SqlValue());
  }
  transaction.StartTransaction();
  TZinRptMainDataSet buffer;
  buffer.SetDataSet(&FTable);
  try {
    while (!buffer.GetPacket(&query)) buffer.GetNextPacket();
  } catch (...) {
    FTable.Clear();
    throw;
  }
  query.Close();
  if (transaction.InTransaction()) transaction.Commit();
}

TZINRtmTable& TZINRtmTables::Add(const std::string& user_name, const TZinMemTable* master) {
  FTables.push_back(
      std::make_unique<TZINRtmTable>(TZINRtmTable::Kind::Query, user_name, master, Database));
  return *FTables.back();
}

TZINRtmTable& TZINRtmTables::AddMemTable(const std::string& user_name) {
  FTables.push_back(
      std::make_unique<TZINRtmTable>(TZINRtmTable::Kind::Mem, user_name, nullptr, Database));
  return *FTables.back();
}

TZINRtmTable& TZINRtmTables::AddKbMemTable(const std::string& user_name) {
  FTables.push_back(
      std::make_unique<TZINRtmTable>(TZINRtmTable::Kind::KbMem, user_name, nullptr, Database));
  return *FTables.back();
}

TZINRtmTable& TZINRtmTables::TableByUserName(const std::string& user_name) {
  const std::string wanted = rtl::UpperCase(rtl::Trim(user_name));
  for (const auto& table : FTables)
    if (rtl::UpperCase(rtl::Trim(table->UserName())) == wanted) return *table;
  throw EReportError("Report Table " + user_name + " not found");
}

void TZINRtmTables::AddVisibleTo(PipelineSet& pipelines) const {
  for (const auto& table : FTables)
    if (table->Visible) pipelines.Add(table->Data());
}

}  // namespace zin::reports

/*
 * Fills a report's extra tables from SQL and finds them again by user name. A query table maps the
 * statement's parameters to master columns by name, runs it for each distinct set of values,
 * appends all results to one memory table and finally records which rows belong to which master
 * row. The master must therefore hold its rows, in their final order, before the SQL is given. The
 * list owns its tables through pointers, so references handed out stay valid while it grows.
 */
#include "commons/reports/ZinRptTablesExecUnit.h"

#include <map>
#include <optional>
#include <utility>

#include "commons/reports/ReportModel.h"
#include "rtl/SysUtils.h"

namespace zin::reports {

TZINRtmTable::TZINRtmTable(Kind kind, const std::string& user_name, const TZinMemTable* master,
                           RowQueryMaker new_query)
    : Name("ppDB" + user_name),
      FKind(kind),
      FMaster(master),
      FNewQuery(std::move(new_query)),
      FTable(user_name) {}

TZINRtmTable::~TZINRtmTable() = default;

namespace {

// Copies the open query's rows into `table`, giving it the query's fields
// first when it has none; returns the positions of the rows appended.
// `fields` maps each query column to the table field it fills; filled on the
// first call and kept, so that a query run for every master record resolves
// its columns by name only once.
std::vector<std::size_t> AppendRows(RowQuery& query, TZinMemTable& table,
                                    std::vector<std::optional<std::size_t>>& fields) {
  if (table.FieldNames().empty()) {
    std::vector<std::string> names;
    for (int i = 0; i < query.FieldCount(); ++i) names.push_back(query.FieldName(i));
    table.SetFields(std::move(names));
    fields.clear();
  }
  // The map is empty on the first run, which resolves the names; later runs find it at full size
  // and skip this.
  if (fields.size() != static_cast<std::size_t>(query.FieldCount())) {
    fields.clear();
    for (int i = 0; i < query.FieldCount(); ++i)
      fields.push_back(table.FieldIndex(query.FieldName(i)));
  }
  std::vector<std::size_t> appended;
  for (; !query.Eof(); query.Next()) {
    const std::size_t row = table.Append();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i]) table.SetValueAt(row, *fields[i], query.Value(static_cast<int>(i)));
    }
    appended.push_back(row);
  }
  return appended;
}

// Parameter values as a map key: the kind keeps 1 and '1' (and null and '')
// apart.
std::string ParameterKey(const std::vector<rtl::Variant>& values) {
  std::string key;
  for (const rtl::Variant& value : values) {
    key += std::to_string(static_cast<int>(value.VarType()));
    key += ':';
    key += rtl::VarToStr(value);
    // Marks where one value's text stops and the kind of the next begins.
    key += '\x1f';
  }
  return key;
}

}  // namespace

// Tables of the other kinds ignore the call and keep their rows.
void TZINRtmTable::SQLAdd(const std::string& sql) {
  if (FKind != Kind::Query) return;
  Visible = true;
  FSQL = sql;
  // This also drops any index, so rows stay in the order appended and the handles AppendRows
  // returns equal the record numbers the master link has to list.
  FTable.Clear();
  if (!FNewQuery) throw EReportError("Report Table " + UserName() + " has no database");
  const std::unique_ptr<RowQuery> made = FNewQuery();
  RowQuery& query = *made;
  query.SetParamCheck(true);
  query.SetSQL(sql);
  const int param_count = query.ParamCount();
  // The master's column behind each parameter; none reads null.
  std::vector<std::optional<std::size_t>> columns;
  for (int i = 0; i < param_count; ++i)
    columns.push_back(FMaster ? FMaster->FieldIndex(query.ParamName(i)) : std::nullopt);
  std::vector<std::optional<std::size_t>> fields;  // query column to table field
  const auto run = [&](const std::vector<rtl::Variant>& values) {
    for (int i = 0; i < param_count; ++i) query.SetParam(i, values[static_cast<std::size_t>(i)]);
    // The first run starts the transaction and later runs reuse it while it is open; the commit
    // waits until all rows are read.
    if (!query.InTransaction()) query.StartTransaction();
    query.Open();
    std::vector<std::size_t> rows = AppendRows(query, FTable, fields);
    query.Close();
    return rows;
  };
  try {
    const std::size_t masters = FMaster ? FMaster->RecordCount() : 0;
    if (masters == 0) {
      // Even a run that finds no row gives the table its field names.
      run(std::vector<rtl::Variant>(columns.size()));
      // A master without rows can own no details, so what the null parameters matched is removed.
      // The link is set after EmptyTable, which would drop it.
      if (FMaster != nullptr) {
        FTable.EmptyTable();
        FTable.SetMaster(FMaster, {});
      }
    } else {
      std::vector<std::vector<std::size_t>> records_of(masters);
      std::map<std::string, std::size_t> read_for;  // parameter values, first master row
      std::vector<rtl::Variant> values(columns.size());
      for (std::size_t master = 0; master < masters; ++master) {
        for (std::size_t i = 0; i < columns.size(); ++i)
          values[i] = columns[i] ? FMaster->Value(master, *columns[i]) : rtl::Variant();
        // Masters with codes 7, 7, 9 run the statement twice: the second finds the entry of master
        // 0 and copies its list, which is already filled because entries point to earlier masters.
        // A statement without parameters has the same empty key throughout, so one run serves
        // every master.
        const auto [known, added] = read_for.try_emplace(ParameterKey(values), master);
        records_of[master] = added ? run(values) : records_of[known->second];
      }
      // Set after the last run, because giving the table its fields during the first one drops any
      // link.
      FTable.SetMaster(FMaster, std::move(records_of));
    }
  } catch (...) {
    // Rows from the runs before the failing one go too, so no partly read table remains.
    FTable.Clear();
    throw;
  }
  if (query.InTransaction()) query.Commit();
}

// The table takes its own copy of NewQuery, so assigning another one later does not reach tables
// already added.
TZINRtmTable& TZINRtmTables::Add(const std::string& user_name, const TZinMemTable* master) {
  FTables.push_back(
      std::make_unique<TZINRtmTable>(TZINRtmTable::Kind::Query, user_name, master, NewQuery));
  return *FTables.back();
}

TZINRtmTable& TZINRtmTables::AddMemTable(const std::string& user_name) {
  FTables.push_back(
      std::make_unique<TZINRtmTable>(TZINRtmTable::Kind::Mem, user_name, nullptr, NewQuery));
  return *FTables.back();
}

TZINRtmTable& TZINRtmTables::AddKbMemTable(const std::string& user_name) {
  FTables.push_back(
      std::make_unique<TZINRtmTable>(TZINRtmTable::Kind::KbMem, user_name, nullptr, NewQuery));
  return *FTables.back();
}

TZINRtmTable& TZINRtmTables::TableByUserName(const std::string& user_name) {
  const std::string wanted = rtl::UpperCase(rtl::Trim(user_name));
  for (const auto& table : FTables)
    if (rtl::UpperCase(rtl::Trim(table->UserName())) == wanted) return *table;
  throw EReportError("Report Table " + user_name + " not found");
}

// Visible is tested at the time of this call, in the order the tables were added.
void TZINRtmTables::AddVisibleTo(PipelineSet& pipelines) const {
  for (const auto& table : FTables)
    if (table->Visible) pipelines.Add(table->Data());
}

}  // namespace zin::reports

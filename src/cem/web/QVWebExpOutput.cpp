#include "cem/web/QVWebExpOutput.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemplotWithMapjoinsStore.h"
#include "cem/ddl/ICemStoreHooks.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/web/ExportStop.h"
#include "cem/web/NarrowedSelect.h"
#include "cem/web/ScriptFileWriter.h"
#include "cem/web/WebExportPasses.h"
#include "cem/web/WebModels.h"
#include "cem/web/WebRowReader.h"
#include "commons/ddl/ColumnReader.h"
#include "commons/ddl/NullableFields.h"
#include "commons/ddl/TableEnumerator.h"
#include "commons/ddl/TableFinders.h"
#include "commons/ddl/TableModels.h"
#include "commons/ddl/TableSql.h"
#include "commons/ddl/ZinBlankDate.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBField.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinTypInfo.h"
#include "rtl/BuildVersion.h"
#include "rtl/ClassInfo.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// The store's finders of a table, with the table's installed entry class.
TableFinders FindersOf(TStorage& store, const TableDescriptor& table) {
  return TableFinders(store, store, table, store.EntryClass(table));
}

const TableDescriptor& NeedTable(const TStorage& store, std::string_view name) {
  const TableDescriptor* table = store.FindTable(name);
  if (table == nullptr) {
    throw rtl::Exception(fmt::format("The data store has no table {}", name));
  }
  return *table;
}

void AppendInt(std::string& out, std::int64_t value) {
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  out.append(digits, end);
}

// Whether two property names are the same, letter case and underscores aside.
bool SameFlatName(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  for (;; ++i, ++j) {
    while (i < a.size() && a[i] == '_') ++i;
    while (j < b.size() && b[j] == '_') ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[j]))) {
      return false;
    }
  }
}

// While a statement other than `lines` is prepared and opened on `database`,
// its trace shows `lines` in its place; Done traces them once the statement
// runs.
class TracedAs {
 public:
  TracedAs(ibx::TIBDatabase& database, const std::vector<std::string>& lines)
      : database_(database), flags_(database.TraceFlags()) {
    rtl::TStringList text;
    for (const std::string& line : lines) text.Add(line);
    text_ = rtl::TrimRight(text.Text());
    database_.SetTraceFlags(flags_ & ~(ibx::tfQPrepare | ibx::tfQExecute));
  }
  ~TracedAs() { database_.SetTraceFlags(flags_); }
  TracedAs(const TracedAs&) = delete;
  TracedAs& operator=(const TracedAs&) = delete;

  void Done() {
    database_.SetTraceFlags(flags_);
    database_.Trace(ibx::tfQPrepare, "[Prepare] " + text_);
    database_.Trace(ibx::tfQExecute, "[Execute] " + text_);
  }

 private:
  ibx::TIBDatabase& database_;
  ibx::TTraceFlags flags_;
  std::string text_;
};

}  // namespace

TQVWebExport::TQVWebExport(TStorage& store)
    : FStorage(store), FExportSinceDate(zin::GlobalBlankDate().BlankDateAsDate()) {
  FTran = FStorage.GetNewTransaction();
  // The export's transaction carries the `_Del` deletions from the first
  // delete pass to the commit in SaveConfig: it must not end when a query
  // closes, nor after a while of idling during a long insert pass.
  FTran->SetAutoStopAction(ibx::TAutoStopAction::saNone);
  FTran->SetIdleTimer(0);
  FQuery = FStorage.GetNewQuery(FTran.get());
  FDelQuery = FStorage.GetNewQuery(FTran.get());
}

TQVWebExport::~TQVWebExport() {
  FReadQuery.reset();
  FReadTran.reset();
  FReadDatabase.reset();
  FQuery.reset();
  FDelQuery.reset();
  try {
    if (FTran->InTransaction()) FTran->Rollback();
  } catch (const std::exception&) {
    // Nothing to do: the transaction's destructor rolls back what remains.
  }
  FWebExportFile.reset();
}

bool TQVWebExport::IsFullExport() const {
  return FExportSinceDate == zin::GlobalBlankDate().BlankDateAsDate();
}

bool TQVWebExport::LoadConfig() {
  FCEMOption = nullptr;
  FWebExportPath.clear();
  FExportSinceDate = zin::GlobalBlankDate().BlankDateAsDate();
  if (const TableDescriptor* options = FStorage.FindTable(table_names::kQvOptions)) {
    TableModels* rows = FindersOf(FStorage, *options).All();
    if (rows != nullptr && rows->Count() > 0) {
      FCEMOption = rows->GetItem(0);
      const ColumnValue path = FCEMOption->GetColumn(options->IndexOf("WEBEXPORTPATH"));
      FWebExportPath = std::get<std::string>(path);
      if (FWebExportPath == "n/a" || FWebExportPath == NullString) FWebExportPath.clear();
      FExportSinceDate =
          std::get<double>(FCEMOption->GetColumn(options->IndexOf("EXPORTSINCEDATE")));
    }
  }
  if (rtl::Trim(FWebExportPath).empty()) {
    throw rtl::Exception("Web Export Directory is blank.");
  }
  zin::CheckDirectoryExists(FWebExportPath);
  zin::AddTrailingBackslash(FWebExportPath);
  const std::string script = FWebExportPath + std::string(kWebExportFileName);
  // Read once, before the read snapshot of the passes is taken.
  FNewExportSinceDate = NextSinceDate();
  FWebExportFile = std::make_unique<ScriptFileWriter>(script);
  FIsOpen = true;
  return true;
}

rtl::TDateTime TQVWebExport::NextSinceDate() {
  // A row this run cannot see, because its transaction commits after the
  // passes' snapshot, carries a LASTEDITDATE no earlier than the start of
  // its transaction when the database stamps it, or no earlier than a day
  // before that when the client stamps it (new rows take the time they were
  // made in the working cache, before their save began). Its transaction is
  // either still active now, or starts after this moment: the next run
  // starts from the day of the oldest writing transaction active now, or
  // today, a day earlier. Rows exported twice are only written again.
  rtl::TDateTime oldest = rtl::DateOf(FStorage.CurrentDate());
  std::unique_ptr<ibx::TIBTransaction> transaction = FStorage.GetNewTransaction();
  transaction->Params().Add("read_committed");
  transaction->Params().Add("rec_version");
  transaction->Params().Add("read");
  std::unique_ptr<ibx::TIBQuery> query = FStorage.GetNewQuery(transaction.get());
  query->SetParamCheck(false);
  // Every transaction listed is still open, idle or running a statement.
  // The attachments of this run are left out: they write no exported rows.
  // A user who is not the database's administrator sees only his own
  // attachments here; the day's margin then has to do.
  query->SetSQLText(
      "select min(MON$TIMESTAMP) from MON$TRANSACTIONS "
      "where MON$READ_ONLY = 0 and MON$ATTACHMENT_ID <> current_connection");
  query->Open();
  if (!query->Fields(0).IsNull()) {
    oldest = std::min(oldest, rtl::DateOf(query->Fields(0).AsDateTime()));
  }
  query->Close();
  if (transaction->InTransaction()) transaction->Commit();
  return oldest - kClientStampLagDays;
}

void TQVWebExport::OutputBuildNumber() {
  FWebExportFile->WriteLine(fmt::format("--QVWebExp Build: {}.{}.{}.{}", rtl::build::kVersionMajor,
                                        rtl::build::kVersionMinor, rtl::build::kVersionRelease,
                                        rtl::build::kVersionBuild));
}

void TQVWebExport::TruncateDatabase() {
  if (!IsFullExport()) return;
  for (const std::string_view line : TruncateLines()) FWebExportFile->WriteLine(line);
}

void TQVWebExport::OpenReadConnection() {
  ibx::TIBDatabase& store_database = FStorage.Database();
  FReadDatabase = std::make_unique<ibx::TIBDatabase>();
  FReadDatabase->SetDatabaseName(store_database.DatabaseName());
  FReadDatabase->SetLoginPrompt(false);
  // The store's parameters (user and password) and character set choice.
  FReadDatabase->SetUseDatabaseCharset(store_database.UseDatabaseCharset());
  for (int i = 0; i < store_database.Params().Count(); ++i) {
    FReadDatabase->Params().Add(store_database.Params()[i]);
  }
  // A trace of the store sees what the passes read on this connection too.
  for (unsigned flag = 1; flag <= ibx::kAllTraceFlags; flag <<= 1) {
    if (store_database.Traces(static_cast<ibx::TTraceFlag>(flag))) {
      FReadDatabase->SetTraceFlags(store_database.TraceFlags());
      FReadDatabase->SetOnTrace([&store_database](ibx::TTraceFlag kind, const std::string& text) {
        store_database.Trace(kind, text);
      });
      break;
    }
  }
  FReadDatabase->Open();
  FReadTran = std::make_unique<ibx::TIBTransaction>(FReadDatabase.get());
  FReadTran->Params().Add("read");
  FReadTran->Params().Add("concurrency");
  FReadQuery = std::make_unique<ibx::TIBQuery>(FReadDatabase.get());
  FReadQuery->SetTransaction(FReadTran.get());
  FReadQuery->SetParamCheck(false);
}

void TQVWebExport::OutputFiles() {
  if (!FReadDatabase) OpenReadConnection();
  const std::vector<InsertPass>& passes = InsertPasses();
  for (std::size_t i = 0; i < passes.size(); ++i) {
    if (i == kPlotPassPosition) OutputPlotsWithMapjoins();
    OutputInserts(passes[i]);
  }
  OutputQvOccupantLinks();
  for (const DeletePass& pass : DeletePasses()) OutputDeletes(pass);
  OutputHiddenGraves();
  OutputOptions();
}

void TQVWebExport::UpdateCemCfLastEditDate() {
  FWebExportFile->WriteLine(
      "Update CemCf set LastEditDate = " + zin::SqlTimeStamp(FStorage.CurrentTimeStamp()) + ";");
}

void TQVWebExport::SaveConfig() {
  // The since date is stored on the export's own transaction, so that it
  // commits together with the `_Del` deletions or not at all.
  if (FCEMOption != nullptr) {
    RunQuery(*FDelQuery, std::string("update ") + table_names::kQvOptions +
                             " set EXPORTSINCEDATE = " + zin::SqlDate(FNewExportSinceDate));
  }
  ThrowIfExportStopRequested();
  // Published before the commit: once the deletions and the since date are
  // committed, the script that carries them must already be in place.
  FWebExportFile->Publish();
  FIsOpen = false;
  try {
    FTran->Commit();
  } catch (const rtl::Exception& error) {
    throw rtl::Exception(
        fmt::format("\"{}\" is complete, but the export could not be recorded ({}); the next run "
                    "exports the same changes again",
                    FWebExportFile->FinalPath(), error.Describe()));
  }
  if (FCEMOption != nullptr) {
    // The store's copy of the row follows the database; its pristine twin is
    // reset with it, so that this is no pending change.
    FindersOf(FStorage, FCEMOption->Table()).CacheReset({});
    FCEMOption = nullptr;
  }
}

std::string TQVWebExport::SinceText(std::string_view where_template) const {
  const std::string date = rtl::DateToStr(FExportSinceDate);
  std::string out;
  out.reserve(where_template.size() + date.size());
  for (std::size_t i = 0; i < where_template.size(); ++i) {
    if (where_template[i] == '%' && i + 1 < where_template.size()) {
      if (where_template[i + 1] == 's') {
        out += date;
        ++i;
        continue;
      }
      if (where_template[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += where_template[i];
  }
  return out;
}

ibx::TIBQuery& TQVWebExport::RunQuery(ibx::TIBQuery& query, const std::string& sql) {
  query.Close();
  query.SetSQLText(sql);
  query.ExecSQL();
  return query;
}

std::string TQVWebExport::BuildInsertHeader(std::string_view table_text,
                                            const rtl::ClassInfo& web_class) {
  const zin::TScalarQuery column_type = [this](const std::string& sql) {
    FQuery->Close();
    FQuery->SetSQLText(sql);
    FQuery->Open();
    int type = 0;
    if (!FQuery->Eof() && !FQuery->Fields(0).IsNull()) type = FQuery->Fields(0).AsInteger();
    FQuery->Close();
    return type;
  };
  zin::GetPropTypeList(web_class, &FFieldList, &column_type, table_text);
  columns_.clear();
  std::string header = "insert into " + std::string(table_text) + " (";
  for (int i = 0; i < FFieldList.Count(); ++i) {
    const std::string name = FFieldList.Names(i);
    const std::string word = FFieldList.ValueFromIndex(i);
    ValueWord kind = ValueWord::kUnknown;
    if (word == "INTEGER") kind = ValueWord::kInteger;
    if (word == "FLOAT") kind = ValueWord::kFloat;
    if (word == "DATE") kind = ValueWord::kDate;
    if (word == "STRING") kind = ValueWord::kString;
    if (i > 0) header += ',';
    header += name;
    columns_.emplace_back(name, kind);
  }
  header += ")";
  plan_class_ = nullptr;
  return header;
}

void TQVWebExport::PlanValues(const rtl::ClassInfo& row_class) {
  plan_.clear();
  for (const rtl::PropInfo& prop : row_class.Properties()) {
    if (prop.Kind() == rtl::PropKind::kUnknown) continue;
    for (const auto& [name, word] : columns_) {
      if (rtl::SameText(name, prop.Name())) {
        PlanEntry& entry = plan_.emplace_back();
        entry.prop = &prop;
        entry.word = word;
        break;
      }
    }
  }
  plan_class_ = &row_class;
}

namespace {

// The literal of an integer value: the NULL sentinel as NULL.
void AppendIntegerValue(std::string& out, std::int64_t number) {
  if (number == NullInteger) {
    out += "NULL";
  } else {
    AppendInt(out, number);
  }
}

// The literal of a text value. A NULL text column holds the NULL text (one
// character 0), which no SQL literal can carry: it is written as NULL.
void AppendTextValue(std::string& out, std::string_view text) {
  if (text == NullString) {
    out += "NULL";
  } else {
    TWebExportUtils::AppendSpecialCharacters(out, text);
  }
}

}  // namespace

void TQVWebExport::AppendDateValue(PlanEntry& entry, std::string& out, double date) {
  if (date != entry.last_date) {
    int year = 0, month = 0, day = 0;
    rtl::DecodeDate(date, year, month, day);
    // A value outside the calendar has no date text; its number is written.
    entry.last_date_text.clear();
    TWebExportUtils::AppendSpecialCharacters(
        entry.last_date_text, year != 0 ? rtl::DateToStr(date) : rtl::FloatToStr(date));
    entry.last_date = date;
  }
  out += entry.last_date_text;
}

void TQVWebExport::AppendFetchedValue(PlanEntry& entry, std::string& out) {
  // Each field is read as zin::ReadColumn reads it into a row object (NULL
  // sentinels for nullable columns, zero values for the others), without
  // copying texts out of the fetched row.
  ibx::TIBField& field = *entry.field;
  const TableColumn& column = *entry.column;
  const bool sentinels = column.nullable;
  switch (entry.source) {
    case ValueSource::kText:
      AppendTextValue(
          out, zin::ReadTextColumn(field, column, zin::NullReading::kSentinels, text_scratch_));
      return;
    case ValueSource::kInteger: {
      std::int64_t number = 0;
      if (column.kind == ColumnKind::kInt16) {
        number = static_cast<std::int16_t>(field.AsInteger());
      } else if (column.kind == ColumnKind::kInt64) {
        number = field.AsInt64();
      } else {
        number = sentinels && field.IsNull() ? NullInteger : field.AsInteger();
      }
      AppendIntegerValue(out, number);
      return;
    }
    case ValueSource::kCurrency:
      out += zin::SqlFloat(field.AsCurrency());
      return;
    case ValueSource::kDouble: {
      double value = 0;
      if (column.kind == ColumnKind::kDouble) {
        value = field.AsFloat();
      } else {
        value = sentinels && field.IsNull() ? NullDateTime : field.AsDateTime();
      }
      // As the row object keeps it.
      if (column.whole_day) value = std::trunc(value);
      if (entry.word == ValueWord::kDate) {
        AppendDateValue(entry, out, value);
      } else {
        out += rtl::FloatToStr(value);
      }
      return;
    }
    case ValueSource::kGetter:
      break;
  }
  ZIN_ASSERT(false, "a fetched value without its source");
}

void TQVWebExport::AppendValues(const rtl::TObject& row, std::string& out, bool fetched) {
  if (plan_class_ != &row.ClassType()) PlanValues(row.ClassType());
  bool first = true;
  for (PlanEntry& entry : plan_) {
    if (!first) out += ',';
    first = false;
    if (fetched && entry.source != ValueSource::kGetter) {
      AppendFetchedValue(entry, out);
      continue;
    }
    const rtl::PropValue value = entry.prop->Get(row);
    switch (entry.word) {
      case ValueWord::kInteger:
        AppendIntegerValue(out, value.AsInt64());
        break;
      case ValueWord::kFloat:
        if (const auto* amount = std::get_if<rtl::Currency>(&value)) {
          out += zin::SqlFloat(*amount);
        } else {
          out += rtl::FloatToStr(value.AsDouble());
        }
        break;
      case ValueWord::kDate:
        AppendDateValue(entry, out, value.AsDouble());
        break;
      case ValueWord::kString:
      case ValueWord::kUnknown:
        if (const auto* text = std::get_if<std::string>(&value)) {
          AppendTextValue(out, *text);
        } else {
          TWebExportUtils::AppendSpecialCharacters(out, zin::GetPropAsText(row, entry.prop, false));
        }
        break;
    }
  }
}

int TQVWebExport::BaseColumnOf(const TableDescriptor& table, std::string_view name) {
  int found = -1;
  for (int i = 0; i < table.ColumnCount(); ++i) {
    if (SameFlatName(table.columns[static_cast<std::size_t>(i)].property, name)) {
      // Two columns of one flat name: neither is plainly the property's.
      if (found >= 0) return -1;
      found = i;
    }
  }
  return found;
}

bool TQVWebExport::PlanFetchedFields(const TableDescriptor& table, ibx::TIBQuery& query,
                                     const rtl::TObject& probe) {
  bool getters = false;
  for (PlanEntry& entry : plan_) {
    entry.source = ValueSource::kGetter;
    entry.column = nullptr;
    entry.field = nullptr;
    const int index = FValuesThroughGetters ? -1 : BaseColumnOf(table, entry.prop->Name());
    if (index < 0) {
      getters = true;
      continue;
    }
    const TableColumn& column = table.columns[static_cast<std::size_t>(index)];
    // The kind of value the getter gives (its alternative does not depend on
    // the row) says whether the column's value reaches the line unchanged:
    // a Boolean over a number, a currency read as a double, a text written
    // under a number word and the like stay with the getter.
    const rtl::PropValue kind = entry.prop->Get(probe);
    const rtl::PropKind prop_kind = entry.prop->Kind();
    ValueSource source = ValueSource::kGetter;
    switch (column.kind) {
      case ColumnKind::kText:
        if (std::holds_alternative<std::string>(kind) &&
            (entry.word == ValueWord::kString || entry.word == ValueWord::kUnknown)) {
          source = ValueSource::kText;
        }
        break;
      case ColumnKind::kInt16:
      case ColumnKind::kInt32:
      case ColumnKind::kInt64:
        if (std::holds_alternative<std::int64_t>(kind) && entry.word == ValueWord::kInteger &&
            (prop_kind == rtl::PropKind::kInt64 ||
             (prop_kind == rtl::PropKind::kInteger && column.kind != ColumnKind::kInt64))) {
          source = ValueSource::kInteger;
        }
        break;
      case ColumnKind::kCurrency:
        if (std::holds_alternative<rtl::Currency>(kind) && entry.word == ValueWord::kFloat) {
          source = ValueSource::kCurrency;
        }
        break;
      case ColumnKind::kDouble:
      case ColumnKind::kDate:
      case ColumnKind::kTimestamp:
        if (std::holds_alternative<double>(kind) &&
            (entry.word == ValueWord::kFloat || entry.word == ValueWord::kDate)) {
          source = ValueSource::kDouble;
        }
        break;
    }
    if (source == ValueSource::kGetter) {
      getters = true;
      continue;
    }
    entry.source = source;
    entry.column = &column;
    entry.field = &query.FieldByName(column.name);
  }
  return getters;
}

std::string TQVWebExport::BuildValueList(const rtl::TObject& row) {
  std::string values;
  AppendValues(row, values);
  return values;
}

void TQVWebExport::WriteInsertLine(const std::string& header, const rtl::TObject& row) {
  std::string& line = FWebExportFile->Line();
  line += header;
  line += " values (";
  AppendValues(row, line, true);
  line += ");";
  FWebExportFile->EndLine();
}

std::vector<bool> TQVWebExport::ColumnsToRead(const TableDescriptor& table) const {
  // A published property reads the base column of its own name, letter case
  // and underscores aside (Last_Name reads LastName).
  std::vector<bool> read(static_cast<std::size_t>(table.ColumnCount()), false);
  for (const PlanEntry& entry : plan_) {
    bool found = false;
    for (int i = 0; i < table.ColumnCount(); ++i) {
      if (SameFlatName(table.columns[static_cast<std::size_t>(i)].property, entry.prop->Name())) {
        read[static_cast<std::size_t>(i)] = true;
        found = true;
      }
    }
    // A property of another form may read any column: read them all.
    if (!found) return {};
  }
  return read;
}

void TQVWebExport::OutputRows(const TableDescriptor& table, const rtl::ClassInfo& row_class,
                              std::string_view table_text, const rtl::ClassInfo& web_class,
                              const std::vector<std::string>& sql_lines) {
  const std::string header = BuildInsertHeader(table_text, web_class);
  PlanValues(row_class);
  const std::vector<bool> read = ColumnsToRead(table);
  // The server decodes and sends only the columns the lines carry (not the
  // memos), where that provably gives the same rows in the same order; a
  // trace still shows the pass's own statement.
  std::optional<std::vector<std::string>> narrowed;
  if (!FReadEveryColumn) narrowed = NarrowedSelect(sql_lines, table, read);
  std::optional<WebRowReader> reader;
  if (narrowed) {
    TracedAs traced(*FReadDatabase, sql_lines);
    reader.emplace(*FReadQuery, table, row_class, *narrowed, read);
    traced.Done();
  } else {
    reader.emplace(*FReadQuery, table, row_class, sql_lines, read);
  }
  WebRowReader& rows = *reader;
  // The row object is loaded only for a value no base column gives.
  rows.SetLoadsRows(PlanFetchedFields(table, *FReadQuery, rows.Current()));
  // Each row is written as soon as it is read: memory stays flat whatever
  // the size of the table.
  while (rows.Next()) WriteInsertLine(header, rows.Current());
}

void TQVWebExport::OutputInserts(const InsertPass& pass) {
  const TableDescriptor& table = NeedTable(FStorage, pass.table);
  const RowSource& source = IsFullExport() ? pass.full : pass.incremental;
  std::vector<std::string> lines;
  switch (source.kind) {
    case RowSource::kAll:
      lines = TableSql::All(table);
      break;
    case RowSource::kNamedFilter: {
      const NamedFilter* filter = nullptr;
      for (const NamedFilter& candidate : table.filters) {
        if (candidate.name == source.text) filter = &candidate;
      }
      ZIN_ASSERT(filter != nullptr, "a table lacks its last-edit-date filter");
      const ColumnValue since[] = {ColumnValue(std::in_place_type<double>, FExportSinceDate)};
      lines = TableSql::NamedFilter(*filter, since);
      break;
    }
    case RowSource::kFilter:
      lines = TableSql::Filter(table, source.text);
      break;
    case RowSource::kSql:
      lines = TableSql::Sql(table, SinceText(source.text));
      break;
    case RowSource::kMapPage: {
      const std::string where = source.text.empty()
                                    ? std::string()
                                    : std::string(source.text) + zin::SqlDate(FExportSinceDate);
      PageRequest request;
      request.kind = PageKind::kFirst;
      request.page_size = std::numeric_limits<std::int32_t>::max();
      request.where_or_sql = where;
      lines = TableSql::Page(table, request);
      break;
    }
  }
  OutputRows(table, FStorage.EntryClass(table), pass.table_text, pass.web_class(), lines);
}

void TQVWebExport::OutputPlotsWithMapjoins() {
  const rtl::ClassInfo* row_class = CemplotWithMapjoinClass(FStorage);
  ZIN_ASSERT(row_class != nullptr, "the grave view has no entry class");
  const std::string_view text =
      IsFullExport()
          ? "from CEMPLOT_WITH_MAPJOINS  where CEMPLOT_WITH_MAPJOINS.statuscode > 0"
          : "from CEMPLOT_WITH_MAPJOINS  where CEMPLOT_WITH_MAPJOINS.lasteditdate >= '%s' and "
            "CEMPLOT_WITH_MAPJOINS.statuscode > 0 ";
  OutputRows(kCemplotWithMapjoinsTable, *row_class, table_names::kCemplot,
             TZivIzuPlotWithMapjoin::StaticClassInfo(),
             TableSql::Sql(kCemplotWithMapjoinsTable, SinceText(text)));
}

void TQVWebExport::OutputQvOccupantLinks() {
  const TableDescriptor& occupants = NeedTable(FStorage, table_names::kCemocc);
  const std::string filter = "OccIDNbr <> 0 and LASTEDITDATE >= " + zin::SqlDate(FExportSinceDate);
  // One generator step for all the links of the pass instead of one per
  // occupant: the occupants are counted first and that many numbers taken
  // at once, in the same ascending order as single steps would give them.
  // Counted in the snapshot the rows are read in, so that the count is exact.
  FReadQuery->Close();
  FReadQuery->SetSQLText(std::string("select count(*) from ") + table_names::kCemocc + " where " +
                         filter);
  FReadQuery->Open();
  std::int64_t reserved = FReadQuery->Eof() ? 0 : FReadQuery->Fields(0).AsInt64();
  FReadQuery->Close();
  std::int64_t next_id = 0;
  if (reserved > 0) {
    next_id = FStorage.GenID("qv_occupant_link_ids", static_cast<int>(reserved)) - reserved + 1;
  }
  // The link needs the occupant's key and memorial page address only.
  std::vector<bool> read(static_cast<std::size_t>(occupants.ColumnCount()), false);
  for (const int column : occupants.key) read[static_cast<std::size_t>(column)] = true;
  read[static_cast<std::size_t>(occupants.IndexOf("OSTRELURL"))] = true;
  const std::vector<std::string> statement = TableSql::Filter(occupants, filter);
  // The server decodes and sends only those columns (not the memos), where
  // that provably gives the same rows in the same order; a trace still shows
  // the pass's own statement.
  std::optional<std::vector<std::string>> narrowed;
  if (!FReadEveryColumn) narrowed = NarrowedSelect(statement, occupants, read);
  std::optional<WebRowReader> rows;
  if (narrowed) {
    TracedAs traced(*FReadDatabase, statement);
    rows.emplace(*FReadQuery, occupants, FStorage.EntryClass(occupants), *narrowed, read);
    traced.Done();
  } else {
    rows.emplace(*FReadQuery, occupants, FStorage.EntryClass(occupants), statement, read);
  }
  std::string& line = FWebExportFile->Line();
  std::string code;
  while (rows->Next()) {
    const auto& occupant = dynamic_cast<const TCustomCemocc&>(rows->Current());
    if (reserved == 0) {
      // More occupants than counted (added meanwhile): one step each.
      next_id = FStorage.GenID("qv_occupant_link_ids", 1);
      reserved = 1;
    }
    // Two lines an occupant, the bulk of the pass: appended piece by piece.
    code.clear();
    TWebExportUtils::AppendKeyLiteral(code, occupant.GetOcccemcode());
    const std::int32_t number = occupant.GetOccidnbr();
    const std::int32_t level = occupant.GetOcclevel();
    // The occupant's key as each line carries it, every value after its own
    // lead-in.
    const auto append_key = [&](std::string_view before_code, std::string_view before_number,
                                std::string_view before_level) {
      line += before_code;
      line += code;
      line += before_number;
      AppendInt(line, number);
      line += before_level;
      AppendInt(line, level);
    };
    append_key("delete from qv_occupant_links where OccCemCode = ", " and OccIDNbr = ",
               " and OccLevel = ");
    line += ';';
    FWebExportFile->EndLine();
    line +=
        "insert into qv_occupant_links (link_id, link_url, occCemCode, occIdNbr, OccLevel) "
        "values( ";
    AppendInt(line, next_id);
    line += ", ";
    TWebExportUtils::AppendKeyLiteral(line, TCEMoc::GetOstrelURLStr(occupant));
    append_key(", ", ", ", ", ");
    line += ");";
    FWebExportFile->EndLine();
    ++next_id;
    --reserved;
  }
}

void TQVWebExport::OutputDeletes(const DeletePass& pass) {
  const TableDescriptor& table = NeedTable(FStorage, pass.table);
  // Where each key column of the table stands among the pass's keys.
  std::vector<std::size_t> key_fields;
  for (const int column : table.key) {
    const std::string_view name = table.columns[static_cast<std::size_t>(column)].name;
    std::size_t found = pass.keys.size();
    for (std::size_t k = 0; k < pass.keys.size(); ++k) {
      if (rtl::SameText(pass.keys[k].field, name)) found = k;
    }
    ZIN_ASSERT(found < pass.keys.size(), "a deletion pass lacks a key column of its table");
    key_fields.push_back(found);
  }
  TableFinders finders = FindersOf(FStorage, table);
  FQuery->Close();
  FQuery->SetSQLText("Select * from " + std::string(pass.shadow) +
                     " WHERE DeleteDate >= " + zin::SqlDate(FExportSinceDate));
  FQuery->Open();
  std::vector<ColumnValue> values(pass.keys.size());
  // The key literals of the local deletion and of the web copy's delete line.
  std::vector<std::string> literals(pass.keys.size());
  std::vector<std::string> web_literals(pass.keys.size());
  std::vector<ColumnValue> key(table.key.size());
  for (; !FQuery->Eof(); FQuery->Next()) {
    ThrowIfExportStopRequested();
    for (std::size_t k = 0; k < pass.keys.size(); ++k) {
      ibx::TIBField& field = FQuery->FieldByName(pass.keys[k].field);
      const int column = table.IndexOf(std::string(pass.keys[k].field));
      const bool text =
          column < 0 || table.columns[static_cast<std::size_t>(column)].kind == ColumnKind::kText;
      if (text) {
        values[k] = field.AsString();
        const std::string& value = std::get<std::string>(values[k]);
        literals[k] = zin::SqlQuote(value);
        web_literals[k] = TWebExportUtils::KeyLiteral(value);
      } else {
        const std::int32_t number = field.AsInteger();
        values[k] = number;
        literals[k] = zin::SqlInt(number);
        web_literals[k] = literals[k];
      }
    }
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = values[key_fields[i]];
    if (finders.CachedPK(key) == nullptr) {
      // The row is really gone locally: the web copy loses it too, with the
      // rows the export derived from it, which no local deletion names.
      WriteWebDeletes(pass, web_literals);
    }
    std::string deletion = "delete from " + std::string(pass.local_table) + " where ";
    for (std::size_t k = 0; k < pass.keys.size(); ++k) {
      if (k > 0) deletion += " and ";
      deletion += std::string(pass.keys[k].local_name) + " = " + literals[k];
    }
    RunQuery(*FDelQuery, deletion);
  }
  FQuery->Close();
  finders.CacheReset({});
}

void TQVWebExport::WriteWebDeletes(const DeletePass& pass,
                                   const std::vector<std::string>& web_literals) {
  for (const std::string_view start : {pass.web_delete, pass.also_delete}) {
    if (start.empty()) continue;
    std::string& line = FWebExportFile->Line();
    line += start;
    for (std::size_t k = 0; k < pass.keys.size(); ++k) {
      if (k > 0) line += " and ";
      line += pass.keys[k].web_name;
      line += " = ";
      line += web_literals[k];
    }
    line += ';';
    FWebExportFile->EndLine();
  }
}

void TQVWebExport::OutputLeavingRows(std::string_view table_name, std::string_view from_where) {
  const DeletePass* pass = nullptr;
  for (const DeletePass& candidate : DeletePasses()) {
    if (candidate.table == table_name) pass = &candidate;
  }
  ZIN_ASSERT(pass != nullptr, "a table that leaves the web copy has no deletion pass");
  const TableDescriptor& table = NeedTable(FStorage, pass->table);
  std::string select = "select distinct ";
  for (std::size_t k = 0; k < pass->keys.size(); ++k) {
    if (k > 0) select += ", ";
    select += "r." + std::string(pass->keys[k].field);
  }
  select += ' ';
  select += from_where;
  // Read in the snapshot of the insert passes, so that a row is either
  // written by them or deleted here, never both or neither.
  FReadQuery->Close();
  FReadQuery->SetSQLText(select);
  FReadQuery->Open();
  std::vector<std::string> web_literals(pass->keys.size());
  for (; !FReadQuery->Eof(); FReadQuery->Next()) {
    ThrowIfExportStopRequested();
    for (std::size_t k = 0; k < pass->keys.size(); ++k) {
      ibx::TIBField& field = FReadQuery->Fields(static_cast<int>(k));
      const int column = table.IndexOf(std::string(pass->keys[k].field));
      if (column < 0 || table.columns[static_cast<std::size_t>(column)].kind == ColumnKind::kText) {
        web_literals[k] = TWebExportUtils::KeyLiteral(field.AsString());
      } else {
        web_literals[k] = zin::SqlInt(field.AsInteger());
      }
    }
    WriteWebDeletes(*pass, web_literals);
  }
  FReadQuery->Close();
}

void TQVWebExport::OutputHiddenGraves() {
  if (IsFullExport()) return;
  // Only graves with a status above 0 (and the deeds they hold) reach the
  // web; an edit that sets a grave's status to 0 or less takes the grave out,
  // and its deed too once no shown grave holds it.
  const std::string since = zin::SqlDate(FExportSinceDate);
  OutputLeavingRows(table_names::kCemplot, std::string("from ") + table_names::kCemplot +
                                               " r where r.LASTEDITDATE >= " + since +
                                               " and coalesce(r.STATUSCODE, 0) <= 0");
  OutputLeavingRows(table_names::kCemdeed,
                    "from CEMDEED r join CEMPLOT p on p.CODE = r.DEEDCEMCODE and p.DEEDNBR = "
                    "r.DEEDNBR where p.LASTEDITDATE >= " +
                        since +
                        " and coalesce(p.STATUSCODE, 0) <= 0 and not exists (select 1 from "
                        "CEMPLOT s where s.CODE = r.DEEDCEMCODE and s.DEEDNBR = r.DEEDNBR and "
                        "s.STATUSCODE > 0)");
}

void TQVWebExport::OutputOptions() {
  FWebExportFile->WriteLine("Truncate Options;");
  FWebExportFile->WriteLine(fmt::format("Insert into Options (versionNumber) values ('{}.{}');",
                                        rtl::build::kVersionMajor, rtl::build::kVersionMinor));
}

}  // namespace cem

/*
 * Holds report rows in memory, column by column, and reads them in index order. Rows are stored as
 * appended, and a row's handle is its number in that storage; a separate permutation, rebuilt on
 * the first read after a change, turns a record number into a handle. Value takes a record number,
 * while SetValue, GetValue and Locate work with handles, and the two differ once an index reorders
 * the rows. The loader opens a query, gives the table its fields and appends one row per source
 * row. The index is kept as field names, so it may be set before the fields are.
 */
#include "commons/reports/ZinRptMainCommonDataUnit.h"

#include <algorithm>
#include <numeric>

#include "commons/ddl/ZinRowQuery.h"
#include "commons/reports/ReportModel.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/SysUtils.h"

namespace zin::reports {

namespace {

// 0 null, 1 number or date, 2 text, 3 anything else.
int ValueFamily(const rtl::Variant& v) {
  switch (v.VarType()) {
    case rtl::TVarType::varEmpty:
    case rtl::TVarType::varNull:
      return 0;
    case rtl::TVarType::varBoolean:
    case rtl::TVarType::varInteger:
    case rtl::TVarType::varInt64:
    case rtl::TVarType::varDouble:
    case rtl::TVarType::varCurrency:
    case rtl::TVarType::varDate:
      return 1;
    case rtl::TVarType::varString:
      return 2;
    default:
      return 3;
  }
}

// Dates and 64-bit integers go through their own accessors, so that the whole of family 1 compares
// on one double scale.
double NumberOf(const rtl::Variant& v) {
  if (v.VarType() == rtl::TVarType::varDate) return v.AsDateTime();
  if (v.VarType() == rtl::TVarType::varInt64) return static_cast<double>(v.AsInt64());
  return v.AsDouble();
}

}  // namespace

// The family decides first, so the number 5 sorts before the text '10' without any conversion. Two
// nulls are equal, and so are two values of family 3.
int CompareReportValues(const rtl::Variant& a, const rtl::Variant& b) {
  const int fa = ValueFamily(a), fb = ValueFamily(b);
  if (fa != fb) return fa < fb ? -1 : 1;
  if (fa == 1) {
    // Two 64-bit integers are compared as integers: a double holds whole numbers exactly only up
    // to 2^53, so 9007199254740992 and 9007199254740993 would otherwise come out equal.
    if (a.VarType() == rtl::TVarType::varInt64 && b.VarType() == rtl::TVarType::varInt64) {
      const auto x = a.AsInt64(), y = b.AsInt64();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = NumberOf(a), y = NumberOf(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (fa == 2) {
    const int c = a.AsString().compare(b.AsString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return 0;
}

// --- Memory table ----------------------------------------------------------

TZinMemTable::TZinMemTable(std::string user_name) : FUserName(std::move(user_name)) {}

void TZinMemTable::Clear() {
  FFieldNames.clear();
  FColumns.clear();
  FRowCount = 0;
  FIndexName.clear();
  FIndexFields.clear();
  FIndexDesc.clear();
  FOrderValid = false;
  RecNo = 0;
  SetMaster(nullptr, {});
}

// Fields and index definition stay, so rows appended afterwards are sorted as before. The master
// link goes because its lists would name records that no longer exist.
void TZinMemTable::EmptyTable() {
  for (std::vector<rtl::Variant>& column : FColumns) column.clear();
  FRowCount = 0;
  FOrderValid = false;
  RecNo = 0;
  SetMaster(nullptr, {});
}

void TZinMemTable::SetMaster(const DataPipeline* master,
                             std::vector<std::vector<std::size_t>> records_of) {
  FMaster = master;
  FRecordsOf = std::move(records_of);
}

// A master record beyond the stored lists falls back to the base class; without a link that is
// every record.
const std::vector<std::size_t>& TZinMemTable::RecordsOf(std::size_t master_record) const {
  if (master_record < FRecordsOf.size()) return FRecordsOf[master_record];
  return DataPipeline::RecordsOf(master_record);
}

// The new columns start empty, so the row count returns to zero with them: each column must hold
// exactly FRowCount values. The index stays and is matched against the new names at the next read.
void TZinMemTable::SetFields(std::vector<std::string> names) {
  FRowCount = 0;
  FFieldNames = std::move(names);
  FColumns.clear();
  FColumns.resize(FFieldNames.size());
  for (std::vector<rtl::Variant>& column : FColumns) column.reserve(FReservedRows);
  FOrderValid = false;
  SetMaster(nullptr, {});
}

void TZinMemTable::Reserve(std::size_t rows) {
  FReservedRows = rows;
  for (std::vector<rtl::Variant>& column : FColumns) column.reserve(rows);
}

// Every column grows by one null, which keeps them equally long. The handle is the count before
// the increment: a table of 3 rows returns 3.
std::size_t TZinMemTable::Append() {
  for (std::vector<rtl::Variant>& column : FColumns) column.emplace_back(rtl::VarNull{});
  FOrderValid = false;
  return FRowCount++;
}

std::size_t TZinMemTable::FieldPos(std::string_view field) const {
  const auto pos = FieldIndex(field);
  if (!pos) throw EReportError("Table '" + FUserName + "' has no field " + std::string(field));
  return *pos;
}

void TZinMemTable::SetValue(std::size_t row, std::string_view field, rtl::Variant value) {
  FColumns[FieldPos(field)].at(row) = std::move(value);
  // The field may belong to the index, so the order has to be worked out again.
  FOrderValid = false;
}

void TZinMemTable::SetValueAt(std::size_t row, std::size_t field, rtl::Variant value) {
  FColumns.at(field).at(row) = std::move(value);
  FOrderValid = false;
}

rtl::Variant TZinMemTable::GetValue(std::size_t row, std::string_view field) const {
  return FColumns[FieldPos(field)].at(row);
}

// Sorting waits for the next read. The master link lists records by their position in the old
// order, so it cannot outlive a change of index.
void TZinMemTable::SetIndex(std::string name, std::vector<std::string> fields,
                            std::vector<std::string> desc) {
  FIndexName = std::move(name);
  FIndexFields = std::move(fields);
  FIndexDesc = std::move(desc);
  FOrderValid = false;
  SetMaster(nullptr, {});
}

// Values 30, 10, 20 under an ascending index give 1, 2, 0: record 0 is row 1. The result is a
// reference to the cached order, whose content changes when a read follows a write.
const std::vector<std::size_t>& TZinMemTable::Order() const {
  if (FOrderValid) return FOrder;
  FOrder.resize(FRowCount);
  std::iota(FOrder.begin(), FOrder.end(), std::size_t{0});
  struct Key {
    const std::vector<rtl::Variant>* column;
    bool desc;
  };
  std::vector<Key> keys;
  for (const std::string& name : FIndexFields) {
    const auto pos = FieldIndex(name);
    if (!pos) continue;  // a field the rows do not have orders nothing
    const bool desc = std::any_of(FIndexDesc.begin(), FIndexDesc.end(),
                                  [&](const std::string& d) { return rtl::SameText(d, name); });
    keys.push_back({&FColumns[*pos], desc});
  }
  if (!keys.empty()) {
    // The first key that differs decides. The sort is stable, so rows equal in every key keep the
    // order they were appended in.
    std::stable_sort(FOrder.begin(), FOrder.end(), [&](std::size_t x, std::size_t y) {
      for (const Key& key : keys) {
        const int c = CompareReportValues((*key.column)[x], (*key.column)[y]);
        if (c != 0) return key.desc ? c > 0 : c < 0;
      }
      return false;
    });
  }
  FOrderValid = true;
  return FOrder;
}

rtl::Variant TZinMemTable::Value(std::size_t record, std::size_t field) const {
  return FColumns.at(field).at(Order().at(record));
}

// Cells are compared as the index compares them, so a null value finds a null cell. With no fields
// at all the first row matches.
std::optional<std::size_t> TZinMemTable::Locate(const std::vector<std::string>& fields,
                                                const std::vector<rtl::Variant>& values) const {
  std::vector<const std::vector<rtl::Variant>*> columns;
  for (const std::string& f : fields) columns.push_back(&FColumns[FieldPos(f)]);
  for (std::size_t row : Order()) {
    bool all = true;
    for (std::size_t i = 0; i < columns.size() && all; ++i) {
      const rtl::Variant& cell = (*columns[i])[row];
      all = CompareReportValues(cell, values.at(i)) == 0 &&
            ValueFamily(cell) == ValueFamily(values.at(i));
    }
    if (all) return row;
  }
  return std::nullopt;
}

std::vector<std::size_t> TZinMemTable::RowsInOrder() const { return Order(); }

// --- Data buffer -----------------------------------------------------------

bool TZinRptMainDataSet::GetPacket(RowQuery* source) {
  if (FTable == nullptr || (source == nullptr && FSource == nullptr)) return true;
  if (FSource == nullptr) FSource = source;
  // Once the source is open this block is skipped, and a further call copies nothing and only
  // tells whether the source is at its end.
  if (!FSource->Active()) {
    RecNbr = 1;
    FSource->Open();
    if (OnCustomFields) {
      // Old fields and rows go first, so the handler builds its structure on a table without
      // columns.
      FTable->SetFields({});
      OnCustomFields(*FTable);
    } else {
      std::vector<std::string> names;
      for (int i = 0; i < FSource->FieldCount(); ++i) names.push_back(FSource->FieldName(i));
      FTable->SetFields(std::move(names));
    }
    // Resolved only after the table has its fields, since a handler may reorder or leave out
    // source columns; one left out maps to nullopt and is not copied.
    FColumnFields.clear();
    for (int i = 0; i < FSource->FieldCount(); ++i)
      FColumnFields.push_back(FTable->FieldIndex(FSource->FieldName(i)));
    // An empty source copies nothing: the table then has no row at all.
    if (!FSource->Eof()) GetNextPacket();
  }
  return FSource->Eof();
}

bool TZinRptMainDataSet::GetNextPacket() {
  if (FTable == nullptr || FSource == nullptr) return true;
  if (FSource->Eof()) return false;
  ++RecNbr;
  // The row must exist before the handler runs, which writes into it by this handle, and the
  // source may move on only after its current row is copied.
  const std::size_t row = FTable->Append();
  if (OnCustomDataLoad)
    OnCustomDataLoad(*FSource, *FTable, row);
  else
    CopyRow(row);
  FSource->Next();
  return true;
}

void TZinRptMainDataSet::CopyRow(std::size_t row) {
  for (std::size_t i = 0; i < FColumnFields.size(); ++i) {
    if (FColumnFields[i])
      FTable->SetValueAt(row, *FColumnFields[i], FSource->Value(static_cast<int>(i)));
  }
}

std::vector<std::string> SplitOrderItems(const std::string& order_by) {
  std::vector<std::string> items;
  std::string item;
  bool quoted = false;
  // Trimming comes before the quote test, so blanks outside the quotes do not hide them. Empty
  // items are dropped, so a trailing comma adds nothing.
  auto flush = [&] {
    std::string text = rtl::Trim(item);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
      text = text.substr(1, text.size() - 2);
    if (!text.empty()) items.push_back(text);
    item.clear();
  };
  for (char c : order_by) {
    // The quote stays in the item until flush removes the outer pair. The text "A,B",C gives the
    // items A,B and C, because the first comma lies inside quotes.
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted)
      flush();
    else
      item += c;
  }
  flush();
  return items;
}

// For "Code,Name desc" the fields are Code and Name, the descending list is Name, and the trace
// reads "Index Is:Code;Name/Name".
void TZinRptMainDataSet::BuildOrderByIndex(const std::string& order_by) {
  std::vector<std::string> fields, desc;
  for (const std::string& item : SplitOrderItems(order_by)) {
    // The length test must come first: size() is unsigned, so subtracting 5 from a shorter item
    // would wrap round.
    const bool descending = item.size() >= 5 && item.compare(item.size() - 5, 5, " desc") == 0;
    const std::string name = item.substr(0, item.find(' '));
    fields.push_back(name);
    if (descending) desc.push_back(name);
  }
  auto join = [](const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& s : list) text += (text.empty() ? "" : ";") + s;
    return text;
  };
  // Traced before the lists are moved into the table, which leaves them without their content.
  zin::DebugTrace("Index Is:" + join(fields) + "/" + join(desc), 0);
  if (FTable != nullptr) FTable->SetIndex("main", std::move(fields), std::move(desc));
}

}  // namespace zin::reports

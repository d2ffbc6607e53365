// The rows a report prints, held in memory: `TZinMemTable` is a table of
// named fields that the template reads as a pipeline, kept in the order of
// its index; `TZinRptMainDataSet` copies an executor's query into such a
// table row by row and gives it that index.
//
// The copy moves through the query once (the query layer only moves
// forward); a "packet" is only the number of rows between two progress
// steps. UI thread only, like the executors that own them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commons/reports/DataPipeline.h"
#include "rtl/Variant.h"

namespace zin {
class RowQuery;
}  // namespace zin

namespace zin::reports {

// Orders variants as an index does: null and empty first, numbers and dates
// by value, texts by their bytes, other families by their kind.
int CompareReportValues(const rtl::Variant& a, const rtl::Variant& b);

class TZinMemTable final : public DataPipeline {
 public:
  explicit TZinMemTable(std::string user_name);

  const std::string& UserName() const override { return FUserName; }
  void SetUserName(std::string user_name) { FUserName = std::move(user_name); }
  const std::vector<std::string>& FieldNames() const override { return FFieldNames; }
  std::size_t RecordCount() const override { return FRowCount; }
  // In index order.
  rtl::Variant Value(std::size_t record, std::size_t field) const override;

  // Drops rows, fields and index.
  void Clear();
  // Drops the rows only.
  void EmptyTable();
  void SetFields(std::vector<std::string> names);
  // Appends an all-null row and returns its position in index order after
  // the next read; use SetValue with the returned row handle.
  std::size_t Append();
  // Writes a field of a row by its handle (the value Append returned or one
  // of Locate); throws EReportError for an unknown field.
  void SetValue(std::size_t row, std::string_view field, rtl::Variant value);
  // The same by the field's position; precondition: field < FieldNames().size().
  void SetValueAt(std::size_t row, std::size_t field, rtl::Variant value);
  // Room for `rows` rows in every column, kept across SetFields, so that a
  // long load does not move a column again each time the table grows.
  void Reserve(std::size_t rows);
  rtl::Variant GetValue(std::size_t row, std::string_view field) const;
  // The first row, in index order, whose fields equal the values; its handle.
  std::optional<std::size_t> Locate(const std::vector<std::string>& fields,
                                    const std::vector<rtl::Variant>& values) const;
  // The handles of the rows, in index order.
  std::vector<std::size_t> RowsInOrder() const;

  // The index rows are read in: fields ascending unless named in `desc`.
  void SetIndex(std::string name, std::vector<std::string> fields, std::vector<std::string> desc);
  const std::string& IndexName() const { return FIndexName; }
  const std::vector<std::string>& IndexFields() const { return FIndexFields; }
  const std::vector<std::string>& IndexDescFields() const { return FIndexDesc; }

  // The current record, in index order (master rows of detail queries).
  std::size_t RecNo = 0;

  // Links the table to the master it was read for: `records_of[m]` lists
  // the records (in index order) read for the master's record m. Dropping
  // the rows, the fields or changing the index drops the link.
  void SetMaster(const DataPipeline* master, std::vector<std::vector<std::size_t>> records_of);
  const DataPipeline* Master() const override { return FMaster; }
  const std::vector<std::size_t>& RecordsOf(std::size_t master_record) const override;

 private:
  std::size_t FieldPos(std::string_view field) const;
  const std::vector<std::size_t>& Order() const;

  std::string FUserName;
  std::vector<std::string> FFieldNames;
  // The values column by column (FColumns[field][row]): a row appended costs
  // no allocation of its own, and the index compares within one column.
  std::vector<std::vector<rtl::Variant>> FColumns;
  std::size_t FRowCount = 0;
  std::size_t FReservedRows = 0;
  std::string FIndexName;
  std::vector<std::string> FIndexFields, FIndexDesc;
  mutable std::vector<std::size_t> FOrder;
  mutable bool FOrderValid = false;
  const DataPipeline* FMaster = nullptr;
  std::vector<std::vector<std::size_t>> FRecordsOf;
};

class TZinRptMainDataSet {
 public:
  using CustomFieldsEvent = std::function<void(TZinMemTable& table)>;
  using CustomDataLoadEvent =
      std::function<void(RowQuery& source, TZinMemTable& table, std::size_t row)>;

  // Borrows the table; it must outlive the buffer.
  void SetDataSet(TZinMemTable* table) { FTable = table; }
  TZinMemTable* DataSet() const { return FTable; }

  // True when the source has no further row to copy. The first call
  // remembers the source; when it is not open yet it is opened, the table
  // takes its structure and its first row is copied.
  bool GetPacket(RowQuery* source);
  // Copies the source's current row and moves on; false when the source
  // was already at its end.
  bool GetNextPacket();

  // Index "main" over comma-separated items, each a field name optionally
  // followed by " desc" (in lower case); traced as "Index Is:" + fields +
  // "/" + descending fields.
  void BuildOrderByIndex(const std::string& order_by);

  int PacketRecords = 1;
  int RecNbr = 0;
  int PacketNbr() const { return PacketRecords > 0 ? RecNbr % PacketRecords : 0; }
  bool ReadOnly = true;
  bool IsEmpty() const { return FTable == nullptr || FTable->RecordCount() == 0; }
  int FieldCount() const { return FTable ? static_cast<int>(FTable->FieldNames().size()) : -1; }

  CustomFieldsEvent OnCustomFields;
  CustomDataLoadEvent OnCustomDataLoad;

 private:
  // Copies the source's current row into the table's row `row`.
  void CopyRow(std::size_t row);

  TZinMemTable* FTable = nullptr;
  RowQuery* FSource = nullptr;
  // Per source column, the table field it is copied into (nullopt: none);
  // resolved once when the source opens instead of by name for every row.
  std::vector<std::optional<std::size_t>> FColumnFields;
};

// The items of an order text: split at commas, blanks around items and
// double quotes around an item dropped.
std::vector<std::string> SplitOrderItems(const std::string& order_by);

}  // namespace zin::reports

// The rows a report prints, reached by the pipeline's user name.
//
// Executors supply a `DataPipeline` over the rows they fetched; the layout
// reads records by index and fields by position, so a pipeline must not change
// while a report is laid out. A detail pipeline read for each record of a
// master pipeline says which of its records belong to which master record
// (`Master`, `RecordsOf`), so that the layout prints under every master record
// its own details. `MemoryPipeline` keeps its rows in memory (small tables and
// tests). Not for sharing between threads while being filled.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Variant.h"

namespace zin::reports {

class DataPipeline {
 public:
  DataPipeline() = default;
  DataPipeline(const DataPipeline&) = delete;
  DataPipeline& operator=(const DataPipeline&) = delete;
  virtual ~DataPipeline();

  virtual const std::string& UserName() const = 0;
  virtual const std::vector<std::string>& FieldNames() const = 0;
  virtual std::size_t RecordCount() const = 0;
  // Precondition: record < RecordCount(), field < FieldNames().size().
  virtual rtl::Variant Value(std::size_t record, std::size_t field) const = 0;

  // The pipeline this one was read for record by record; null for a pipeline
  // that stands alone (the default).
  virtual const DataPipeline* Master() const { return nullptr; }
  // The records, ascending, that belong to the master's record
  // `master_record`; empty past the master's last record. Only meaningful
  // when Master() is set; the default has none.
  virtual const std::vector<std::size_t>& RecordsOf(std::size_t master_record) const;

  // The position of a field, its name compared case-insensitively; nullopt
  // when the pipeline has no such field.
  std::optional<std::size_t> FieldIndex(std::string_view name) const;
};

class MemoryPipeline final : public DataPipeline {
 public:
  MemoryPipeline(std::string user_name, std::vector<std::string> field_names);

  // Throws EReportError when the row's width differs from the field count.
  void Append(std::vector<rtl::Variant> row);

  const std::string& UserName() const override { return user_name_; }
  const std::vector<std::string>& FieldNames() const override { return field_names_; }
  std::size_t RecordCount() const override { return rows_.size(); }
  rtl::Variant Value(std::size_t record, std::size_t field) const override;

  // Links the pipeline to `master` (borrowed): `records_of[m]` lists the
  // records read for the master's record m.
  void SetMaster(const DataPipeline* master, std::vector<std::vector<std::size_t>> records_of);
  const DataPipeline* Master() const override { return master_; }
  const std::vector<std::size_t>& RecordsOf(std::size_t master_record) const override;

 private:
  std::string user_name_;
  std::vector<std::string> field_names_;
  std::vector<std::vector<rtl::Variant>> rows_;
  const DataPipeline* master_ = nullptr;
  std::vector<std::vector<std::size_t>> records_of_;
};

// The pipelines one run offers its template, by user name (case-insensitive).
// Borrows every pipeline; they must outlive the layout.
class PipelineSet {
 public:
  void Add(const DataPipeline& pipeline);
  // Null when no pipeline of that name was added.
  const DataPipeline* Find(std::string_view user_name) const;

 private:
  std::map<std::string, const DataPipeline*> pipelines_;  // keyed upper-cased
};

}  // namespace zin::reports

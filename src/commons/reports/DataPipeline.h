// The rows a report prints, reached by the pipeline's user name.
//
// Executors supply a `DataPipeline` over the rows they fetched; the layout
// reads records by index and fields by position, so a pipeline must not change
// while a report is laid out. `MemoryPipeline` keeps its rows in memory (small
// tables and tests). Not for sharing between threads while being filled.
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

 private:
  std::string user_name_;
  std::vector<std::string> field_names_;
  std::vector<std::vector<rtl::Variant>> rows_;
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

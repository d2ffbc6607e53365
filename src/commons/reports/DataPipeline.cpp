/*
 * Keeps a report's rows in memory and looks up fields and pipelines by name without regard to
 * case. Rows enter through Append, which holds them to one width, and are read back by index;
 * SetMaster adds the lists that RecordsOf hands out per master record.
 */
#include "commons/reports/DataPipeline.h"

#include <utility>

#include "commons/reports/ReportModel.h"
#include "rtl/SysUtils.h"

namespace zin::reports {

DataPipeline::~DataPipeline() = default;

namespace {
// RecordsOf returns a reference, so its empty answer needs an object that outlives the call; a
// local vector would dangle.
const std::vector<std::size_t> kNoRecords;
}  // namespace

const std::vector<std::size_t>& DataPipeline::RecordsOf(std::size_t) const { return kNoRecords; }

std::optional<std::size_t> DataPipeline::FieldIndex(std::string_view name) const {
  const std::vector<std::string>& names = FieldNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // With duplicate names the first position wins.
    if (rtl::SameText(names[i], name)) return i;
  }
  return std::nullopt;
}

MemoryPipeline::MemoryPipeline(std::string user_name, std::vector<std::string> field_names)
    : user_name_(std::move(user_name)), field_names_(std::move(field_names)) {}

void MemoryPipeline::Append(std::vector<rtl::Variant> row) {
  if (row.size() != field_names_.size()) {
    throw EReportError("Pipeline '" + user_name_ + "' has " + std::to_string(field_names_.size()) +
                       " fields; a row of " + std::to_string(row.size()) + " values was refused");
  }
  rows_.push_back(std::move(row));
}

void MemoryPipeline::SetMaster(const DataPipeline* master,
                               std::vector<std::vector<std::size_t>> records_of) {
  master_ = master;
  records_of_ = std::move(records_of);
}

const std::vector<std::size_t>& MemoryPipeline::RecordsOf(std::size_t master_record) const {
  // With lists for two master records, index 2 yields the empty list instead of reading past the
  // end.
  return master_record < records_of_.size() ? records_of_[master_record] : kNoRecords;
}

rtl::Variant MemoryPipeline::Value(std::size_t record, std::size_t field) const {
  // An index out of range throws std::out_of_range.
  return rows_.at(record).at(field);
}

void PipelineSet::Add(const DataPipeline& pipeline) {
  // Adding "Orders" and then "ORDERS" leaves one entry, pointing to the second pipeline.
  pipelines_[rtl::UpperCase(pipeline.UserName())] = &pipeline;
}

const DataPipeline* PipelineSet::Find(std::string_view user_name) const {
  const auto it = pipelines_.find(rtl::UpperCase(user_name));
  return it == pipelines_.end() ? nullptr : it->second;
}

}  // namespace zin::reports

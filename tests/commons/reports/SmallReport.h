// A small report laid out over rows of its own, for the tests of the engine
// and of the report forms: a page 100 mm wide over the pipeline DBREPORT
// whose detail band prints the field Name. Each test owns its report; the
// pipeline set refers to the report's own rows, so a report is not copied.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "commons/reports/DataPipeline.h"
#include "commons/reports/ReportLayout.h"
#include "commons/reports/ReportModel.h"
#include "commons/reports/TemplateReader.h"
#include "rtl/Variant.h"

namespace zin::reports::smallreport {

// The parts of the template that differ between tests; the detail band's
// height is the sixth line of the text.
struct SmallReportShape {
  int paper_height = 90;
  std::string detail_height = "15";
  std::string before_detail;  // band objects before the detail band (groups)
  std::string after_detail;   // band objects after it (a footer)
};

inline std::string SmallReportTemplate(const SmallReportShape& shape = {}) {
  return "object Report: TRptReport\n"
         "  PaperWidth = 100\n"
         "  PaperHeight = " +
         std::to_string(shape.paper_height) +
         "\n"
         "  DataPipelineName = 'DBREPORT'\n" +
         shape.before_detail +
         "  object Detail: TRptDetailBand\n"
         "    Height = " +
         shape.detail_height +
         "\n"
         "    object NameText: TRptDBText\n"
         "      DataField = 'Name'\n"
         "      Width = 60\n"
         "      Height = 6\n"
         "    end\n"
         "  end\n" +
         shape.after_detail + "end\n";
}

// "Record 1" to "Record <count>", one field each.
inline std::vector<std::vector<rtl::Variant>> NumberedRecords(int count) {
  std::vector<std::vector<rtl::Variant>> records;
  for (int i = 1; i <= count; ++i) records.push_back({"Record " + std::to_string(i)});
  return records;
}

class SmallReport {
 public:
  // Reads `text` and lays it out once over `records` of the fields `fields`.
  SmallReport(const std::string& text, std::vector<std::string> fields,
              std::vector<std::vector<rtl::Variant>> records)
      : report(BuildReport(ReadTemplate(text))), rows("DBREPORT", std::move(fields)) {
    for (auto& record : records) rows.Append(std::move(record));
    pipelines.Add(rows);
    laid_out = LayoutReport(report, pipelines);
  }
  SmallReport(const SmallReport&) = delete;
  SmallReport& operator=(const SmallReport&) = delete;

  Report report;
  MemoryPipeline rows;
  PipelineSet pipelines;
  LaidOutReport laid_out;
};

}  // namespace zin::reports::smallreport

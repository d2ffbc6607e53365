// Comma-separated output of a pipeline or of a report's detail band: UTF-8,
// lines ended by CR LF, a field quoted when it holds a comma, a quote, a CR or
// an LF, with its quotes doubled. The first line names the columns. A field
// that a spreadsheet would read as a formula (one beginning with `=`, `+`,
// `-`, `@`, a tab or a CR that is not a plain number such as "-12.50") is
// quoted with a single quote put before its text.
//
// A report prints to CSV the components of its detail band marked
// `Save = True` (see README.md), in band order, one line per record, with the
// texts the layout gives them (formats and scripts applied). Files are
// written whole or not at all: a failed write leaves any earlier file as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commons/reports/DataPipeline.h"
#include "commons/reports/ReportLayout.h"

namespace zin::reports {

// The name under which the print dialog offers CSV output.
inline constexpr const char* kCsvDeviceName = "Comma Separated Values";

// One line, CR LF included.
std::string CsvLine(const std::vector<std::string>& fields);

// The pipeline's field names, then each record's values as text.
std::string PipelineCsv(const DataPipeline& pipeline);

// The saved detail components' user names (their names when blank), then
// their texts per record. Throws EReportError "Report is not setup to print
// to a csv file." when no component of the report is marked to be saved, and
// whatever the layout throws.
std::string ReportCsv(const Report& report, const PipelineSet& pipelines,
                      const LayoutOptions& options = {});

// The same from pages already laid out (a preview's), stepping `progress`
// once per row (ReportPhase::Csv; a cancel raises EReportCancelled).
// Precondition: `laid_out.report` is set.
std::string ReportCsv(const LaidOutReport& laid_out, ReportProgress* progress = nullptr);

// Writes `text` to the file; throws EReportError naming the file when it
// cannot be written.
void WriteCsvFile(const std::string& file_name, std::string_view text);

}  // namespace zin::reports

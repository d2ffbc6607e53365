#include "commons/reports/CsvWriter.h"

#include <QSaveFile>

#include "commons/reports/ReportTable.h"
#include "rtl/Variant.h"

namespace zin::reports {

namespace {

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char ch : text) {
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  return quoted + '"';
}

}  // namespace

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += CsvField(fields[i]);
  }
  return line + "\r\n";
}

std::string PipelineCsv(const DataPipeline& pipeline) {
  std::string text = CsvLine(pipeline.FieldNames());
  std::vector<std::string> row(pipeline.FieldNames().size());
  for (std::size_t record = 0; record < pipeline.RecordCount(); ++record) {
    for (std::size_t f = 0; f < row.size(); ++f) row[f] = rtl::VarToStr(pipeline.Value(record, f));
    text += CsvLine(row);
  }
  return text;
}

std::string ReportCsv(const Report& report, const PipelineSet& pipelines,
                      const LayoutOptions& options) {
  if (!ReportSavesAnyComponent(report)) {
    throw EReportError("Report is not setup to print to a csv file.");
  }
  return ReportCsv(LayoutReport(report, pipelines, options));
}

std::string ReportCsv(const LaidOutReport& laid_out) {
  if (!ReportSavesAnyComponent(*laid_out.report)) {
    throw EReportError("Report is not setup to print to a csv file.");
  }
  const ReportTable table = DetailTable(*laid_out.report, laid_out);
  std::string text = CsvLine(table.header);
  for (const std::vector<std::string>& row : table.rows) text += CsvLine(row);
  return text;
}

void WriteCsvFile(const std::string& file_name, std::string_view text) {
  QSaveFile file(QString::fromStdString(file_name));
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !file.commit()) {
    throw EReportError("The CSV file '" + file_name +
                       "' could not be written: " + file.errorString().toStdString());
  }
}

}  // namespace zin::reports

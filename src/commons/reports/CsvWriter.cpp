#include "commons/reports/CsvWriter.h"

#include <QSaveFile>
#include <map>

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

bool AnySaved(const std::optional<Band>& band) {
  if (!band) return false;
  for (const Component& c : band->components) {
    if (c.save) return true;
  }
  return false;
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
  bool saved = AnySaved(report.title) || AnySaved(report.page_header) || AnySaved(report.detail) ||
               AnySaved(report.summary) || AnySaved(report.page_footer);
  for (const Group& group : report.groups)
    saved = saved || AnySaved(group.header) || AnySaved(group.footer);
  if (!saved) throw EReportError("Report is not setup to print to a csv file.");

  std::map<const Component*, std::size_t> columns;
  std::vector<std::string> header;
  if (report.detail) {
    for (const Component& c : report.detail->components) {
      if (!c.save || !c.visible) continue;
      columns.emplace(&c, header.size());
      header.push_back(c.user_name.empty() ? c.name : c.user_name);
    }
  }
  const LaidOutReport laid_out = LayoutReport(report, pipelines, options);
  std::string text = CsvLine(header);
  std::vector<std::string> row;
  // Each print of the detail band places its components in band order, so a
  // column that does not follow the last one starts the next record.
  std::size_t next = 0;
  for (const LaidOutPage& page : laid_out.pages) {
    for (const PlacedItem& item : page.items) {
      const auto found = columns.find(item.component);
      if (found == columns.end()) continue;
      if (found->second < next || row.empty()) {
        if (!row.empty()) text += CsvLine(row);
        row.assign(header.size(), std::string());
      }
      row[found->second] = item.text;
      next = found->second + 1;
    }
  }
  if (!row.empty()) text += CsvLine(row);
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

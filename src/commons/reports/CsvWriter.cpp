#include "commons/reports/CsvWriter.h"

#include <QSaveFile>

#include "commons/reports/ReportTable.h"
#include "rtl/Variant.h"

namespace zin::reports {

namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A plain number as reports print them: an optional sign, digits with
// optional thousands commas, an optional fraction and exponent ("-12.50",
// "+3", "-1,250.00", "1.5e-3").
bool IsPlainNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  while (i < text.size() && (IsDigit(text[i]) || (digits && text[i] == ','))) {
    digits = digits || IsDigit(text[i]);
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) digits = true, ++i;
  }
  if (!digits || text[i - 1] == ',') return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponent = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == exponent) return false;
  }
  return i == text.size();
}

// A spreadsheet program reads a cell that begins with one of these as a
// formula (or, for tab and CR, strips them and reads what follows).
bool MayStartFormula(std::string_view text) {
  if (text.empty()) return false;
  switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return !IsPlainNumber(text);
    default:
      return false;
  }
}

std::string CsvField(std::string_view text) {
  // A text that could start a formula is written as text: quoted, with a
  // leading single quote, so that no spreadsheet evaluates it.
  const bool formula = MayStartFormula(text);
  if (!formula && text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = formula ? "\"'" : "\"";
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

std::string ReportCsv(const LaidOutReport& laid_out, ReportProgress* progress) {
  if (!ReportSavesAnyComponent(*laid_out.report)) {
    throw EReportError("Report is not setup to print to a csv file.");
  }
  const ReportTable table = DetailTable(*laid_out.report, laid_out);
  std::string text = CsvLine(table.header);
  const std::size_t rows = table.rows.size();
  for (std::size_t row = 0; row < rows; ++row) {
    StepReport(progress, ReportPhase::Csv, row, rows);
    text += CsvLine(table.rows[row]);
  }
  StepReport(progress, ReportPhase::Csv, rows, rows);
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

#include "commons/reports/XlsxWriter.h"

#include <xlsxwriter.h>

#include <QRegularExpression>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace zin::reports {

namespace {

// The library writes its file only when the workbook closes; the workbook is
// closed here on every path, so that its memory and temporary files go.
struct WorkbookCloser {
  lxw_workbook* workbook;
  lxw_error Close() {
    lxw_workbook* closing = workbook;
    workbook = nullptr;
    return closing ? workbook_close(closing) : LXW_NO_ERROR;
  }
  ~WorkbookCloser() { Close(); }
};

std::string ErrorText(lxw_error error) { return lxw_strerror(error); }

[[noreturn]] void Fail(const std::string& file_name, const std::string& why) {
  throw EReportError("The spreadsheet file '" + file_name + "' could not be written: " + why);
}

void Check(lxw_error error, const std::string& file_name) {
  if (error != LXW_NO_ERROR) Fail(file_name, ErrorText(error));
}

}  // namespace

std::optional<double> TextAsNumber(const std::string& text) {
  static const QRegularExpression number(
      QRegularExpression::anchoredPattern(R"(-?(0|[1-9]\d{0,2}(,\d{3})+|[1-9]\d*)(\.\d+)?)"));
  if (!number.match(QString::fromStdString(text)).hasMatch()) return std::nullopt;
  std::string plain;
  for (const char ch : text)
    if (ch != ',') plain += ch;
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return value;
}

void WriteXlsx(const std::string& file_name, const ReportTable& table, bool text_to_numbers) {
  namespace fs = std::filesystem;
  // Written beside the target and moved over it once whole.
  const std::string part = file_name + ".part";
  std::error_code ignored;
  try {
    WorkbookCloser book{workbook_new(part.c_str())};
    if (!book.workbook) Fail(file_name, "the workbook could not be made");
    lxw_worksheet* sheet = workbook_add_worksheet(book.workbook, "Report");
    lxw_format* bold = workbook_add_format(book.workbook);
    if (!sheet || !bold) Fail(file_name, "the sheet could not be made");
    format_set_bold(bold);
    for (std::size_t col = 0; col < table.header.size(); ++col) {
      Check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(col), table.header[col].c_str(),
                                   bold),
            file_name);
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      const auto row = static_cast<lxw_row_t>(r + 1);
      if (row >= LXW_ROW_MAX) Fail(file_name, "the report has more rows than a sheet holds");
      const std::vector<std::string>& cells = table.rows[r];
      for (std::size_t col = 0; col < cells.size(); ++col) {
        if (cells[col].empty()) continue;
        const std::optional<double> value =
            text_to_numbers ? TextAsNumber(cells[col]) : std::nullopt;
        Check(value
                  ? worksheet_write_number(sheet, row, static_cast<lxw_col_t>(col), *value, nullptr)
                  : worksheet_write_string(sheet, row, static_cast<lxw_col_t>(col),
                                           cells[col].c_str(), nullptr),
              file_name);
      }
    }
    Check(book.Close(), file_name);
    fs::rename(part, file_name);
  } catch (const fs::filesystem_error& e) {
    fs::remove(part, ignored);
    Fail(file_name, e.code().message());
  } catch (...) {
    fs::remove(part, ignored);
    throw;
  }
}

void WriteReportXlsx(const LaidOutReport& laid_out, const std::string& file_name,
                     bool text_to_numbers) {
  WriteXlsx(file_name, DetailTable(*laid_out.report, laid_out, true), text_to_numbers);
}

}  // namespace zin::reports

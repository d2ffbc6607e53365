/*
 * Turns a report table into an .xlsx workbook through libxlsxwriter. WriteReportXlsx gets the
 * table of a laid-out report and hands it to WriteXlsx, which fills one sheet cell by cell. When
 * numbers are wanted, typed values choose number, currency or date cells and TextAsNumber tries
 * the others; what remains goes through SheetText as a string. Check turns the library's error
 * codes into EReportError. The order at the end matters: closing the workbook writes the .part
 * file, and only then is that file renamed over the target.
 */
#include "commons/reports/XlsxWriter.h"

#include <xlsxwriter.h>

#include <QRegularExpression>
#include <QString>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin::reports {

namespace {

// The library writes its file only when the workbook closes; the workbook is
// closed here on every path, so that its memory and temporary files go.
struct WorkbookCloser {
  // Set to null before closing, so that the destructor does nothing after an explicit Close.
  lxw_workbook* workbook;
  lxw_error Close() {
    lxw_workbook* closing = workbook;
    workbook = nullptr;
    return closing ? workbook_close(closing) : LXW_NO_ERROR;
  }
  // Drops the error code, since here another failure is already on its way; the normal path calls
  // Close itself and checks the result.
  ~WorkbookCloser() { Close(); }
};

std::string ErrorText(lxw_error error) { return lxw_strerror(error); }

// Names the target, not the .part file being written.
[[noreturn]] void Fail(const std::string& file_name, const std::string& why) {
  throw EReportError("The spreadsheet file '" + file_name + "' could not be written: " + why);
}

void Check(lxw_error error, const std::string& file_name) {
  if (error != LXW_NO_ERROR) Fail(file_name, ErrorText(error));
}

// Excel's first day of dates that read right (1 March 1900); earlier days,
// which it cannot show, stay text.
constexpr double kFirstSheetDate = 61;

// The number format of a currency cell: the currency sign on the side the
// settings put it.
std::string CurrencyNumberFormat() {
  const rtl::TFormatSettings& settings = rtl::FormatSettings();
  // In quotes, so that the sheet shows the sign as it is and reads none of its letters as format
  // codes.
  std::string sign = "\"" + settings.CurrencyString + "\"";
  std::string number = "#,##0";
  if (settings.CurrencyDecimals > 0)
    number += "." + std::string(static_cast<std::size_t>(settings.CurrencyDecimals), '0');
  // With the sign $ and two decimals, 1 gives #,##0.00"$", 2 gives "$" #,##0.00 with a space, 3
  // gives #,##0.00 "$", and other values give "$"#,##0.00.
  switch (settings.CurrencyFormat) {
    case 1:
      return number + sign;
    case 2:
      return sign + " " + number;
    case 3:
      return number + " " + sign;
    default:
      return sign + number;
  }
}

// The date format of the settings in the sheet's letters: months and
// minutes are both "m" there, told apart by their neighbours.
std::string DateNumberFormat(bool with_time) {
  // A ShortDateFormat of MM/dd/yyyy gives mm/dd/yyyy, and with the time mm/dd/yyyy hh:mm.
  std::string format = rtl::LowerCase(rtl::FormatSettings().ShortDateFormat);
  if (with_time) format += " hh:mm";
  return format;
}

}  // namespace

std::string SheetText(const std::string& text) {
  // Invalid UTF-8 comes back with each bad sequence as U+FFFD.
  QString cell = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Counted in UTF-16 units. A text of 32768 units keeps 32766 and gains the mark, 32767 in all,
  // or one less when the cut would split a pair.
  if (cell.size() > kMaxCellChars) {
    qsizetype keep = kMaxCellChars - 1;
    if (cell[keep - 1].isHighSurrogate()) --keep;  // a pair is not split
    cell.truncate(keep);
    cell += QChar(0x2026);  // the mark that the text was cut
  }
  const QByteArray utf8 = cell.toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// The pattern decides what counts as a number; from_chars then converts it, whatever the locale.
// "1,234.50" loses its comma and gives 1234.5, while "1,23" is refused, as three digits must
// follow a comma.
std::optional<double> TextAsNumber(const std::string& text) {
  static const QRegularExpression number(
      QRegularExpression::anchoredPattern(R"(-?(0|[1-9]\d{0,2}(,\d{3})+|[1-9]\d*)(\.\d+)?)"));
  if (!number.match(QString::fromStdString(text)).hasMatch()) return std::nullopt;
  std::string plain;
  for (const char ch : text)
    if (ch != ',') plain += ch;
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // A number too large for a double matches the pattern but fails here, and so stays text.
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return value;
}

void WriteXlsx(const std::string& file_name, const ReportTable& table, bool text_to_numbers,
               ReportProgress* progress) {
  namespace fs = std::filesystem;
  // Written beside the target and moved over it once whole.
  const std::string part = file_name + ".part";
  std::error_code ignored;
  try {
    // Declared inside the try: on an exception the closer runs before the catch blocks, so a .part
    // file that closing writes is there when they remove it. Declared outside, it would write the
    // file after the removal and leave it behind.
    WorkbookCloser book{workbook_new(part.c_str())};
    if (!book.workbook) Fail(file_name, "the workbook could not be made");
    lxw_worksheet* sheet = workbook_add_worksheet(book.workbook, "Report");
    lxw_format* bold = workbook_add_format(book.workbook);
    if (!sheet || !bold) Fail(file_name, "the sheet could not be made");
    format_set_bold(bold);
    // Formats belong to the workbook and are freed with it, so none may be used after Close.
    lxw_format* currency = workbook_add_format(book.workbook);
    lxw_format* date = workbook_add_format(book.workbook);
    lxw_format* date_time = workbook_add_format(book.workbook);
    if (!currency || !date || !date_time) Fail(file_name, "the sheet could not be made");
    format_set_num_format(currency, CurrencyNumberFormat().c_str());
    format_set_num_format(date, DateNumberFormat(false).c_str());
    format_set_num_format(date_time, DateNumberFormat(true).c_str());
    const auto write_text = [&](lxw_row_t row, lxw_col_t col, const std::string& text,
                                lxw_format* format) {
      Check(worksheet_write_string(sheet, row, col, SheetText(text).c_str(), format), file_name);
    };
    for (std::size_t col = 0; col < table.header.size(); ++col)
      write_text(0, static_cast<lxw_col_t>(col), table.header[col], bold);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      // May throw to cancel; the last catch block then removes the .part file and passes the
      // exception on.
      StepReport(progress, ReportPhase::Spreadsheet, r, table.rows.size());
      // Row 0 is the header, so data starts at 1 and a sheet takes LXW_ROW_MAX - 1 rows of it.
      const auto row = static_cast<lxw_row_t>(r + 1);
      if (row >= LXW_ROW_MAX) Fail(file_name, "the report has more rows than a sheet holds");
      const std::vector<std::string>& cells = table.rows[r];
      for (std::size_t c = 0; c < cells.size(); ++c) {
        if (cells[c].empty()) continue;
        const auto col = static_cast<lxw_col_t>(c);
        if (!text_to_numbers) {
          write_text(row, col, cells[c], nullptr);
          continue;
        }
        // The values table may have fewer rows or cells than the texts; a null here counts as
        // varEmpty below, so the text decides.
        const rtl::Variant* typed =
            r < table.values.size() && c < table.values[r].size() ? &table.values[r][c] : nullptr;
        const auto number = [&](double value, lxw_format* format) {
          Check(worksheet_write_number(sheet, row, col, value, format), file_name);
        };
        // Inside this switch, continue goes on to the next cell because a number was written,
        // while break leads to the text write below.
        switch (typed ? typed->VarType() : rtl::TVarType::varEmpty) {
          case rtl::TVarType::varInteger:
          case rtl::TVarType::varInt64:
          case rtl::TVarType::varDouble:
            number(typed->AsDouble(), nullptr);
            continue;
          case rtl::TVarType::varCurrency:
            number(typed->AsCurrency().ToDouble(), currency);
            continue;
          case rtl::TVarType::varDate: {
            const double day = typed->AsDateTime();
            if (day >= kFirstSheetDate) {
              // The whole part counts days and the fraction is the time: 45292 takes the date
              // format, 45292.5 the one with hours. A day before 61 leaves the switch, and its
              // text is written without trying TextAsNumber.
              number(day, day == std::floor(day) ? date : date_time);
              continue;
            }
            break;
          }
          default:
            if (const std::optional<double> value = TextAsNumber(cells[c])) {
              number(*value, nullptr);
              continue;
            }
        }
        write_text(row, col, cells[c], nullptr);
      }
    }
    StepReport(progress, ReportPhase::Spreadsheet, table.rows.size(), table.rows.size());
    // Must come before the rename: the file is written only now, so failures to write it show up
    // in this result.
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

// SheetTable runs before WriteXlsx is entered, so a failure there comes before a .part file
// exists.
void WriteReportXlsx(const LaidOutReport& laid_out, const std::string& file_name,
                     bool text_to_numbers, ReportProgress* progress) {
  WriteXlsx(file_name, SheetTable(*laid_out.report, laid_out), text_to_numbers, progress);
}

}  // namespace zin::reports

// Spreadsheet output: the report's sheet table (SheetTable in ReportTable.h)
// as the single sheet of an .xlsx workbook, the header row in bold. With
// `text_to_numbers`, cells are typed by their field values, and a text that
// reads as a plain number ("12", "-3.5", "1,234.50") becomes a number cell,
// so that the sheet can sum it.
//
// A report that marks no component to be saved puts every visible text
// component of its detail band in the sheet. Files are written whole or not
// at all: a failed write leaves any earlier file as it was and no part file.
#pragma once

#include <optional>
#include <string>

#include "commons/reports/ReportTable.h"

namespace zin::reports {

// The name under which the print dialog offers spreadsheet output.
inline constexpr const char* kXlsDeviceName = "Excel File";

// The number a text reads as, when it is one: an optional minus sign, digits
// (grouped by commas in threes, or not at all) and an optional decimal part.
// Nothing for anything else, blanks included, and for digits with a leading
// zero ("007"), so that codes keep their text.
std::optional<double> TextAsNumber(const std::string& text);

// The most characters a cell holds.
inline constexpr int kMaxCellChars = 32767;

// A text as a cell can hold it: each invalid UTF-8 sequence becomes U+FFFD,
// and a text longer than a cell holds is cut to end in "…".
std::string SheetText(const std::string& text);

// With `text_to_numbers`, a cell whose table value is a number is a number,
// a currency one has the currency format and a date one is a date (those
// before March 1900, which a sheet cannot show, stay text); other cells
// convert as TextAsNumber says. Without it every cell is text.
// Throws EReportError naming the file when it cannot be written, and
// EReportCancelled when `progress` (stepped once per row,
// ReportPhase::Spreadsheet) asks to stop.
void WriteXlsx(const std::string& file_name, const ReportTable& table, bool text_to_numbers,
               ReportProgress* progress = nullptr);

// The table of pages already laid out. Precondition: `laid_out.report` is set.
void WriteReportXlsx(const LaidOutReport& laid_out, const std::string& file_name,
                     bool text_to_numbers, ReportProgress* progress = nullptr);

}  // namespace zin::reports

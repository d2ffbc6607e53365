// The table a laid-out report prints to a file (CSV, spreadsheet): one column
// per component of the detail band that is marked `Save = True` (see
// README.md), headed by its user name (its name when blank), and one row per
// print of the detail band, with the texts the layout gave the components.
#pragma once

#include <string>
#include <vector>

#include "commons/reports/ReportLayout.h"

namespace zin::reports {

struct ReportTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  // Beside `rows`, cell for cell, when the table keeps them: the field value
  // a data-bound text shows (empty for any other cell).
  std::vector<std::vector<rtl::Variant>> values = {};
};

// Whether any band of the report holds a component marked to be saved.
bool ReportSavesAnyComponent(const Report& report);

// The saved detail components' table. With `all_when_none_saved`, a report
// that marks no detail component takes every visible text component of its
// detail band instead. Precondition: `laid_out` was laid out from `report`.
ReportTable DetailTable(const Report& report, const LaidOutReport& laid_out,
                        bool all_when_none_saved = false);

// The table of a spreadsheet: the detail columns of DetailTable with
// `all_when_none_saved`, less the components too small to show a text (a
// counter kept out of sight), preceded by a column for each data-bound text
// of the group headers (but for a field the detail prints), which repeats
// its group's value on every row. A detail column is headed by its caption
// in the band of the column captions (of the group headers, the title and
// the page header, the one with labels starting at the left edges of the
// most detail columns; the lowest such label, a prompt ending in ':' aside), a group column by the
// label over it in its band; else by its user name, its field's name as words or its name. Keeps
// the values of data-bound texts.
ReportTable SheetTable(const Report& report, const LaidOutReport& laid_out);

}  // namespace zin::reports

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
};

// Whether any band of the report holds a component marked to be saved.
bool ReportSavesAnyComponent(const Report& report);

// The saved detail components' table. With `all_when_none_saved`, a report
// that marks no detail component takes every visible text component of its
// detail band instead. Precondition: `laid_out` was laid out from `report`.
ReportTable DetailTable(const Report& report, const LaidOutReport& laid_out,
                        bool all_when_none_saved = false);

}  // namespace zin::reports

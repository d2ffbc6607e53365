// The saved filter row (SY_RPT_FILTERS) as the desktop sees it: the store
// makes every row of that table a `TSyFilter` once the desktop entry classes
// are installed. It carries the generated columns and adds no behaviour of
// its own; the filter dialogs read and write the rows through
// cem/search/QVSavedFilters.h.
#pragma once

#include "cem/ddl/SyRptFiltersModels.h"

namespace cem {

class TSyFilter : public TCustomSyRptFilter {
  RTL_DECLARE_CLASS(TSyFilter)

  TSyFilter() = default;
};

}  // namespace cem

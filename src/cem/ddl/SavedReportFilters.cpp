#include "cem/ddl/SavedReportFilters.h"

#include <string>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/SyRptFiltersModels.h"
#include "cem/ddl/SyRptFiltersStore.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// The generator of the saved filters' keys.
constexpr std::string_view kFilterIdGenerator = "SY_RPT_FILTERS_ID";

// The from and where text of the filter `name` of `context`.
std::string ByNameAndContext(std::string_view context, std::string_view name) {
  return "from SY_RPT_FILTERS WHERE Filter_Name = " + zin::SqlQuote(name) +
         " and Filter_Context = " + zin::SqlQuote(context);
}

// Pushes a result scope of the store for its lifetime, so that the result
// lists made meanwhile are freed when it ends, also on an error.
class NestedResultScope {
 public:
  explicit NestedResultScope(TStorage& store) : store_(store) { store_.PushModels(); }
  ~NestedResultScope() { store_.PopModels(); }
  NestedResultScope(const NestedResultScope&) = delete;
  NestedResultScope& operator=(const NestedResultScope&) = delete;

 private:
  TStorage& store_;
};

TCustomSyRptFilter* FirstRow(TSyRptFilters* rows) {
  return rows->Count() > 0 ? rows->GetItem(0) : nullptr;
}

}  // namespace

int SavedReportFilters::FindFilterId(TStorage& store, std::string_view context,
                                     std::string_view name) {
  const TCustomSyRptFilter* row =
      FirstRow(TSyRptFilters_ByCreateSQL(store, ByNameAndContext(context, name)));
  return row != nullptr ? row->GetFilterId() : -1;
}

std::vector<std::string> SavedReportFilters::FilterNames(TStorage& store,
                                                         std::string_view context) {
  std::string sql = "from SY_RPT_FILTERS";
  // The context goes in as a quoted literal: a class name never holds a
  // quote, but the text must not be able to end the literal early.
  if (!rtl::Trim(context).empty()) sql += " WHERE Filter_Context = " + zin::SqlQuote(context);
  sql += " Order By Filter_Name";
  TSyRptFilters* rows = TSyRptFilters_ByCreateSQL(store, sql);
  std::vector<std::string> names;
  for (int i = 0; i < rows->Count(); ++i) names.push_back(rows->GetItem(i)->GetFilterName());
  return names;
}

std::string SavedReportFilters::FilterText(TStorage& store, std::string_view context,
                                           std::string_view name) {
  const TCustomSyRptFilter* row =
      FirstRow(TSyRptFilters_ByCreateSQL(store, ByNameAndContext(context, name)));
  return row != nullptr ? row->GetFilterText() : std::string(kNoFilter);
}

void SavedReportFilters::SaveFilter(TStorage& store, std::string_view context,
                                    std::string_view name, std::string_view text) {
  if (rtl::SameText(name, kNoFilter)) return;
  int key = FindFilterId(store, context, name);
  if (key == -1) key = store.GenID(kFilterIdGenerator, 1);
  TCustomSyRptFilter* row = TCustomSyRptFilter_ByPK(store, key);
  if (row == nullptr) row = SyRptFiltersCache(store)->Add();
  row->SetFilterId(key);
  row->SetFilterContext(std::string(context));
  row->SetFilterName(std::string(name));
  row->SetFilterText(std::string(text));
  store.ApplySavedFilters();
}

void SavedReportFilters::DeleteFilter(TStorage& store, std::string_view context,
                                      std::string_view name) {
  NestedResultScope scope(store);
  const int key = FindFilterId(store, context, name);
  SyRptFiltersCache(store)->DeletePK(key);
  store.ApplySavedFilters();
}

}  // namespace cem

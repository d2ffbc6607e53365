// What a form that lists graves by search criteria offers the forms that
// collect the criteria (the graves quick search, the map's query): its
// criteria, a copy of theirs, and a search run from them. UI thread only.
#pragma once

namespace cem {

class TQVMGWSearchCriteria;

class IQVMGWSearchHandler {
 public:
  virtual ~IQVMGWSearchHandler() = default;
  // Lists the graves the handler's criteria select.
  virtual void SearchFromCriteria() = 0;
  virtual TQVMGWSearchCriteria& GetSearchCriteria() = 0;
  // Copies every criterion of `source` into the handler's criteria.
  virtual void AssignSearchCriteria(const TQVMGWSearchCriteria& source) = 0;
};

// The graves filter dialog, made by its registered class name
// ("TQVGravesFilterForm"); the quick search's Advanced button needs it.
class IQVGravesFilterDialog {
 public:
  virtual ~IQVGravesFilterDialog() = default;
  // Shows the dialog over `criteria`; true (and the criteria filled) on OK.
  virtual bool ShowGravesFilter(TQVMGWSearchCriteria& criteria) = 0;
};

inline constexpr const char* kGravesFilterFormClass = "TQVGravesFilterForm";

}  // namespace cem

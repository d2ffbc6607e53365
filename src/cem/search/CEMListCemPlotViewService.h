// The view services of the grave list.
//
// Both work over a grave-list search (CEMListSearch.h). The list service gives
// each list row its light rules; the from-list service opens the grave behind
// the selected row for the bound detail views, read-only, and raises
// EZinViewServiceException when that grave was deleted or is not unique.
// Rows are compared by their five location levels.
//
// The list service's rows must be grave-list rows (`TQVListQvPlot`, the
// store's entry class of the view) and the graves the from-list service opens
// grave business objects (`TCEMGrave`); a row of another class fails an
// assertion. One thread.
#pragma once

#include <memory>
#include <string_view>

#include "cem/search/ZinViewService.h"

namespace cem {

class TCEMListCemPlotSearch;
class TQVListQvPlotBusinessRules;
class TStorage;

// A TZINViewService without changes, the base of the cemetery's services.
class TCEMViewService : public TZINViewService {
 public:
  using TZINViewService::TZINViewService;
};

class TCEMListCemPlotViewService : public TCEMViewService {
 public:
  explicit TCEMListCemPlotViewService(TCEMListCemPlotSearch* search);

  // The row's list rules; rules over a new row of their own without one.
  std::unique_ptr<zin::TZINBusinessRules> CreateBusinessRules(zin::TCustomModel* row) override;
  bool Find(const zin::TCustomModel& data) override;
  // The current rules, nullptr when none.
  TQVListQvPlotBusinessRules* CRListQvPlotBusinessRules() const;
  void RepositionToSavedPage(std::string_view cemetery_code, std::string_view l1,
                             std::string_view l2, std::string_view l3, std::string_view l4,
                             std::string_view l5, std::string_view order_by_property_name,
                             std::string_view order_by_field_name,
                             const rtl::Variant& key_for_sort_val);

 private:
  TCEMListCemPlotSearch* list_search_;
};

class TCEMListCemPlotFromListViewService : public TZinViewListViewService {
 public:
  // Borrows the store whose grave finder opens the rows (the global store when null).
  explicit TCEMListCemPlotFromListViewService(TZINSearch* search, TStorage* store = nullptr);

  // Grave rules over a new grave while inserting or without a row; else over
  // the grave of the row's location, read-only.
  std::unique_ptr<zin::TZINBusinessRules> CreateBusinessRules(zin::TCustomModel* row) override;
  bool Find(const zin::TCustomModel& data) override;
  bool SamePK(const zin::TCustomModel* item) const override;

 protected:
  // The rules over the grave found for a row (already read-only), or over a
  // new grave when `grave` is null: the grave's business rules.
  virtual std::unique_ptr<zin::TZINBusinessRules> GraveRules(zin::TCustomModel* grave);

 private:
  TStorage* store_;
};

// True when both models have the same five location levels.
bool SameLocation(const zin::TCustomModel& a, const zin::TCustomModel& b);

}  // namespace cem

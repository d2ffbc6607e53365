// The view services of the grave list.
//
// Both work over a grave-list search (CEMListSearch.h). The list service gives
// each list row its light rules; the from-list service opens the grave behind
// the selected row for the bound detail views, read-only, and raises
// EZinViewServiceException when that grave was deleted or is not unique.
// Rows are compared by their five location levels.
//
// Which rules class a row gets belongs to the business rules: each service
// takes a factory (`RulesFactory`); without one, plain rules over the row (or
// over a new row of the right table for a new record) are made. One thread.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "cem/search/ZinViewService.h"

namespace cem {

class TCEMListCemPlotSearch;
class TStorage;

// Makes the rules of a model; a null model stands for a new record.
using RulesFactory =
    std::function<std::unique_ptr<zin::TZINBusinessRules>(zin::TCustomModel* model)>;

// A TZINViewService without changes, the base of the cemetery's services.
class TCEMViewService : public TZINViewService {
 public:
  using TZINViewService::TZINViewService;
};

class TCEMListCemPlotViewService : public TCEMViewService {
 public:
  TCEMListCemPlotViewService(TCEMListCemPlotSearch* search, RulesFactory factory = {});

  std::unique_ptr<zin::TZINBusinessRules> CreateBusinessRules(zin::TCustomModel* row) override;
  bool Find(const zin::TCustomModel& data) override;
  // The current rules, nullptr when none.
  zin::TZINBusinessRules* CRListQvPlotBusinessRules() const { return BusinessRules(); }
  void RepositionToSavedPage(std::string_view cemetery_code, std::string_view l1,
                             std::string_view l2, std::string_view l3, std::string_view l4,
                             std::string_view l5, std::string_view order_by_property_name,
                             std::string_view order_by_field_name,
                             const rtl::Variant& key_for_sort_val);

 private:
  TCEMListCemPlotSearch* list_search_;
  RulesFactory factory_;
};

class TCEMListCemPlotFromListViewService : public TZinViewListViewService {
 public:
  // Borrows the store whose grave finder opens the rows (the global store when null).
  TCEMListCemPlotFromListViewService(TZINSearch* search, RulesFactory grave_rules = {},
                                     TStorage* store = nullptr);

  // A new grave while inserting or without a row; else the grave of the
  // row's location, read-only.
  std::unique_ptr<zin::TZINBusinessRules> CreateBusinessRules(zin::TCustomModel* row) override;
  bool Find(const zin::TCustomModel& data) override;
  bool SamePK(const zin::TCustomModel* item) const override;

 private:
  RulesFactory grave_rules_;
  TStorage* store_;
};

// True when both models have the same five location levels.
bool SameLocation(const zin::TCustomModel& a, const zin::TCustomModel& b);

}  // namespace cem

// Keyset searches over the cemetery data store.
//
// `TCEMSearch` is the base of the cemetery's keyset searches: it borrows the
// store whose page finders it calls (the global store unless told otherwise)
// and, with `ClearModels` set, lets the store release its cached models right
// before each query. `TCEMplotSearch` pages through the grave table CEMPLOT,
// keyed by the grave location Level1 (cemetery) and Level2 to Level5; its
// keyset compares the first sort column with the grave's Level1 text, so it
// serves the order by location. Page lists belong to the store. One thread.
#pragma once

#include <string>
#include <string_view>

#include "cem/search/ZINSearch.h"

namespace cem {

class TStorage;

class TCEMSearch : public TZINSearch {
 public:
  // Borrows `store`; null means the global store at each query.
  explicit TCEMSearch(TStorage* store = nullptr) : store_(store) {}

  // Every comma-separated column, trimmed, as prefix.column, joined by ", ".
  virtual void QualifyColumnList(std::string_view prefix, std::string_view columns,
                                 std::string& result) const;
  virtual void ClearFilter(std::string_view default_filter);

  bool ClearModels() const { return FClearModels; }
  void SetClearModels(bool value) { FClearModels = value; }

 protected:
  // The store to query (raises EAssertionFailed when there is none).
  TStorage& Store() const;
  // Releases the store's cached models when ClearModels is set.
  void ClearTheModels() const;

 private:
  TStorage* store_;
  bool FClearModels = false;
};

// The levels of a grave row: Level1 text and levels 2 to 5 as stored.
struct GraveLevels {
  std::string l1, l2, l3, l4, l5;
};
// The five levels of a model with published Level1 .. Level5 properties.
GraveLevels LevelsOf(const zin::TCustomModel& model);

class TCEMplotSearch : public TCEMSearch {
 public:
  using TCEMSearch::TCEMSearch;

  void Filter(std::string_view filter_condition, std::string_view order_by_field_name) override;
  // Item := every CEMPLOT row of the caller's from/where/order text.
  void FilterSQL(std::string_view sql_text);
  // With a join, all rows of "From CEMPLOT <join>Where <filter>" (no where
  // word for a blank filter); without, the first page of the filter.
  void FilterWithJoin(std::string_view filter, std::string_view join,
                      std::string_view order_by_field_name);
  void FirstPage(std::string_view order_by_field_name) override;
  void LastPage(std::string_view order_by_field_name) override;
  void NextPage(const zin::TCustomModel& last_item_on_page, std::string_view order_by_property_name,
                std::string_view order_by_field_name) override;
  using TZINSearch::NextPage;
  // The next page after the given location (levels 2 to 5 packed first).
  void NextPage(std::string_view cemetery_code, std::string_view l1, std::string_view l2,
                std::string_view l3, std::string_view l4, std::string_view l5,
                std::string_view order_by_property_name, std::string_view order_by_field_name);
  void PriorPage(const zin::TCustomModel& first_item_on_page,
                 std::string_view order_by_property_name,
                 std::string_view order_by_field_name) override;
  // The page that starts at the row's grave (RepositionToSavedPage).
  void KeyedPage(const zin::TCustomModel& first_item_on_page,
                 std::string_view order_by_property_name,
                 std::string_view order_by_field_name) override;
  // Whether a grave of the filter lies before the row's: builds the
  // prior-page text into SQLClause and reads at most one row of it. The page
  // in Item stays, and the cached models are not released.
  bool PriorExists(const zin::TCustomModel& first_item_on_page,
                   std::string_view order_by_property_name,
                   std::string_view order_by_field_name) override;
  // The page that starts at the given grave.
  void RepositionToSavedPage(std::string_view cemetery_code, std::string_view l1,
                             std::string_view l2, std::string_view l3, std::string_view l4,
                             std::string_view l5, std::string_view order_by_property_name,
                             std::string_view order_by_field_name);
  void ClearFilter(std::string_view default_filter = {}) override;

  void BuildGravePageWhere(bool prior, const GraveLevels& levels,
                           std::string_view order_by_field_name, std::string& where) const;
  void BuildGraveKeysetWhere(bool prior, const GraveLevels& levels,
                             std::string_view order_by_field_name, bool inclusive,
                             std::string& where) const;

  // Every grave whose levels 2 to 5 are not all blank.
  std::string DefaultSearch() const;
  std::string ExcludeBlankPlotSQL() const;
  // DefaultSearch limited to the primary cemetery when there is one.
  std::string DefaultSearchWithPrimaryCem() const;

 private:
  // The prior-page text before the grave at `levels` into SQLClause; answers
  // the reversed order the prior finder reads in.
  std::string BuildPriorPageWhere(const GraveLevels& levels, std::string_view order_by_field_name);
  void LoadNextPage(const GraveLevels& levels, std::string_view order_by_field_name,
                    bool inclusive);
};

}  // namespace cem

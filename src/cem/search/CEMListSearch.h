// Keyset searches over sorted list views.
//
// `TCEMListSearch` pages a list view on one sort column (any list column,
// ascending or descending) and leaves the tie-break to the store's key
// condition, which the finder puts into the template's "%s". A filter may be
// a plain condition or a from clause with a where part; the search keeps the
// two apart. `TCEMListCemPlotSearch` is its variant over the grave list view
// qv_list_cemplot, keyed by Level1 to Level5; with `JoinSQL` set its first
// page loads the whole joined list.
//
// NULL sorts before every value, as the server orders it; a Null sort value
// given to BuildValuePageWhere stands for a row holding NULL. The lists read
// a NULL as the empty value of its type, so a page beside a row that shows
// such a value first asks whether the row holds NULL (SortValueIsNull).
//
// When a prior page comes back short (the beginning was reached), the search
// asks the main window it was handed (`ICEMMainFormContext`) to show the
// record form's true first page. One thread.
#pragma once

#include <string>
#include <string_view>

#include "cem/search/CEMSearch.h"

namespace cem {

// The record form shown in the desktop's main window.
class ICEMRecordForm {
 public:
  virtual ~ICEMRecordForm() = default;
  // Runs the form's first-page action.
  virtual void ExecuteFirstPage() = 0;
};

// What the searches need of the desktop's main window.
class ICEMMainFormContext {
 public:
  virtual ~ICEMMainFormContext() = default;
  // The cemetery record form shown in the form panel, or nullptr.
  virtual ICEMRecordForm* CurrentRecordForm() = 0;
};

class TCEMListSearch : public TCEMSearch {
 public:
  using TCEMSearch::TCEMSearch;

  void BuildItemPageWhere(bool prior, const zin::TCustomModel& item,
                          std::string_view order_by_property_name,
                          std::string_view order_by_field_name, std::string& where) override;
  void BuildValuePageWhere(bool prior, const rtl::Variant& key,
                           const rtl::Variant& key_for_sorted_column,
                           std::string_view order_by_property_name,
                           std::string_view order_by_field_name, std::string& where) override;
  void Filter(std::string_view filter_condition, std::string_view order_by_field_name) override;
  void FirstPage(std::string_view order_by_field_name) override;
  void LastPage(std::string_view order_by_field_name) override;

  virtual void DoublePercentSigns(std::string_view text, std::string& result) const;
  virtual void AfterBuildTextWhere(std::string_view value, std::string_view field,
                                   std::string& where, std::string_view op_eq, std::string_view op);
  virtual void SplitFilter();
  virtual void BeforeBuildWhere(std::string_view property_name, const rtl::Variant& value);
  virtual void AdjustSortField(std::string& field);
  virtual bool IsDateSortField(std::string_view property_name) const;
  virtual void AfterPriorPage(std::string_view order_by_field_name);
  // Whether the row, whose sort value reads like the value a list shows for
  // a NULL, holds NULL in the sort column of the order; never here, since a
  // search of no particular view cannot ask.
  virtual bool SortValueIsNull(const zin::TCustomModel& row, std::string_view order_by_field_name);

  // Whether a sort value is what a list shows for a NULL: empty text, zero,
  // or the blank date (as a date or as its "yyyy/mm/dd" text).
  static bool ReadsLikeNull(const rtl::Variant& value);

  // The sort value of a model: integers as 64-bit, date-named floats as
  // "yyyy/mm/dd" text, other floats as floats, anything else as text.
  static rtl::Variant SortKeyValIs(const zin::TCustomModel& item_on_page,
                                   std::string_view order_by_property_name);

  const std::string& FromClause() const { return FFromClause; }
  const std::string& WhereClause() const { return FWhereClause; }
  // The main window whose record form a short prior page sends to its first
  // page (borrowed; it outlives the search), or nullptr for none.
  void SetMainFormContext(ICEMMainFormContext* context) { FMainFormContext = context; }

 protected:
  bool FRepositioning = false;

 private:
  std::string FFromClause;
  std::string FWhereClause;
  ICEMMainFormContext* FMainFormContext = nullptr;
};

class TCEMListCemPlotSearch : public TCEMListSearch {
 public:
  // Page size 0 until the owner sets it.
  explicit TCEMListCemPlotSearch(TStorage* store = nullptr);

  void Filter(std::string_view filter_condition, std::string_view order_by_field_name) override;
  void FilterWithJoin(std::string_view filter, std::string_view join,
                      std::string_view order_by_field_name);
  void FirstPage(std::string_view order_by_field_name) override;
  void LastPage(std::string_view order_by_field_name) override;
  void NextPage(const zin::TCustomModel& last_item_on_page, std::string_view order_by_property_name,
                std::string_view order_by_field_name) override;
  void PriorPage(const zin::TCustomModel& first_item_on_page,
                 std::string_view order_by_property_name,
                 std::string_view order_by_field_name) override;
  // The page at a sort value. With an unassigned key, the page that starts
  // at the first row holding the value (a go-to); with a key (the packed
  // location of a grave, as NextPage after a row writes it), the page after
  // that grave.
  void NextPage(const rtl::Variant& key, const rtl::Variant& key_for_sorted_column,
                std::string_view order_by_property_name,
                std::string_view order_by_field_name) override;
  // The page that starts exactly at the row: its sort value and, among the
  // rows of that value, its grave and those after it in key order.
  void KeyedPage(const zin::TCustomModel& first_item_on_page,
                 std::string_view order_by_property_name,
                 std::string_view order_by_field_name) override;
  // Whether a row of the filter lies before the row in the order: builds the
  // prior-page text into SQLClause and reads at most one row of it. The page
  // in Item stays, and the cached models are not released.
  bool PriorExists(const zin::TCustomModel& first_item_on_page,
                   std::string_view order_by_property_name,
                   std::string_view order_by_field_name) override;
  void RepositionToSavedPage(std::string_view cemetery_code, std::string_view l1,
                             std::string_view l2, std::string_view l3, std::string_view l4,
                             std::string_view l5, std::string_view order_by_property_name,
                             std::string_view order_by_field_name,
                             const rtl::Variant& key_for_sort_val);
  // Adds the grave as an alternative to the filter (its levels quoted).
  void AddGraveToWhereClause(std::string_view l1, std::string_view l2, std::string_view l3,
                             std::string_view l4, std::string_view l5);
  void AdjustSortField(std::string& field) override;

  std::string DefaultSearch() const;
  std::string DefaultSearchWithPrimaryCem() const;

  const std::string& JoinSQL() const { return FJoinSQL; }
  void SetJoinSQL(std::string value) { FJoinSQL = std::move(value); }

 private:
  // The row's levels with 2 to 5 packed, and their packed location.
  GraveLevels PackedLevels(const zin::TCustomModel& row) const;
  rtl::Variant SortValue(const zin::TCustomModel& row, const GraveLevels& levels,
                         std::string_view order_by_property_name) const;
  // The next (or prior) page beside the row, sorted on one column.
  void LoadPageBeside(bool prior, const zin::TCustomModel& row,
                      std::string_view order_by_property_name,
                      std::string_view order_by_field_name);
  // Whether the grave at `levels` (2 to 5 packed) holds NULL in the sort
  // column of the order.
  bool StoredSortValueIsNull(const GraveLevels& levels, std::string_view order_by_field_name);
  // The value condition beside the grave at `levels` (2 to 5 packed) into
  // SQLClause; a sort value that reads like NULL is first looked up.
  void BuildPageBesideWhere(bool prior, const GraveLevels& levels, const rtl::Variant& sort_value,
                            std::string_view order_by_property_name,
                            std::string_view order_by_field_name);
  // The value condition beside the row, from its packed levels and sort
  // value, into SQLClause; answers those levels.
  GraveLevels BuildRowPageWhere(bool prior, const zin::TCustomModel& row,
                                std::string_view order_by_property_name,
                                std::string_view order_by_field_name);
  // Item := the next page after the grave at `levels` with the SQLClause text.
  void LoadNextPage(const GraveLevels& levels, std::string_view order_by_field_name);

  std::string FJoinSQL;
};

}  // namespace cem

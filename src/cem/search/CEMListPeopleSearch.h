// Keyset searches over the two people lists: the contact list view
// qv_list_qv_contacts (keyed by CONTACT_ID) and the occupant list view
// qv_list_cemocc (keyed by OCCCEMCODE, OCCIDNBR, OCCLEVEL).
//
// Both page on one sort column as `TCEMListSearch` builds it and hand the
// boundary row's key to the view's page finders, which fill the template's
// "%s" with the key condition. `KeyedPage` starts a page exactly at a row,
// so a form can come back to the page it saved. Page lists belong to the
// store. One thread.
#pragma once

#include <string>
#include <string_view>

#include "cem/search/CEMListSearch.h"

namespace cem {

// The paging steps both people searches share; a descendant names its
// view's finders and the condition that picks one row by its key.
class KeyedListSearch : public TCEMListSearch {
 public:
  // Page size 0 until the owner sets it.
  explicit KeyedListSearch(TStorage* store = nullptr);

  void Filter(std::string_view filter_condition, std::string_view order_by_field_name) override;
  void FirstPage(std::string_view order_by_field_name) override;
  void LastPage(std::string_view order_by_field_name) override;
  void NextPage(const zin::TCustomModel& last_item_on_page, std::string_view order_by_property_name,
                std::string_view order_by_field_name) override;
  // The page that starts at the first row holding the sort value; the key
  // is not read (the people lists save their page by its first row).
  void NextPage(const rtl::Variant& key, const rtl::Variant& key_for_sorted_column,
                std::string_view order_by_property_name,
                std::string_view order_by_field_name) override;
  void PriorPage(const zin::TCustomModel& first_item_on_page,
                 std::string_view order_by_property_name,
                 std::string_view order_by_field_name) override;
  // The page that starts exactly at the row.
  void KeyedPage(const zin::TCustomModel& first_item_on_page,
                 std::string_view order_by_property_name,
                 std::string_view order_by_field_name) override;
  // Whether a row of the filter lies before the row; the page stays.
  bool PriorExists(const zin::TCustomModel& first_item_on_page,
                   std::string_view order_by_property_name,
                   std::string_view order_by_field_name) override;
  // Asks the view (through the filter's from clause when it has one).
  bool SortValueIsNull(const zin::TCustomModel& row, std::string_view order_by_field_name) override;

 protected:
  // The filter with the rows added to it (a record just added stays listed
  // when the list is read again from its start).
  std::string FirstPageWhere() const;
  // The view's finders. `row` null: from the start of the key order.
  virtual zin::TCustomModels* FindFirst(int page_size, const std::string& where,
                                        const std::string& order) = 0;
  virtual zin::TCustomModels* FindLast(int page_size, const std::string& where,
                                       const std::string& order) = 0;
  virtual zin::TCustomModels* FindNext(const zin::TCustomModel* row, int page_size,
                                       const std::string& where, const std::string& order) = 0;
  virtual zin::TCustomModels* FindPrior(const zin::TCustomModel& row, int page_size,
                                        const std::string& where, const std::string& order) = 0;
  // The rows of "From <view> ... Where ..." text.
  virtual zin::TCustomModels* FindBySQL(const std::string& sql) = 0;
  virtual std::string ViewName() const = 0;
  // The condition that holds for the row alone, as plain SQL.
  virtual std::string KeyCondition(const zin::TCustomModel& row) const = 0;
  // KeyCondition escaped for a template.
  std::string RowCondition(const zin::TCustomModel& row) const;
};

class TCEMListQvContactSearch : public KeyedListSearch {
 public:
  using KeyedListSearch::KeyedListSearch;

 protected:
  zin::TCustomModels* FindFirst(int page_size, const std::string& where,
                                const std::string& order) override;
  zin::TCustomModels* FindLast(int page_size, const std::string& where,
                               const std::string& order) override;
  zin::TCustomModels* FindNext(const zin::TCustomModel* row, int page_size,
                               const std::string& where, const std::string& order) override;
  zin::TCustomModels* FindPrior(const zin::TCustomModel& row, int page_size,
                                const std::string& where, const std::string& order) override;
  zin::TCustomModels* FindBySQL(const std::string& sql) override;
  std::string ViewName() const override;
  std::string KeyCondition(const zin::TCustomModel& row) const override;
};

class TCEMListCemOccSearch : public KeyedListSearch {
 public:
  using KeyedListSearch::KeyedListSearch;

 protected:
  zin::TCustomModels* FindFirst(int page_size, const std::string& where,
                                const std::string& order) override;
  zin::TCustomModels* FindLast(int page_size, const std::string& where,
                               const std::string& order) override;
  zin::TCustomModels* FindNext(const zin::TCustomModel* row, int page_size,
                               const std::string& where, const std::string& order) override;
  zin::TCustomModels* FindPrior(const zin::TCustomModel& row, int page_size,
                                const std::string& where, const std::string& order) override;
  zin::TCustomModels* FindBySQL(const std::string& sql) override;
  std::string ViewName() const override;
  std::string KeyCondition(const zin::TCustomModel& row) const override;
};

}  // namespace cem

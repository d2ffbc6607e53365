// The paging of a browse/edit form: which page of the keyset search is shown,
// whether pages lie before (BOF false) or after it (EOF false), and the page
// to come back to after a save.
//
// Every page is read with one row more than the form shows: when that row
// comes, more rows lie beyond the page, and it is dropped again. The pager
// asks the view service it is handed for each move (the form renews its
// services) and keeps no row of a page: the saved page start is a copy the
// form owns. No Qt; one thread.
#pragma once

#include <functional>
#include <string>

#include "rtl/Variant.h"

namespace zin {

class IZinBrowseViewService;
class TCustomModel;

class BrowsePager {
 public:
  BrowsePager() = default;
  BrowsePager(const BrowsePager&) = delete;
  BrowsePager& operator=(const BrowsePager&) = delete;

  bool BOF() const { return bof_; }
  bool EOF_() const { return eof_; }
  void SetBOF(bool value) { bof_ = value; }

  // The rows of the page the service holds (0 without a page).
  static int PageCount(const IZinBrowseViewService* service);

  // The first page of a new search; `search` runs it.
  void LoadFirst(IZinBrowseViewService& service, const std::function<void()>& search);
  void First(IZinBrowseViewService& service, const std::string& order_by_field_name);
  void Last(IZinBrowseViewService& service, const std::string& order_by_field_name);
  // The page after the one that ends with `last_row` / before the one that
  // starts with `first_row`; without that row only the flags are reset.
  void Next(IZinBrowseViewService& service, const TCustomModel* last_row,
            const std::string& order_by_property_name, const std::string& order_by_field_name);
  void Prior(IZinBrowseViewService& service, const TCustomModel* first_row,
             const std::string& order_by_property_name, const std::string& order_by_field_name);
  // The page of `value` (in the first order property) when it lies before
  // the shown page or the page is empty; else, with `value` after the page,
  // the page that ends just before the value's successor. `reload` brings
  // the saved page back when nothing is found.
  void GoToValue(IZinBrowseViewService& service, const rtl::Variant& value, bool after_page,
                 const std::string& order_by_property_name, const std::string& order_by_field_name,
                 const std::function<void()>& reload);

  // The page to come back to: a key (with the sort value that goes with
  // it) or a borrowed first row, which must live until ClearSaved.
  bool HasSavedPage() const;
  void SaveKey(rtl::Variant key, rtl::Variant key_for_sorted_column);
  void SavePageStart(const TCustomModel* first_row) { saved_start_ = first_row; }
  void ClearSaved();
  // Reads the saved page again; when it is gone or is the last page, the
  // last page instead, and `old_list_index` moves by the rows that page
  // gained. Precondition: HasSavedPage().
  void ReloadSaved(IZinBrowseViewService& service, const std::string& order_by_property_name,
                   const std::string& order_by_field_name, int& old_list_index);

  // The value after `value` in its order: numbers plus one, texts with their
  // last character raised.
  static rtl::Variant NextKeyValue(const rtl::Variant& value);

 private:
  // Reads a page through `load` with the page one row longer; true when that
  // extra row came, i.e. more rows lie beyond the page.
  static bool LoadPagePlusOne(IZinBrowseViewService& service, const std::function<void()>& load);
  // The extra row: dropped from the end (or, going back, from the front).
  static void DropRow(IZinBrowseViewService& service, bool first);

  bool bof_ = true;
  bool eof_ = true;
  rtl::Variant saved_key_;
  rtl::Variant saved_key_for_sorted_column_;
  const TCustomModel* saved_start_ = nullptr;
};

}  // namespace zin

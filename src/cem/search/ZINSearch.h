// The keyset pager of the browse/edit forms.
//
// `TZINSearch` keeps the filter of a browse, optional extra conditions, the
// current page of models and the page size, and turns the page requests
// (after a row, before a row, starting at a row, at a sort value) into where
// text. It never queries: its descendants hand the text to the store's page
// finders and keep the page they return as `Item` (owned by the store).
//
// The next and prior texts are templates for the finders: their one "%s"
// receives the key condition of the boundary row, and the finder reads them
// through one "%s"/"%%" pass (FormatPercentS). So every "%" meant to reach
// SQL is written "%%" in them: literals go through EscapeSqlText, and the
// filter and the added conditions have their "%" doubled as they go in. The
// first-page and last-page texts are plain conditions and are not escaped.
// One thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rtl/Variant.h"

namespace zin {
class TCustomModel;
class TCustomModels;
}  // namespace zin

namespace cem {

enum class TZINConditionAndOr { cAnd, cOr };

class TZINSearch {
 public:
  // Empty clauses, 15 rows a page.
  TZINSearch() = default;
  virtual ~TZINSearch() = default;
  TZINSearch(const TZINSearch&) = delete;
  TZINSearch& operator=(const TZINSearch&) = delete;

  virtual void BuildItemPageWhere(bool prior, const zin::TCustomModel& item,
                                  std::string_view order_by_property_name,
                                  std::string_view order_by_field_name, std::string& where);
  virtual void BuildValuePageWhere(bool prior, const rtl::Variant& key,
                                   const rtl::Variant& key_for_sorted_column,
                                   std::string_view order_by_property_name,
                                   std::string_view order_by_field_name, std::string& where);
  // Stores the filter; a blank one as "1=1".
  virtual void Filter(std::string_view filter_condition, std::string_view order_by_field_name);
  virtual void FirstPage(std::string_view order_by_field_name);
  virtual void NextPage(const zin::TCustomModel& last_item_on_page,
                        std::string_view order_by_property_name,
                        std::string_view order_by_field_name);
  virtual void NextPage(const rtl::Variant& key, const rtl::Variant& key_for_sorted_column,
                        std::string_view order_by_property_name,
                        std::string_view order_by_field_name);
  virtual void PriorPage(const zin::TCustomModel& first_item_on_page,
                         std::string_view order_by_property_name,
                         std::string_view order_by_field_name);
  virtual void LastPage(std::string_view order_by_field_name);
  // The position of a value within the page: its index, -2 when it lies
  // before the page, -1 when after it (or the page is empty).
  virtual int FindNearestIndexOf(const rtl::Variant& property_value_to_find,
                                 std::string_view property_name_to_search) const;
  virtual void KeyedPage(const zin::TCustomModel& first_item_on_page,
                         std::string_view order_by_property_name,
                         std::string_view order_by_field_name);
  // Builds the prior-page text into SQLClause and answers false.
  virtual bool PriorExists(const zin::TCustomModel& first_item_on_page,
                           std::string_view order_by_property_name,
                           std::string_view order_by_field_name);

  // Appends a copy of `data` to the page and returns its index. Raises
  // Exception "item not found in collection" when the copy is not found
  // again, EAssertionFailed when there is no page.
  int Add(const zin::TCustomModel& data);
  void AddToWhereClause(std::string_view clause, TZINConditionAndOr condition);
  void ClearAdditionsToWhereClause() { FAddedToWhereClause.clear(); }
  // Every column of an order list flipped: "A,B DESC" gives "A DESC ,B ASC ".
  static std::string ReverseSortOrder(std::string_view order_by_columns);
  // Quotes doubled and "%" written "%%".
  static std::string EscapeSqlText(std::string_view text);
  // The literal of a published property for a template (see the source).
  static std::string PropertyValueLiteral(const zin::TCustomModel& model,
                                          std::string_view property_name);
  // The multi-column keyset template after (or, prior, before) `item`.
  void BuildKeysetWhere(bool prior, const zin::TCustomModel& item,
                        std::string_view order_by_property_name,
                        std::string_view order_by_field_name, bool inclusive,
                        std::string& where) const;

  const std::string& AddedToWhereClause() const { return FAddedToWhereClause; }
  const std::string& FilterCondition() const { return FFilterCondition; }
  void SetFilterCondition(std::string value) { FFilterCondition = std::move(value); }
  const std::string& SQLClause() const { return FSQLClause; }
  zin::TCustomModels* Item() const { return FItem; }
  int NumRecordsOnPage() const { return FNumRecordsOnPage; }
  void SetNumRecordsOnPage(int value) { FNumRecordsOnPage = value; }

 protected:
  void SetItem(zin::TCustomModels* item) { FItem = item; }
  void SetSQLClause(std::string value) { FSQLClause = std::move(value); }

 private:
  std::string FAddedToWhereClause;
  std::string FFilterCondition;
  std::string FSQLClause;
  zin::TCustomModels* FItem = nullptr;
  int FNumRecordsOnPage = 15;
};

// Every "%" of a text written "%%", for text that goes into a template.
std::string DoublePercent(std::string_view text);
// The items of a comma-separated list, trimmed.
std::vector<std::string> SplitOrderList(std::string_view list);
// The text up to its first blank.
std::string FirstWord(std::string_view text);

}  // namespace cem

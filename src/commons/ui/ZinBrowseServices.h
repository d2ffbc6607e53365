// The keyset search and view services as a browse/edit form sees them.
//
// The searches and view services belong to the cemetery layers, above this
// framework; the cemetery desktop adapts them to these interfaces
// (src/cem/ui/base/CEMBrowseServices.h). `IZinBrowseViewService` is one list view
// service together with its search: the page of models (with the one extra
// row the form asks for and then drops), the current row's rules, and the page
// requests. `IZinBoundViewService` is the second service of a view form, which
// opens the full record of the selected row for the detail views.
// Page lists belong to the store; the models handed out are borrowed. One thread.
#pragma once

#include <string>
#include <string_view>

#include "commons/ddl/ZinBusinessRules.h"
#include "rtl/Variant.h"

namespace zin {

class TCustomModel;
class TCustomModels;

class IZinBrowseViewService {
 public:
  virtual ~IZinBrowseViewService() = default;

  // The search.
  virtual int NumRecordsOnPage() const = 0;
  virtual void SetNumRecordsOnPage(int value) = 0;
  virtual void ClearAdditionsToWhereClause() = 0;
  virtual void Filter(std::string_view filter, std::string_view order_by_field_name) = 0;
  // The current page (nullptr before the first query).
  virtual TCustomModels* Page() const = 0;
  // The position of a value within the page: its index, -2 before the page,
  // -1 after it (or an empty page).
  virtual int FindNearestIndexOf(const rtl::Variant& value,
                                 std::string_view property_name) const = 0;
  virtual bool PriorExists(const TCustomModel& first_item, std::string_view order_by_property_name,
                           std::string_view order_by_field_name) = 0;
  // The order list with every column's direction flipped.
  virtual std::string ReverseSortOrder(std::string_view order_by_columns) const = 0;

  // The view service.
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual void Last() = 0;
  virtual bool Eof() const = 0;
  virtual int Position() const = 0;
  virtual void SetPosition(int value) = 0;
  virtual TCustomModel* CurrentItem() const = 0;
  virtual TZINBusinessRules* BusinessRules() const = 0;
  virtual bool Find(const TCustomModel& data) = 0;
  virtual void Insert() = 0;
  virtual bool Inserting() const = 0;
  virtual void ClearBR() = 0;
  virtual void Validate() = 0;
  virtual void SetFillingList(bool value) = 0;
  virtual void SetOnAskQuestion(rules::TAskQuestionEvent handler) = 0;
  virtual void FirstPage(std::string_view order_by_field_name) = 0;
  virtual void LastPage(std::string_view order_by_field_name) = 0;
  virtual void NextPage(const TCustomModel& last_item, std::string_view order_by_property_name,
                        std::string_view order_by_field_name) = 0;
  virtual void NextPage(const rtl::Variant& key, const rtl::Variant& key_for_sorted_column,
                        std::string_view order_by_property_name,
                        std::string_view order_by_field_name) = 0;
  virtual void PriorPage(const TCustomModel& first_item, std::string_view order_by_property_name,
                         std::string_view order_by_field_name) = 0;
  virtual void KeyedPage(const TCustomModel& first_item, std::string_view order_by_property_name,
                         std::string_view order_by_field_name) = 0;
};

class IZinBoundViewService {
 public:
  virtual ~IZinBoundViewService() = default;
  virtual TZINBusinessRules* BusinessRules() const = 0;
  virtual bool Inserting() const = 0;
  virtual void SetInserting(bool value) = 0;
  virtual bool Find(const TCustomModel& data) = 0;
  virtual void Insert() = 0;
  virtual void ClearBR() = 0;
};

}  // namespace zin

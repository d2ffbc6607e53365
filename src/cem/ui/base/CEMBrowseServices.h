// The cemetery's keyset searches and view services, seen through the
// framework's browse/edit interfaces (commons/ui/ZinBrowseServices.h).
//
// `CEMBrowseViewService` owns a search and the list view service over it;
// `CEMBoundViewService` owns a view service that opens the full record of a
// row and registers its rules with a form's binding manager. One thread.
#pragma once

#include <memory>

#include "cem/search/ZINSearch.h"
#include "cem/search/ZinViewService.h"
#include "commons/ui/ZinBindingManager.h"
#include "commons/ui/ZinBrowseServices.h"

namespace cem {

class CEMBrowseViewService : public zin::IZinBrowseViewService {
 public:
  // Takes both; the service must work over the search.
  CEMBrowseViewService(std::unique_ptr<TZINSearch> search,
                       std::unique_ptr<TZINViewService> service);
  ~CEMBrowseViewService() override;

  TZINSearch& Search() const { return *search_; }
  TZINViewService& Service() const { return *service_; }

  int NumRecordsOnPage() const override { return search_->NumRecordsOnPage(); }
  void SetNumRecordsOnPage(int value) override { search_->SetNumRecordsOnPage(value); }
  void ClearAdditionsToWhereClause() override { search_->ClearAdditionsToWhereClause(); }
  void Filter(std::string_view filter, std::string_view order_by_field_name) override {
    search_->Filter(filter, order_by_field_name);
  }
  zin::TCustomModels* Page() const override { return search_->Item(); }
  int FindNearestIndexOf(const rtl::Variant& value, std::string_view property_name) const override {
    return search_->FindNearestIndexOf(value, property_name);
  }
  bool PriorExists(const zin::TCustomModel& first_item, std::string_view order_by_property_name,
                   std::string_view order_by_field_name) override;
  std::string ReverseSortOrder(std::string_view order_by_columns) const override {
    return TZINSearch::ReverseSortOrder(order_by_columns);
  }

  void First() override { service_->First(); }
  void Next() override { service_->Next(); }
  void Last() override { service_->Last(); }
  bool Eof() const override { return service_->Eof(); }
  int Position() const override { return service_->Position(); }
  void SetPosition(int value) override { service_->SetPosition(value); }
  zin::TCustomModel* CurrentItem() const override { return service_->CurrentItem(); }
  zin::TZINBusinessRules* BusinessRules() const override { return service_->BusinessRules(); }
  bool Find(const zin::TCustomModel& data) override { return service_->Find(data); }
  void Insert() override { service_->Insert(); }
  bool Inserting() const override { return service_->Inserting(); }
  void ClearBR() override { service_->ClearBR(); }
  void Validate() override { service_->Validate(); }
  void SetFillingList(bool value) override { service_->SetFillingList(value); }
  void SetOnAskQuestion(zin::rules::TAskQuestionEvent handler) override {
    service_->SetOnAskQuestion(std::move(handler));
  }
  void FirstPage(std::string_view field) override { service_->FirstPage(field); }
  void LastPage(std::string_view field) override { service_->LastPage(field); }
  void NextPage(const zin::TCustomModel& last_item, std::string_view property,
                std::string_view field) override {
    service_->NextPage(last_item, property, field);
  }
  void NextPage(const rtl::Variant& key, const rtl::Variant& key_for_sorted_column,
                std::string_view property, std::string_view field) override {
    service_->NextPage(key, key_for_sorted_column, property, field);
  }
  void PriorPage(const zin::TCustomModel& first_item, std::string_view property,
                 std::string_view field) override {
    service_->PriorPage(first_item, property, field);
  }
  void KeyedPage(const zin::TCustomModel& first_item, std::string_view property,
                 std::string_view field) override {
    service_->KeyedPage(first_item, property, field);
  }

 private:
  std::unique_ptr<TZINSearch> search_;
  std::unique_ptr<TZINViewService> service_;
};

// A binding manager as the view services' rules binder.
class BindingManagerRulesBinder : public IZinRulesBinder {
 public:
  explicit BindingManagerRulesBinder(zin::TZINBindingManager& binder) : binder_(binder) {}
  bool AddBR(zin::TZINBusinessRules* rules) override { return binder_.AddBR(rules); }
  void RemoveBR(zin::TZINBusinessRules* rules) override { binder_.RemoveBR(rules); }

 private:
  zin::TZINBindingManager& binder_;
};

// The bound service of a view form. `Service` must give access to the
// protected SetInserting (CEMBoundServiceOf does).
class CEMBoundViewService : public zin::IZinBoundViewService {
 public:
  using InsertingSetter = std::function<void(bool)>;
  // Takes the service; registers its rules with `binder`.
  CEMBoundViewService(std::unique_ptr<TZinViewListViewService> service,
                      InsertingSetter set_inserting, zin::TZINBindingManager& binder);
  ~CEMBoundViewService() override;

  TZinViewListViewService& Service() const { return *service_; }
  zin::TZINBusinessRules* BusinessRules() const override { return service_->BusinessRules(); }
  bool Inserting() const override { return service_->Inserting(); }
  void SetInserting(bool value) override { set_inserting_(value); }
  bool Find(const zin::TCustomModel& data) override { return service_->Find(data); }
  void Insert() override { service_->Insert(); }
  void ClearBR() override { service_->ClearBR(); }

 private:
  BindingManagerRulesBinder binder_;
  std::unique_ptr<TZinViewListViewService> service_;
  InsertingSetter set_inserting_;
};

// A view service class with its Inserting flag settable from outside.
template <class Service>
class CEMBoundServiceOf : public Service {
 public:
  using Service::Service;
  void SetInsertingFlag(bool value) { this->SetInserting(value); }
};

}  // namespace cem

// View services: the business rules of the current row of a keyset page.
//
// A view service sits between a browse/edit form and its keyset search
// (ZINSearch.h, borrowed). It owns one rules object for the row of the
// search's page at `Position`, recreates it whenever the position moves,
// walks the page, forwards page requests to the search, starts a new record,
// validates and passes the rules' questions on to the form. Descendants
// decide which rules class a row gets (`CreateBusinessRules`).
//
// `TZinViewListViewService` also registers its rules with a binder of the
// desktop (through `IZinRulesBinder`, which the desktop's binding manager
// implements) so that detail controls follow the list row, and compares rows
// by primary key (`IZinExposePK`). One thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ddl/ZinExposePK.h"
#include "rtl/ClassInfo.h"
#include "rtl/Exceptions.h"
#include "rtl/Variant.h"

namespace zin {
class TCustomModel;
}  // namespace zin

namespace cem {

class TZINSearch;

// The error a descendant raises when a row's record cannot be opened.
class EZinViewServiceException : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "EZinViewServiceException"; }
};

using zin::IZinExposePK;

// What the list-view service needs of the desktop's binding manager.
class IZinRulesBinder {
 public:
  virtual ~IZinRulesBinder() = default;
  virtual bool AddBR(zin::TZINBusinessRules* rules) = 0;
  virtual void RemoveBR(zin::TZINBusinessRules* rules) = 0;
};

class TZINViewService : public rtl::TObject {
 public:
  // Keeps (borrows) the search; position 0 with no rules loaded.
  explicit TZINViewService(TZINSearch* search) : FSearch(search) {}
  // ClearBR.
  virtual ~TZINViewService();
  TZINViewService(const TZINViewService&) = delete;
  TZINViewService& operator=(const TZINViewService&) = delete;

  // New rules for `model`; a null model stands for a new record. Owned by the caller.
  virtual std::unique_ptr<zin::TZINBusinessRules> CreateBusinessRules(zin::TCustomModel* model) = 0;
  // Rules for the row at Position, or none (Position -1) outside the page.
  virtual void LoadCurrent();
  // Frees the rules; Inserting false.
  virtual void ClearBR();
  // 0 without a handler; else the handler's answer, this service as sender.
  virtual int DoAskQuestion(const std::string& question, const zin::TMsgDlgButtons& buttons);
  // Moves to the first row that Equals data; false (nothing changed) when none.
  virtual bool Find(const zin::TCustomModel& data);
  // Starts a new record and adds its copy to the page.
  virtual void Insert();
  // The rules' Validate (its error propagates).
  virtual void Validate();

  // Search.Add of the rules' data; the index of the copy.
  int Add(zin::TZINBusinessRules& rules);
  void First() { SetPosition(0); }
  void Next() { SetPosition(FPos + 1); }
  void Prior() { SetPosition(FPos - 1); }
  void Last();

  void FirstPage(std::string_view order_by_field_name);
  void LastPage(std::string_view order_by_field_name);
  void NextPage(const zin::TCustomModel& last_item_on_page, std::string_view order_by_property_name,
                std::string_view order_by_field_name);
  void NextPage(const rtl::Variant& key, const rtl::Variant& key_for_sorted_column,
                std::string_view order_by_property_name, std::string_view order_by_field_name);
  void PriorPage(const zin::TCustomModel& first_item_on_page,
                 std::string_view order_by_property_name, std::string_view order_by_field_name);
  void KeyedPage(const zin::TCustomModel& first_item_on_page,
                 std::string_view order_by_property_name, std::string_view order_by_field_name);

  // result := 0, then the handler's answer with the sender received.
  void ForwardQuestion(rtl::TObject* sender, const std::string& question,
                       const zin::TMsgDlgButtons& buttons, int& result);

  const zin::rules::TAskQuestionEvent& OnAskQuestion() const { return FOnAskQuestion; }
  void SetOnAskQuestion(zin::rules::TAskQuestionEvent handler) {
    FOnAskQuestion = std::move(handler);
  }
  zin::TZINBusinessRules* BusinessRules() const { return FBusinessRules.get(); }
  bool FillingList() const { return FFillingList; }
  void SetFillingList(bool value) { FFillingList = value; }
  bool Inserting() const { return FInserting; }
  int Position() const { return FPos; }
  // Stores the position and runs LoadCurrent.
  void SetPosition(int value);
  bool Eof() const;
  bool IsEmpty() const { return FBusinessRules == nullptr; }
  // The model at Position inside the page, else nullptr.
  zin::TCustomModel* CurrentItem() const;
  TZINSearch* Search() const { return FSearch; }

 protected:
  // The page's row count (0 without a page).
  int PageCount() const;
  zin::TCustomModel* PageItem(int index) const;
  // Takes the rules and hooks their questions to this service.
  void SetRules(std::unique_ptr<zin::TZINBusinessRules> rules);
  void SetInserting(bool value) { FInserting = value; }
  void StorePosition(int value) { FPos = value; }

 private:
  zin::rules::TAskQuestionEvent FOnAskQuestion;
  std::unique_ptr<zin::TZINBusinessRules> FBusinessRules;
  bool FFillingList = false;
  bool FInserting = false;
  int FPos = 0;
  TZINSearch* FSearch;
};

class TZinViewListViewService : public TZINViewService {
 public:
  using TZINViewService::TZINViewService;
  ~TZinViewListViewService() override;

  void LoadCurrent() override;
  void ClearBR() override;
  bool Find(const zin::TCustomModel& data) override;
  void Insert() override;
  // Whether the loaded rules' data and the item have the same key; false
  // without rules or item. EAssertionFailed when either exposes no key.
  virtual bool SamePK(const zin::TCustomModel* item) const;

  IZinRulesBinder* RelatedBinder() const { return FRelatedBinder; }
  void SetRelatedBinder(IZinRulesBinder* binder) { FRelatedBinder = binder; }

 protected:
  void AddToBinder();
  void RemoveFromBinder();

 private:
  IZinRulesBinder* FRelatedBinder = nullptr;
};

}  // namespace cem

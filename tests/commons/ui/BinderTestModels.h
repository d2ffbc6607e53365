// Rows, a list and rules that the binder and grid tests bind to.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ddl/ZinCustomModels.h"

namespace zin::bindtest {

inline constexpr std::string_view kStatusNames[] = {"tsNone", "tsActive_Member", "NULL"};

// One row of the grid: a name, an amount and a read-only code.
class TTestItem : public TCustomModel {
  RTL_DECLARE_CLASS(TTestItem)
  std::string GetName() const { return name_; }
  void SetName(std::string v) { name_ = std::move(v); }
  int GetAmount() const { return amount_; }
  void SetAmount(int v) { amount_ = v; }
  std::string GetCode() const { return "C" + std::to_string(amount_); }
  // Two errors when the name is blank and the amount negative.
  bool Validate(rtl::TStringList* results) override {
    if (results) results->Clear();
    if (name_.empty() && results) results->Add("Name may not be blank.");
    if (amount_ < 0 && results) results->Add("Amount may not be negative.");
    return !results || results->Count() == 0;
  }

 private:
  std::string name_;
  int amount_ = 0;
};

class TTestItems : public TCustomModels {
 public:
  TTestItems() : TCustomModels(nullptr, TTestItem::StaticClassInfo()) {}
};

class TTestDeed : public rtl::TObject {
  RTL_DECLARE_CLASS(TTestDeed)
  std::string GetDeedNbr() const { return nbr_; }
  void SetDeedNbr(std::string v) { nbr_ = std::move(v); }

 private:
  std::string nbr_ = "D-7";
};

// The bound row.
class TTestPerson : public TCustomModel {
  RTL_DECLARE_CLASS(TTestPerson)
  std::string GetLastName() const { return last_; }
  void SetLastName(std::string v) { last_ = std::move(v); }
  std::string GetNotes() const { return notes_; }
  void SetNotes(std::string v) { notes_ = std::move(v); }
  std::string GetDateStr() const { return date_; }
  void SetDateStr(std::string v) { date_ = std::move(v); }
  int GetAge() const { return age_; }
  void SetAge(int v) { age_ = v; }
  bool GetActive() const { return active_; }
  void SetActive(bool v) { active_ = v; }
  int GetStatus() const { return status_; }
  void SetStatus(int v) { status_ = v; }
  std::string GetFullName() const { return "Mr " + last_; }
  TTestDeed* GetDeed() const { return &deed_; }
  TTestItems* GetItems() const { return &items_; }

 private:
  std::string last_ = "Smith";
  std::string notes_ = "quiet";
  std::string date_ = "1/2/2003";
  int age_ = 40;
  bool active_ = true;
  int status_ = 1;
  mutable TTestDeed deed_;
  mutable TTestItems items_;
};

// Rules whose property checks the test writes: a property's message line is
// recorded as an error when the value equals the refused value.
class TTestRules : public TZINBusinessRules {
  RTL_DECLARE_CLASS(TTestRules)
  explicit TTestRules(TTestPerson* person) : TZINBusinessRules(person) {}
  struct Refusal {
    std::string value;
    std::string line;
  };
  std::map<std::string, Refusal> refusals;
  const rtl::ClassInfo* row_rules_class = nullptr;
  bool ValidatePropertyValue(const std::string& prop, const rtl::PropValue& value) override {
    const auto it = refusals.find(prop);
    if (it != refusals.end() && rtl::VarToStr(value) == it->second.value) {
      ValidateErrors().Add(it->second.line);
      return false;
    }
    return true;
  }
  bool ValidateCollectionPropertyValue(const std::string& prop, const std::string& item_prop,
                                       const rtl::PropValue& value, int index) override {
    return ValidatePropertyValue(prop + "." + item_prop, value) && index >= 0;
  }
  const rtl::ClassInfo* CollectionPropBRClass(const std::string&) override {
    return row_rules_class;
  }
};

// The rules of one grid row: two errors for a row without name and amount.
class TTestItemRules : public TZINCustomBindableBusinessRules {
  RTL_DECLARE_CLASS(TTestItemRules)
  explicit TTestItemRules(TCustomModel* item) : TZINCustomBindableBusinessRules(item) {}
  void Validate() override {
    auto* item = static_cast<TTestItem*>(Data());
    ValidateErrors().Clear();
    if (item->GetName().empty()) ValidateErrors().Add("name=A name is required.");
    if (item->GetAmount() == 0) ValidateErrors().Add("amount=An amount is required.");
  }
};

}  // namespace zin::bindtest

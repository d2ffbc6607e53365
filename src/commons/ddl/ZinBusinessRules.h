// The framework bases of the business rules.
//
// A rules object works on one data object (a model, or any object with
// published properties), which it borrows: it sets properties by name with
// validation, collects validation errors as text lines "property=message"
// (a name that begins with "?" marks a soft error, a warning), asks the user
// questions and shows alerts through events the user interface supplies, and
// — from `TZINCustomBindableBusinessRules` on — tells the user interface what
// changed through a publisher it owns.
//
// The ladder: `TZINCustomBusinessRules` > `TZINCustomBindableBusinessRules` >
// `TZINBusinessRules` (over a `TCustomModel`) > `TCEMBusinessRules`
// (cem/rules/CEMBusinessRules.h). Rules objects are used on one thread.
//
// Values are the system's variant `rtl::Variant` (`rtl::PropValue`, what
// published properties exchange); a property group's values arrive in a
// `TNamedVariantList` and go to the property setters as they are. The rules' own validation
// exception and event types live in `zin::rules`, apart from the model
// framework's same-named exception.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "commons/ddl/ZinCustomModels.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "commons/utils/ZinClasses.h"
#include "rtl/ClassInfo.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

namespace zin {

// The buttons a question offers.
enum class TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose
};
using TMsgDlgButtons = std::set<TMsgDlgBtn>;

// The answers to a question (0: no answer).
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;
inline constexpr int mrClose = 11;

namespace rules {

// Stops an operation whose input broke a rule; names the control that should
// get the focus (none by default).
class EValidationException : public rtl::Exception {
 public:
  explicit EValidationException(std::string msg, TUIControl focus_control = nullptr)
      : rtl::Exception(std::move(msg)), FFocusControl(focus_control) {}

  static EValidationException CreateWithFocus(std::string msg, TUIControl focus_control) {
    return EValidationException(std::move(msg), focus_control);
  }
  // The message formatted from `msg` ({} placeholders) and the arguments; the
  // control comes first because the arguments are variadic.
  template <class... Args>
  static EValidationException CreateFmtWithFocus(TUIControl focus_control,
                                                 fmt::format_string<Args...> msg, Args&&... args) {
    return EValidationException(fmt::format(msg, std::forward<Args>(args)...), focus_control);
  }

  const char* ClassName() const noexcept override { return "EValidationException"; }
  TUIControl FocusControl() const { return FFocusControl; }

 private:
  TUIControl FFocusControl;
};

// Asks the user a question; `result` starts at 0 and receives the answer (mrYes ...).
using TAskQuestionEvent = std::function<void(rtl::TObject* sender, const std::string& question,
                                             const TMsgDlgButtons& buttons, int& result)>;
// Shows alerts; `result` starts at 0.
using TAskAlertEvent =
    std::function<void(rtl::TObject* sender, const rtl::TStringList& alerts, int& result)>;

}  // namespace rules

class TZINCustomBusinessRules : public rtl::TObject {
  RTL_DECLARE_CLASS(TZINCustomBusinessRules)

  // Borrows `data`. RuleValidate on, RuleRaiseException off, no errors, DeleteResult 0.
  explicit TZINCustomBusinessRules(rtl::TObject* data);
  ~TZINCustomBusinessRules() override;

  int DeleteResult() const { return FDeleteResult; }
  rtl::TObject* Data() const { return FData; }
  const rules::TAskQuestionEvent& OnAskQuestion() const { return FOnAskQuestion; }
  void SetOnAskQuestion(rules::TAskQuestionEvent handler) { FOnAskQuestion = std::move(handler); }
  const rules::TAskAlertEvent& OnAskAlert() const { return FOnAskAlert; }
  void SetOnAskAlert(rules::TAskAlertEvent handler) { FOnAskAlert = std::move(handler); }
  // CheckRule raises on a failed rule.
  bool RuleRaiseException() const { return FRuleRaiseException; }
  void SetRuleRaiseException(bool value) { FRuleRaiseException = value; }
  // CheckRule records a failed rule.
  bool RuleValidate() const { return FRuleValidate; }
  void SetRuleValidate(bool value) { FRuleValidate = value; }

  std::string ConstructorValidateErrorText() const { return GetConstructorValidateErrorText(); }
  rtl::TStringList& ValidateErrors() { return GetValidateErrors(); }
  // The messages (after "=") of the error lines, trimmed, empty ones left
  // out, joined by CR LF.
  std::string ValidateErrorText() const;

  // The error list as one text, every line followed by CR LF.
  virtual std::string GetConstructorValidateErrorText() const;
  virtual rtl::TStringList& GetValidateErrors();
  // Validation hooks: true (valid) in the base. They write error lines with CheckRule.
  virtual bool ValidatePropertyValue(const std::string& prop_name, const rtl::PropValue& value);
  virtual bool ValidateCollectionPropertyValue(const std::string& prop_name,
                                               const std::string& sub_item_name,
                                               const rtl::PropValue& value, int index);
  virtual bool ValidatePropertyGroupValues(int group_index, const TNamedVariantList& values);
  // The answer of OnAskQuestion (this object as sender), or 0 without a handler.
  virtual int DoAskQuestion(const std::string& question, const TMsgDlgButtons& buttons);
  // The answer of OnAskAlert (this object as sender), or 0 without a handler.
  virtual int DoAskAlert(const rtl::TStringList& alerts);
  // Abstract here (EAbstractError).
  virtual void Validate();
  // Nothing here.
  virtual void Save();
  // Clears the errors; when ValidatePropertyValue agrees, sets the published
  // property of Data. Unknown names and unconvertible values raise.
  virtual void SetPropertyWithValidate(const std::string& prop_name, const rtl::PropValue& value);
  // Clears the errors; when valid, sets property `sub_item_name` of item
  // `index` of the collection held by the object property `prop_name` of Data.
  virtual void SetCollectionPropertyWithValidate(const std::string& prop_name,
                                                 const std::string& sub_item_name, int index,
                                                 const rtl::PropValue& value);
  // Clears the errors; when valid, sets every property the list names, in list order.
  virtual void SetPropertyGroupWithValidate(int group_index, const TNamedVariantList& values);
  // Boolean false (no limit) here.
  virtual rtl::PropValue GetPropertyMinValue(const std::string& prop_name);
  virtual rtl::PropValue GetPropertyMaxValue(const std::string& prop_name);
  virtual void AfterEdit();
  virtual void AfterInsert();
  // The rules class of a collection property's items; none here.
  virtual const rtl::ClassInfo* CollectionPropBRClass(const std::string& collection_prop_name);

  // Passes an inner rules object's question up unchanged: `result` is 0, then
  // OnAskQuestion with `sender` (not this object) when set.
  void ForwardQuestion(rtl::TObject* sender, const std::string& question,
                       const TMsgDlgButtons& buttons, int& result);
  // Saves / restores RuleValidate and RuleRaiseException around a validation
  // that changes them.
  void InternalBeforeValidate();
  void InternalAfterValidate();
  // Nothing when `condition` holds; otherwise records `msg` as an error line
  // (RuleValidate) and then raises rules::EValidationException(msg) (RuleRaiseException).
  void CheckRule(bool condition, const std::string& msg);

  // The messages of the hard error lines (name not starting with "?"),
  // joined by CR LF; empty when every line is soft.
  static std::string ExtractHardErrorsAsText(std::string_view err_string);

 protected:
  // Sets each property the list names on Data, in list order.
  void ApplyPropertyGroup(const TNamedVariantList& values);
  // Item `index` of the collection held by the object property `prop_name`
  // of Data; raises EPropertyError when that property holds no collection.
  rtl::TCollectionItem* CollectionItem(const std::string& prop_name, int index) const;
  void SetDeleteResult(int value) { FDeleteResult = value; }

 private:
  rules::TAskQuestionEvent FOnAskQuestion;
  rules::TAskAlertEvent FOnAskAlert;
  bool FRuleRaiseException = false;
  bool FRuleValidate = true;
  int FSaveValidateState = 0;
  rtl::TObject* FData;
  rtl::TStringList FValidateErrors;
  int FDeleteResult = 0;
};

// Rules that tell the user interface through a publisher they own.
class TZINCustomBindableBusinessRules : public TZINCustomBusinessRules {
  RTL_DECLARE_CLASS(TZINCustomBindableBusinessRules)

  explicit TZINCustomBindableBusinessRules(rtl::TObject* data);
  // Frees the publisher first.
  ~TZINCustomBindableBusinessRules() override;

  // The publisher, made on first use.
  TZINUIPublisher& Publisher() { return GetPublisher(); }
  virtual TZINUIPublisher& GetPublisher();

  // Each runs its validation hook, ignores the hook's answer and passes the
  // error lines the hook wrote through the publisher's NotifyError
  // (subscribers may consume or rewrite them). Only when no error text
  // remains is the value set. A refused property value is published as
  // changed and the interface updated, so its control shows the property's
  // current value again.
  void SetPropertyWithValidate(const std::string& prop_name, const rtl::PropValue& value) override;
  // A refused value publishes nothing. An accepted one is set only on a
  // writable, non-object property; the item is then reported changed to its collection.
  void SetCollectionPropertyWithValidate(const std::string& prop_name,
                                         const std::string& sub_item_name, int index,
                                         const rtl::PropValue& value) override;
  void SetPropertyGroupWithValidate(int group_index, const TNamedVariantList& values) override;

 private:
  // The error text left after the publisher's subscribers saw it.
  std::string RemainingErrorText();

  std::unique_ptr<TZINUIPublisher> FPublisher;
};

// Rules over one model.
class TZINBusinessRules : public TZINCustomBindableBusinessRules {
  RTL_DECLARE_CLASS(TZINBusinessRules)

  explicit TZINBusinessRules(TCustomModel* data);

  TCustomModel* Data() const { return static_cast<TCustomModel*>(TZINCustomBusinessRules::Data()); }

  // Abstract here (EAbstractError).
  virtual void Delete();
  // Nothing here.
  virtual void BeforeCancel();
};

}  // namespace zin

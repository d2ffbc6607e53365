/*
 * Passes changes to a data object through one sequence: the error list is cleared, a validation
 * hook sees the value, and only an accepted value is written by property name. In the base class
 * the hook's boolean answer decides; in the bindable class the decision rests on the error text
 * that is left after the publisher has handled it. CheckRule fills the shared error list or
 * raises, depending on two flags that can be saved and restored around a validation. Questions and
 * alerts leave through optional handlers.
 */
#include "commons/ddl/ZinBusinessRules.h"

#include <fmt/format.h>

#include "commons/utils/ZinStringsLists.h"
#include "commons/utils/ZinTypInfo.h"
#include "rtl/Collections.h"

namespace zin {

namespace {

[[noreturn]] void AbstractCall(const rtl::TObject& object, const char* operation) {
  throw rtl::EAbstractError(fmt::format("Abstract Error: {}.{}", object.ClassName(), operation));
}

// Turns the null that FindProp gives for an unknown name into an exception, so callers can use the
// returned reference without a check.
const rtl::PropInfo& FindPropOrRaise(const rtl::TObject& object, const std::string& prop_name) {
  const rtl::PropInfo* info = object.ClassType().FindProp(prop_name);
  if (info == nullptr) throw rtl::EPropertyError(fmt::format("Property {} does not exist", prop_name));
  return *info;
}

// Sets a published property by name with the usual conversions (texts are
// read as dates for date and time properties).
void SetPropertyByName(rtl::TObject* object, const std::string& prop_name,
                       const rtl::PropValue& value) {
  // The data object is borrowed and may be null, so this test has to come before the dereference
  // below.
  if (object == nullptr) throw rtl::EPropertyError("Property " + prop_name + " of no object");
  SetPropFromVariant(*object, prop_name, value);
}

}  // namespace

// ---- TZINCustomBusinessRules -------------------------------------------------

RTL_IMPLEMENT_CLASS(TZINCustomBusinessRules, rtl::TObject)

TZINCustomBusinessRules::TZINCustomBusinessRules(rtl::TObject* data) : FData(data) {}

TZINCustomBusinessRules::~TZINCustomBusinessRules() = default;

std::string TZINCustomBusinessRules::ValidateErrorText() const {
  return ListValuesToLines(&FValidateErrors);
}

std::string TZINCustomBusinessRules::GetConstructorValidateErrorText() const {
  return FValidateErrors.Text();
}

rtl::TStringList& TZINCustomBusinessRules::GetValidateErrors() { return FValidateErrors; }

bool TZINCustomBusinessRules::ValidatePropertyValue(const std::string&, const rtl::PropValue&) {
  return true;
}

bool TZINCustomBusinessRules::ValidateCollectionPropertyValue(const std::string&,
                                                              const std::string&,
                                                              const rtl::PropValue&, int) {
  return true;
}

bool TZINCustomBusinessRules::ValidatePropertyGroupValues(int, const TNamedVariantList&) {
  return true;
}

int TZINCustomBusinessRules::DoAskQuestion(const std::string& question,
                                           const TMsgDlgButtons& buttons) {
  // Starting at mrNone makes a missing handler and a handler that leaves the result alone look the
  // same to the caller: no answer.
  int result = mrNone;
  if (FOnAskQuestion) FOnAskQuestion(this, question, buttons, result);
  return result;
}

int TZINCustomBusinessRules::DoAskAlert(const rtl::TStringList& alerts) {
  int result = mrNone;
  if (FOnAskAlert) FOnAskAlert(this, alerts, result);
  return result;
}

// Defined here and not pure virtual, so the class can be created and used for setting properties;
// the error comes only when this operation is called.
void TZINCustomBusinessRules::Validate() { AbstractCall(*this, "Validate"); }

void TZINCustomBusinessRules::Save() {}

void TZINCustomBusinessRules::SetPropertyWithValidate(const std::string& prop_name,
                                                      const rtl::PropValue& value) {
  // The list is reached through the virtual getter, so a descendant that supplies another list has
  // that one cleared. Without the clearing, lines from an earlier edit would mix with those of
  // this one.
  GetValidateErrors().Clear();
  if (ValidatePropertyValue(prop_name, value)) SetPropertyByName(FData, prop_name, value);
}

rtl::TCollectionItem* TZINCustomBusinessRules::CollectionItem(const std::string& prop_name,
                                                              int index) const {
  if (FData == nullptr) throw rtl::EPropertyError("Property " + prop_name + " of no object");
  const rtl::PropValue held = FindPropOrRaise(*FData, prop_name).Get(*FData);
  // Three cases end as a null collection here: the property holds no object, holds a null object,
  // or holds an object of another class. The single check below covers them all.
  rtl::TObject* const* object = std::get_if<rtl::TObject*>(&held);
  auto* collection = object != nullptr ? dynamic_cast<rtl::TCollection*>(*object) : nullptr;
  if (collection == nullptr) {
    throw rtl::EPropertyError(
        fmt::format("Property {} of {} holds no collection", prop_name, FData->ClassName()));
  }
  return collection->Items(index);
}

void TZINCustomBusinessRules::SetCollectionPropertyWithValidate(const std::string& prop_name,
                                                                const std::string& sub_item_name,
                                                                int index,
                                                                const rtl::PropValue& value) {
  GetValidateErrors().Clear();
  // The item is looked up only after the hook agrees, so a wrong collection name or index reaches
  // the hook first and raises only for an accepted value.
  if (ValidateCollectionPropertyValue(prop_name, sub_item_name, value, index))
    SetPropertyByName(CollectionItem(prop_name, index), sub_item_name, value);
}

void TZINCustomBusinessRules::SetPropertyGroupWithValidate(int group_index,
                                                           const TNamedVariantList& values) {
  GetValidateErrors().Clear();
  // The hook judges the group as a whole before the first write, so a refused group sets none of
  // its properties.
  if (ValidatePropertyGroupValues(group_index, values)) ApplyPropertyGroup(values);
}

rtl::PropValue TZINCustomBusinessRules::GetPropertyMinValue(const std::string&) {
  return rtl::PropValue(std::int64_t{0});  // Boolean false: no limit
}

rtl::PropValue TZINCustomBusinessRules::GetPropertyMaxValue(const std::string&) {
  return rtl::PropValue(std::int64_t{0});  // Boolean false: no limit
}

void TZINCustomBusinessRules::AfterEdit() {}

void TZINCustomBusinessRules::AfterInsert() {}

const rtl::ClassInfo* TZINCustomBusinessRules::CollectionPropBRClass(const std::string&) {
  return nullptr;
}

void TZINCustomBusinessRules::ForwardQuestion(rtl::TObject* sender, const std::string& question,
                                              const TMsgDlgButtons& buttons, int& result) {
  // Resets whatever the caller's variable held, so an old value cannot pass for an answer when no
  // handler is set.
  result = mrNone;
  if (FOnAskQuestion) FOnAskQuestion(sender, question, buttons, result);
}

void TZINCustomBusinessRules::InternalBeforeValidate() {
  // Packs the two flags into bits 0 and 1: the defaults (validate on, raise off) give 1, both on
  // give 3. There is one slot only, so a second call before InternalAfterValidate overwrites the
  // first state; the pairs must not be nested.
  FSaveValidateState = (FRuleValidate ? 1 : 0) | (FRuleRaiseException ? 2 : 0);
}

void TZINCustomBusinessRules::InternalAfterValidate() {
  // Needs an earlier InternalBeforeValidate: the slot starts at 0, and restoring that would switch
  // both flags off.
  FRuleValidate = (FSaveValidateState & 1) != 0;
  FRuleRaiseException = (FSaveValidateState & 2) != 0;
}

void TZINCustomBusinessRules::CheckRule(bool condition, const std::string& msg) {
  if (condition) return;
  // Recording comes before raising, so with both flags on the message is already in the list when
  // the exception leaves. With both off a failed rule passes silently.
  if (FRuleValidate) GetValidateErrors().Add(msg);
  if (FRuleRaiseException) throw rules::EValidationException(msg);
}

std::string TZINCustomBusinessRules::ExtractHardErrorsAsText(std::string_view err_string) {
  rtl::TStringList lines;
  lines.SetText(err_string);
  std::string result;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    // Only the first "=" splits the line, so a message may contain more of them: "A=b=c" gives the
    // name "A" and the message "b=c".
    const auto separator = line.find('=');
    // A line without "=" has an empty name (a hard error) and an empty message.
    const std::string name = separator == std::string::npos ? "" : line.substr(0, separator);
    // For "?Age=High" followed by "Name=Missing" the first line is skipped and the result is
    // "Missing". A line such as "=Broken" has an empty name and counts as hard.
    if (!name.empty() && name[0] == '?') continue;
    // The separator depends on the text gathered so far, not on the line number. "A=x" followed by
    // a line without "=" gives "x" and a trailing CR LF, while the reverse order gives just "x".
    if (!result.empty()) result += "\r\n";
    if (separator != std::string::npos) result += line.substr(separator + 1);
  }
  return result;
}

void TZINCustomBusinessRules::ApplyPropertyGroup(const TNamedVariantList& values) {
  // Values go straight to the properties without the single-property hook, because the group hook
  // has already judged them. If one raises, the values before it in the list stay set.
  for (int i = 0; i < values.Count(); ++i)
    SetPropertyByName(FData, values.Strings(i), values.Variants(i));
}

// ---- TZINCustomBindableBusinessRules ------------------------------------------

RTL_IMPLEMENT_CLASS(TZINCustomBindableBusinessRules, TZINCustomBusinessRules)

TZINCustomBindableBusinessRules::TZINCustomBindableBusinessRules(rtl::TObject* data)
    : TZINCustomBusinessRules(data) {}

TZINCustomBindableBusinessRules::~TZINCustomBindableBusinessRules() { FPublisher.reset(); }

TZINUIPublisher& TZINCustomBindableBusinessRules::GetPublisher() {
  if (!FPublisher) FPublisher = std::make_unique<TZINUIPublisher>();
  return *FPublisher;
}

std::string TZINCustomBindableBusinessRules::RemainingErrorText() {
  rtl::TStringList& errors = GetValidateErrors();
  std::string text = errors.Text();
  // With no error lines the publisher is not asked for, so a valid edit does not create one here.
  if (errors.Count() > 0) {
    bool handled = false;
    // The returned text replaces the list's text and alone decides whether the value is refused.
    // The flag is not read afterwards, and this method leaves the lines in the error list.
    text = Publisher().NotifyError(text, handled);
  }
  return text;
}

void TZINCustomBindableBusinessRules::SetPropertyWithValidate(const std::string& prop_name,
                                                              const rtl::PropValue& value) {
  GetValidateErrors().Clear();
  // The hook's answer is not used: only the error lines it wrote count.
  ValidatePropertyValue(prop_name, value);
  if (!RemainingErrorText().empty()) {
    Publisher().NotifyPubProp(prop_name);
    Publisher().UpdateUI();
    return;
  }
  SetPropertyByName(Data(), prop_name, value);
}

void TZINCustomBindableBusinessRules::SetCollectionPropertyWithValidate(
    const std::string& prop_name, const std::string& sub_item_name, int index,
    const rtl::PropValue& value) {
  GetValidateErrors().Clear();
  ValidateCollectionPropertyValue(prop_name, sub_item_name, value, index);
  if (!RemainingErrorText().empty()) return;
  rtl::TCollectionItem* item = CollectionItem(prop_name, index);
  // Looked up before the write is considered, so an unknown name raises even though object and
  // read-only properties are skipped quietly below.
  const rtl::PropInfo& info = FindPropOrRaise(*item, sub_item_name);
  if (info.Kind() != rtl::PropKind::kClass && info.IsWritable())
    SetPropFromVariant(*item, sub_item_name, value);
  // Runs even when the write above was skipped, so the collection hears about the item after every
  // accepted value.
  item->Changed(false);
}

void TZINCustomBindableBusinessRules::SetPropertyGroupWithValidate(
    int group_index, const TNamedVariantList& values) {
  GetValidateErrors().Clear();
  ValidatePropertyGroupValues(group_index, values);
  // Any remaining text blocks the whole group. Unlike a refused single property, a refused group
  // publishes nothing to the interface.
  if (!RemainingErrorText().empty()) return;
  ApplyPropertyGroup(values);
}

// ---- TZINBusinessRules ----------------------------------------------------------

RTL_IMPLEMENT_CLASS(TZINBusinessRules, TZINCustomBindableBusinessRules)

TZINBusinessRules::TZINBusinessRules(TCustomModel* data) : TZINCustomBindableBusinessRules(data) {}

void TZINBusinessRules::Delete() { AbstractCall(*this, "Delete"); }

void TZINBusinessRules::BeforeCancel() {}

}  // namespace zin

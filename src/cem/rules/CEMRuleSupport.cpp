/*
 * Supplies what the rule classes build on: resolving the store behind a row, converting zip, Y/N
 * and check number texts, raising assertion errors and assembling property tables. Every `StoreOf`
 * form ends at the one taking hooks, which falls back to the global store. A property table is
 * filled by calls to `Columns`, `Add` and `Logic` in publishing order and closed by `Take`, which
 * checks that no computed property was left out.
 */
#include "cem/rules/CEMRuleSupport.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/ICemStoreHooks.h"
#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "commons/ddl/ZinBlankDate.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// The one place rule code falls back to the global store.
TStorage& RulesStore() {
  TStorage* store = CemStorage();
  ZIN_ASSERT(store != nullptr, "There is no cemetery data store");
  return *store;
}

}  // namespace

TStorage& StoreOf(ICemStoreHooks& hooks) {
  TStorage* store = hooks.Storage();
  // The global store is consulted only when the hooks have none, so a row of a second store keeps
  // working on that store.
  return store != nullptr ? *store : RulesStore();
}

TStorage& StoreOf(const TableModel& row) { return StoreOf(CemStoreHooks(row.Hooks())); }

TStorage& StoreOf(const TableModels& list) { return StoreOf(CemStoreHooks(list.Hooks())); }

TStorage& DefaultStore() { return StoreOf(StoreHooks()); }

TCEMOption& RulesOption() { return RulesOption(DefaultStore()); }

TCEMOption& RulesOption(TStorage& store) { return *RuleRow<TCEMOption>(CurrentOption(store)); }

const std::string& DefaultNoteOrderBy() {
  static const std::string order = "alert_yn desc, note_date desc";
  return order;
}

std::string ZipCodeText(const std::string& zip) {
  std::string text = rtl::Trim(zip);
  // Trimming comes first so that a dash followed by spaces is still last: "12345- " gives "12345",
  // while "12345--" gives "12345-".
  if (!text.empty() && text.back() == '-') text.pop_back();
  return text;
}

// The "n/a" test sees the text as stored, before any trimming here.
std::string ZipForDisplay(const std::string& zip) { return ZipCodeText(zin::NAToEmpty(zip)); }

bool YNFlag(std::string_view text, YNLetters letters) {
  switch (letters) {
    case YNLetters::kUpper:
      return text == "Y";
    case YNLetters::kLower:
      return text == "y";
    case YNLetters::kEither:
    // Both kinds read alike and leave the switch for the shared conversion; they differ only in
    // what `YNText` writes.
    case YNLetters::kEitherWriteLower:
      break;
  }
  return zin::YesNoToBool(text);
}

std::string YNText(bool value, YNLetters letters) {
  const bool lower = letters == YNLetters::kLower || letters == YNLetters::kEitherWriteLower;
  return lower ? zin::BoolToYNLower(value) : zin::BoolToYN(value);
}

std::string CheckNbrText(std::int32_t value) { return value == 0 ? "" : std::to_string(value); }

std::int32_t CheckNbrValue(const std::string& text) {
  int value = 0;
  // Text that is no integer and the text "0" both give 0, which `CheckNbrText` shows as empty.
  return rtl::TryStrToInt(rtl::Trim(text), value) ? value : 0;
}

rtl::TDateTime BlankDate() { return zin::GlobalBlankDate().BlankDateAsDate(); }

void RaiseStoreClosed() {
  // `NeedCache` dereferences its pointer right after this call, so it must not return normally.
  rtl::AssertionFailed("The cemetery data store is not open", __FILE__, __LINE__);
}

void RaiseNotRuleClass(const rtl::TObject& row, const rtl::ClassInfo& wanted) {
  const std::string message = row.ClassName() + " is not a " + wanted.Name() +
                              ": the store's entry class of the table was not installed";
  rtl::AssertionFailed(message.c_str(), __FILE__, __LINE__);
}

RulePropTable& RulePropTable::Columns(const rtl::ClassInfo& columns,
                                      std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    // The accessors below capture this pointer, so `columns` must outlive the table; a class's
    // static descriptor does.
    const rtl::PropInfo* column = columns.FindProp(name);
    if (column == nullptr) {
      const std::string message = columns.Name() + " publishes no column " + std::string(name);
      rtl::AssertionFailed(message.c_str(), __FILE__, __LINE__);
    }
    // The generated accessors work on any descendant of the row model, so the
    // column property is re-published under the rule class's spelling.
    props_.emplace_back(
        name, column->Type(), [column](const rtl::TObject& object) { return column->Get(object); },
        column->IsWritable()
            ? rtl::PropInfo::Setter([column](rtl::TObject& object, const rtl::PropValue& value) {
                // A column without write access gets an empty setter instead, so it stays
                // read-only under the rule class.
                column->Set(object, value);
              })
            : rtl::PropInfo::Setter());
  }
  return *this;
}

RulePropTable& RulePropTable::Add(rtl::PropInfo prop) {
  props_.push_back(std::move(prop));
  return *this;
}

RulePropTable& RulePropTable::Logic(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    // The end test comes first so the index stays in range. With computed properties A and B,
    // asking for A then B passes, while asking for B first raises.
    if (next_logic_ == logic_.size() || logic_[next_logic_].Name() != name) {
      const std::string message = "The rule class computes no property " + std::string(name) +
                                  " at this place of its rules section";
      rtl::AssertionFailed(message.c_str(), __FILE__, __LINE__);
    }
    // The entry is moved out and the position advanced, so each computed property is placed once.
    props_.push_back(std::move(logic_[next_logic_++]));
  }
  return *this;
}

std::vector<rtl::PropInfo> RulePropTable::Take() {
  // Catches a property that was added to the class but given no place in the table, which would
  // otherwise go unpublished unnoticed.
  if (next_logic_ != logic_.size()) {
    const std::string message =
        "The rules section has no place for the computed property " + logic_[next_logic_].Name();
    rtl::AssertionFailed(message.c_str(), __FILE__, __LINE__);
  }
  // Moves the table out, so the builder is spent after this call.
  return std::move(props_);
}

void SetNewNoteDefaults(rtl::TObject& item) {
  // A note row takes its date and category from its own store.
  const auto* row = dynamic_cast<const TableModel*>(&item);
  // An item that is no table row has no store of its own and uses the default one.
  TStorage& store = row != nullptr ? StoreOf(*row) : DefaultStore();
  SetIfPublished(item, "NoteDate", [&store] { return rtl::PropValue(store.CurrentDate()); });
  SetIfPublished(item, "QvCategoryID", [&store] {
    // The id is widened to 64 bits, the integer form handed to the property value.
    return rtl::PropValue(std::int64_t{TQvNoteCategory::DefaultCategoryID(store)});
  });
}

void PublishChanges(zin::TZINUIPublisher* publisher, std::initializer_list<const char*> props) {
  if (publisher == nullptr) return;
  // Each property is announced before the metadata, and the interface is updated last, once, after
  // all the notices.
  for (const char* prop : props) publisher->NotifyPubProp(prop);
  publisher->NotifyMetadata();
  publisher->UpdateUI();
}

}  // namespace cem

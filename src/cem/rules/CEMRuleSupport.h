// What the cemetery rule classes share: the store they work on, published
// property tables built from the generated column properties, and telling
// an attached publisher about side effects.
//
// A rule class reaches the data through the store its row (or its list) came
// from (`StoreOf`), so that rows of a second store read and write that store;
// work done for no row uses `DefaultStore`. A rule class's static finders and
// the rule utilities that take a store search that store; their forms
// without one search DefaultStore(). Rows the finders return belong to the
// store that found them. One thread, the store's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cem/rules/CEMOptionBusinessRules.h"
#include "commons/ddl/ZinCustomModels.h"
#include "rtl/ClassInfo.h"
#include "rtl/DateTime.h"

namespace zin {
class TZINUIPublisher;
}  // namespace zin

namespace cem {

class ICemStoreHooks;
class TableModel;
class TableModels;
class TStorage;

// The edit state of a workspace and of the business objects it shows.
enum class TMode { mViewMode, mEditMode, mAddMode };

// The store behind `hooks`. Hooks of no store (a list or row made without a
// store while none is installed) give the global store; raises
// EAssertionFailed when there is none either.
TStorage& StoreOf(ICemStoreHooks& hooks);
// The store `row` came from: that of its list, else the installed one (as
// StoreOf(hooks)).
TStorage& StoreOf(const TableModel& row);
// The store that made `list`, else the installed one (as StoreOf(hooks)).
TStorage& StoreOf(const TableModels& list);
// The store of work done for no row or list: the installed one (as
// StoreOf(hooks)).
TStorage& DefaultStore();

// The working cache of a table; raises EAssertionFailed while the store is
// closed (a closed store has no caches).
void RaiseStoreClosed();
template <class List>
List& NeedCache(List* cache) {
  if (cache == nullptr) RaiseStoreClosed();
  return *cache;
}

// The options record (the one QV_OPTIONS row) as a TCEMOption; raises
// EAssertionFailed when the table is empty or its entry class is another.
// The form without a store reads the default store.
TCEMOption& RulesOption();
TCEMOption& RulesOption(TStorage& store);

// The date that stands for no date (01/01/0100).
rtl::TDateTime BlankDate();

// `row` as the rule class T; nullptr for nullptr. Raises EAssertionFailed
// when the row is of another class (the program did not install T as the
// table's entry class).
void RaiseNotRuleClass(const rtl::TObject& row, const rtl::ClassInfo& wanted);
template <class T>
T* RuleRow(rtl::TObject* row) {
  if (row == nullptr) return nullptr;
  T* typed = dynamic_cast<T*>(row);
  if (typed == nullptr) RaiseNotRuleClass(*row, T::StaticClassInfo());
  return typed;
}

// The order of a row's notes until it is given one: alerts first, then the
// newest. Held once, for every row: a cache of many rows that keep their own
// copy would allocate one each.
const std::string& DefaultNoteOrderBy();

// A zip code as shown: trimmed, with one trailing "-" dropped (a zip typed
// for a four-digit extension that was never given).
std::string ZipCodeText(const std::string& zip);
// A zip text read for display: "n/a" empty, trimmed, one trailing "-" dropped.
std::string ZipForDisplay(const std::string& zip);

// Which letters of a Y/N column mean yes, and which it writes.
enum class YNLetters {
  kUpper,             // "Y" only; writes "Y" or "N"
  kLower,             // "y" only; writes "y" or "n"
  kEither,            // "Y", "y" or "yes" in any letter case; writes "Y" or "N"
  kEitherWriteLower,  // as kEither; writes "y" or "n"
};
// The rules' one reader and writer of Y/N columns.
bool YNFlag(std::string_view text, YNLetters letters);
std::string YNText(bool value, YNLetters letters);

// Decimal text of a check number, empty for 0; and its reverse (0 for a text
// that is no integer).
std::string CheckNbrText(std::int32_t value);
std::int32_t CheckNbrValue(const std::string& text);

// Page size of the first-page finders that read every matching row.
inline constexpr int kAllRows = 2147483647;

// Builds the ordered published-property table of a rule class (the table
// files' rules sections generate the calls).
class RulePropTable {
 public:
  RulePropTable() = default;
  // `logic` holds the properties the class computes, in the order Logic
  // places them.
  explicit RulePropTable(std::vector<rtl::PropInfo> logic) : logic_(std::move(logic)) {}

  // Appends the column properties of the generated default class `columns`
  // (TDefault<X>), named as given; names are matched without regard to case.
  // Raises EAssertionFailed for a name the class does not publish.
  RulePropTable& Columns(const rtl::ClassInfo& columns,
                         std::initializer_list<std::string_view> names);
  RulePropTable& Add(rtl::PropInfo prop);
  // Appends the next computed properties, which must be named as given.
  // Raises EAssertionFailed when one is missing or named otherwise.
  RulePropTable& Logic(std::initializer_list<std::string_view> names);
  // The table; raises EAssertionFailed when a computed property was not placed.
  std::vector<rtl::PropInfo> Take();

 private:
  std::vector<rtl::PropInfo> props_;
  std::vector<rtl::PropInfo> logic_;
  std::size_t next_logic_ = 0;
};

// A published property over accessors that take the number of a numbered
// field (UddNEstBool over GetUddEstBool(N), ...), bound to `n`. The kind
// follows the getter's value type; `type_name` overrides the type name.
template <class C, class G, class S>
rtl::PropInfo NumberedProp(std::string_view name, int n, G (C::*getter)(int) const,
                           void (C::*setter)(int, S), std::string_view type_name = {}) {
  using V = std::remove_cvref_t<G>;
  using Traits = rtl::prop_detail::ValueTraits<V>;
  return rtl::PropInfo(
      name, rtl::prop_detail::DefaultType<V>(type_name),
      [getter, n](const rtl::TObject& object) {
        return Traits::Wrap((static_cast<const C&>(object).*getter)(n));
      },
      [setter, n](rtl::TObject& object, const rtl::PropValue& value) {
        (static_cast<C&>(object).*setter)(n, Traits::Unwrap(value));
      });
}

// Sets the published property `name` of `item` to `make_value()` when the
// item's class publishes it (the value is made only then).
template <class MakeValue>
void SetIfPublished(rtl::TObject& item, std::string_view name, MakeValue make_value) {
  if (const rtl::PropInfo* prop = item.ClassType().FindProp(name)) prop->Set(item, make_value());
}

// Today's date (NoteDate) and the default note category (QvCategoryID) for
// a new note; nothing for a row that publishes neither.
void SetNewNoteDefaults(rtl::TObject& item);

// Has `owner` fill every row added to `list` (its DoNewChildItem) and, when
// `sync`, mirrors the list into the store's working cache. The owner must
// outlive the list's use. Returns `list` (nullptr passes through).
template <class List, class Owner>
List* BindChildList(List* list, const Owner& owner, bool sync) {
  if (list == nullptr) return nullptr;
  list->SetOnNewItem(
      [&owner](zin::TCustomModels*, zin::TCustomModel* item) { owner.DoNewChildItem(item); });
  if (sync) list->SetSyncCache(true);
  return list;
}

// Tells `publisher`, when there is one, of the changed properties and of
// changed metadata, then has it update the user interface.
void PublishChanges(zin::TZINUIPublisher* publisher, std::initializer_list<const char*> props);

}  // namespace cem

// Defines the descriptor of a rule class whose published properties come
// from the expression `props` (a std::vector<rtl::PropInfo>).
#define CEM_IMPLEMENT_RULE_CLASS(Name, Parent, props)                     \
  const ::rtl::ClassInfo& Name::StaticClassInfo() {                       \
    static const ::rtl::ClassInfo info(#Name, &Parent::StaticClassInfo(), \
                                       ::rtl::FactoryOf<Name>(), props);  \
    return info;                                                          \
  }

/*
 * Implements a case-insensitive code register, a list of 32-bit integers and a string list with a
 * parallel array of variants. The code register looks a code up before adding it, so its string
 * list is not asked to take a duplicate. Both list classes check an index before touching their
 * storage and report a bad one through the same helper. In the variant list the array grows
 * separately from the lines, so it may be shorter or longer than they are.
 */
#include "commons/utils/ZinClasses.h"

#include <algorithm>

#include "rtl/Exceptions.h"

namespace zin {
namespace {

[[noreturn]] void IndexOutOfBounds(int index) {
  throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

// ---------------------------------------------------------------------------
// TCodeMapper

TCodeMapper::TCodeMapper() {
  FCodes.SetCaseSensitive(false);
  FCodes.SetDuplicates(rtl::TDuplicates::dupError);
  FCodes.SetSorted(true);
}

void TCodeMapper::AddCode(const std::string& code_value) {
  // The lookup comes first because the list is set to dupError, which treats a repeated code as an
  // error instead of ignoring it.
  if (FCodes.IndexOf(code_value) < 0) FCodes.Add(code_value);
}

// After "ab" was added, "AB" returns true and the list keeps "ab".
bool TCodeMapper::CheckForDuplicate(const std::string& current_code_value) {
  if (FCodes.IndexOf(current_code_value) >= 0) return true;
  FCodes.Add(current_code_value);
  return false;
}

bool TCodeMapper::WasDuplicate(const std::string& code_to_check,
                               std::string& original_value) const {
  const int index = FCodes.IndexOf(code_to_check);
  if (index < 0) return false;
  // Written only when the code is found; otherwise the caller's string stays as it was.
  original_value = FCodes[index];
  return true;
}

// ---------------------------------------------------------------------------
// TIntegerList

void TIntegerList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) IndexOutOfBounds(index);
}

int TIntegerList::Add(std::int32_t item) {
  FItems.push_back(item);
  return Count() - 1;
}

void TIntegerList::Delete(int index) {
  CheckIndex(index);
  FItems.erase(FItems.begin() + index);
}

std::int32_t TIntegerList::Extract(std::int32_t item) {
  const int index = IndexOf(item);
  if (index < 0) return 0;
  FItems.erase(FItems.begin() + index);
  return item;
}

std::int32_t TIntegerList::Items(int index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)];
}

void TIntegerList::SetItems(int index, std::int32_t item) {
  CheckIndex(index);
  FItems[static_cast<size_t>(index)] = item;
}

int TIntegerList::IndexOf(std::int32_t item) const {
  const auto found = std::find(FItems.begin(), FItems.end(), item);
  return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

void TIntegerList::Insert(int index, std::int32_t item) {
  // Count itself is allowed here, unlike in CheckIndex, and appends the item.
  if (index < 0 || index > Count()) IndexOutOfBounds(index);
  FItems.insert(FItems.begin() + index, item);
}

// On an empty list this asks for index -1, which raises the usual index error.
std::int32_t TIntegerList::Last() const { return Items(Count() - 1); }

int TIntegerList::Remove(std::int32_t item) {
  const int index = IndexOf(item);
  if (index >= 0) FItems.erase(FItems.begin() + index);
  return index;
}

// The sort is stable, so items that compare as 0 keep their order. The callback must order items
// consistently, as std::stable_sort requires.
void TIntegerList::Sort(const TIntegerListSortCompare& compare) {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [&compare](std::int32_t a, std::int32_t b) { return compare(a, b) < 0; });
}

// ---------------------------------------------------------------------------
// TNamedVariantList

void TNamedVariantList::CheckIndex(int index) const {
  // The bound is the number of lines, not the size of FVariants, which can differ.
  if (index < 0 || index >= Count()) IndexOutOfBounds(index);
}

int TNamedVariantList::AddVariant(const std::string& line, const rtl::Variant& value) {
  const int index = Add(line);
  if (static_cast<size_t>(index) >= FVariants.size()) {
    // Ten slots beyond the index spare a resize on every line: index 0 makes 10 slots, and the
    // next growth comes at index 10, to 20.
    FVariants.resize(static_cast<size_t>(index) + 10);
  }
  FVariants[static_cast<size_t>(index)] = value;
  return index;
}

// The reference points into FVariants, so a later AddVariant or SetVariants that grows the array
// invalidates it.
const rtl::Variant& TNamedVariantList::Variants(int index) const {
  CheckIndex(index);
  // A line added without AddVariant has no stored value yet.
  if (static_cast<size_t>(index) >= FVariants.size()) return rtl::Unassigned;
  return FVariants[static_cast<size_t>(index)];
}

void TNamedVariantList::SetVariants(int index, const rtl::Variant& value) {
  CheckIndex(index);
  if (static_cast<size_t>(index) >= FVariants.size()) {
    FVariants.resize(static_cast<size_t>(index) + 10);
  }
  FVariants[static_cast<size_t>(index)] = value;
}

}  // namespace zin

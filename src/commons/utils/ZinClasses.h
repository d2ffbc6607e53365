// Small containers: a boxed integer, a duplicate detector, a list of 32-bit
// integers and a string list with a variant value per line.
//
// Each object owns its contents; none is safe to change from two threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rtl/StringList.h"
#include "rtl/Variant.h"

namespace zin {

// One integer, kept as the object of a list line.
class TInteger {
 public:
  explicit TInteger(int value) : FValue(value) {}
  int Value() const { return FValue; }
  void SetValue(int value) { FValue = value; }

 private:
  int FValue;
};

// Remembers codes without regard to case and tells repeated ones.
class TCodeMapper {
 public:
  TCodeMapper();

  // Adds the code; a duplicate is silently ignored.
  void AddCode(const std::string& code_value);
  // Adds the code; true when it was already there (compared without regard to case).
  bool CheckForDuplicate(const std::string& current_code_value);
  // True when the code is present; original_value then holds it in the
  // letter case it was first added with.
  bool WasDuplicate(const std::string& code_to_check, std::string& original_value) const;

 private:
  rtl::TStringList FCodes;  // sorted, case-insensitive, duplicates refused
};

// Negative, 0 or positive as item1 sorts before, with or after item2.
using TIntegerListSortCompare = std::function<int(std::int32_t item1, std::int32_t item2)>;

// An ordered list of 32-bit integers. Index errors raise rtl::EListError
// "List index out of bounds (<index>)".
class TIntegerList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // Appends the item and returns its index.
  int Add(std::int32_t item);
  void Clear() { FItems.clear(); }
  void Delete(int index);
  // Removes the first occurrence and returns the item; 0 when it is absent.
  std::int32_t Extract(std::int32_t item);
  std::int32_t Items(int index) const;
  void SetItems(int index, std::int32_t item);
  // The index of the first occurrence, or -1.
  int IndexOf(std::int32_t item) const;
  // Inserts before index (0..Count).
  void Insert(int index, std::int32_t item);
  // The last item; raises on an empty list.
  std::int32_t Last() const;
  // Removes the first occurrence and returns its former index, or -1.
  int Remove(std::int32_t item);
  void Sort(const TIntegerListSortCompare& compare);

 private:
  void CheckIndex(int index) const;

  std::vector<std::int32_t> FItems;
};

// A string list with a variant beside each line. The variants live in their
// own array indexed like the lines: they stay at their indexes when lines are
// deleted, inserted or sorted.
class TNamedVariantList : public rtl::TStringList {
 public:
  // Adds the line and stores the value at the line's index; returns the index.
  int AddVariant(const std::string& line, const rtl::Variant& value);
  // The value at the index; raises rtl::EListError "List index out of bounds
  // (<index>)" for an index outside the lines.
  const rtl::Variant& Variants(int index) const;
  void SetVariants(int index, const rtl::Variant& value);

 private:
  void CheckIndex(int index) const;

  std::vector<rtl::Variant> FVariants;
};

}  // namespace zin

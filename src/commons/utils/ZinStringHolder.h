// A holder of one string list, for objects that keep a named list of lines
// (name=value caches, key lists kept beside a form's controls).
//
// The holder owns its list; setting `Strings` copies the given lines. Not
// safe to change from two threads at once.
#pragma once

#include "rtl/StringList.h"

namespace zin {

class TZinStringHolder {
 public:
  TZinStringHolder() = default;
  TZinStringHolder(const TZinStringHolder&) = delete;
  TZinStringHolder& operator=(const TZinStringHolder&) = delete;

  rtl::TStringList& Strings() { return FStrings; }
  const rtl::TStringList& Strings() const { return FStrings; }
  // Copies the lines and objects of the list into the held list.
  void SetStrings(const rtl::TStringList& strings) { FStrings.Assign(strings); }

  bool Sorted() const { return FStrings.Sorted(); }
  void SetSorted(bool sorted) { FStrings.SetSorted(sorted); }
  rtl::TDuplicates Duplicates() const { return FStrings.Duplicates(); }
  void SetDuplicates(rtl::TDuplicates duplicates) { FStrings.SetDuplicates(duplicates); }
  int Capacity() const { return FStrings.Capacity(); }
  void SetCapacity(int capacity) { FStrings.SetCapacity(capacity); }

 private:
  rtl::TStringList FStrings;
};

}  // namespace zin

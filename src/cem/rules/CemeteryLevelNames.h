// The level names of every cemetery, read with one statement.
//
// A list shows the location of each of its rows, and a location names only
// the levels its cemetery uses. Reading the cemeteries once for a page, here,
// lets the page's locations be made without a read per row. The names are
// copied, so the object outlives the store's result lists. One thread.
#pragma once

#include <array>
#include <map>
#include <string>

namespace cem {

class TStorage;

class CemeteryLevelNames {
 public:
  // Knows no cemetery: every location is empty.
  CemeteryLevelNames() = default;
  // Every cemetery of `store`; database errors propagate.
  static CemeteryLevelNames Read(TStorage& store);

  // The names of levels 2 to 5 of the cemetery whose Level1name is `level1`;
  // nullptr when no cemetery has it.
  const std::array<std::string, 4>* Find(const std::string& level1) const;
  // As TCEMGraveUtils::GetUnPackedLocation, from these names.
  std::string UnPackedLocation(const std::string& l1, const std::string& l2, const std::string& l3,
                               const std::string& l4, const std::string& l5) const;

 private:
  std::map<std::string, std::array<std::string, 4>> names_;
};

}  // namespace cem

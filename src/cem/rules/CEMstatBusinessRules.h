// A grave status code: the business object of one CEMSTAT row.
//
// `TCEMStt` turns the table's text flags into typed values: whether graves
// of the status are exported ("y" exactly), the colour that marks them on
// the map (stored as six hexadecimal digits red, green, blue), the hosted
// publishing service's status code it stands for, and whether a grave of
// the status must or must not have an owner ("Y"/"YES" in any case).
// Flags are always written as 'y' or 'n'.
//
// Rows belong to their list or to the store's caches. One thread, the store's.
#pragma once

#include <string>

#include "cem/ddl/CemstatModels.h"
#include "cem/rules/CEMSttColumns.h"
#include "commons/utils/ZinStringsUrl.h"

namespace cem {

class TStorage;

class TCEMStt : public CEMSttColumns {
  RTL_DECLARE_CLASS(TCEMStt)

  TCEMStt() = default;

  // The working-cache row with that code, else the row read by key;
  // nullptr when none.
  static TCEMStt* FindByPK(TStorage& store, std::int32_t id);
  // The first working-cache row whose Statusname equals `name` exactly, else
  // the first database row whose upper-case name equals `name` upper-cased;
  // nullptr when none.
  static TCEMStt* FindByName(TStorage& store, const std::string& name);

  // Raises EConvertError when the stored text is not six hexadecimal digits.
  zin::TColor GetGISColorToExport() const;
  void SetGISColorToExport(zin::TColor value);
  // Empty when no code is set; writing an empty text clears it.
  std::string GetOstrelStatusCode() const;
  void SetOstrelStatusCode(const std::string& value);
};

}  // namespace cem

// The business object of one row of the legacy map list CEMMAP.
//
// `TCEMmap` is the row class the web exporter installs for CEMMAP. It keeps
// the generated row model's interface and publishes the five web columns
// (Mapcemcode, Mapcode, Maplistorder, Maptitle, Mapfilename, in that order,
// the same as the web column list TZivIZUMap) followed by two Boolean
// properties: IsBeingAdded, a stored flag, and IsDefault, which is computed on
// every read from the cemetery setup (CEMCF) of the map's cemetery.
//
// Rows belong to their list or to the store's caches. One thread, as the store.
#pragma once

#include "cem/ddl/CemmapModels.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TCEMmap : public TCustomCemmap {
  RTL_DECLARE_CLASS(TCEMmap)

  TCEMmap() = default;

  bool GetIsBeingAdded() const { return FIsBeingAdded; }
  void SetIsBeingAdded(bool value) { FIsBeingAdded = value; }
  // True when the row's store (that of its list, else the installed one)
  // knows the cemetery setup of Mapcemcode
  // (its working cache first, else read by key) and that setup's map title
  // equals Maptitle exactly (letter case counts). The answer is kept in the
  // flag, which a write sets until the next read recomputes it.
  bool GetIsDefault() const;
  void SetIsDefault(bool value) { FIsDefault = value; }

 private:
  bool FIsBeingAdded = false;
  mutable bool FIsDefault = false;
};

}  // namespace cem

// The occupant business object: what the web exporter needs of it.
//
// `TCEMoc` is the business object of one CEMOCC row. Here it carries the
// reading of the occupant's memorial page address, which the exporter asks
// of every occupant it writes a link for; since the exporter's own CEMOCC rows
// are of another class, the reading is also offered for any CEMOCC row.
//
// Rows belong to their list or to the store's caches. One thread.
#pragma once

#include <string>

#include "cem/ddl/CemoccModels.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TCEMoc : public TCustomCemocc {
  RTL_DECLARE_CLASS(TCEMoc)

  TCEMoc() = default;

  // The memorial page address (column OSTRELURL) as the row holds it; empty
  // text when the column holds the NULL text.
  std::string GetOstrelURLStr() const { return GetOstrelURLStr(*this); }
  // The same reading for any CEMOCC row.
  static std::string GetOstrelURLStr(const TCustomCemocc& occupant);
};

}  // namespace cem

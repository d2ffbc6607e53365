// An image search path (a folder that holds images): the business object of
// one CEMIMGSP row. A cemetery's default and secured image folders are such
// rows. Rows belong to their list or to the store's caches. One thread.
#pragma once

#include <cstdint>

#include "cem/rules/CemImageSPColumns.h"

namespace cem {

class TStorage;

class TCemImageSP : public CemImageSPColumns {
  RTL_DECLARE_CLASS(TCemImageSP)

  TCemImageSP() = default;

  // The working-cache row with that number, else the row read by key;
  // nullptr when none.
  static TCemImageSP* FindByPK(TStorage& store, std::int32_t imgsearchpathnbr);
};

}  // namespace cem

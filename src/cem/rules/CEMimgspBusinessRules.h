// An image search path (a folder that holds images): the business object of
// one CEMIMGSP row. A cemetery's default and secured image folders are such
// rows. Rows belong to their list or to the store's caches. One thread.
#pragma once

#include <string>

#include "cem/ddl/CemimgspModels.h"

namespace cem {

class TStorage;

class TCemImageSP : public TCustomCemimgsp {
  RTL_DECLARE_CLASS(TCemImageSP)

  TCemImageSP() = default;

  // The working-cache row with that number, else the row read by key;
  // nullptr when none.
  static TCemImageSP* FindByPK(std::int32_t imgsearchpathnbr);
  static TCemImageSP* FindByPK(TStorage& store, std::int32_t imgsearchpathnbr);

  // The folder as stored.
  std::string GetImgSearchPathStr() const { return GetImgsearchpath(); }
  void SetImgSearchPathStr(const std::string& value) { SetImgsearchpath(value); }
};

}  // namespace cem

// The base of every cemetery rules class.
//
// `TCEMBusinessRules` makes `Validate`, `Save` and `Delete` do nothing, so a
// cemetery rules class overrides only what it needs. Ownership and threading
// as for the framework bases (ZinBusinessRules.h).
#pragma once

#include "commons/ddl/ZinBusinessRules.h"

namespace zin {

class TCEMBusinessRules : public TZINBusinessRules {
  RTL_DECLARE_CLASS(TCEMBusinessRules)

  explicit TCEMBusinessRules(TCustomModel* data);

  // Nothing; the error list stays as it is.
  void Validate() override;
  void Save() override;
  void Delete() override;
};

}  // namespace zin

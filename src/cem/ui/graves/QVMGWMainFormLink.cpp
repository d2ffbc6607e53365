#include "cem/ui/graves/QVMGWMainFormLink.h"

#include <utility>

#include "cem/ui/base/CEMBusinessRollupFrm.h"

namespace cem {

GravesMainFormLink::GravesMainFormLink(std::function<zin::TMode()> mode,
                                       std::function<ICEMTaskFormHost*()> host)
    : mode_(std::move(mode)), host_(std::move(host)) {}

TMode GravesMainFormLink::Mode() const {
  switch (mode_()) {
    case zin::TMode::mEditMode:
      return TMode::mEditMode;
    case zin::TMode::mAddMode:
      return TMode::mAddMode;
    default:
      return TMode::mViewMode;
  }
}

void GravesMainFormLink::LoadSecondaryFormClassName(const std::string& class_name,
                                                    const TZinPKInfo& pk_info) {
  // Secondary forms are the main window's to open; a workspace hosted by no
  // main window opens none.
  if (ICEMTaskFormHost* host = host_()) host->LoadSecondaryFormClassName(class_name, pk_info);
}

}  // namespace cem

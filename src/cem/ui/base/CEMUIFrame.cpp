/*
 * Throws a row's error list as one exception, so callers never regain control.
 */
#include "cem/ui/base/CEMUIFrame.h"

#include "commons/utils/ZinSysUtils.h"

namespace cem {

void TCEMUIFrame::RaiseValidationError(const rtl::TStringList& error_list) {
  throw zin::EZinSimpleOrDetailException("", error_list);
}

}  // namespace cem

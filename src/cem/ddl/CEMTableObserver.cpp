/*
 * Implements the run-time class information of TCEMObserver, with rtl::TObject as parent.
 */
#include "cem/ddl/CEMTableObserver.h"

namespace zin {

RTL_IMPLEMENT_CLASS(TCEMObserver, rtl::TObject)

}  // namespace zin

/*
 * Holds the runtime class definition of TSyFilter, with TCustomSyRptFilter as parent.
 */
#include "cem/rules/SyFilter.h"

namespace cem {

RTL_IMPLEMENT_CLASS(TSyFilter, TCustomSyRptFilter)

}  // namespace cem

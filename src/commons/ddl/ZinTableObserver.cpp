/*
 * Returns a progress record to its initial state, ready for reuse.
 */
#include "commons/ddl/ZinTableObserver.h"

namespace zin {

void TZINProgressInfo::Reset() {
  FMinValue = 0;
  FMaxValue = 0;
  FCurrentValue = 0;
  FStatusMsg.clear();
  FSubStatusMsg.clear();
  FCancelRequested = false;
}

}  // namespace zin

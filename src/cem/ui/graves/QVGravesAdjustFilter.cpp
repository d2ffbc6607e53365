/*
 * Hands the grave's key to the workspace in a fixed order, resetting the filter before the saved
 * position that depends on it.
 */
#include "cem/ui/graves/QVGravesAdjustFilter.h"

#include "cem/ui/graves/QVMGWFrm.h"

namespace cem {

void TQVGravesAdjustFilter::Execute(QWidget* active_form, const TCemPlotPKInfo& cem_plot_pk_info) {
  auto* workspace = qobject_cast<TQVMGWForm*>(active_form);
  if (workspace == nullptr) return;
  workspace->InvalidateVS();
  workspace->ResetFilterIfNeeded(cem_plot_pk_info);
  workspace->ResetSavedPosition(cem_plot_pk_info);
}

}  // namespace cem

// Brings one grave back into the graves workspace's list when it left the
// current search result (a save moved it out, another form changed it).
// Nothing happens when the form given is not the graves workspace. UI
// thread only.
#pragma once

class QWidget;

namespace cem {

class TCemPlotPKInfo;

class TQVGravesAdjustFilter {
 public:
  // `active_form`: the main window's active task form (borrowed).
  void Execute(QWidget* active_form, const TCemPlotPKInfo& cem_plot_pk_info);
};

}  // namespace cem

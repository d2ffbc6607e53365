// The cemetery application's welcome page, hosted in the main window's form
// panel while no task is open; the main window finds it by the class name
// "TCEMOverviewForm". `RegisterOverviewForms` registers it; the main window
// calls it once at start. UI thread only.
#pragma once

#include "cem/ui/overview/ZINOverviewFrm.h"

namespace cem {

class TCEMOverviewForm : public TZINOverviewForm {
  Q_OBJECT

 public:
  static constexpr const char* kClassName = "TCEMOverviewForm";

  explicit TCEMOverviewForm(QWidget* owner = nullptr);

  static bool Permits() { return true; }
};

// Registers the overview form by its class name.
void RegisterOverviewForms();

}  // namespace cem

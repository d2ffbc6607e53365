// The preferences panel of the user's map: one check box, "Use the GIS map".
// On, the graves workspace's View Map opens the GIS map where the cemetery
// has one; off, the scanned maps. It shows the user's `UserUsesEsri` of
// section "Esri" in the user options and stores it only through the
// dialog's OK or Apply, then frees the process's map options so that the
// next map read takes the new choice. UI thread only.
#pragma once

#include "commons/ui/ZinCategoryDetailPanelFrm.h"

class QCheckBox;

namespace zin {

class TQVMapPreferencesPanelForm : public TZinCategoryDetailPanelForm {
  Q_OBJECT

 public:
  static constexpr const char* kClassName = "TQVMapPreferencesPanelForm";

  explicit TQVMapPreferencesPanelForm(QWidget* owner = nullptr);

  // Every user chooses a map of their own.
  static bool Permits() { return true; }
  // Writes the check box to the user options. Raises rtl::Exception when no
  // user options are open.
  void ApplyUpdates() override;
  bool SetFocustoFirstControl() override;

 private:
  QCheckBox* chkUseGisMap;
};

}  // namespace zin

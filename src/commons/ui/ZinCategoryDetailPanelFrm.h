// What the preferences dialog (ZinCategoryDetailFrm.h) asks of the panels it
// embeds, and the two bases panels derive from.
//
// `IZinPreferencePanel` is the dialog's face of a panel: validate, store or
// drop what it shows, focus its first control, get ready each time it is
// shown. `TZinCategoryDetailPanelForm` is the usual base and implements it
// with empty defaults; a panel class must answer true to `Permits` to appear
// in the dialog. `TZinPreferencesPanelForm` is the base of panels that are
// secondary forms; such a panel implements the interface itself when it takes
// part in OK, Apply and Cancel. Panels are owned by the dialog. UI thread only.
#pragma once

#include <QWidget>

#include "commons/ui/ZINCustomFrm.h"
#include "commons/ui/ZinSecondaryForm.h"

namespace zin {

class TZinCategoryDetailForm;

class IZinPreferencePanel {
 public:
  virtual ~IZinPreferencePanel() = default;
  // Stores what the panel shows.
  virtual void ApplyUpdates() = 0;
  // Drops what the panel changed.
  virtual void CancelUpdates() = 0;
  // Focuses the panel's first control; true when it did.
  virtual bool SetFocustoFirstControl() = 0;
  // Called each time the dialog shows the panel.
  virtual void SetupAsPreferenceForm() = 0;
  virtual bool ValidateOnCancel() = 0;
  // True when the panel's values may be stored; on false the panel has told
  // the person why.
  virtual bool ValidateUpdates() = 0;
};

class TZinCategoryDetailPanelForm : public TZINCustomForm, public IZinPreferencePanel {
  Q_OBJECT

 public:
  // `owner` is the dialog the panel serves (kept as CategoryForm, null when
  // the owner is no preferences dialog).
  explicit TZinCategoryDetailPanelForm(QWidget* owner = nullptr);

  TZinCategoryDetailForm* CategoryForm() const { return FCategoryForm; }

  void ApplyUpdates() override {}
  void CancelUpdates() override {}
  bool ValidateUpdates() override { return true; }
  bool ValidateOnCancel() override { return true; }
  bool SetFocustoFirstControl() override { return false; }
  void SetupAsPreferenceForm() override {}
  // Whether the current user may have this panel; false in the base, so a
  // panel class must say yes to appear.
  static bool Permits() { return false; }
  // The dialog's Print button while this panel is shown.
  virtual void PrintButtonClick(QObject* sender);

 private:
  TZinCategoryDetailForm* FCategoryForm;
};

class TZinPreferencesPanelForm : public TZinSecondaryForm {
  Q_OBJECT

 public:
  explicit TZinPreferencesPanelForm(QWidget* owner = nullptr);

  virtual void ApplyUpdates() {}
  virtual bool ValidateUpdates() { return true; }
};

}  // namespace zin

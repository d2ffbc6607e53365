// The preferences panel of the report e-mail settings: the frame that shows
// the settings of ZinPrefsReportEmailExec.h and sends the test mail, and the
// panel that holds it. The panel reads the stored settings each time it is
// shown and stores them only through the dialog's OK or Apply, after its
// validation. UI thread only.
#pragma once

#include <memory>

#include "commons/admin/ZinPrefsReportEmailExec.h"
#include "commons/ui/ZINFrme.h"
#include "commons/ui/ZinCategoryDetailPanelFrm.h"

namespace Ui {
class ZinPrefsReportEmailFrame;
}  // namespace Ui

namespace zin {

class TZinPrefsReportEmailFrame : public TZINUIFrame {
  Q_OBJECT

 public:
  explicit TZinPrefsReportEmailFrame(QWidget* parent = nullptr);
  ~TZinPrefsReportEmailFrame() override;

  // Reads the stored settings into the controls.
  void LoadData();
  // Stores the controls' values.
  void SaveData();
  // Raises EZinDetailedException with every fault, one a line; otherwise
  // tells the person when the server name changed and answers true.
  bool ValidateData();
  // "Send Test Email": with a server name, validates and sends the test mail
  // with the values on screen; raises the mail's error.
  void btnTestConnectionClick();
  // "...": asks for the certificate-authority file through the dialog
  // service; a cancel leaves the field as it was.
  void btnCAFileClick();

  TZinPrefsReportEmailExec& Settings() { return *FZinPrefsReportEmailExec; }

 private:
  void ControlsToSettings();

  std::unique_ptr<Ui::ZinPrefsReportEmailFrame> FUi;
  std::unique_ptr<TZinPrefsReportEmailExec> FZinPrefsReportEmailExec;
  bool FServerChanged = false;
};

class TZinPrefsReportEmailForm : public TZinCategoryDetailPanelForm {
  Q_OBJECT

 public:
  explicit TZinPrefsReportEmailForm(QWidget* owner = nullptr);

  // The application options' "Reports" "ShowEmailPrefForm" (true when
  // missing), a rights module and ReportEmailPrefsAllowed.
  static bool Permits();
  bool ValidateUpdates() override;
  void ApplyUpdates() override;
  bool SetFocustoFirstControl() override;
  void FormShow();

  TZinPrefsReportEmailFrame* frameReportEmail() const { return FFrame; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  TZinPrefsReportEmailFrame* FFrame;
};

}  // namespace zin

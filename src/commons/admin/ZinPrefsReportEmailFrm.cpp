/*
 * Lets a user edit, test and save the report mail settings in a panel of the preferences window.
 * The frame holds the controls and a settings object: LoadData fills the controls from it, and
 * ControlsToSettings copies them back before validating, saving or testing. The form around the
 * frame passes the window's show, validate and apply calls on to it. Faults travel as exceptions,
 * so the button and show handlers are wrapped in GuardedSlot.
 */
#include "commons/admin/ZinPrefsReportEmailFrm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "commons/ibexpress/ZinIbxAuthDataModule.h"
#include "commons/ui/ZinDialogService.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/SysUtils.h"
#include "ui_ZinPrefsReportEmailFrame.h"

namespace zin {

TZinPrefsReportEmailFrame::TZinPrefsReportEmailFrame(QWidget* parent)
    : TZINUIFrame(parent),
      FUi(std::make_unique<Ui::ZinPrefsReportEmailFrame>()),
      FZinPrefsReportEmailExec(std::make_unique<TZinPrefsReportEmailExec>()) {
  FUi->setupUi(this);
  setObjectName("frameReportEmail");
  FUi->frameHTMLInfo->hide();
  TZINTestCurrencyEditv3* port = FUi->edtPortNumberInt;
  // Makes the currency edit behave as a plain whole-number box; with commas on, port 8025 would
  // read 8,025.
  port->SetDecimalPlaces(0);
  port->setMaxLength(12);
  port->SetForceNumericEntry(true);
  port->SetShowCommas(false);
  port->SetShowDollarSign(false);
  port->SetShowButton(false);
  port->SetIntegerValue(0);
  connect(FUi->btnTestConnection, &QPushButton::clicked, this,
          GuardedSlot([this] { btnTestConnectionClick(); }));
  connect(FUi->btnCAFile, &QToolButton::clicked, this, GuardedSlot([this] { btnCAFileClick(); }));
}

TZinPrefsReportEmailFrame::~TZinPrefsReportEmailFrame() = default;

void TZinPrefsReportEmailFrame::LoadData() {
  TZinPrefsReportEmailExec& settings = *FZinPrefsReportEmailExec;
  settings.LoadData();
  FUi->edtSmtpServer->setText(QString::fromStdString(settings.HostServer()));
  FUi->edtSmtpUser->setText(QString::fromStdString(settings.UserName()));
  // Both boxes get the stored password, so they match and an untouched panel validates.
  FUi->edtSmtpPassword1->setText(QString::fromStdString(settings.Password()));
  FUi->edtSmtpPassword2->setText(QString::fromStdString(settings.Password()));
  FUi->edtPortNumberInt->SetIntegerValue(settings.PortNumber());
  FUi->ckbUseTLSYnBool->setChecked(settings.UseTLS());
  FUi->ckbCCToSelf->setChecked(settings.CCToSelf());
  FUi->edtCAFile->setText(QString::fromStdString(settings.CAFile()));
  // Filling the boxes from the store is not a change by the user.
  FServerChanged = false;
}

void TZinPrefsReportEmailFrame::ControlsToSettings() {
  TZinPrefsReportEmailExec& settings = *FZinPrefsReportEmailExec;
  const std::string server = FUi->edtSmtpServer->text().toStdString();
  // Must be compared before the next line overwrites the old name. A second call with the same
  // text therefore gives false.
  FServerChanged = server != settings.HostServer();
  settings.SetHostServer(server);
  settings.SetUserName(FUi->edtSmtpUser->text().toStdString());
  settings.SetPassword1(FUi->edtSmtpPassword1->text().toStdString());
  // The first box supplies the password that is used and saved; the second is only compared with
  // it.
  settings.SetPassword(FUi->edtSmtpPassword1->text().toStdString());
  settings.SetPassword2(FUi->edtSmtpPassword2->text().toStdString());
  settings.SetPortNumber(FUi->edtPortNumberInt->IntegerValue());
  settings.SetUseTLS(FUi->ckbUseTLSYnBool->isChecked());
  settings.SetCCToSelf(FUi->ckbCCToSelf->isChecked());
  // Trimmed so that a box holding only blanks counts as empty, which selects the system's
  // authorities.
  settings.SetCAFile(rtl::Trim(FUi->edtCAFile->text().toStdString()));
}

void TZinPrefsReportEmailFrame::btnCAFileClick() {
  const std::optional<std::string> chosen = InstalledDialogService().OpenFileName(
      {"Certificate Authority File", "", "Certificates (*.pem *.crt *.cer);;All Files (*)"});
  // A cancelled dialog leaves the path in the box as it was.
  if (chosen && !chosen->empty()) FUi->edtCAFile->setText(QString::fromStdString(*chosen));
}

void TZinPrefsReportEmailFrame::SaveData() {
  // Reads the controls again, so what is saved is what the panel shows now.
  ControlsToSettings();
  FZinPrefsReportEmailExec->SaveData();
}

bool TZinPrefsReportEmailFrame::ValidateData() {
  ControlsToSettings();
  rtl::TStringList results;
  FZinPrefsReportEmailExec->ValidateData(results);
  if (results.Count() > 0) {
    std::string text;
    for (int i = 0; i < results.Count(); ++i) text += (i > 0 ? "\n" : "") + results[i];
    // Faults are raised as one text, one per line, and never reported by returning false; a normal
    // return is always true.
    throw EZinDetailedException(text);
  }
  // Appears once for each new name, because the settings object already holds that name at the
  // next call.
  if (FServerChanged)
    ShowMessageDialog(
        "Changing the SMTP Outgoing Server Name will require you to close the application and "
        "reopen it.",
        TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
  return true;
}

void TZinPrefsReportEmailFrame::btnTestConnectionClick() {
  // With no server named there is nothing to test, and the click does nothing.
  if (rtl::Trim(FUi->edtSmtpServer->text().toStdString()).empty()) return;
  std::string error_msg;
  {
    // The inner block ends before the error is raised, so the normal cursor is back when the
    // message appears.
    const HourglassCursor hourglass;
    // Raises on a fault in the settings, so no mail is attempted with mismatched passwords or a
    // missing port.
    ValidateData();
    ControlsToSettings();
    FZinPrefsReportEmailExec->TestConnection(error_msg);
  }
  // TestConnection catches its own exceptions, so the reason is raised again here for the guarded
  // slot to show.
  if (!error_msg.empty()) throw rtl::Exception(error_msg);
}

TZinPrefsReportEmailForm::TZinPrefsReportEmailForm(QWidget* owner)
    : TZinCategoryDetailPanelForm(owner), FFrame(new TZinPrefsReportEmailFrame(this)) {
  setObjectName("ZinPrefsReportEmailForm");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FFrame);
  FormCreate();
}

bool TZinPrefsReportEmailForm::Permits() {
  // All three must hold. The option counts as true when it is absent, while the log-in flag starts
  // false.
  return AppIni().ReadBool("Reports", "ShowEmailPrefForm", true) &&
         ZinIbxAuthDataModule() != nullptr && ReportEmailPrefsAllowed();
}

void TZinPrefsReportEmailForm::showEvent(QShowEvent* e) {
  TZinCategoryDetailPanelForm::showEvent(e);
  // An event handler must not let the store's error escape into Qt.
  GuardedSlot([this] { FormShow(); })();
}

// Runs at each show event, so edits not yet saved are replaced by the stored settings.
void TZinPrefsReportEmailForm::FormShow() { FFrame->LoadData(); }

bool TZinPrefsReportEmailForm::ValidateUpdates() { return FFrame->ValidateData(); }

void TZinPrefsReportEmailForm::ApplyUpdates() {
  // The base class goes first; if it raises, nothing is saved.
  TZinCategoryDetailPanelForm::ApplyUpdates();
  FFrame->SaveData();
}

bool TZinPrefsReportEmailForm::SetFocustoFirstControl() {
  // Found by object name, so renaming this edit in the form design would make the lookup return
  // null and the method return false.
  QWidget* first = FFrame->findChild<QLineEdit*>("edtSmtpServer");
  if (first == nullptr || !first->isEnabled()) return false;
  first->setFocus();
  return true;
}

}  // namespace zin

/*
 * Offers the choice between a new and an existing database and keeps the show-at-start-up setting.
 * ShowAtStartup is static, so a caller can ask it before building the dialog; the constructor uses
 * it too, to set the check box. Finish and Cancel end the dialog as accepted or rejected, and the
 * choice is then read from the radio buttons.
 */
#include "commons/ui/ZinWelcome3Frm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "commons/ui/ZinExceptionDlg.h"
#include "commons/utils/ZinOptions.h"
#include "ui_ZinWelcome3Frm.h"

namespace zin {

bool TZinWelcome3Form::ShowAtStartup() {
  // Without an open settings file the dialog counts as wanted.
  if (!UsrIniOpen()) return true;
  TKestalIniFile& ini = UsrIni();
  bool fallback = true;
  // The default of -1 stands for "no old key". An old value of 0 gives a fallback of false, is
  // written to ShowWelcome, and its key is deleted, so the move happens once. While the old key
  // exists, it overrides a ShowWelcome already stored.
  const int old = ini.ReadInteger("Welcome", "ShowAtStartup", -1);
  if (old >= 0) {
    fallback = old != 0;
    ini.WriteBool("Startup", "ShowWelcome", fallback);
    ini.DeleteKey("Welcome", "ShowAtStartup");
    ini.EraseEmptySection("Welcome");
  }
  return ini.ReadBool("Startup", "ShowWelcome", fallback);
}

TZinWelcome3Form::TZinWelcome3Form(QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::ZinWelcome3Form>()) {
  FUi->setupUi(this);
  const QString title = QApplication::applicationDisplayName();
  const QString name = QString::fromStdString(DialogTitleText());
  setWindowTitle("Welcome to " + title);
  FUi->WelcomeAppLabel->setText(title);
  QFont big = FUi->WelcomeAppLabel->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.5);
  FUi->WelcomeAppLabel->setFont(big);
  FUi->CreateNewRadioButton->setText("Create a new " + name + " Database");
  FUi->OpenExistingRadioButton->setText("Open an existing " + name + " Database");
  FUi->ShowAtStartupCheckBox->setChecked(ShowAtStartup());
  connect(FUi->FinishButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(FUi->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // The clicked signal is not sent by setChecked, so only a click stores the setting. It is stored
  // at once and stays even when the dialog is then cancelled.
  connect(FUi->ShowAtStartupCheckBox, &QCheckBox::clicked, this,
          [this] { ShowAtStartupCheckBoxClick(); });
}

TZinWelcome3Form::~TZinWelcome3Form() = default;

bool TZinWelcome3Form::CreateNewChosen() const { return FUi->CreateNewRadioButton->isChecked(); }

bool TZinWelcome3Form::OpenExistingChosen() const {
  return FUi->OpenExistingRadioButton->isChecked();
}

void TZinWelcome3Form::ShowAtStartupCheckBoxClick() {
  if (UsrIniOpen())
    UsrIni().WriteBool("Startup", "ShowWelcome", FUi->ShowAtStartupCheckBox->isChecked());
}

}  // namespace zin

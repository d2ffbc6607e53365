#include "commons/ui/ZinWelcome3Frm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "commons/ui/ZinExceptionDlg.h"
#include "commons/utils/ZinOptions.h"

namespace zin {

bool TZinWelcome3Form::ShowAtStartup() {
  if (!UsrIniOpen()) return true;
  TKestalIniFile& ini = UsrIni();
  bool fallback = true;
  const int old = ini.ReadInteger("Welcome", "ShowAtStartup", -1);
  if (old >= 0) {
    fallback = old != 0;
    ini.WriteBool("Startup", "ShowWelcome", fallback);
    ini.DeleteKey("Welcome", "ShowAtStartup");
    ini.EraseEmptySection("Welcome");
  }
  return ini.ReadBool("Startup", "ShowWelcome", fallback);
}

TZinWelcome3Form::TZinWelcome3Form(QWidget* parent) : QDialog(parent) {
  setObjectName("TZinWelcome3Form");
  const QString title = QApplication::applicationDisplayName();
  const QString name = QString::fromStdString(DialogTitleText());
  setWindowTitle("Welcome to " + title);
  auto* welcome_to = new QLabel("Welcome To", this);
  welcome_to->setObjectName("WelcomeToLabel");
  WelcomeAppLabel = new QLabel(title, this);
  WelcomeAppLabel->setObjectName("WelcomeAppLabel");
  QFont big = WelcomeAppLabel->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.5);
  WelcomeAppLabel->setFont(big);
  CreateNewRadioButton = new QRadioButton("Create a new " + name + " Database", this);
  CreateNewRadioButton->setObjectName("CreateNewRadioButton");
  OpenExistingRadioButton = new QRadioButton("Open an existing " + name + " Database", this);
  OpenExistingRadioButton->setObjectName("OpenExistingRadioButton");
  OpenExistingRadioButton->setChecked(true);
  ShowAtStartupCheckBox = new QCheckBox("Show At Startup", this);
  ShowAtStartupCheckBox->setObjectName("ShowAtStartupCheckBox");
  ShowAtStartupCheckBox->hide();
  ShowAtStartupCheckBox->setChecked(ShowAtStartup());
  FinishButton = new QPushButton("OK", this);
  FinishButton->setObjectName("FinishButton");
  FinishButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  auto* bevel = new QFrame(this);
  bevel->setObjectName("BevelBottom");
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ShowAtStartupCheckBox);
  buttons->addStretch(1);
  buttons->addWidget(FinishButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(welcome_to);
  layout->addWidget(WelcomeAppLabel);
  layout->addSpacing(12);
  layout->addWidget(CreateNewRadioButton);
  layout->addWidget(OpenExistingRadioButton);
  layout->addStretch(1);
  layout->addWidget(bevel);
  layout->addLayout(buttons);
  resize(420, 240);
  connect(FinishButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(ShowAtStartupCheckBox, &QCheckBox::clicked, this, [this] { ShowAtStartupCheckBoxClick(); });
}

void TZinWelcome3Form::ShowAtStartupCheckBoxClick() {
  if (UsrIniOpen()) UsrIni().WriteBool("Startup", "ShowWelcome", ShowAtStartupCheckBox->isChecked());
}

}  // namespace zin

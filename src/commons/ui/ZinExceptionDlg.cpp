#include "commons/ui/ZinExceptionDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>

#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinFormScaler.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/SysUtils.h"

namespace zin {

std::string DialogTitleText() {
  std::string title = QApplication::applicationDisplayName().toStdString();
  if (title.empty()) title = QApplication::applicationName().toStdString();
  for (std::size_t at; (at = title.find("Kestal")) != std::string::npos;) title.erase(at, 6);
  return rtl::Trim(title);
}

TZINExceptionDialogForm::TZINExceptionDialogForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TZINExceptionDialogForm");
  setWindowTitle("Error");
  auto* header = new QLabel(QString::fromStdString(DialogTitleText()), this);
  header->setObjectName("pnlHEader");
  QFont font = header->font();
  font.setBold(true);
  header->setFont(font);
  auto* image = new QLabel(this);
  image->setObjectName("Image");
  image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
  memUserError = new QPlainTextEdit(this);
  memUserError->setObjectName("memUserError");
  memUserError->setReadOnly(true);
  memUserError->setBackgroundRole(QPalette::Button);
  memSystemError = new QPlainTextEdit(this);
  memSystemError->setObjectName("memSystemError");
  memSystemError->setReadOnly(true);
  lblKestal = new QLabel(QString::fromStdString(DialogTitleText()), this);
  lblKestal->setObjectName("lblKestal");
  lblKestal->hide();
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnShowDetails = new QPushButton("&Details >>", this);
  btnShowDetails->setObjectName("btnShowDetails");
  btnHideDetails = new QPushButton("&Details <<", this);
  btnHideDetails->setObjectName("btnHideDetails");
  btnRestart = new QPushButton("Restart", this);
  btnRestart->setObjectName("btnRestart");
  btnRestart->hide();
  ckbAllowMult = new QCheckBox("Show All Errors", this);
  ckbAllowMult->setObjectName("ckbAllowMult");

  auto* top = new QHBoxLayout;
  top->addWidget(image, 0, Qt::AlignTop);
  top->addWidget(memUserError, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ckbAllowMult);
  buttons->addStretch(1);
  buttons->addWidget(btnShowDetails);
  buttons->addWidget(btnHideDetails);
  buttons->addWidget(btnRestart);
  buttons->addWidget(btnOK);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header);
  layout->addLayout(top, 1);
  layout->addWidget(memSystemError, 1);
  layout->addLayout(buttons);
  resize(424, NoDetailFormHeight);

  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnShowDetails, &QPushButton::clicked, this, [this] { ShowDetails(true); });
  connect(btnHideDetails, &QPushButton::clicked, this, [this] { ShowDetails(false); });
  connect(ckbAllowMult, &QCheckBox::clicked, this, [this] { ckbAllowMultClick(); });
  connect(btnRestart, &QPushButton::clicked, this, [this] { btnRestartClick(); });
  // Like every secondary form, the dialog opens at the current zoom.
  FormScaler().InitializeSecondaryForm(this);
}

void TZINExceptionDialogForm::Fill(const ExceptionDialogInput& input) {
  NoDetailFormHeight = input.no_detail_form_height;
  DetailFormHeight = input.detail_form_height;
  SetUserFriendlyError(input.friendly_text);
  SetDatabaseSystemError(input.system_error);
  ShowDetailOnError = input.show_detail;
  ShowMultErrors = input.show_multiple;
  FirstErrorMessageOnly = input.first_error_message_only;
  SetShowRestartButton(input.show_restart);
}

void TZINExceptionDialogForm::SetDatabaseSystemError(const std::string& text) {
  FDatabaseSystemError = text;
  memSystemError->setPlainText(QString::fromStdString(text));
}

void TZINExceptionDialogForm::SetUserFriendlyError(const std::string& text) {
  FUserFriendlyError = text;
  memUserError->setPlainText(QString::fromStdString(text));
}

void TZINExceptionDialogForm::SetShowRestartButton(bool value) {
  FShowRestartButton = value;
  btnRestart->setVisible(value);
}

void TZINExceptionDialogForm::ShowDetails(bool value) {
  memSystemError->setVisible(value);
  btnShowDetails->setVisible(!value);
  btnHideDetails->setVisible(value);
  // The design heights grow and shrink with the zoom, as the font does.
  const int height = static_cast<int>(
      std::lround((value ? DetailFormHeight : NoDetailFormHeight) * FormScaler().ZoomFactor()));
  setMinimumHeight(height);
  resize(width(), height);
}

void TZINExceptionDialogForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!FShown) {
    FShown = true;
    FormShow();
  }
}

void TZINExceptionDialogForm::FormShow() {
  ckbAllowMult->setChecked(EZinSimpleOrDetailException::AllowMultipleErrors());
  ckbAllowMult->setVisible(ShowMultErrors);
  ShowDetails(false);
  if (rtl::Trim(FUserFriendlyError).empty()) {
    // Nothing friendlier to say: the technical text is the message.
    memUserError->setPlainText(QString::fromStdString(FDatabaseSystemError));
    btnShowDetails->hide();
  }
  if (ShowDetailOnError) ShowDetails(true);
  if (!FirstErrorMessageOnly.empty())
    ckbAllowMultClick();
  else
    ckbAllowMult->hide();
}

void TZINExceptionDialogForm::ckbAllowMultClick() {
  EZinSimpleOrDetailException::SetAllowMultipleErrors(ckbAllowMult->isChecked());
  if (FirstErrorMessageOnly.empty()) return;
  if (ckbAllowMult->isChecked()) {
    memUserError->setPlainText(QString::fromStdString(FUserFriendlyError));
    memSystemError->setPlainText(QString::fromStdString(FDatabaseSystemError));
    ShowDetails(true);
  } else {
    memUserError->setPlainText(QString::fromStdString(FirstErrorMessageOnly));
    memSystemError->clear();
    ShowDetails(false);
    btnShowDetails->hide();
  }
}

void TZINExceptionDialogForm::btnRestartClick() {
  // A new instance gets this one's first parameter (the database it was given).
  const QStringList args = QApplication::arguments();
  QStringList pass_on;
  if (args.size() > 1) pass_on << args.at(1);
  QProcess::startDetached(QApplication::applicationFilePath(), pass_on);
  std::_Exit(0);
}

}  // namespace zin

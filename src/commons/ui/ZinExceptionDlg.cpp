/*
 * Fills and runs the error dialog. The caller creates the form, calls Fill and then shows it; the
 * first show event runs FormShow, which settles what is visible from the stored texts and flags.
 * ShowDetails switches between the low and the high layout, and the check box switches between the
 * first error and the full texts. The form keeps its own copies of the texts because the memos are
 * overwritten along the way.
 */
#include "commons/ui/ZinExceptionDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <cmath>
#include <cstdlib>

#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinFormScaler.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/SysUtils.h"
#include "ui_ZinExceptionDlg.h"

namespace zin {

std::string DialogTitleText() {
  std::string title = QApplication::applicationDisplayName().toStdString();
  if (title.empty()) title = QApplication::applicationName().toStdString();
  // 6 is the length of the word searched for. Each search starts from the beginning again, so the
  // loop ends only when no occurrence is left, even one formed by a removal.
  for (std::size_t at; (at = title.find("Kestal")) != std::string::npos;) title.erase(at, 6);
  return rtl::Trim(title);
}

TZINExceptionDialogForm::TZINExceptionDialogForm(QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::ZINExceptionDialogForm>()) {
  FUi->setupUi(this);
  FUi->pnlHEader->setText(QString::fromStdString(DialogTitleText()));
  FUi->lblKestal->setText(QString::fromStdString(DialogTitleText()));
  FUi->Image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
  FUi->memUserError->setBackgroundRole(QPalette::Button);
  resize(424, NoDetailFormHeight);

  // `clicked` is sent for a user's click and not for setChecked, so FormShow can set the check box
  // without running its handler.
  connect(FUi->btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(FUi->btnShowDetails, &QPushButton::clicked, this, [this] { ShowDetails(true); });
  connect(FUi->btnHideDetails, &QPushButton::clicked, this, [this] { ShowDetails(false); });
  connect(FUi->ckbAllowMult, &QCheckBox::clicked, this, [this] { ckbAllowMultClick(); });
  connect(FUi->btnRestart, &QPushButton::clicked, this, [this] { btnRestartClick(); });
  // Like every secondary form, the dialog opens at the current zoom.
  FormScaler().InitializeSecondaryForm(this);
}

// Defined here because the header only declares the Ui class, and unique_ptr needs the complete
// type to delete it.
TZINExceptionDialogForm::~TZINExceptionDialogForm() = default;

// Call this before the dialog is first shown: FormShow reads the flags and heights once and does
// not run again.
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
  FUi->memSystemError->setPlainText(QString::fromStdString(text));
}

void TZINExceptionDialogForm::SetUserFriendlyError(const std::string& text) {
  FUserFriendlyError = text;
  FUi->memUserError->setPlainText(QString::fromStdString(text));
}

void TZINExceptionDialogForm::SetShowRestartButton(bool value) {
  FShowRestartButton = value;
  FUi->btnRestart->setVisible(value);
}

void TZINExceptionDialogForm::ShowDetails(bool value) {
  FUi->memSystemError->setVisible(value);
  FUi->btnShowDetails->setVisible(!value);
  FUi->btnHideDetails->setVisible(value);
  // The design heights grow and shrink with the zoom, as the font does.
  const int height = static_cast<int>(
      std::lround((value ? DetailFormHeight : NoDetailFormHeight) * FormScaler().ZoomFactor()));
  // The minimum goes first because Qt keeps a resize within it. At zoom 1.5 the default heights
  // 290 and 182 become 435 and 273; when closing the details, the old minimum of 435 would hold
  // the window open.
  setMinimumHeight(height);
  resize(width(), height);
}

void TZINExceptionDialogForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event each time the window appears; the guard keeps a later one from undoing
  // what the user has opened or closed.
  if (!FShown) {
    FShown = true;
    FormShow();
  }
}

void TZINExceptionDialogForm::FormShow() {
  FUi->ckbAllowMult->setChecked(EZinSimpleOrDetailException::AllowMultipleErrors());
  FUi->ckbAllowMult->setVisible(ShowMultErrors);
  // Start closed, then adjust. ShowDetails sets the visibility of both buttons, so the hide()
  // below has to come after it.
  ShowDetails(false);
  if (rtl::Trim(FUserFriendlyError).empty()) {
    // Nothing friendlier to say: the technical text is the message.
    FUi->memUserError->setPlainText(QString::fromStdString(FDatabaseSystemError));
    FUi->btnShowDetails->hide();
  }
  if (ShowDetailOnError) ShowDetails(true);
  // Runs last, so the remembered choice wins over ShowDetailOnError: with the box unchecked the
  // details close again. Without a first error there is nothing to choose, and the box is hidden
  // whatever ShowMultErrors says.
  if (!FirstErrorMessageOnly.empty())
    ckbAllowMultClick();
  else
    FUi->ckbAllowMult->hide();
}

void TZINExceptionDialogForm::ckbAllowMultClick() {
  // The choice is stored statically with the exception class, so the next dialog starts from it.
  EZinSimpleOrDetailException::SetAllowMultipleErrors(FUi->ckbAllowMult->isChecked());
  if (FirstErrorMessageOnly.empty()) return;
  if (FUi->ckbAllowMult->isChecked()) {
    FUi->memUserError->setPlainText(QString::fromStdString(FUserFriendlyError));
    FUi->memSystemError->setPlainText(QString::fromStdString(FDatabaseSystemError));
    ShowDetails(true);
  } else {
    FUi->memUserError->setPlainText(QString::fromStdString(FirstErrorMessageOnly));
    FUi->memSystemError->clear();
    ShowDetails(false);
    // Needed after ShowDetails(false), which has just made the button visible, while the details
    // are now empty.
    FUi->btnShowDetails->hide();
  }
}

void TZINExceptionDialogForm::btnRestartClick() {
  // A new instance gets this one's first parameter (the database it was given).
  const QStringList args = QApplication::arguments();
  QStringList pass_on;
  // Entry 0 is the program itself, so the first parameter is entry 1 and may be absent.
  if (args.size() > 1) pass_on << args.at(1);
  QProcess::startDetached(QApplication::applicationFilePath(), pass_on);
  // Ends the process at once, without destructors or exit handlers. The new instance is started
  // detached beforehand, so it outlives this one.
  std::_Exit(0);
}

}  // namespace zin

/*
 * Shows a list of warnings in a dialog and reduces whatever ends it to yes or no. ShowAlertDialog
 * builds the form, fills it, then runs it either modally or through an installed runner that
 * receives the filled form.
 */
#include "commons/ui/ZinAlertDlg.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "commons/ddl/ZinBusinessRules.h"
#include "ui_ZinAlertDlg.h"

namespace zin {

namespace {

// An empty function means the dialog is run with exec.
std::function<int(TZinAlertDialogForm&)>& Runner() {
  static std::function<int(TZinAlertDialogForm&)> runner;
  return runner;
}

}  // namespace

void SetAlertDialogRunner(std::function<int(TZinAlertDialogForm&)> runner) {
  Runner() = std::move(runner);
}

TZinAlertDialogForm::TZinAlertDialogForm(QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::ZinAlertDialogForm>()) {
  FUi->setupUi(this);
  QFont title = FUi->lblKestal->font();
  title.setBold(true);
  title.setPointSizeF(title.pointSizeF() * 1.3);
  FUi->lblKestal->setFont(title);
  FUi->Image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  connect(FUi->btnYes, &QPushButton::clicked, this, [this] { done(mrYes); });
  // No, like Escape and closing the window, answers no.
  connect(FUi->btnNo, &QPushButton::clicked, this, [this] { done(mrNo); });
}

TZinAlertDialogForm::~TZinAlertDialogForm() = default;

void TZinAlertDialogForm::Fill(const rtl::TStringList& alerts) {
  FUi->lblUserError->setText(
      "One or more fields may not be filled out correctly.  Do you wish to continue?");
  QStringList lines;
  // One alert becomes one line of the memo; an empty list leaves it blank.
  for (int i = 0; i < alerts.Count(); ++i) lines << QString::fromStdString(alerts[i]);
  FUi->memSystemError->setPlainText(lines.join('\n'));
}

int ShowAlertDialog(const rtl::TStringList& alerts) {
  TZinAlertDialogForm form(QApplication::activeWindow());
  form.Fill(alerts);
  const int answer = Runner() ? Runner()(form) : form.exec();
  // Only an explicit yes counts. Any other result, such as the one Escape gives, becomes mrNo, so
  // callers meet just two values.
  return answer == mrYes ? mrYes : mrNo;
}

}  // namespace zin

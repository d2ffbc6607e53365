#include "commons/ui/ZinAlertDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "commons/ddl/ZinBusinessRules.h"

namespace zin {

namespace {

std::function<int(TZinAlertDialogForm&)>& Runner() {
  static std::function<int(TZinAlertDialogForm&)> runner;
  return runner;
}

}  // namespace

void SetAlertDialogRunner(std::function<int(TZinAlertDialogForm&)> runner) {
  Runner() = std::move(runner);
}

TZinAlertDialogForm::TZinAlertDialogForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TZinAlertDialogForm");
  setWindowTitle("Alert");
  lblKestal = new QLabel("Alert", this);
  lblKestal->setObjectName("lblKestal");
  QFont title = lblKestal->font();
  title.setBold(true);
  title.setPointSizeF(title.pointSizeF() * 1.3);
  lblKestal->setFont(title);
  Image = new QLabel(this);
  Image->setObjectName("Image");
  Image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  Image->setAlignment(Qt::AlignTop);
  lblUserError = new QLabel(this);
  lblUserError->setObjectName("lblUserError");
  lblUserError->setWordWrap(true);
  memSystemError = new QPlainTextEdit(this);
  memSystemError->setObjectName("memSystemError");
  memSystemError->setReadOnly(true);
  btnYes = new QPushButton("Yes", this);
  btnYes->setObjectName("btnYes");
  btnYes->setDefault(true);
  btnNo = new QPushButton("No", this);
  btnNo->setObjectName("btnNo");
  auto* question = new QHBoxLayout;
  question->addWidget(Image);
  question->addWidget(lblUserError, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnYes);
  buttons->addWidget(btnNo);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblKestal);
  layout->addLayout(question);
  layout->addWidget(memSystemError, 1);
  layout->addLayout(buttons);
  resize(460, 280);
  connect(btnYes, &QPushButton::clicked, this, [this] { done(mrYes); });
  // No, like Escape and closing the window, answers no.
  connect(btnNo, &QPushButton::clicked, this, [this] { done(mrNo); });
}

void TZinAlertDialogForm::Fill(const rtl::TStringList& alerts) {
  lblUserError->setText(
      "One or more fields may not be filled out correctly.  Do you wish to continue?");
  QStringList lines;
  for (int i = 0; i < alerts.Count(); ++i) lines << QString::fromStdString(alerts[i]);
  memSystemError->setPlainText(lines.join('\n'));
}

int ShowAlertDialog(const rtl::TStringList& alerts) {
  TZinAlertDialogForm form(QApplication::activeWindow());
  form.Fill(alerts);
  const int answer = Runner() ? Runner()(form) : form.exec();
  return answer == mrYes ? mrYes : mrNo;
}

}  // namespace zin

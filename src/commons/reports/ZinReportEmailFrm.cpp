/*
 * Lets a person edit a mail draft and gives back the result. The constructor fills the fields from
 * the draft, and Message reads them back over a copy of FDraft. accept runs Message first, so an
 * entry it refuses keeps the dialog open.
 */
#include "commons/reports/ZinReportEmailFrm.h"

#include <QPushButton>

#include "commons/ui/ZinDialogs.h"
#include "rtl/Exceptions.h"
#include "ui_ZinReportEmailFrm.h"

namespace zin::reports {

namespace {

QString JoinForEdit(const std::vector<std::string>& addresses) {
  QStringList list;
  for (const std::string& address : addresses) list << QString::fromStdString(address);
  return list.join("; ");
}

}  // namespace

ReportMailer::~ReportMailer() = default;

TZinReportEmailForm::TZinReportEmailForm(const MailMessage& draft, QWidget* owner)
    : QDialog(owner), FDraft(draft), FUi(std::make_unique<Ui::ZinReportEmailForm>()) {
  FUi->setupUi(this);
  FUi->lblFromValue->setText(QString::fromStdString(draft.from));
  FUi->edtTo->setText(JoinForEdit(draft.to));
  FUi->edtCc->setText(JoinForEdit(draft.cc));
  FUi->edtSubject->setText(QString::fromStdString(draft.subject));
  FUi->memBody->setPlainText(QString::fromStdString(draft.body));
  FUi->lblAttachmentValue->setText(QString::fromStdString(draft.attachment_name));
  // accept is virtual, so this connection reaches the override below and its check.
  connect(FUi->btnSend, &QPushButton::clicked, this, &QDialog::accept);
  connect(FUi->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FUi->edtTo->setFocus();
}

TZinReportEmailForm::~TZinReportEmailForm() = default;

MailMessage TZinReportEmailForm::Message() const {
  // Starting from the draft carries over what the dialog only displays, such as the sender and the
  // attachment name.
  MailMessage message = FDraft;
  message.to = SplitMailAddresses(FUi->edtTo->text().toStdString());
  message.cc = SplitMailAddresses(FUi->edtCc->text().toStdString());
  if (message.to.empty()) throw rtl::Exception("Enter the address the report is sent to.");
  message.subject = FUi->edtSubject->text().toStdString();
  message.body = FUi->memBody->toPlainText().toStdString();
  return message;
}

void TZinReportEmailForm::accept() {
  try {
    // The returned message is dropped; the call is made for the exception it raises on a bad
    // entry.
    Message();
  } catch (const rtl::Exception& e) {
    ShowMessageDialog(e.what(), TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
    return;
  }
  QDialog::accept();
}

}  // namespace zin::reports

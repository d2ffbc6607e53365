// Sending a report by e-mail from its preview: who sends it (a ReportMailer,
// filled by a higher layer with the user's mail server settings) and the
// dialog in which the person gives the addresses, subject and text before
// the report goes out as a PDF attachment.
//
// The dialog edits a copy of the draft it is given; it never sends. UI
// thread only.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "commons/utils/ZinMail.h"

namespace Ui {
class ZinReportEmailForm;
}  // namespace Ui

namespace zin::reports {

class ReportMailer {
 public:
  ReportMailer() = default;
  ReportMailer(const ReportMailer&) = delete;
  ReportMailer& operator=(const ReportMailer&) = delete;
  virtual ~ReportMailer();

  // The message the dialog first shows for a report of that title: its
  // sender, the copy to the sender when the settings ask for it, subject
  // and text. Raises rtl::Exception when the settings cannot be read.
  virtual MailMessage Draft(const std::string& title) = 0;
  // Sends the message; raises rtl::Exception with the reason when it cannot.
  virtual void Send(const MailMessage& message) = 0;
};

class TZinReportEmailForm : public QDialog {
  Q_OBJECT

 public:
  explicit TZinReportEmailForm(const MailMessage& draft, QWidget* owner = nullptr);
  ~TZinReportEmailForm() override;
  TZinReportEmailForm(const TZinReportEmailForm&) = delete;
  TZinReportEmailForm& operator=(const TZinReportEmailForm&) = delete;

  // The draft with the dialog's addresses, subject and text. Raises
  // rtl::Exception for an address that is not plain or when no "To"
  // address is given.
  MailMessage Message() const;

  // Send closes the dialog only when Message() has no fault; otherwise the
  // fault is told and the dialog stays open.
  void accept() override;

 private:
  MailMessage FDraft;
  std::unique_ptr<Ui::ZinReportEmailForm> FUi;
};

}  // namespace zin::reports

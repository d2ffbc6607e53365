/*
 * Turns the user's e-mail settings into a draft and later sends the edited message. Draft must run
 * before Send, because Send takes the server and the account from the settings Draft stored.
 */
#include "cem/reports/QVReportMailer.h"

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

TQVReportMailer::TQVReportMailer(SettingsReader settings) : FSettings(std::move(settings)) {
  // An empty std::function would throw when called, so the default reader fills it here.
  if (!FSettings) FSettings = [] { return zin::TZinPrefsReportEmailExec(true); };
}

zin::MailMessage TQVReportMailer::Draft(const std::string& title) {
  FDrafted = FSettings();
  const std::string account = rtl::Trim(FDrafted.UserName());
  if (rtl::Trim(FDrafted.HostServer()).empty() || account.empty())
    throw rtl::Exception(
        "Enter the SMTP outgoing server and the user account in the report e-mail preferences "
        "before e-mailing a report.");
  zin::MailMessage draft;
  draft.from = account;
  if (FDrafted.CCToSelf()) draft.cc = {account};
  draft.subject = title;
  draft.body = title + "\r\n";
  return draft;
}

void TQVReportMailer::Send(const zin::MailMessage& message) {
  zin::MailMessage sent = message;
  // The sender is the account the server logs in, whatever the dialog held.
  sent.from = rtl::Trim(FDrafted.UserName());
  // A date already in the message is kept.
  if (sent.date.empty()) sent.date = zin::MailDateNow();
  zin::SendReportMail(FDrafted, sent);
}

}  // namespace cem::reports

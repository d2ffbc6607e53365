// The report mail of the desktop's preview: the sender, the copy to self and
// the server are the user's report e-mail settings (ZinPrefsReportEmailExec.h),
// read when a mail is drafted; the mail goes out over TLS with the server's
// certificate checked. UI thread only (sending blocks).
#pragma once

#include <functional>
#include <string>

#include "commons/admin/ZinPrefsReportEmailExec.h"
#include "commons/reports/ZinReportEmailFrm.h"

namespace cem::reports {

class TQVReportMailer : public zin::reports::ReportMailer {
 public:
  // The settings read for each mail; the default loads the current user's.
  using SettingsReader = std::function<zin::TZinPrefsReportEmailExec()>;
  explicit TQVReportMailer(SettingsReader settings = {});

  // From the account; Cc the account when "CC To Self" is set; the title as
  // subject. Raises rtl::Exception when no server or account is set.
  zin::MailMessage Draft(const std::string& title) override;
  void Send(const zin::MailMessage& message) override;

 private:
  SettingsReader FSettings;
  zin::TZinPrefsReportEmailExec FDrafted;
};

}  // namespace cem::reports

// The outgoing mail settings a user keeps for e-mailing reports, and the
// test mail that checks them.
//
// The settings live in the current user's options, section
// "RTMEmailSettings": "HostServer", "Username", "PortNumber", "UseTLS",
// "CCToSelf" and "CAFile" (a certificate-authority file to trust, empty for
// the system's); the password is kept out of them, in the user's owner-only
// password file (meta::WriteReportEmailPassword). A "Password" key an earlier
// version left there (scrambled, ZinStringsScramble.h) is still read, and
// removed by the next save. The account name is also the sender and the
// recipient of the test mail.
//
// Mail always travels encrypted with the server's certificate checked: with
// UseTLS the connection starts plain and must be upgraded (STARTTLS), without
// it TLS starts at once. A server that offers neither is refused rather than
// given the password in the clear. UI thread only (the test mail blocks).
#pragma once

#include <string>

#include "rtl/StringList.h"

namespace zin {

struct MailMessage;

inline constexpr const char* kReportEmailSection = "RTMEmailSettings";

class TZinPrefsReportEmailExec {
 public:
  TZinPrefsReportEmailExec() = default;
  explicit TZinPrefsReportEmailExec(bool load_the_data);

  // Reads the settings; Password, Password1 and Password2 take the plain
  // password. Raises when no user options are open.
  void LoadData();
  // Writes the password file, then the options; raises (changing nothing)
  // when the password file cannot be written.
  void SaveData();
  // Empties `results`, then adds a line for each fault of the settings.
  void ValidateData(rtl::TStringList& results) const;
  // Sends the test mail with the settings as they are now; false with the
  // reason in `error_msg` when it could not be sent.
  bool TestConnection(std::string& error_msg);

  const std::string& HostServer() const { return FHostServer; }
  void SetHostServer(const std::string& value) { FHostServer = value; }
  const std::string& UserName() const { return FUserName; }
  void SetUserName(const std::string& value) { FUserName = value; }
  const std::string& Password() const { return FPassword; }
  void SetPassword(const std::string& value) { FPassword = value; }
  const std::string& Password1() const { return FPassword1; }
  void SetPassword1(const std::string& value) { FPassword1 = value; }
  const std::string& Password2() const { return FPassword2; }
  void SetPassword2(const std::string& value) { FPassword2 = value; }
  int PortNumber() const { return FPortNumber; }
  void SetPortNumber(int value) { FPortNumber = value; }
  bool UseTLS() const { return FUseTLS; }
  void SetUseTLS(bool value) { FUseTLS = value; }
  bool CCToSelf() const { return FCCToSelf; }
  void SetCCToSelf(bool value) { FCCToSelf = value; }
  // A file of certificate authorities to trust instead of the system's
  // (a site with its own authority); empty for the system's.
  const std::string& CAFile() const { return FCAFile; }
  void SetCAFile(const std::string& value) { FCAFile = value; }

 private:
  std::string FHostServer;
  std::string FUserName;
  std::string FPassword;
  std::string FPassword1;
  std::string FPassword2;
  int FPortNumber = 0;
  bool FUseTLS = false;
  bool FCCToSelf = false;
  std::string FCAFile;
};

// Whether the current user may edit the report e-mail settings; the main
// window sets it after each log-in (edit-preferences right and not the
// administrator of rights).
bool ReportEmailPrefsAllowed();
void SetReportEmailPrefsAllowed(bool value);

// Sends a message through the server, account and certificate authorities
// of the settings, to the message's To and Cc addresses. Raises
// rtl::Exception "The e-mail could not be sent: <reason>" when the server
// refuses it or cannot be reached safely, and with its own text for an
// address that is not plain, no recipient, or a bad server name or port.
void SendReportMail(const TZinPrefsReportEmailExec& settings, const MailMessage& message);

// Writes the test report (a one-page PDF listing the settings) to `path`.
void WriteReportEmailTestReport(const TZinPrefsReportEmailExec& settings, const std::string& path);

}  // namespace zin

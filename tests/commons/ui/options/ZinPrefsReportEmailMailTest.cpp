/*
 * Sends the test report through a real SMTP exchange with a local server and checks both what
 * arrives and what must never leave the client. A test starts the server in a given mode, builds
 * settings for its port and certificate authority, and calls TestConnection. Success is read from
 * the server's mail files, and refusal from the error text and the absence of those files. Tests
 * that need the server are skipped when its Python module cannot be imported.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <string>

#include "ReportMailServer.h"
#include "commons/admin/ZinPrefsReportEmailExec.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace zin {
namespace {

// The server of the test's own, from the script beside this file.
class ReportMailServer : public testing::ReportMailServer {
 public:
  explicit ReportMailServer(const char* mode)
      : testing::ReportMailServer(ZIN_REPORT_MAIL_SERVER, mode) {}
};

// Inside zin, testing:: names zin::testing, not GoogleTest's ::testing. The call starts a Python
// process to try the import.
bool MailServerAvailable() { return testing::ReportMailServer::Available(); }

// The space and the ampersand in the password are there to show that it reaches the server
// unaltered. An empty ca_file names no authority for the client to trust.
TZinPrefsReportEmailExec ReportMailSettings(int port, bool use_tls, const std::string& ca_file) {
  TZinPrefsReportEmailExec settings;
  settings.SetHostServer("127.0.0.1");
  settings.SetUserName("meg@example.org");
  settings.SetPassword("pa ss&word");
  settings.SetPortNumber(port);
  settings.SetUseTLS(use_tls);
  settings.SetCAFile(ca_file);
  return settings;
}

TEST(ZinPrefsReportEmailMailTest, SendsTheTestReportOverExplicitOrImplicitTls) {
  if (!MailServerAvailable())
    GTEST_SKIP() << "python3-aiosmtpd is not installed (scripts/install-deps)";
  // The TLS switch is off for the implicit server, and the mail must still get through.
  for (const auto& [mode, use_tls] : {std::pair{"starttls", true}, std::pair{"implicit", false}}) {
    SCOPED_TRACE(mode);
    ReportMailServer server(mode);
    // The port stays 0 when the server does not come up in time, because its missing port file
    // reads as an empty string.
    ASSERT_GT(server.port, 0);
    ScopedRecordingDialogs dialogs;
    TZinPrefsReportEmailExec settings = ReportMailSettings(server.port, use_tls, server.CAFile());
    std::string error;
    ASSERT_TRUE(settings.TestConnection(error)) << error;
    EXPECT_EQ(dialogs->LastText(), "The email has been sent.");
    // A new server with its own folder runs in each round, so the message is number 1 both times.
    EXPECT_EQ(server.Read("mail-1.txt").toStdString(),
              "from=meg@example.org\nto=meg@example.org\nlogin=meg@example.org:pa ss&word\n");
    const QString mail = server.Read("mail-1.eml");
    EXPECT_TRUE(mail.contains("Subject: Send Test Email Report")) << mail.toStdString();
    EXPECT_TRUE(mail.contains("Send Test Email Message"));
    EXPECT_TRUE(mail.contains("Content-Type: application/pdf"));
    // The attachment is the PDF itself: base64 of "%PDF-".
    EXPECT_TRUE(mail.contains("JVBERi0")) << mail.toStdString();
  }
}

TEST(ZinPrefsReportEmailMailTest, NeverSendsThePasswordWithoutTlsOrToAnUntrustedServer) {
  if (!MailServerAvailable())
    GTEST_SKIP() << "python3-aiosmtpd is not installed (scripts/install-deps)";
  ScopedRecordingDialogs dialogs;
  {
    ReportMailServer plain("plain");
    TZinPrefsReportEmailExec settings = ReportMailSettings(plain.port, true, plain.CAFile());
    std::string error;
    EXPECT_FALSE(settings.TestConnection(error));
    EXPECT_NE(error.find("could not be sent"), std::string::npos) << error;
    // The server writes this file for a message it receives, so its absence shows that the client
    // gave up instead of carrying on without TLS.
    EXPECT_FALSE(QFile::exists(plain.Path("mail-1.txt")));
  }
  {
    ReportMailServer untrusted("starttls");
    TZinPrefsReportEmailExec settings = ReportMailSettings(untrusted.port, true, "");
    std::string error;
    EXPECT_FALSE(settings.TestConnection(error));
    EXPECT_FALSE(QFile::exists(untrusted.Path("mail-1.txt")));
  }
  {
    // The server's certificate comes from another authority than the one
    // the client trusts: refused before the password is sent, and said so.
    ReportMailServer other("starttls");
    // Both servers make their own authority in their own folder, so the ca.pem of one does not
    // vouch for the other.
    ReportMailServer server("starttls");
    TZinPrefsReportEmailExec settings = ReportMailSettings(server.port, true, other.CAFile());
    std::string error;
    EXPECT_FALSE(settings.TestConnection(error));
    EXPECT_NE(error.find("The test e-mail could not be sent: "), std::string::npos) << error;
    EXPECT_NE(error.find("certificate"), std::string::npos) << error;
    EXPECT_FALSE(QFile::exists(server.Path("mail-1.txt")));
  }
  TZinPrefsReportEmailExec injected = ReportMailSettings(25, true, "");
  // The line break would let the rest of the name pass as a further SMTP command. The exact
  // message below shows that the name itself was refused, not a connection to port 25.
  injected.SetUserName("meg@example.org>\r\nRCPT TO:<x@example.org");
  std::string error;
  EXPECT_FALSE(injected.TestConnection(error));
  EXPECT_EQ(error, "The user account must be the e-mail address the test is sent to and from.");
  // Covers all four attempts above: a failure is reported through the error string and opens no
  // dialog.
  EXPECT_EQ(dialogs->Count(), 0);
}

}  // namespace
}  // namespace zin

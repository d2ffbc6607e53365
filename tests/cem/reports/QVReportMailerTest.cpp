// A report e-mailed from the preview reaches a mail server of the test's own
// on loopback, over STARTTLS with the test's certificate authority, with the
// report as its PDF attachment.
#include "cem/reports/QVReportMailer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>
#include <string>

#include "../../commons/ui/UITestSupport.h"
#include "../../commons/ui/options/ReportMailServer.h"
#include "ReportTestSupport.h"
#include "commons/reports/TemplateReader.h"
#include "commons/reports/ZinReportPreviewFrm.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem::reports {
namespace {

using testing::WhenEmailDialogOpens;
using zin::uitest::Child;

// One page listing two graves.
class QVReportMailerTest : public ::testing::Test {
 protected:
  // The pipeline name has to match the template's DataPipelineName and its one field the
  // DataField, or the text would find no data. The rows are appended before the layout, which is
  // made once here and shown by the preview in each test.
  QVReportMailerTest()
      : report_(
            zin::reports::BuildReport(zin::reports::ReadTemplate("object Report: TRptReport\n"
                                                                 "  DataPipelineName = 'DBREPORT'\n"
                                                                 "  object Detail: TRptDetailBand\n"
                                                                 "    Height = 8\n"
                                                                 "    object NameText: TRptDBText\n"
                                                                 "      DataField = 'Name'\n"
                                                                 "      Width = 60\n"
                                                                 "      Height = 5\n"
                                                                 "    end\n"
                                                                 "  end\n"
                                                                 "end\n"))),
        rows_("DBREPORT", {"Name"}) {
    rows_.Append({std::string("Grave N1")});
    rows_.Append({std::string("Grave N2")});
    pipelines_.Add(rows_);
    laid_out_ = zin::reports::LayoutReport(report_, pipelines_);
  }

  // The account name also serves as the sender and, with CC To Self on, as a second recipient. The
  // blank in the password shows that the login arrives unbroken.
  static zin::TZinPrefsReportEmailExec Settings(int port, const std::string& ca_file) {
    zin::TZinPrefsReportEmailExec settings;
    settings.SetHostServer("127.0.0.1");
    settings.SetUserName("office@cemetery.example");
    settings.SetPassword("pa ss");
    settings.SetPortNumber(port);
    settings.SetUseTLS(true);
    settings.SetCCToSelf(true);
    // The server's certificate is signed by the test's own authority, so the client has to be told
    // of it to accept the STARTTLS connection.
    settings.SetCAFile(ca_file);
    return settings;
  }

  // Opens the preview with the mailer, sends to `to` through the dialog.
  void EmailFromPreview(std::shared_ptr<zin::reports::ReportMailer> mailer, const char* to) {
    // The title does double duty: it comes back as the subject of the message and, with .pdf
    // added, as the name of the attachment.
    zin::reports::PreviewOptions options;
    options.title = "Graves by Section";
    options.mailer = std::move(mailer);
    zin::reports::TZinReportPreviewForm preview(laid_out_, options);
    preview.show();
    // Registered before the click on the e-mail button, because that click opens the dialog and
    // nothing after it here could fill the dialog in. The preview is a local, so the sending has
    // to be over when this function returns.
    WhenEmailDialogOpens(preview, [to](zin::reports::TZinReportEmailForm& dialog) {
      Child<QLineEdit>(dialog, "edtTo").setText(to);
      Child<QPushButton>(dialog, "btnSend").click();
    });
    Child<QToolButton>(preview, "btnEmail").click();
  }

  zin::reports::Report report_;
  zin::reports::MemoryPipeline rows_;
  zin::reports::PipelineSet pipelines_;
  zin::reports::LaidOutReport laid_out_;
};

// The attachment of a message the composer wrote: the base64 lines after the
// PDF part's headers, decoded.
QByteArray PdfAttachment(const QString& mail) {
  // Works on the raw message text, so it depends on the composer's boundary string and on the PDF
  // being the last part.
  const qsizetype part = mail.indexOf("Content-Type: application/pdf");
  if (part < 0) return {};
  // A blank line ends the part's headers. The match leaves line breaks inside the slice, which the
  // base64 decoder skips by default.
  const qsizetype start = mail.indexOf("\r\n\r\n", part);
  // The trailing dashes make this the closing boundary rather than one between parts.
  const qsizetype end = mail.indexOf("--=_ZinMail_Part--", start);
  // An empty result fails the caller's check for the PDF signature, which then prints the whole
  // message.
  if (start < 0 || end < 0) return {};
  return QByteArray::fromBase64(mail.mid(start, end - start).toLatin1());
}

TEST_F(QVReportMailerTest, AReportFromThePreviewArrivesOverStartTlsWithItsPdf) {
  ASSERT_TRUE(zin::testing::ReportMailServer::Available())
      << "python3-aiosmtpd is missing (scripts/install-deps)";
  // Started before the settings are made, since the port and the certificate file are known only
  // from the running server.
  zin::testing::ReportMailServer server(ZIN_REPORT_MAIL_SERVER, "starttls");
  ASSERT_GT(server.port, 0);
  // Records message texts instead of showing boxes, so no box waits for a person and the outcome
  // can be read afterwards.
  zin::ScopedRecordingDialogs dialogs;
  const std::string ca_file = server.CAFile();
  const int port = server.port;
  // The mailer takes a function that yields settings, not the settings themselves. The lambda
  // holds copies of the port and the path, so it does not depend on these locals.
  EmailFromPreview(std::make_shared<TQVReportMailer>([=] { return Settings(port, ca_file); }),
                   "ann@example.org");
  EXPECT_EQ(dialogs->LastText(), "The email has been sent.");
  // The envelope goes to the recipient and, "CC To Self", to the account.
  EXPECT_EQ(server.Read("mail-1.txt").toStdString(),
            "from=office@cemetery.example\nto=ann@example.org,office@cemetery.example\n"
            "login=office@cemetery.example:pa ss\n");
  const QString mail = server.Read("mail-1.eml");
  // The address and subject entries include the line end, so a header with anything added after
  // the expected value does not match.
  for (const char* header : {"From: office@cemetery.example\r\n", "To: ann@example.org\r\n",
                             "Cc: office@cemetery.example\r\n", "Subject: Graves by Section\r\n",
                             "filename=\"Graves by Section.pdf\""}) {
    EXPECT_TRUE(mail.contains(header)) << header << "\n" << mail.toStdString();
  }
  const QByteArray pdf = PdfAttachment(mail);
  // Stops here if decoding failed, because the text extraction below needs a real PDF.
  ASSERT_TRUE(pdf.startsWith("%PDF-")) << mail.toStdString();
  QTemporaryDir folder;
  const QString file_name = folder.filePath("arrived.pdf");
  QFile file(file_name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(pdf);
  // Closing flushes the bytes to disk before the file is read back by name.
  file.close();
  const std::string text = testing::PdfText(file_name.toStdString());
  // The second row is looked for, so a report cut off after its first grave would fail.
  EXPECT_NE(text.find("Grave N2"), std::string::npos) << text;
}

TEST_F(QVReportMailerTest, ARunWithoutMailSettingsSaysWhatIsMissingAndSendsNothing) {
  zin::ScopedRecordingDialogs dialogs;
  // Default settings name neither a host nor an account. No server runs in this test, so the
  // expected text has to come from a check of the settings before any connection.
  EmailFromPreview(
      std::make_shared<TQVReportMailer>([] { return zin::TZinPrefsReportEmailExec(); }),
      "ann@example.org");
  EXPECT_EQ(dialogs->LastText(),
            "Enter the SMTP outgoing server and the user account in the report e-mail preferences "
            "before e-mailing a report.");
}

}  // namespace
}  // namespace cem::reports

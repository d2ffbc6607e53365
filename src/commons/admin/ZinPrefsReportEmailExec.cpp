/*
 * Keeps the report mail settings, checks them and sends mail with them through libcurl. LoadData
 * and SaveData move the values between the object and the user's options, with the password going
 * to its own file. The test mail and SendReportMail both end in SendMail, which checks server,
 * port and recipients before it connects and turns a failed transfer into an exception.
 * TestConnection first writes a small PDF of the settings, mails it from the account to itself,
 * and gives a failure back as text. Settings can be tested without being saved, as sending reads
 * the object and not the options.
 */
#include "commons/admin/ZinPrefsReportEmailExec.h"

#include <curl/curl.h>

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "commons/metadata/ZinMetadataINIFiles.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinMail.h"
#include "commons/utils/ZinStringsScramble.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {
namespace {

constexpr const char* kHostServerKey = "HostServer";
constexpr const char* kUserNameKey = "Username";
constexpr const char* kPasswordKey = "Password";
constexpr const char* kPortNumberKey = "PortNumber";
constexpr const char* kUseTLSKey = "UseTLS";
constexpr const char* kCCToSelfKey = "CCToSelf";
constexpr const char* kCAFileKey = "CAFile";
constexpr const char* kTestSubject = "Send Test Email Report";
constexpr const char* kTestBody = "Send Test Email Message";

// One flag for the whole process, returned by reference so that the setter can assign to it. It
// starts false, so editing stays refused until a log-in grants it.
bool& EmailPrefsAllowed() {
  static bool allowed = false;
  return allowed;
}

// The user the options belong to, whose password file is read and written.
std::string OptionsUser(TCustomIniFile& ini) {
  // The cast gives null for options that are not a user's own file, and the password functions are
  // then called with an empty user name.
  const auto* user_file = dynamic_cast<const meta::TZinMetadataUserINIFile*>(&ini);
  return user_file ? user_file->UserName() : std::string();
}

TCustomIniFile& UserOptionsIni() {
  const auto service = UserINIOptionsService();
  // Raising here spares LoadData and SaveData a test for missing options and stops them before
  // they touch a value.
  if (!service)
    throw rtl::Exception("The report e-mail settings cannot be reached: no user options are open");
  return service->GetINI();
}

// A host name goes into the mail address of the server; anything but the
// characters of a name or an address could make it a different address.
bool IsPlainHostName(const std::string& host) {
  if (host.empty()) return false;
  for (const char c : host) {
    // Colon and square brackets are let through for IPv6 literals such as [::1]. A slash, an at
    // sign or a space is refused: mail-1 passes, mail/1 does not.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_' || c == ':' || c == '[' || c == ']';
    if (!ok) return false;
  }
  return true;
}

// Two overloads let one deleter type serve both the handle and the recipient list, so each is
// freed on every way out of SendMail, exceptions included.
struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Hands the composed message to libcurl piece by piece.
struct UploadSource {
  // The part not sent yet. It is a view and owns nothing, so the composed text must outlive the
  // transfer.
  std::string_view rest;
};

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t items, void* user) {
  auto* source = static_cast<UploadSource*>(user);
  // Never more than the buffer holds or than is left. With a 16384-byte buffer a 40000-byte
  // message goes out as 16384, 16384 and 7232 bytes; a further call returns 0, which libcurl takes
  // as the end.
  const std::size_t count = std::min(size * items, source->rest.size());
  std::memcpy(buffer, source->rest.data(), count);
  source->rest.remove_prefix(count);
  return count;
}

// Sends the message through the server of the settings; `what` names the
// mail in the error ("The test e-mail").
void SendMail(const TZinPrefsReportEmailExec& settings, const MailMessage& message,
              const std::string& what) {
  const std::string host = rtl::Trim(settings.HostServer());
  if (!IsPlainHostName(host))
    throw rtl::Exception("The SMTP outgoing server name \"" + host + "\" is not valid.");
  // Ports 1 to 65535 pass; 0, negative numbers and 65536 are stopped before any connection.
  if (settings.PortNumber() <= 0 || settings.PortNumber() > 65535)
    throw rtl::Exception("You must enter a port number other than zero.");
  // Composed first: an address that is not plain stops the mail before any
  // connection is made.
  const std::string text = ComposeMailMessage(message);
  // Collects To and then Cc, dropping exact repeats so that nobody is sent two copies. To {a} with
  // Cc {a, b} gives a, b.
  std::vector<std::string> envelope_to;
  for (const auto* list : {&message.to, &message.cc})
    for (const std::string& address : *list)
      if (std::find(envelope_to.begin(), envelope_to.end(), address) == envelope_to.end())
        envelope_to.push_back(address);
  if (envelope_to.empty()) throw rtl::Exception("Enter the address the e-mail is sent to.");

  curl_global_init(CURL_GLOBAL_DEFAULT);
  // Owned from the start, because several later steps can throw.
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) throw rtl::Exception("The mail client could not be started.");
  CURL* c = curl.get();
  // Explicit TLS starts plain and upgrades; otherwise TLS from the first byte.
  const std::string scheme = settings.UseTLS() ? "smtp://" : "smtps://";
  const std::string url = scheme + host + ":" + std::to_string(settings.PortNumber());
  // Zeroed so that an empty buffer can be told from a filled one after the transfer. libcurl keeps
  // the pointer, so the array has to live until the transfer is over.
  char error_buffer[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  // Limits the handle to the two mail schemes, whatever the address turns out to hold.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // On a connection that starts plain, this makes libcurl demand the upgrade to TLS and give up if
  // it fails, before the login is sent.
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to carry the name of the host; the option above only
  // checks who signed it.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // With no file named the option is left alone, and libcurl keeps its default authorities.
  if (!settings.CAFile().empty()) curl_easy_setopt(c, CURLOPT_CAINFO, settings.CAFile().c_str());
  // In seconds. The second limit covers the whole transfer, so a 15 MB message needs about 125 KB
  // per second to get through. As the call blocks, these limits also bound how long the window can
  // stand still.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 120L);
  // Stops libcurl from using signals for its timeouts, which is unsuited to a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Blanks around the account name are dropped; the password is passed exactly as stored, since
  // blanks may belong to it.
  const std::string account = rtl::Trim(settings.UserName());
  curl_easy_setopt(c, CURLOPT_USERNAME, account.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, settings.Password().c_str());
  const std::string sender = "<" + message.from + ">";
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.c_str());
  // Each append returns the head of the list. libcurl does not copy this list, so the owner below
  // keeps it alive until the transfer has ended.
  curl_slist* recipients = nullptr;
  for (const std::string& address : envelope_to)
    recipients = curl_slist_append(recipients, ("<" + address + ">").c_str());
  std::unique_ptr<curl_slist, CurlDeleter> recipient_list(recipients);
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipient_list.get());
  UploadSource source{text};
  curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadUpload);
  curl_easy_setopt(c, CURLOPT_READDATA, &source);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  // Must equal the number of bytes ReadUpload will deliver, which holds because both come from the
  // same text.
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(text.size()));

  const CURLcode result = curl_easy_perform(c);
  if (result != CURLE_OK) {
    // The buffer holds the more exact reason when libcurl filled it; otherwise the general text
    // for the code is used.
    const std::string detail = error_buffer[0] != '\0' ? error_buffer : curl_easy_strerror(result);
    throw rtl::Exception(what + " could not be sent: " + detail);
  }
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // A file that did not open leaves the stream failed, so it is caught here and not mailed as an
  // empty attachment. Binary mode keeps the bytes of the PDF unchanged.
  if (!in) throw rtl::Exception("The report " + path + " could not be attached.");
  return bytes.str();
}

void SendTestMail(const TZinPrefsReportEmailExec& settings, const std::string& attachment) {
  const std::string account = rtl::Trim(settings.UserName());
  // The account serves as sender and recipient here, so a bare login name that a server might
  // accept is still not enough for the test.
  if (!IsPlainMailAddress(account))
    throw rtl::Exception(
        "The user account must be the e-mail address the test is sent to and from.");
  MailMessage message;
  message.from = account;
  // Cc stays empty, so the CCToSelf setting has no effect on the test mail.
  message.to = {account};
  message.subject = kTestSubject;
  message.body = std::string(kTestBody) + "\r\n";
  message.date = MailDateNow();
  message.attachment_name = "SendTestEmailReport.pdf";
  message.attachment_type = "application/pdf";
  message.attachment = ReadFileBytes(attachment);
  SendMail(settings, message, "The test e-mail");
}

}  // namespace

TZinPrefsReportEmailExec::TZinPrefsReportEmailExec(bool load_the_data) {
  // Without loading, the object holds empty strings, port 0 and cleared flags. With it, the
  // constructor raises when no user options are open.
  if (load_the_data) LoadData();
}

void TZinPrefsReportEmailExec::LoadData() {
  TCustomIniFile& ini = UserOptionsIni();
  FHostServer = ini.ReadString(kReportEmailSection, kHostServerKey, "");
  FUserName = ini.ReadString(kReportEmailSection, kUserNameKey, "");
  // The password file wins; the scrambled value is looked at only when the file yields nothing.
  FPassword = meta::ReadReportEmailPassword(OptionsUser(ini));
  const std::string scrambled = ini.ReadString(kReportEmailSection, kPasswordKey, "");
  if (FPassword.empty() && !scrambled.empty()) {
    // Kept scrambled in the shared options by an earlier version; the next
    // save moves it into the owner-only file.
    try {
      FPassword = UnscrambleSetting(scrambled);
    } catch (const rtl::Exception&) {
      // A damaged value cannot be read back; the person types the password
      // again rather than being kept out of the panel.
      FPassword.clear();
    }
  }
  // Both copies match after loading, so ValidateData finds no mismatch until one of them is
  // changed.
  FPassword1 = FPassword;
  FPassword2 = FPassword;
  FPortNumber = ini.ReadInteger(kReportEmailSection, kPortNumberKey, 0);
  FUseTLS = ini.ReadBool(kReportEmailSection, kUseTLSKey, false);
  FCCToSelf = ini.ReadBool(kReportEmailSection, kCCToSelfKey, false);
  FCAFile = ini.ReadString(kReportEmailSection, kCAFileKey, "");
}

void TZinPrefsReportEmailExec::SaveData() {
  // Nothing is validated here: FPassword is stored even when the two retyped copies differ, so
  // ValidateData has to be called beforehand.
  TCustomIniFile& ini = UserOptionsIni();
  // The password first: when its file cannot be written nothing else changes.
  meta::WriteReportEmailPassword(OptionsUser(ini), FPassword);
  ini.WriteString(kReportEmailSection, kHostServerKey, FHostServer);
  ini.WriteString(kReportEmailSection, kUserNameKey, FUserName);
  // The shared options never hold the password, not even scrambled.
  ini.DeleteKey(kReportEmailSection, kPasswordKey);
  ini.WriteInteger(kReportEmailSection, kPortNumberKey, FPortNumber);
  ini.WriteBool(kReportEmailSection, kUseTLSKey, FUseTLS);
  ini.WriteBool(kReportEmailSection, kCCToSelfKey, FCCToSelf);
  ini.WriteString(kReportEmailSection, kCAFileKey, FCAFile);
  // Comes after every key change, the deletion included, so that one update covers them all.
  ini.UpdateFile();
}

void TZinPrefsReportEmailExec::ValidateData(rtl::TStringList& results) const {
  results.Clear();
  // Port 0 is a fault only once a server is named, so a user who never set up mail can still save
  // the panel. The upper limit is tested when mail is sent.
  if (!FHostServer.empty() && FPortNumber == 0)
    results.Add("You must enter a port number other than zero.");
  if (FPassword1 != FPassword2)
    results.Add("The passwords for the smtp server do not match, please retype passwords.");
}

bool TZinPrefsReportEmailExec::TestConnection(std::string& error_msg) {
  try {
    // Deletes the folder and the report in it when the block is left, also after an exception. The
    // mail holds its own copy of the bytes by then.
    QTemporaryDir folder;
    if (!folder.isValid()) throw rtl::Exception("No temporary folder for the test report.");
    const std::string attachment =
        QDir(folder.path()).filePath("SendTestEmailReport.pdf").toStdString();
    WriteReportEmailTestReport(*this, attachment);
    SendTestMail(*this, attachment);
    ShowMessageDialog("The email has been sent.", TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK});
    return true;
  } catch (const std::exception& e) {
    // Callers may rely on error_msg staying as it was on success; the test button tells the
    // outcome from that text alone.
    error_msg = e.what();
    return false;
  }
}

void WriteReportEmailTestReport(const TZinPrefsReportEmailExec& settings, const std::string& path) {
  QPdfWriter writer(QString::fromStdString(path));
  // At 96 dots per inch the drawing units below are 1/96 inch, so the title at x 240 starts 2.5
  // inches in.
  writer.setResolution(96);
  writer.setTitle(kTestSubject);
  QPainter painter;
  if (!painter.begin(&writer))
    throw rtl::Exception("The test report could not be written to " + path);
  QFont title_font = painter.font();
  title_font.setPointSize(14);
  title_font.setBold(true);
  painter.setFont(title_font);
  const QFontMetrics title_metrics(title_font);
  // drawText takes the baseline, so the ascent is added to put the top of the letters about 2
  // units down.
  painter.drawText(240, 2 + title_metrics.ascent(), kTestSubject);
  QFont font = painter.font();
  font.setPointSize(10);
  font.setBold(false);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  // The password is left out on purpose of the page's content: these four values are all that is
  // printed.
  const std::pair<const char*, std::string> lines[] = {
      {"SMTP Outgoing Server Name:", settings.HostServer()},
      {"User Account:", settings.UserName()},
      {"Port Number:", std::to_string(settings.PortNumber())},
      {"Use TLS:", settings.UseTLS() ? "Yes" : "No"},
  };
  int top = 50;
  for (const auto& [label, value] : lines) {
    const int baseline = top + metrics.ascent();
    painter.drawText(2, baseline, label);
    // The value starts 3 units after the end of its own label, so the values do not line up in a
    // column. The rows begin at 50, 70, 90 and 110.
    painter.drawText(2 + metrics.horizontalAdvance(label) + 3, baseline,
                     QString::fromStdString(value));
    top += 20;
  }
  // Ending the painter completes the PDF, which the caller reads back straight after this returns.
  painter.end();
}

void SendReportMail(const TZinPrefsReportEmailExec& settings, const MailMessage& message) {
  SendMail(settings, message, "The e-mail");
}

bool ReportEmailPrefsAllowed() { return EmailPrefsAllowed(); }
void SetReportEmailPrefsAllowed(bool value) { EmailPrefsAllowed() = value; }

}  // namespace zin

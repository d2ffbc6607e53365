#include "commons/admin/ZinPrefsReportEmailExec.h"

#include <curl/curl.h>

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <memory>

#include "commons/metadata/ZinMetadataINIFiles.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/utils/ZinINIOptionsService.h"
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
constexpr const char* kTestSubject = "Send Test Email Report";
constexpr const char* kTestBody = "Send Test Email Message";

bool& EmailPrefsAllowed() {
  static bool allowed = false;
  return allowed;
}

// The user the options belong to, whose password file is read and written.
std::string OptionsUser(TCustomIniFile& ini) {
  const auto* user_file = dynamic_cast<const meta::TZinMetadataUserINIFile*>(&ini);
  return user_file ? user_file->UserName() : std::string();
}

TCustomIniFile& UserOptionsIni() {
  const auto service = UserINIOptionsService();
  if (!service)
    throw rtl::Exception("The report e-mail settings cannot be reached: no user options are open");
  return service->GetINI();
}

// A host name goes into the mail address of the server; anything but the
// characters of a name or an address could make it a different address.
bool IsPlainHostName(const std::string& host) {
  if (host.empty()) return false;
  for (const char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_' || c == ':' || c == '[' || c == ']';
    if (!ok) return false;
  }
  return true;
}

// The account goes into the mail's envelope and headers, where a line break
// or an angle bracket would start a command or a header of its own.
bool IsPlainMailAddress(const std::string& address) {
  if (address.empty()) return false;
  for (const unsigned char c : address) {
    if (c < 0x20 || c == 0x7f || c == '<' || c == '>' || c == ',' || c == ' ') return false;
  }
  return true;
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

void SendTestMail(const TZinPrefsReportEmailExec& settings, const std::string& attachment) {
  const std::string host = rtl::Trim(settings.HostServer());
  const std::string account = rtl::Trim(settings.UserName());
  if (!IsPlainHostName(host))
    throw rtl::Exception("The SMTP outgoing server name \"" + host + "\" is not valid.");
  if (!IsPlainMailAddress(account))
    throw rtl::Exception(
        "The user account must be the e-mail address the test is sent to and from.");
  if (settings.PortNumber() <= 0 || settings.PortNumber() > 65535)
    throw rtl::Exception("You must enter a port number other than zero.");

  curl_global_init(CURL_GLOBAL_DEFAULT);
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) throw rtl::Exception("The mail client could not be started.");
  CURL* c = curl.get();
  // Explicit TLS starts plain and upgrades; otherwise TLS from the first byte.
  const std::string scheme = settings.UseTLS() ? "smtp://" : "smtps://";
  const std::string url = scheme + host + ":" + std::to_string(settings.PortNumber());
  char error_buffer[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.CAFile().empty()) curl_easy_setopt(c, CURLOPT_CAINFO, settings.CAFile().c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 120L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_USERNAME, account.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, settings.Password().c_str());
  const std::string envelope = "<" + account + ">";
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, envelope.c_str());
  std::unique_ptr<curl_slist, CurlDeleter> recipients(curl_slist_append(nullptr, envelope.c_str()));
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

  curl_slist* headers = nullptr;
  for (const std::string& line :
       {"From: " + envelope, "To: " + envelope, std::string("Subject: ") + kTestSubject})
    headers = curl_slist_append(headers, line.c_str());
  std::unique_ptr<curl_slist, CurlDeleter> header_list(headers);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, header_list.get());

  std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(c));
  curl_mimepart* body = curl_mime_addpart(mime.get());
  const std::string text = std::string(kTestBody) + "\r\n";
  curl_mime_data(body, text.c_str(), CURL_ZERO_TERMINATED);
  curl_mime_type(body, "text/plain; charset=utf-8");
  curl_mimepart* report = curl_mime_addpart(mime.get());
  if (curl_mime_filedata(report, attachment.c_str()) != CURLE_OK)
    throw rtl::Exception("The test report could not be attached.");
  curl_mime_type(report, "application/pdf");
  curl_mime_encoder(report, "base64");
  curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

  const CURLcode result = curl_easy_perform(c);
  if (result != CURLE_OK) {
    const std::string detail = error_buffer[0] != '\0' ? error_buffer : curl_easy_strerror(result);
    throw rtl::Exception("The test e-mail could not be sent: " + detail);
  }
}

}  // namespace

TZinPrefsReportEmailExec::TZinPrefsReportEmailExec(bool load_the_data) {
  if (load_the_data) LoadData();
}

void TZinPrefsReportEmailExec::LoadData() {
  TCustomIniFile& ini = UserOptionsIni();
  FHostServer = ini.ReadString(kReportEmailSection, kHostServerKey, "");
  FUserName = ini.ReadString(kReportEmailSection, kUserNameKey, "");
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
  FPassword1 = FPassword;
  FPassword2 = FPassword;
  FPortNumber = ini.ReadInteger(kReportEmailSection, kPortNumberKey, 0);
  FUseTLS = ini.ReadBool(kReportEmailSection, kUseTLSKey, false);
  FCCToSelf = ini.ReadBool(kReportEmailSection, kCCToSelfKey, false);
}

void TZinPrefsReportEmailExec::SaveData() {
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
  ini.UpdateFile();
}

void TZinPrefsReportEmailExec::ValidateData(rtl::TStringList& results) const {
  results.Clear();
  if (!FHostServer.empty() && FPortNumber == 0)
    results.Add("You must enter a port number other than zero.");
  if (FPassword1 != FPassword2)
    results.Add("The passwords for the smtp server do not match, please retype passwords.");
}

bool TZinPrefsReportEmailExec::TestConnection(std::string& error_msg) {
  try {
    QTemporaryDir folder;
    if (!folder.isValid()) throw rtl::Exception("No temporary folder for the test report.");
    const std::string attachment =
        QDir(folder.path()).filePath("SendTestEmailReport.pdf").toStdString();
    WriteReportEmailTestReport(*this, attachment);
    SendTestMail(*this, attachment);
    ShowMessageDialog("The email has been sent.", TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK});
    return true;
  } catch (const std::exception& e) {
    error_msg = e.what();
    return false;
  }
}

void WriteReportEmailTestReport(const TZinPrefsReportEmailExec& settings, const std::string& path) {
  QPdfWriter writer(QString::fromStdString(path));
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
  painter.drawText(240, 2 + title_metrics.ascent(), kTestSubject);
  QFont font = painter.font();
  font.setPointSize(10);
  font.setBold(false);
  painter.setFont(font);
  const QFontMetrics metrics(font);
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
    painter.drawText(2 + metrics.horizontalAdvance(label) + 3, baseline,
                     QString::fromStdString(value));
    top += 20;
  }
  painter.end();
}

bool ReportEmailPrefsAllowed() { return EmailPrefsAllowed(); }
void SetReportEmailPrefsAllowed(bool value) { EmailPrefsAllowed() = value; }

}  // namespace zin

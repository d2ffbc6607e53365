#include "commons/utils/ZinMail.h"

#include <openssl/evp.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinWindows.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {
namespace {

constexpr char kNoPacketSubject[] = "SUPPORT: Unable to generate client data packet.";

std::string NoPacketBody(const std::string& file_name) {
  return "Attachment (" + file_name + ") does not exist.";
}

// One body line in quoted-printable: "=" as "=3d", bytes outside printable
// ASCII and a blank or tab at the line's end as "=XX", and soft line breaks
// that keep every written line within 76 characters.
std::string QuotedPrintableLine(const std::string& line) {
  std::string result;
  size_t column = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    const bool at_end = i + 1 == line.size();
    std::string piece;
    if (byte == '=') {
      piece = "=3d";
    } else if ((byte < 32 && byte != '\t') || byte > 126 ||
               (at_end && (byte == ' ' || byte == '\t'))) {
      piece = "=";
      rtl::AppendHexByte(piece, byte);
    } else {
      piece = std::string(1, static_cast<char>(byte));
    }
    if (column + piece.size() > 75) {
      result += "=\r\n";
      column = 0;
    }
    result += piece;
    column += piece.size();
  }
  return result;
}

// Between the parts of a draft. "=_" can occur neither in quoted-printable
// ('=' is always followed by hex digits or a line break) nor in base64, so no
// part's text can contain the boundary.
constexpr char kBoundary[] = "=_ZinMail_Part";
// Bytes per base64 line: 57 bytes make 76 characters.
constexpr std::size_t kBase64LineBytes = 57;
// Bytes per RFC 2047 encoded word: 45 bytes make 60 characters, which with
// "=?UTF-8?B?" and "?=" stays within the 75 the RFC allows.
constexpr std::size_t kEncodedWordBytes = 45;

// A header value with CR and LF removed: a line break in a text would start
// a header of its own.
std::string HeaderText(std::string_view text) {
  std::string clean;
  for (char c : text)
    if (c != '\r' && c != '\n') clean += c;
  return clean;
}

bool IsPlainAscii(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 32 && byte != '\t') || byte > 126) return false;
  }
  return true;
}

std::string Base64(std::string_view bytes) {
  std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()));
  encoded.resize(static_cast<std::size_t>(length));
  return encoded;
}

// The subject as RFC 2047 encoded words, each cut at a character boundary,
// folded onto continuation lines.
std::string EncodedWords(std::string_view text) {
  std::string words;
  while (!text.empty()) {
    std::size_t cut = std::min(kEncodedWordBytes, text.size());
    // Never split a UTF-8 character: back up over continuation bytes.
    while (cut < text.size() && cut > 1 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
      --cut;
    if (!words.empty()) words += "\r\n ";
    words += "=?UTF-8?B?" + Base64(text.substr(0, cut)) + "?=";
    text.remove_prefix(cut);
  }
  return words;
}

// The file name parameter: quoted when it is plain ASCII without quotes or
// backslashes, else in the RFC 2231 form with percent escapes.
std::string FileNameParameter(const char* name, std::string_view value) {
  if (IsPlainAscii(value) && value.find_first_of("\"\\") == std::string_view::npos)
    return std::string(name) + "=\"" + std::string(value) + "\"";
  std::string encoded = std::string(name) + "*=UTF-8''";
  constexpr std::string_view kAttributeChars = "!#$&+-.^_`|~";
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    const bool alphanumeric =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alphanumeric || kAttributeChars.find(c) != std::string_view::npos) {
      encoded += c;
    } else {
      encoded += '%';
      rtl::AppendHexByte(encoded, byte);
    }
  }
  return encoded;
}

std::string QuotedPrintableText(const std::string& text) {
  rtl::TStringList lines;
  lines.SetText(text);
  std::string encoded;
  for (int i = 0; i < lines.Count(); ++i) encoded += QuotedPrintableLine(lines[i]) + "\r\n";
  return encoded;
}

std::string ReadBytes(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw rtl::EFOpenError("Cannot open file \"" + file_name + "\"");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw rtl::EFOpenError("Cannot read file \"" + file_name + "\"");
  return bytes.str();
}

// A new folder under the temporary folder that only the user can enter, so
// that no other account can replace or read the draft.
std::string NewPrivateTempFolder() {
  const std::string temp = GetTempFolder();
  if (temp.empty()) throw rtl::EFCreateError("Unable to get temporary path.");
  std::string pattern = temp + "mail-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw rtl::EFCreateError("Cannot create a folder in \"" + temp + "\": " + LastErrorText(errno));
  }
  return pattern;
}

// The part of a message after its address headers: Subject, MIME-Version,
// the extra header lines `extra` (each ending CR LF), then the body and the
// attachment.
std::string ComposeSubjectAndBody(const std::string& subject_text, const std::string& extra,
                                  const std::string& body, const std::string& attachment_name,
                                  const std::string& attachment_type, std::string_view attachment) {
  std::string text;
  const std::string subject = HeaderText(subject_text);
  text += "Subject: " + (IsPlainAscii(subject) ? subject : EncodedWords(subject)) + "\r\n";
  text += "MIME-Version: 1.0\r\n";
  // Our texts are UTF-8, so the message says so.
  const std::string text_headers =
      "Content-Type: text/plain; charset=\"utf-8\"\r\n"
      "Content-Transfer-Encoding: quoted-printable\r\n";
  if (attachment_name.empty()) {
    text += text_headers + extra + "\r\n" + QuotedPrintableText(body);
    return text;
  }
  const std::string boundary = std::string("--") + kBoundary;
  text += std::string("Content-Type: multipart/mixed; boundary=\"") + kBoundary + "\"\r\n";
  text += extra + "\r\n";
  text += boundary + "\r\n" + text_headers + "\r\n" + QuotedPrintableText(body);
  const std::string name = HeaderText(attachment_name);
  text += boundary + "\r\n";
  text += "Content-Type: " + HeaderText(attachment_type) + "; " + FileNameParameter("name", name) +
          "\r\n";
  text += "Content-Transfer-Encoding: base64\r\n";
  text += "Content-Disposition: attachment; " + FileNameParameter("filename", name) + "\r\n\r\n";
  for (std::size_t at = 0; at < attachment.size(); at += kBase64LineBytes)
    text += Base64(attachment.substr(at, kBase64LineBytes)) + "\r\n";
  text += boundary + "--\r\n";
  return text;
}

std::string JoinAddresses(const std::vector<std::string>& addresses) {
  std::string joined;
  for (const std::string& address : addresses) {
    if (!IsPlainMailAddress(address))
      throw rtl::Exception("\"" + HeaderText(address) + "\" is not an e-mail address.");
    joined += (joined.empty() ? "" : ", ") + address;
  }
  return joined;
}

}  // namespace

std::string ComposeEmlDraft(const EmlDraft& draft) {
  std::string text;
  if (const std::string to = HeaderText(draft.to); !to.empty()) text += "To: " + to + "\r\n";
  text += ComposeSubjectAndBody(draft.subject, "X-Unsent: 1\r\n", draft.body, draft.attachment_name,
                                "application/octet-stream", draft.attachment);
  return text;
}

bool IsPlainMailAddress(const std::string& address) {
  const std::size_t at = address.find('@');
  if (at == std::string::npos || at == 0 || at + 1 == address.size() ||
      address.find('@', at + 1) != std::string::npos)
    return false;
  for (const unsigned char c : address) {
    if (c <= 0x20 || c == 0x7f || c == '<' || c == '>' || c == ',' || c == ';' || c == '"')
      return false;
  }
  return true;
}

std::vector<std::string> SplitMailAddresses(const std::string& text) {
  std::vector<std::string> addresses;
  std::string item;
  auto flush = [&] {
    if (item.empty()) return;
    if (!IsPlainMailAddress(item))
      throw rtl::Exception("\"" + HeaderText(item) + "\" is not an e-mail address.");
    addresses.push_back(item);
    item.clear();
  };
  for (const char c : text) {
    if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
      flush();
    else
      item += c;
  }
  flush();
  return addresses;
}

std::string ComposeMailMessage(const MailMessage& message) {
  if (!IsPlainMailAddress(message.from))
    throw rtl::Exception("\"" + HeaderText(message.from) + "\" is not an e-mail address.");
  std::string text = "From: " + message.from + "\r\n";
  if (const std::string to = JoinAddresses(message.to); !to.empty()) text += "To: " + to + "\r\n";
  if (const std::string cc = JoinAddresses(message.cc); !cc.empty()) text += "Cc: " + cc + "\r\n";
  const std::string date = HeaderText(message.date);
  text += ComposeSubjectAndBody(message.subject, date.empty() ? "" : "Date: " + date + "\r\n",
                                message.body, message.attachment_name, message.attachment_type,
                                message.attachment);
  return text;
}

std::string MailDateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // Spelled out: strftime's names follow the process locale, which a Qt
  // program takes from the environment.
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday],
                utc.tm_mday, kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                utc.tm_sec);
  return text;
}

void MailTo(const std::string& to, const std::string& subject, const std::string& body,
            const std::string& cc, const std::string& bcc) {
  OpenInBrowser("mailto:?to=" + to + "&subject=" + subject + "&cc=" + cc + "&bcc=" + bcc +
                "&body=" + body);
}

std::string WriteEmlDraft(const std::string& to, const std::string& file_name,
                          const std::string& subject) {
  if (!rtl::FileExists(file_name)) {
    MailTo(to, kNoPacketSubject, NoPacketBody(file_name), "", "");
    return {};
  }
  const std::string draft =
      GetTempFolder() + rtl::ChangeFileExt(rtl::ExtractFileName(file_name), ".eml");
  std::ifstream in(file_name, std::ios::binary);
  const bool read_ok = static_cast<bool>(in);
  EmlDraft message;
  message.to = to;
  message.subject = subject.empty() ? rtl::ExtractFileName(file_name) : subject;
  if (read_ok)
    message.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::ofstream out(draft, std::ios::binary | std::ios::trunc);
  if (!out) throw rtl::EFCreateError("Cannot create file \"" + draft + "\"");
  out << ComposeEmlDraft(message);
  out.close();
  if (!out) throw rtl::EFCreateError("Cannot write file \"" + draft + "\"");
  // The draft is shown even when the file could not be read; then the failure is raised.
  OpenDocument(draft);
  if (!read_ok) throw rtl::EFOpenError("Cannot open file \"" + file_name + "\"");
  return draft;
}

std::string WriteSupportPacketDraft(const std::string& to, const std::string& file_name) {
  EmlDraft message;
  message.to = to;
  struct stat info {};
  if (::stat(file_name.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
    message.subject = kNoPacketSubject;
    message.body = NoPacketBody(file_name);
  } else {
    message.attachment = ReadBytes(file_name);
    message.attachment_name = rtl::ExtractFileName(file_name);
    message.subject = "SUPPORT: Client Data Packet (" +
                      rtl::FloatToStrF(static_cast<double>(message.attachment.size()),
                                       rtl::TFloatFormat::ffNumber, 15, 0) +
                      " Bytes)";
    message.body = "Attached (" + file_name + ") to this message.";
  }
  std::string name = rtl::ChangeFileExt(rtl::ExtractFileName(file_name), ".eml");
  if (name == ".eml") name = "support.eml";
  const std::string draft = NewPrivateTempFolder() + "/" + name;
  std::ofstream out(draft, std::ios::binary | std::ios::trunc);
  if (!out) throw rtl::EFCreateError("Cannot create file \"" + draft + "\"");
  out << ComposeEmlDraft(message);
  out.close();
  if (!out) throw rtl::EFCreateError("Cannot write file \"" + draft + "\"");
  return draft;
}

bool SendMapiMail([[maybe_unused]] const void* parent_window,
                  [[maybe_unused]] const rtl::TStringList& values,
                  [[maybe_unused]] bool show_error) {
  return false;
}

}  // namespace zin

#include "commons/utils/ZinMail.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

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

}  // namespace

void MailTo(const std::string& to, const std::string& subject, const std::string& body,
            const std::string& cc, const std::string& bcc) {
  OpenInBrowser("mailto:?to=" + to + "&subject=" + subject + "&cc=" + cc + "&bcc=" + bcc +
                "&body=" + body);
}

void MailSupportPacket(const std::string& to, const std::string& file_name) {
  struct stat info {};
  if (::stat(file_name.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
    MailTo(to, kNoPacketSubject, NoPacketBody(file_name), "", "");
    return;
  }
  const std::string size =
      rtl::FloatToStrF(static_cast<double>(info.st_size), rtl::TFloatFormat::ffNumber, 15, 0);
  MailTo(to, "SUPPORT: Client Data Packet (" + size + " Bytes)",
         "Attach (" + file_name +
             ") to this message using the Insert Menu (Outlook) or the File Menu (Netscape).",
         "", "");
}

std::string WriteEmlDraft(const std::string& to, const std::string& file_name,
                          const std::string& subject) {
  if (!rtl::FileExists(file_name)) {
    MailTo(to, kNoPacketSubject, NoPacketBody(file_name), "", "");
    return {};
  }
  const std::string draft =
      GetTempFolder() + rtl::ChangeFileExt(rtl::ExtractFileName(file_name), ".eml");
  std::ofstream out(draft, std::ios::binary | std::ios::trunc);
  if (!out) throw rtl::EFCreateError("Cannot create file \"" + draft + "\"");
  if (!to.empty()) out << "To: " << to << "\r\n";
  out << "Subject: " << (subject.empty() ? rtl::ExtractFileName(file_name) : subject) << "\r\n";
  out << "MIME-Version: 1.0\r\n";
  // Our texts are UTF-8, so the draft says so.
  out << "Content-Type: text/plain; charset=\"utf-8\"\r\n";
  out << "Content-Transfer-Encoding: quoted-printable\r\n";
  out << "X-Unsent: 1\r\n";
  out << "\r\n";

  std::ifstream in(file_name, std::ios::binary);
  const bool read_ok = static_cast<bool>(in);
  if (read_ok) {
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rtl::TStringList lines;
    lines.SetText(text);
    for (int i = 0; i < lines.Count(); ++i) out << QuotedPrintableLine(lines[i]) << "\r\n";
  }
  out.close();
  if (!out) throw rtl::EFCreateError("Cannot write file \"" + draft + "\"");
  // The draft is shown even when the file could not be read; then the failure is raised.
  OpenDocument(draft);
  if (!read_ok) throw rtl::EFOpenError("Cannot open file \"" + file_name + "\"");
  return draft;
}

bool SendMapiMail([[maybe_unused]] const void* parent_window,
                  [[maybe_unused]] const rtl::TStringList& values,
                  [[maybe_unused]] bool show_error) {
  return false;
}

}  // namespace zin

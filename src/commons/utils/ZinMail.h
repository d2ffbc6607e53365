// Handing a support file to the user's mail program, and composing the
// messages the report mail sends (ZinPrefsReportEmailExec.h sends them).
//
// Mail is always completed and sent by the user's mail program; nothing here
// talks to a mail server. Links and drafts are opened with the desktop's
// handler (xdg-open, started with an argument vector, never through a shell),
// except the support-packet draft, which the caller hands to the desktop
// itself. Drafts are RFC 5322 messages marked "X-Unsent: 1", so that mail
// programs open them for editing; header texts lose CR and LF, so that no
// text can add a header. There is no Simple MAPI on this platform, so
// `SendMapiMail` always answers false.
// Stateless; callable from any thread.
#pragma once

#include <string>
#include <vector>

#include "rtl/StringList.h"

namespace zin {

// Opens "mailto:?to=<to>&subject=<subject>&cc=<cc>&bcc=<bcc>&body=<body>"
// with the texts inserted as they are. Raises rtl::Exception "Unable to start
// your web browser. \r<error>" when the link cannot be opened.
void MailTo(const std::string& to, const std::string& subject, const std::string& body,
            const std::string& cc, const std::string& bcc);
// An unsent message with at most one attached file.
struct EmlDraft {
  std::string to;
  std::string subject;  // UTF-8
  std::string body;     // UTF-8 text
  // The attached file's name (UTF-8, no folder) and bytes; no attachment
  // when the name is empty.
  std::string attachment_name;
  std::string attachment;
};
// The draft as message text with CR LF line ends: To (when given), Subject
// (RFC 2047 encoded words when it holds non-ASCII), MIME-Version and
// X-Unsent headers; the body as quoted-printable UTF-8 text, and with an
// attachment a multipart/mixed message whose second part is the file in
// base64 with its name (RFC 2231 when not plain ASCII).
std::string ComposeEmlDraft(const EmlDraft& draft);

// A message to send, with at most one attached file.
struct MailMessage {
  std::string from;             // one plain address
  std::vector<std::string> to;  // plain addresses (IsPlainMailAddress)
  std::vector<std::string> cc;
  std::string subject;  // UTF-8
  std::string body;     // UTF-8 text
  std::string date;     // the Date header's value; none when empty
  // The attached file's name (UTF-8, no folder), its MIME type and bytes;
  // no attachment when the name is empty.
  std::string attachment_name;
  std::string attachment_type = "application/octet-stream";
  std::string attachment;
};
// Whether a text can stand as one address in an envelope and a header: not
// empty, one "@" with text on both sides, and no control character, blank,
// comma, semicolon, quote or angle bracket (which would start another
// address, command or header).
bool IsPlainMailAddress(const std::string& address);
// The addresses of a text that lists them separated by commas, semicolons or
// blanks, in order, each trimmed; empty items are skipped. Raises
// rtl::Exception naming the first item that is not a plain address.
std::vector<std::string> SplitMailAddresses(const std::string& text);
// The message as text with CR LF line ends, in the form of ComposeEmlDraft:
// From, To and Cc (addresses joined by ", "), Subject, Date and MIME-Version
// headers, then the body, and with an attachment a multipart/mixed message
// whose second part is the file in base64 with its type and name. Raises
// rtl::Exception when an address is not plain.
std::string ComposeMailMessage(const MailMessage& message);
// The date and time now as a Date header wants it, in UTC
// ("Sat, 19 Dec 2026 13:05:00 +0000").
std::string MailDateNow();
// Writes the draft that carries the file to support: subject "SUPPORT:
// Client Data Packet (<size with thousands separators> Bytes)", a body
// naming the file, and the file attached; when the file does not exist, the
// "Unable to generate" subject and body without attachment. The draft is
// "<file name>.eml" in a new folder of its own under the temporary folder,
// readable by the user alone. Returns its path; the caller opens it. Raises
// rtl::EFCreateError when it cannot be written, rtl::EFOpenError when the
// file cannot be read.
std::string WriteSupportPacketDraft(const std::string& to, const std::string& file_name);
// Writes the file's text as an unsent draft "<file name>.eml" in the
// temporary folder (an older draft of that name is replaced) and opens it.
// A missing file gives MailTo with the "Unable to generate" texts instead.
// Raises rtl::EFCreateError when the draft cannot be written and
// rtl::EFOpenError when the file cannot be read (the draft is opened first).
// Returns the draft's path, or empty when no draft was written.
std::string WriteEmlDraft(const std::string& to, const std::string& file_name,
                          const std::string& subject);
// Always false: no MAPI session can be opened here. The values
// (to, subject, body, attachment0...) and the flag are not used.
bool SendMapiMail(const void* parent_window, const rtl::TStringList& values, bool show_error);

}  // namespace zin

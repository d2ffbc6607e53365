// Handing a support file to the user's mail program.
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

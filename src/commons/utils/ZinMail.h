// Handing a support file to the user's mail program.
//
// Mail is always completed and sent by the user's mail program; nothing here
// talks to a mail server. Links and drafts are opened with the desktop's
// handler (xdg-open, started with an argument vector, never through a shell).
// There is no Simple MAPI on this platform, so `SendMapiMail` always answers
// false and callers take their fall-back path (`MailSupportPacket`).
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
// MailTo asking the user to attach the file: subject "SUPPORT: Client Data
// Packet (<size with thousands separators> Bytes)", or the "Unable to
// generate" subject and body when the file does not exist.
void MailSupportPacket(const std::string& to, const std::string& file_name);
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

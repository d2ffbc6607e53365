/*
 * Checks the making of mail: mailto links, draft files for a mail program, complete messages with
 * an attachment, and the splitting of address lists. Composed messages are read back by a small
 * parser in this test, which separates headers from body, cuts a multipart body into its parts and
 * undoes the encodings, so the tests compare contents and not exact layout. Programs that would be
 * started are recorded by the sandbox instead.
 */
#include "commons/utils/ZinMail.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commons/utils/PlatformSandbox.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {
namespace {

using testing::PlatformSandbox;
using testing::ReadFile;

// The cast matters where char is signed: a byte such as C3 would be negative there and slip under
// the limit of 126.
bool IsAsciiText(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > 126) return false;
  return true;
}

std::vector<std::string> Opened(const std::string& target) { return {"xdg-open", target}; }

TEST(ZinMailTest, MailToInsertsTextsUnencoded) {
  PlatformSandbox sandbox;
  MailTo("help@support.example", "Data packet for you", "See file", "cc@x", "");
  ASSERT_EQ(sandbox.Started().size(), 1u);
  // Spaces stay as they are, and an empty bcc still keeps its field.
  EXPECT_EQ(sandbox.Started()[0],
            Opened("mailto:?to=help@support.example&subject=Data packet for you&cc=cc@x&bcc="
                   "&body=See file"));
  // An exit code other than 0 from the started program must surface as an exception.
  sandbox.SetExitCode(4);
  EXPECT_THROW(MailTo("a", "b", "c", "", ""), rtl::Exception);
}

TEST(ZinMailTest, EmlDraftHoldsTheFileAsQuotedPrintable) {
  PlatformSandbox sandbox;
  // The three lines exercise the encoding. The equals signs become =3d. The 80 x's exceed the line
  // limit of 76, so 75 go out with a "=" that marks a soft break, and 5 follow. The accented
  // letter becomes =C3=A9, and the space before the line break becomes =20. Both LF and CR LF come
  // out as CR LF.
  const std::string log = sandbox.Root().Write(
      "logs/QVWebExp.log", "a=b=c\n" + std::string(80, 'x') + "\r\ncaf\xC3\xA9 \n");
  // An empty recipient leaves out the To header, and an empty subject is replaced by the file's
  // name.
  const std::string draft = WriteEmlDraft("", log, "");
  EXPECT_EQ(draft, sandbox.Root() / "tmp/QVWebExp.eml");
  EXPECT_EQ(ReadFile(draft),
            "Subject: QVWebExp.log\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-Type: text/plain; charset=\"utf-8\"\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\n"
            "X-Unsent: 1\r\n"
            "\r\n"
            "a=3db=3dc\r\n" +
                std::string(75, 'x') + "=\r\n" + std::string(5, 'x') + "\r\n" + "caf=C3=A9=20\r\n");
  EXPECT_EQ(sandbox.Started(), std::vector<std::vector<std::string>>{Opened(draft)});

  WriteEmlDraft("me@x", log, "Run SQL Script Error");
  // The two header lines up to the CR are exactly 40 characters. The same draft path is written
  // again, so the earlier content must be gone.
  EXPECT_EQ(ReadFile(draft).substr(0, 40), "To: me@x\r\nSubject: Run SQL Script Error\r");
}

TEST(ZinMailTest, EmlDraftOfMissingFileFallsBackToMailTo) {
  PlatformSandbox sandbox;
  // No draft is written, which the empty result tells the caller. A mailto link with a subject of
  // its own is opened instead.
  EXPECT_EQ(WriteEmlDraft("a@x", sandbox.Root() / "gone.log", "S"), "");
  ASSERT_EQ(sandbox.Started().size(), 1u);
  EXPECT_EQ(sandbox.Started()[0][1].rfind("mailto:?to=a@x&subject=SUPPORT: Unable to generate", 0),
            0u);
}

// A draft read back as a mail program would: headers (continuation lines
// joined) and body of the message and of each MIME part.
struct ParsedPart {
  std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased
  std::string body;

  std::string Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
      if (key == name) return value;
    return "<none>";
  }
};

// Splits a text at its first blank line into headers and body. A failed expectation is recorded
// but does not stop the parsing, so the code after it has to cope with malformed text.
ParsedPart ParsePart(std::string_view text) {
  ParsedPart part;
  const std::size_t end = text.find("\r\n\r\n");
  EXPECT_NE(end, std::string_view::npos) << "no blank line after the headers";
  std::string_view head = text.substr(0, end);
  // Without a blank line, end is npos and end + 4 wraps round to 3. The minimum keeps the start
  // within a text shorter than that.
  part.body = std::string(text.substr(std::min(text.size(), end + 4)));
  std::size_t at = 0;
  while (at < head.size()) {
    std::size_t line_end = head.find("\r\n", at);
    if (line_end == std::string_view::npos) line_end = head.size();
    const std::string_view line = head.substr(at, line_end - at);
    // A line starting with a blank or tab continues the header before it, so it presupposes one.
    // The blank is kept, which leaves folded encoded words separated.
    if (line.front() == ' ' || line.front() == '\t') {
      part.headers.back().second += std::string(line);
    } else {
      const std::size_t colon = line.find(": ");
      EXPECT_NE(colon, std::string_view::npos) << line;
      // Names are stored in lower case, and Header compares exactly, so callers must ask for
      // "content-type" and the like.
      part.headers.emplace_back(rtl::LowerCase(std::string(line.substr(0, colon))),
                                std::string(line.substr(colon + 2)));
    }
    at = line_end + 2;
  }
  return part;
}

// Cuts the body at the delimiter named in the Content-Type header and parses the pieces like
// messages. A message without a boundary gives no parts, which the tests use to recognise plain
// text mail.
std::vector<ParsedPart> ParseMultipart(const ParsedPart& message) {
  const std::string type = message.Header("content-type");
  const std::string marker = "boundary=\"";
  const std::size_t at = type.find(marker);
  if (at == std::string::npos) return {};
  const std::string boundary =
      "--" +
      type.substr(at + marker.size(), type.find('"', at + marker.size()) - at - marker.size());
  std::vector<ParsedPart> parts;
  std::size_t start = message.body.find(boundary + "\r\n");
  while (start != std::string::npos) {
    start += boundary.size() + 2;
    // The search starts two characters back, at the break ending the delimiter line, so that a
    // delimiter following directly is found too.
    const std::size_t next = message.body.find("\r\n" + boundary, start - 2);
    if (next == std::string::npos) break;
    // The break before the next delimiter stays in the part. Where the body is empty it may be the
    // second half of the blank line after the headers, which ParsePart needs. It also explains the
    // "\r\n" the tests expect after a text body.
    parts.push_back(ParsePart(std::string_view(message.body).substr(start, next + 2 - start)));
    // Two dashes after the boundary mark the last delimiter and end the loop. Otherwise the search
    // position moves to the delimiter just found, and the top of the loop steps over it.
    start = message.body.compare(next + 2 + boundary.size(), 2, "--") == 0 ? std::string::npos
                                                                           : next + 2;
  }
  return parts;
}

// Joins the lines, since the block decoder takes one unbroken run of groups of four characters,
// and writes three bytes for each group.
std::string DecodeBase64(std::string_view text) {
  std::string joined;
  for (char c : text)
    if (c != '\r' && c != '\n') joined += c;
  std::string bytes(joined.size() / 4 * 3 + 3, '\0');
  const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                     reinterpret_cast<const unsigned char*>(joined.data()),
                                     static_cast<int>(joined.size()));
  EXPECT_GE(length, 0) << joined;
  // The block decoder counts padding as zero bytes.
  const auto padding = joined.size() - joined.find_last_not_of('=') - 1;
  // For "eA==" the decoder reports 3 bytes, and taking off 2 for the padding leaves the single
  // "x". For empty text find_last_not_of gives npos, and the unsigned sum 0 - npos - 1 wraps to 0,
  // so the result is empty as well.
  bytes.resize(static_cast<std::size_t>(std::max(length, 0)) - padding);
  return bytes;
}

// Copies plain characters, drops soft breaks ("=" before CR LF) and turns "=" with two hex digits
// into one byte. The digits may be in either case, so =3d and =C3 both work.
std::string DecodeQuotedPrintable(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=') {
      decoded += text[i];
    } else if (text.compare(i + 1, 2, "\r\n") == 0) {
      i += 2;
    } else {
      decoded += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      // Together with the loop's own step this passes all three characters of the escape.
      i += 2;
    }
  }
  return decoded;
}

// The subject as a reader shows it: the texts of its encoded words joined.
std::string DecodeSubject(const std::string& value) {
  const std::string prefix = "=?UTF-8?B?";
  if (value.rfind(prefix, 0) != 0) return value;
  std::string decoded;
  for (std::size_t at = value.find(prefix); at != std::string::npos;
       at = value.find(prefix, at + 1)) {
    const std::size_t end = value.find("?=", at + prefix.size());
    // The mail standard allows an encoded word 75 characters, counting the markers at both ends,
    // hence the + 2 for the closing one.
    EXPECT_LE(end + 2 - at, 75u) << "an encoded word is too long";
    const std::string word =
        DecodeBase64(value.substr(at + prefix.size(), end - at - prefix.size()));
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx. A word that begins with
    // one shows that the cut before it went through a character.
    EXPECT_NE(static_cast<unsigned char>(word.front()) & 0xC0, 0x80) << "a character was split";
    decoded += word;
  }
  return decoded;
}

// Every byte value, and text that looks like the parts' boundary.
std::string BinaryBytes() {
  // The first line imitates a delimiter, so an attachment put into the message unencoded could end
  // its part too early.
  std::string bytes = "--=_ZinMail_Part\r\n";
  for (int round = 0; round < 5; ++round)
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(ZinMailTest, DraftWithAttachmentParsesBackIntoItsParts) {
  struct Case {
    const char* name;
    std::string attachment_name;
    std::string attachment;
    std::string disposition;
  };
  // The contents must come back byte for byte, so the log without a final line break may not gain
  // one and the empty file has to stay empty. The last name needs the extended filename form, in
  // which the apostrophe is escaped too because apostrophes separate the character set from the
  // value.
  const Case cases[] = {
      {"binary file", "packet.zip", BinaryBytes(), "attachment; filename=\"packet.zip\""},
      {"text without final line break", "QVDesktop.log", "line 1\nline 2",
       "attachment; filename=\"QVDesktop.log\""},
      {"empty file", "empty.ini", "", "attachment; filename=\"empty.ini\""},
      {"name outside plain ASCII", "J\xC3\xBCrgen's \"log\".txt", "x",
       "attachment; filename*=UTF-8''J%C3%BCrgen%27s%20%22log%22.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmlDraft draft;
    draft.to = "help@support.example";
    draft.subject = "SUPPORT: Client Data Packet";
    // In the last case the name brings non-ASCII letters and quotes into the text, which tests the
    // body's encoding as well.
    draft.body = "Attached (/home/a/" + c.attachment_name + ") to this message.";
    draft.attachment_name = c.attachment_name;
    draft.attachment = c.attachment;
    const ParsedPart message = ParsePart(ComposeEmlDraft(draft));
    EXPECT_EQ(message.Header("to"), "help@support.example");
    EXPECT_EQ(message.Header("subject"), "SUPPORT: Client Data Packet");
    EXPECT_EQ(message.Header("x-unsent"), "1");
    EXPECT_EQ(message.Header("mime-version"), "1.0");
    const std::vector<ParsedPart> parts = ParseMultipart(message);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].Header("content-type"), "text/plain; charset=\"utf-8\"");
    EXPECT_EQ(DecodeQuotedPrintable(parts[0].body), draft.body + "\r\n");
    EXPECT_EQ(parts[1].Header("content-transfer-encoding"), "base64");
    EXPECT_EQ(parts[1].Header("content-disposition"), c.disposition);
    EXPECT_EQ(DecodeBase64(parts[1].body), c.attachment);
  }
}

TEST(ZinMailTest, DraftHeadersCannotBeInjectedAndNonAsciiSubjectsAreEncoded) {
  struct Case {
    const char* name;
    std::string to, subject;
    std::string shown_to, shown_subject;
  };
  // The subject has 95 bytes, while one encoded word has room for 45: 75 less 12 for the markers
  // leaves 60 characters of Base64. A cut after exactly 45 bytes would go through the second check
  // mark, which takes bytes 43 to 45 counted from 0.
  const std::string long_subject = "R\xC3\xA9sum\xC3\xA9 " + std::string(30, 'x') +
                                   " \xE2\x9C\x93\xE2\x9C\x93\xE2\x9C\x93 " + std::string(40, 'y') +
                                   " \xF0\x9F\x98\x80";
  // Line breaks are removed and the rest is kept, so "Log\r\nBcc: evil@x" stays one header value,
  // "LogBcc: evil@x".
  const Case cases[] = {
      {"line breaks in the subject", "a@x", "Log\r\nBcc: evil@x\r\n\r\nbody", "a@x",
       "LogBcc: evil@xbody"},
      {"line breaks in the address", "a@x\nBcc: evil@x", "Log", "a@xBcc: evil@x", "Log"},
      {"non-ASCII subject", "", "Caf\xC3\xA9 report", "<none>", "Caf\xC3\xA9 report"},
      {"long subject over several words", "", long_subject, "<none>", long_subject},
      {"non-ASCII subject with line breaks", "", "\xC3\xA9\r\nBcc: evil@x", "<none>",
       "\xC3\xA9"
       "Bcc: evil@x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmlDraft draft;
    draft.to = c.to;
    draft.subject = c.subject;
    draft.body = "text";
    draft.attachment_name = "a.log";
    draft.attachment = "x";
    const std::string text = ComposeEmlDraft(draft);
    const ParsedPart message = ParsePart(text);
    std::vector<std::string> names;
    // Comparing the whole list of names, in order, exposes an extra header such as a Bcc made from
    // the subject or the address.
    for (const auto& header : message.headers) names.push_back(header.first);
    std::vector<std::string> expected = {"subject", "mime-version", "content-type", "x-unsent"};
    // With an address the To header is expected first. Without one it is left out altogether.
    if (!c.to.empty()) expected.insert(expected.begin(), "to");
    EXPECT_EQ(names, expected);
    EXPECT_EQ(message.Header("to"), c.shown_to);
    EXPECT_EQ(DecodeSubject(message.Header("subject")), c.shown_subject);
    // The check ends at the blank line, so it covers the headers and not the bodies.
    EXPECT_TRUE(IsAsciiText(text.substr(0, text.find("\r\n\r\n"))));
    EXPECT_EQ(ParseMultipart(message).size(), 2u);
  }
}

TEST(ZinMailTest, ReportMailCarriesItsAddressesAndThePdfAttachment) {
  MailMessage mail;
  mail.from = "office@cemetery.example";
  mail.to = {"ann@example.org", "bob@example.net"};
  mail.cc = {"office@cemetery.example"};
  // The dash is not ASCII, so this subject travels as encoded words and is compared after
  // decoding.
  mail.subject = "Graves by Section \xE2\x80\x93 North";
  mail.body = "The report is attached.";
  mail.date = "Sat, 19 Dec 2026 13:05:00 +0000";
  mail.attachment_name = "Graves by Section.pdf";
  mail.attachment_type = "application/pdf";
  mail.attachment = "%PDF-1.4\n" + BinaryBytes();
  const ParsedPart message = ParsePart(ComposeMailMessage(mail));
  std::vector<std::string> names;
  for (const auto& header : message.headers) names.push_back(header.first);
  EXPECT_EQ(names, (std::vector<std::string>{"from", "to", "cc", "subject", "mime-version",
                                             "content-type", "date"}));
  EXPECT_EQ(message.Header("from"), "office@cemetery.example");
  EXPECT_EQ(message.Header("to"), "ann@example.org, bob@example.net");
  EXPECT_EQ(message.Header("cc"), "office@cemetery.example");
  EXPECT_EQ(DecodeSubject(message.Header("subject")), mail.subject);
  EXPECT_EQ(message.Header("date"), mail.date);
  const std::vector<ParsedPart> parts = ParseMultipart(message);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(DecodeQuotedPrintable(parts[0].body), mail.body + "\r\n");
  EXPECT_EQ(parts[1].Header("content-type"), "application/pdf; name=\"Graves by Section.pdf\"");
  EXPECT_EQ(parts[1].Header("content-disposition"),
            "attachment; filename=\"Graves by Section.pdf\"");
  EXPECT_EQ(DecodeBase64(parts[1].body), mail.attachment);

  // Without Cc or attachment: no Cc header and a plain text message.
  mail.cc.clear();
  // The attachment's bytes are still set. Clearing its name is enough to get a message without
  // parts.
  mail.attachment_name.clear();
  const ParsedPart plain = ParsePart(ComposeMailMessage(mail));
  EXPECT_EQ(plain.Header("cc"), "<none>");
  EXPECT_EQ(plain.Header("content-type"), "text/plain; charset=\"utf-8\"");
}

TEST(ZinMailTest, ReportMailAddressesAreSplitAndRefusedWhenTheyCouldInject) {
  struct Case {
    const char* text;
    std::vector<std::string> addresses;  // empty with `refused`
    bool refused;
  };
  // Semicolons and commas both separate addresses, blanks around them are dropped, and empty
  // pieces are skipped, so a text of separators alone gives an empty list and no error. Line
  // breaks, display names in front of angle brackets, quotes, and anything but a single @ are
  // refused.
  const Case cases[] = {
      {"ann@example.org", {"ann@example.org"}, false},
      {" ann@example.org; bob@example.net ,carl@x.example ",
       {"ann@example.org", "bob@example.net", "carl@x.example"},
       false},
      {";; ,", {}, false},
      {"ann@example.org\r\nRCPT TO:<x@example.org>", {}, true},
      {"Ann <ann@example.org>", {}, true},
      {"no-at-sign", {}, true},
      {"two@@example.org", {}, true},
      {"quote\"@example.org", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.refused) {
      EXPECT_THROW(SplitMailAddresses(c.text), rtl::Exception);
    } else {
      EXPECT_EQ(SplitMailAddresses(c.text), c.addresses);
    }
  }
  MailMessage mail;
  mail.from = "office@cemetery.example";
  // The message is filled in directly here, without SplitMailAddresses, so composing has to check
  // the addresses itself.
  mail.to = {"ann@example.org>\r\nBcc: evil@x"};
  EXPECT_THROW(ComposeMailMessage(mail), rtl::Exception);
  // A valid recipient is put back first, so that the next exception can come only from the sender.
  mail.to = {"ann@example.org"};
  mail.from = "office@cemetery.example\r\nBcc: evil@x";
  EXPECT_THROW(ComposeMailMessage(mail), rtl::Exception);
}

TEST(ZinMailTest, SupportPacketDraftAttachesTheFileInAFolderOfItsOwn) {
  PlatformSandbox sandbox;
  const std::string packet = sandbox.Root() / "logs/packet.zip";
  std::string bytes = BinaryBytes();
  while (bytes.size() < 1234567) bytes += bytes;
  // The text was doubled until it was long enough and is now cut to an exact size, which the
  // subject must show as 1,234,567 Bytes.
  bytes.resize(1234567);
  sandbox.Root().Write("logs/packet.zip", bytes);

  const std::string draft = WriteSupportPacketDraft("s@x", packet);
  EXPECT_EQ(rtl::ExtractFileName(draft), "packet.eml");
  const std::filesystem::path folder = std::filesystem::path(draft).parent_path();
  EXPECT_EQ(folder.parent_path(), std::filesystem::path(sandbox.Root() / "tmp"));
  // The folder must be open to its owner alone, since the draft in it contains the whole packet.
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  const ParsedPart message = ParsePart(ReadFile(draft));
  EXPECT_EQ(message.Header("to"), "s@x");
  EXPECT_EQ(message.Header("subject"), "SUPPORT: Client Data Packet (1,234,567 Bytes)");
  EXPECT_EQ(message.Header("x-unsent"), "1");
  const std::vector<ParsedPart> parts = ParseMultipart(message);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(DecodeQuotedPrintable(parts[0].body), "Attached (" + packet + ") to this message.\r\n");
  EXPECT_EQ(parts[1].Header("content-disposition"), "attachment; filename=\"packet.zip\"");
  // The comparison is wrapped in EXPECT_TRUE because EXPECT_EQ would print over a million bytes on
  // a mismatch.
  EXPECT_TRUE(DecodeBase64(parts[1].body) == bytes) << "the attachment's bytes changed";
  EXPECT_TRUE(sandbox.Started().empty()) << "the caller opens the draft";

  // Each draft gets a folder of its own; a missing file is said, not attached.
  const std::string missing = sandbox.Root() / "logs/none.zip";
  // A draft is written even now, with a different subject and a text naming the missing file, so
  // the caller still gets a path to open.
  const std::string note = WriteSupportPacketDraft("", missing);
  EXPECT_NE(std::filesystem::path(note).parent_path(), folder);
  const ParsedPart said = ParsePart(ReadFile(note));
  EXPECT_EQ(said.Header("subject"), "SUPPORT: Unable to generate client data packet.");
  EXPECT_EQ(said.Header("to"), "<none>");
  EXPECT_TRUE(ParseMultipart(said).empty());
  EXPECT_EQ(DecodeQuotedPrintable(said.body), "Attachment (" + missing + ") does not exist.\r\n");
}

TEST(ZinMailTest, MapiIsNeverAvailable) {
  rtl::TStringList values{"to=a@x", "attachment0=/tmp/a"};
  // The answer is false, not an exception, even with a recipient and an attachment supplied.
  EXPECT_FALSE(SendMapiMail(nullptr, values, true));
}

}  // namespace
}  // namespace zin

#include "commons/utils/ZinMail.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "commons/utils/PlatformSandbox.h"
#include "rtl/Exceptions.h"

namespace zin {
namespace {

using testing::PlatformSandbox;
using testing::ReadFile;

std::vector<std::string> Opened(const std::string& target) { return {"xdg-open", target}; }

TEST(ZinMailTest, MailToInsertsTextsUnencoded) {
  PlatformSandbox sandbox;
  MailTo("help@support.example", "Data packet for you", "See file", "cc@x", "");
  ASSERT_EQ(sandbox.Started().size(), 1u);
  EXPECT_EQ(sandbox.Started()[0],
            Opened("mailto:?to=help@support.example&subject=Data packet for you&cc=cc@x&bcc="
                   "&body=See file"));
  sandbox.SetExitCode(4);
  EXPECT_THROW(MailTo("a", "b", "c", "", ""), rtl::Exception);
}

TEST(ZinMailTest, SupportPacketTellsTheSizeOrTheMissingFile) {
  PlatformSandbox sandbox;
  const std::string packet = sandbox.Root() / "packet.zip";
  std::filesystem::resize_file(sandbox.Root().Write("packet.zip", ""), 1234567);
  MailSupportPacket("s@x", packet);
  MailSupportPacket("s@x", sandbox.Root() / "none.zip");
  ASSERT_EQ(sandbox.Started().size(), 2u);
  EXPECT_EQ(sandbox.Started()[0],
            Opened("mailto:?to=s@x&subject=SUPPORT: Client Data Packet (1,234,567 Bytes)&cc=&bcc="
                   "&body=Attach (" +
                   packet +
                   ") to this message using the Insert Menu (Outlook) or the File Menu "
                   "(Netscape)."));
  EXPECT_EQ(sandbox.Started()[1],
            Opened("mailto:?to=s@x&subject=SUPPORT: Unable to generate client data packet."
                   "&cc=&bcc=&body=Attachment (" +
                   sandbox.Root() / "none.zip" + ") does not exist."));
}

TEST(ZinMailTest, EmlDraftHoldsTheFileAsQuotedPrintable) {
  PlatformSandbox sandbox;
  const std::string log = sandbox.Root().Write(
      "logs/QVWebExp.log", "a=b=c\n" + std::string(80, 'x') + "\r\ncaf\xC3\xA9 \n");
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
  EXPECT_EQ(ReadFile(draft).substr(0, 40), "To: me@x\r\nSubject: Run SQL Script Error\r");
}

TEST(ZinMailTest, EmlDraftOfMissingFileFallsBackToMailTo) {
  PlatformSandbox sandbox;
  EXPECT_EQ(WriteEmlDraft("a@x", sandbox.Root() / "gone.log", "S"), "");
  ASSERT_EQ(sandbox.Started().size(), 1u);
  EXPECT_EQ(sandbox.Started()[0][1].rfind("mailto:?to=a@x&subject=SUPPORT: Unable to generate", 0),
            0u);
}

TEST(ZinMailTest, MapiIsNeverAvailable) {
  rtl::TStringList values{"to=a@x", "attachment0=/tmp/a"};
  EXPECT_FALSE(SendMapiMail(nullptr, values, true));
}

}  // namespace
}  // namespace zin

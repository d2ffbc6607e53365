/*
 * Downloads from a local HTTP server through TzinINetHttp and checks what ends up on disk, what
 * the progress event is told and which exception is raised. A test sets a route on the server,
 * downloads its URL into a scratch folder, then compares the target with the expected body. Where
 * a transfer breaks off, the tests also look at the part file, since the target must appear or
 * change only after a complete download. The redirect test needs no server: it only asks which
 * protocols a URL may be redirected to.
 */
#include "commons/metadata/ZinINetHttp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "commons/utils/PlatformSandbox.h"
#include "support/TestHttpServer.h"

namespace meta {
namespace {

using testsupport::Route;
using zin::testing::ReadFile;

// The server and the folder are made anew for each test, so routes, cut counts and files do not
// carry over.
class ZinINetHttpTest : public ::testing::Test {
 protected:
  testsupport::TestHttpServer server_;
  zin::testing::ScratchFolder folder_;
  // 200003 bytes; the different ending shows a lost or misplaced tail that a run of equal letters
  // would hide.
  std::string body_ = std::string(200000, 'x') + "end";
};

TEST_F(ZinINetHttpTest, DownloadsTheBodyAndReportsProgressAgainstTheAnnouncedLength) {
  server_.Set("/f", Route{200, "OK", body_});
  TzinINetHttp http;
  std::int64_t last_bytes = 0, last_total = 0;
  int last_pct = 0;
  http.SetOnDownloadProgress([&](int pct, std::int64_t bytes, std::int64_t total) {
    last_pct = pct;
    last_bytes = bytes;
    last_total = total;
  });
  // The test does not create "sub" itself, so the download must cope with a target folder that is
  // not there yet.
  http.DownloadFile(server_.Url("/f"), folder_ / "sub/f.bin");
  EXPECT_EQ(ReadFile(folder_ / "sub/f.bin"), body_);
  EXPECT_EQ(last_pct, 100);
  EXPECT_EQ(last_bytes, static_cast<std::int64_t>(body_.size()));
  EXPECT_EQ(last_total, static_cast<std::int64_t>(body_.size()));
}

TEST_F(ZinINetHttpTest, NotFoundRaisesWithStatusAndTheStatusTextCodeAndUrl) {
  TzinINetHttp http;
  try {
    http.DownloadFile(server_.Url("/nothing"), folder_ / "n.bin");
    ADD_FAILURE() << "a 404 answer was taken as a download";
  } catch (const EINetDownloadError& error) {
    EXPECT_EQ(error.Status(), 404);
    EXPECT_EQ(error.Message(), "Not Found (404) - " + server_.Url("/nothing"));
  }
  server_.Set("/created", Route{201, "Created", "ok"});
  EXPECT_NO_THROW(
      http.DownloadFile(server_.Url("/created"), folder_ / "c.bin"));  // any 2xx succeeds
  // 304 is no error status, yet it lies outside 200 to 299 and so must raise as well.
  server_.Set("/moved", Route{304, "Not Modified", ""});
  EXPECT_THROW(http.DownloadFile(server_.Url("/moved"), folder_ / "m.bin"), EINetDownloadError);
}

TEST_F(ZinINetHttpTest, ShortBodyIsRefusedAfterWritingWhatArrived) {
  // Each request is cut: the head announces 200003 bytes and 1000 arrive.
  server_.Set("/cut", Route{200, "OK", body_, 1000, -1});
  TzinINetHttp http;
  EXPECT_THROW(http.DownloadFile(server_.Url("/cut"), folder_ / "cut.bin"),
               EINetIncompleteDownload);
  EXPECT_EQ(ReadFile(TzinINetHttp::PartFileName(folder_ / "cut.bin")), body_.substr(0, 1000));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "cut.bin"));
}

TEST_F(ZinINetHttpTest, DownloadStreamsToThePartFileAndReplacesTheFileOnlyWhenComplete) {
  const std::string target = folder_.Write("f.bin", "old");
  // Only the first request is cut, after 5000 bytes. The second call therefore finds a part file
  // left by the first and must still end with the exact body.
  server_.Set("/f", Route{200, "OK", body_, 5000, 1});
  TzinINetHttp http;
  EXPECT_THROW(http.DownloadFile(server_.Url("/f"), target), EINetIncompleteDownload);
  EXPECT_EQ(ReadFile(target), "old");
  http.DownloadFile(server_.Url("/f"), target);
  EXPECT_EQ(ReadFile(target), body_);
  EXPECT_FALSE(std::filesystem::exists(TzinINetHttp::PartFileName(target)));

  EXPECT_THROW(http.DownloadFile(server_.Url("/nothing"), folder_ / "n.bin"), EINetDownloadError);
  EXPECT_FALSE(std::filesystem::exists(
      TzinINetHttp::PartFileName(folder_ / "n.bin")));  // no error page kept
}

TEST_F(ZinINetHttpTest, DownloadNeverWritesThroughALink) {
  const std::string victim = folder_.Write("victim.txt", "keep me");
  server_.Set("/f", Route{200, "OK", body_});
  TzinINetHttp http;
  // The link stands where the part file would be written, so the download has to fail instead of
  // writing into victim.txt.
  std::filesystem::create_symlink(victim, TzinINetHttp::PartFileName(folder_ / "a.bin"));
  EXPECT_THROW(http.DownloadFile(server_.Url("/f"), folder_ / "a.bin"), EINetError);
  // Here the link is the target itself. The finished download takes the place of the link, and the
  // file it pointed to keeps its text.
  std::filesystem::create_symlink(victim, folder_ / "b.bin");
  http.DownloadFile(server_.Url("/f"), folder_ / "b.bin");
  EXPECT_FALSE(std::filesystem::is_symlink(folder_ / "b.bin"));
  EXPECT_EQ(ReadFile(folder_ / "b.bin"), body_);
  EXPECT_EQ(ReadFile(victim), "keep me");
}

TEST_F(ZinINetHttpTest, ExceptionFromTheProgressEventStopsTheTransferAndIsRaisedAfterIt) {
  server_.Set("/big", Route{200, "OK", std::string(4000000, 'y')});
  TzinINetHttp http;
  http.SetOnDownloadProgress(
      [](int, std::int64_t, std::int64_t) { throw std::runtime_error("handler failed"); });
  try {
    http.DownloadFile(server_.Url("/big"), folder_ / "big.bin");
    ADD_FAILURE() << "the handler's exception was lost";
  } catch (const std::runtime_error& error) {
    // The same type and text must come out as went in, so the exception may not be replaced by a
    // download error on its way through the transfer.
    EXPECT_STREQ(error.what(), "handler failed");
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "big.bin"));
}

TEST_F(ZinINetHttpTest, LongStatusTextFromThePeerIsCutInTheMessage) {
  // The status text alone is 50000 characters. The message must stay under 400 and still end with
  // the code and the URL, so only the status text may be shortened.
  server_.Set("/long", Route{500, std::string(50000, 'r'), "x"});
  TzinINetHttp http;
  try {
    http.DownloadFile(server_.Url("/long"), folder_ / "l.bin");
    ADD_FAILURE() << "a 500 answer was taken as a download";
  } catch (const EINetDownloadError& error) {
    EXPECT_LT(error.Message().size(), 400u);
    EXPECT_NE(error.Message().find("(500) - " + server_.Url("/long")), std::string::npos);
  }
}

TEST_F(ZinINetHttpTest, AnswerWithoutLengthReportsTotalMinusOne) {
  Route route{200, "OK", "abc"};
  // Without a length, the closing of the connection is what ends the body, so this must count as a
  // complete download and not a short one.
  route.announce_length = false;
  server_.Set("/nolen", route);
  TzinINetHttp http;
  // Starts at 0, so the -1 expected below can only have come from the event.
  std::int64_t total = 0;
  http.SetOnDownloadProgress([&](int, std::int64_t, std::int64_t t) { total = t; });
  http.DownloadFile(server_.Url("/nolen"), folder_ / "nolen.bin");
  EXPECT_EQ(total, -1);
  EXPECT_EQ(ReadFile(folder_ / "nolen.bin"), "abc");
}

TEST_F(ZinINetHttpTest, CancelStopsTheDownloadAndKeepsThePartReceived) {
  server_.Set("/big", Route{200, "OK", std::string(4000000, 'y')});
  TzinINetHttp http;
  // The cancel comes from inside the event, while DownloadFile is still running. It surfaces as
  // EAbort, apart from the errors for a failed or short download.
  http.SetOnDownloadProgress([&](int, std::int64_t, std::int64_t) { http.CancelDownload(); });
  EXPECT_THROW(http.DownloadFile(server_.Url("/big"), folder_ / "big.bin"), rtl::EAbort);
  // Being shorter than the 4000000 bytes served shows that the transfer really stopped early.
  EXPECT_LT(ReadFile(TzinINetHttp::PartFileName(folder_ / "big.bin")).size(), 4000000u);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "big.bin"));
}

TEST(ZinINetHttpRedirectTest, HttpsDownloadRefusesRedirectToPlainHttp) {
  struct Case {
    const char* url;
    const char* allowed;
  };
  // The scheme is compared without regard to case and as a whole word: "HTTPS" is held to https,
  // while "httpsx" merely begins with it and gets the wider list.
  constexpr Case kCases[] = {{"https://updates.example/p.exe", "https"},
                             {"HTTPS://updates.example/p.exe", "https"},
                             {"http://updates.example/p.exe", "http,https"},
                             {"httpsx://updates.example/p.exe", "http,https"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(RedirectProtocolsFor(c.url), c.allowed);
  }
}

}  // namespace
}  // namespace meta

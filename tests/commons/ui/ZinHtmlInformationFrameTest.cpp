/*
 * Checks the way from a widget's help keyword to the header page on screen: the keyword is looked
 * up through the parents, joined with the configured server address, and the page is fetched into
 * a text browser. The frame starts loading without a further call, so server address and keyword
 * must be set before it is created, and DocumentComplete tells when it has finished. The last test
 * covers the opening of web links, with the process-wide opener replaced by one that records.
 */
#include "commons/ui/ZinHtmlInformationFrame.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTextBrowser>
#include <string>

#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinWebLinks.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinOptions.h"
#include "support/TestHttpServer.h"

namespace zin {
namespace {

using uitest::Child;

class ZinHtmlInformationFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeOptionFiles(); }
  void TearDown() override { FinalizeOptionFiles(); }
  // As a member it is constructed before SetUp and destroyed after TearDown, so the option files
  // are opened and closed while it exists.
  testing::PlatformSandbox sandbox_;
};

TEST_F(ZinHtmlInformationFrameTest, TheHeaderPageAddressFollowsTheKeyword) {
  struct Case {
    const char* server_url;  // null: the key is missing
    const char* keyword;
    const char* address;
  };
  // "Header" goes in before the first ".htm" only, so "a.htm#b.htm" becomes "aHeader.htm#b.htm",
  // and a keyword without ".htm" stays unchanged. The join leaves one slash and drops at most one
  // from the keyword, so "//a.htm" keeps its second. A missing key falls back to a built-in
  // server, and an empty keyword gives an empty address.
  const Case cases[] = {
      {"http://help.example.org/pages", "graves.htm",
       "http://help.example.org/pages/gravesHeader.htm"},
      {"http://help.example.org/pages/", "/graves.htm",
       "http://help.example.org/pages/gravesHeader.htm"},
      {"http://h/", "//a.htm", "http://h//aHeader.htm"},
      {"http://h/", "maps/layers.html", "http://h/maps/layersHeader.html"},
      {"http://h/", "a.htm#b.htm", "http://h/aHeader.htm#b.htm"},
      {"http://h/", "contacts", "http://h/contacts"},
      {nullptr, "graves.htm", "https://www.kestal.com/help/gravesHeader.htm"},
      {"http://h/", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    if (c.server_url != nullptr) {
      AppIni().WriteString("help", "server_url", c.server_url);
    } else {
      // Earlier rounds have written the key, so it must be removed to get the fallback.
      AppIni().DeleteKey("help", "server_url");
    }
    EXPECT_EQ(HelpHeaderAddress(c.keyword), c.address);
  }
}

TEST_F(ZinHtmlInformationFrameTest, TheKeywordComesFromTheNearestWidgetThatHasOne) {
  QWidget form;
  form.setProperty(kHelpKeywordProperty, "graves.htm");
  QWidget page(&form);
  auto* frame = new TZinHtmlInformationFrame(&page);
  // Neither the frame nor the page has a keyword, so the search climbs to the form.
  EXPECT_EQ(HelpKeywordOf(frame), "graves.htm");
  frame->setProperty(kHelpKeywordProperty, "own.htm");
  EXPECT_EQ(HelpKeywordOf(frame), "own.htm");
  QWidget lone;
  EXPECT_EQ(HelpKeywordOf(&lone), "");
}

TEST_F(ZinHtmlInformationFrameTest, ShowsTheFetchedHeaderPageWithoutAHorizontalScrollBar) {
  testsupport::TestHttpServer server;
  testsupport::Route page;
  page.body = "<html><body><h1>Graves</h1><p>Find a grave by its location.</p></body></html>";
  server.Set("/help/gravesHeader.htm", page);
  AppIni().WriteString("help", "server_url", server.Url("/help"));

  QWidget form;
  form.setProperty(kHelpKeywordProperty, "graves.htm");
  auto* frame = new TZinHtmlInformationFrame(&form);
  QSignalSpy complete(frame, &TZinHtmlInformationFrame::DocumentComplete);
  // The spy is attached after the constructor and still sees the signal, because it is emitted
  // while wait runs the event loop.
  ASSERT_TRUE(complete.wait(10000));
  EXPECT_EQ(frame->Address().toString().toStdString(), server.Url("/help/gravesHeader.htm"));
  auto& browser = Child<QTextBrowser>(*frame, "wbHint");
  EXPECT_NE(browser.toPlainText().toStdString().find("Find a grave by its location."),
            std::string::npos);
  EXPECT_EQ(browser.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(ZinHtmlInformationFrameTest, AMissingPageSaysSoAndNoKeywordLoadsNothing) {
  testsupport::TestHttpServer server;
  // No route is set on this server, so the request fails. Completion is signalled all the same,
  // and the browser shows a message in place of the page.
  AppIni().WriteString("help", "server_url", server.Url("/"));
  QWidget form;
  form.setProperty(kHelpKeywordProperty, "missing.htm");
  auto* frame = new TZinHtmlInformationFrame(&form);
  QSignalSpy complete(frame, &TZinHtmlInformationFrame::DocumentComplete);
  ASSERT_TRUE(complete.wait(10000));
  EXPECT_NE(
      Child<QTextBrowser>(*frame, "wbHint").toPlainText().toStdString().find("could not be loaded"),
      std::string::npos);

  QWidget other;
  auto* quiet = new TZinHtmlInformationFrame(&other);
  QSignalSpy nothing(quiet, &TZinHtmlInformationFrame::DocumentComplete);
  // With no keyword on the frame or its parent no signal may come, so this wait is expected to run
  // its full 200 ms.
  EXPECT_FALSE(nothing.wait(200));
  EXPECT_TRUE(quiet->Address().isEmpty());
}

TEST(ZinWebLinksTest, OnlyWebAndMailAddressesOpen) {
  struct Case {
    const char* address;
    const char* opened;  // null: refused
  };
  const Case cases[] = {
      {"https://www.example.org/a?b=1", "https://www.example.org/a?b=1"},
      {"http://example.org", "http://example.org"},
      {"  www.example.org/graves ", "http://www.example.org/graves"},
      {"www.example.org:8080", "http://www.example.org:8080"},
      {"mailto:office@example.org", "mailto:office@example.org"},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"ftp://example.org/file", nullptr},
      {"", nullptr},
      {"   ", nullptr},
  };
  std::vector<std::string> opened;
  // Records the address instead of starting a browser; the previous opener is kept so that it can
  // be put back at the end.
  const TWebLinkOpener old = SetWebLinkOpener([&opened](const QUrl& url) {
    opened.push_back(url.toString().toStdString());
    return true;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    opened.clear();
    EXPECT_EQ(OpenWebLink(c.address), c.opened != nullptr);
    if (c.opened != nullptr) {
      // Comparing the whole vector also proves that the opener was called exactly once.
      EXPECT_EQ(opened, std::vector<std::string>{c.opened});
    } else {
      EXPECT_TRUE(opened.empty());
    }
  }
  SetWebLinkOpener(old);
}

}  // namespace
}  // namespace zin

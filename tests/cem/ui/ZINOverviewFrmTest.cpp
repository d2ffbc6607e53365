// The overview page: configured links, the manual and reports links, the
// host's size and the registration by class name.
#include "cem/ui/overview/ZINOverviewFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cem/ui/base/QVChildFrm.h"
#include "cem/ui/overview/CEMOverviewFrm.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/ui/ZinLinkLabel.h"
#include "commons/ui/ZinWebLinks.h"
#include "commons/utils/PlatformEnvironment.h"
#include "rtl/StringList.h"

namespace cem {
namespace {

using zin::uitest::Child;

// The temporary stream is closed at the end of the statement, so the file has its full size on
// return. An existing file is overwritten. The content is filler, as the tests care only about
// presence and size.
void WriteFile(const std::string& path, std::size_t size) {
  std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// A widget and a form host in one object, so it can be handed to a form class's create function
// and also asked for the panel size. That size is the one the registration test expects on the new
// form.
class FakeHost : public QWidget, public IQVChildFormHost {
 public:
  QSize FormPanelSize() const override { return {700, 520}; }
  rtl::TStringList& ToolWindows() override { return tool_windows; }
  rtl::TStringList tool_windows;
};

// The program lives in a temporary folder; programs it would start and web
// links it would open are written down instead.
class ZINOverviewFrmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zin::PlatformOverrides overrides;
    // Puts the program inside the temporary folder, because the page looks for the manual and the
    // reports beside the program. This has to happen before a form is constructed.
    overrides.program_path = folder_.filePath("qvdesk").toStdString();
    overrides.run_program = [this](const std::vector<std::string>& argv) {
      // Keeps only the last argument, the document to open, so the tests do not depend on which
      // program would open it.
      started_.push_back(argv.back());
      return 0;
    };
    platform_ = std::make_unique<zin::ScopedPlatformOverrides>(overrides);
    // The earlier opener is kept so that TearDown can put it back.
    previous_opener_ = zin::SetWebLinkOpener([this](const QUrl& url) {
      opened_.push_back(url.toString().toStdString());
      return true;
    });
  }
  void TearDown() override {
    // Both replacements hold lambdas that capture this fixture, so they are removed before it is
    // destroyed.
    zin::SetWebLinkOpener(previous_opener_);
    platform_.reset();
  }
  std::string Path(const char* name) const { return folder_.filePath(name).toStdString(); }
  // Reads the captions of custom1, custom2 and so on until a number is missing. A gap in the
  // numbering would therefore end the list early, which is why the tests compare LinkCount as
  // well.
  static std::vector<std::string> CustomLinks(TZINOverviewForm& form) {
    std::vector<std::string> captions;
    auto& box = Child<QFrame>(form, "shpOtherLinks");
    for (int n = 1;; ++n) {
      auto* label = box.findChild<zin::TZinLinkLabel*>(QString("custom%1").arg(n));
      if (label == nullptr) return captions;
      captions.push_back(label->text().toStdString());
    }
  }

  zin::uitest::ScopedOptions options_;
  // Deleted with its contents together with the fixture. Each test has a fixture of its own and so
  // starts with an empty folder.
  QTemporaryDir folder_;
  std::vector<std::string> started_;
  std::vector<std::string> opened_;

 private:
  std::unique_ptr<zin::ScopedPlatformOverrides> platform_;
  zin::TWebLinkOpener previous_opener_;
};

TEST_F(ZINOverviewFrmTest, ConfiguredLinksPairAddressesWithTitles) {
  auto& app = options_.App();
  // The three entries use different key spellings: Url1 with Title1, URL2 with title2 in other
  // case, and WebSite3Url. The third has no title, so its address serves as the caption.
  app.WriteString("WebSites", "Url1", "https://one.example");
  app.WriteString("WebSites", "Title1", "First");
  app.WriteString("WebSites", "URL2", "https://two.example");
  app.WriteString("WebSites", "title2", "Second");
  app.WriteString("WebSites", "WebSite3Url", "https://three.example");
  TZINOverviewForm form;
  EXPECT_EQ(CustomLinks(form),
            (std::vector<std::string>{"First", "Second", "https://three.example"}));
  EXPECT_EQ(form.LinkCount(), 3);
  auto& box = Child<QFrame>(form, "shpOtherLinks");
  auto* third = box.findChild<zin::TZinLinkLabel*>("custom3");
  // Links are stacked 22 pixels apart, and the box has to reach at least to the bottom of the last
  // one.
  EXPECT_EQ(third->y() - box.findChild<zin::TZinLinkLabel*>("custom2")->y(), 22);
  EXPECT_GE(box.height(), third->geometry().bottom());
  // Emitting the signal stands in for a mouse click, so the form need not be shown.
  emit third->clicked();
  EXPECT_EQ(opened_, (std::vector<std::string>{"https://three.example"}));
}

TEST_F(ZINOverviewFrmTest, ReloadingLinksReplacesTheEarlierOnes) {
  options_.App().WriteString("WebSites", "WebSite1Url", "https://one.example");
  options_.App().WriteString("WebSites", "WebSite2Url", "https://two.example");
  TZINOverviewForm form;
  ASSERT_EQ(CustomLinks(form).size(), 2u);
  // The form has already read its two links; erasing the section shows only once LoadLinks runs
  // again.
  options_.App().EraseSection("WebSites");
  form.LoadLinks();
  EXPECT_TRUE(CustomLinks(form).empty());
  EXPECT_EQ(form.LinkCount(), 0);
  // Without links the box falls back to the size of the fixed links box beside it.
  EXPECT_EQ(Child<QFrame>(form, "shpOtherLinks").size(),
            Child<QFrame>(form, "shpKestalLinks").size());
}

TEST_F(ZINOverviewFrmTest, TheManualIsOfferedOnlyAbove10000Bytes) {
  struct Case {
    std::size_t size;
    bool shown;
  };
  // The limit is exclusive: 10000 bytes hide the link and 10001 show it.
  for (const Case c : {Case{10000, false}, Case{10001, true}}) {
    SCOPED_TRACE(c.size);
    WriteFile(Path("qvdesk_manual.pdf"), c.size);
    // Built anew in each round, after the file is written, so that the form sees the current size.
    TZINOverviewForm form;
    auto& manual = Child<zin::TZinLinkLabel>(form, "lblManual");
    // Uses isHidden because the form itself is never shown, and isVisible would be false for its
    // children in either case.
    EXPECT_EQ(!manual.isHidden(), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(manual.text().toStdString(), "Kestal QVDESK Manual");
    emit manual.clicked();
    EXPECT_EQ(started_, (std::vector<std::string>{Path("qvdesk_manual.pdf")}));
  }
}

TEST_F(ZINOverviewFrmTest, TheReportsLinkFollowsTheReportsPage) {
  {
    // This form is built before the reports page exists, and its scope ends before the page is
    // written.
    TZINOverviewForm form;
    EXPECT_TRUE(Child<zin::TZinLinkLabel>(form, "lblReports").isHidden());
    EXPECT_EQ(Child<QFrame>(form, "shpManual").height(), 32);
  }
  // The folders are needed first, since an output stream does not create them.
  QDir(folder_.path()).mkpath("REPORTS/manual");
  // Ten bytes are enough here: the size limit for the manual does not apply to the reports page.
  WriteFile(Path("REPORTS/manual/Kestal-Reports.html"), 10);
  TZINOverviewForm form;
  auto& reports = Child<zin::TZinLinkLabel>(form, "lblReports");
  EXPECT_FALSE(reports.isHidden());
  EXPECT_EQ(reports.text().toStdString(), "Kestal QVDESK Reports");
  EXPECT_FALSE(Child<QFrame>(form, "shpManual").isHidden());
  // With no manual in the folder, the panel is still shown for the reports link. It grows from 32
  // to 54, by the same 22 pixels that separate the configured links.
  EXPECT_EQ(Child<QFrame>(form, "shpManual").height(), 54);
  emit reports.clicked();
  EXPECT_EQ(started_,
            (std::vector<std::string>{"file://" + Path("REPORTS/manual/Kestal-Reports.html")}));
}

TEST_F(ZINOverviewFrmTest, RegisteredFormTakesTheHostSizeAndTheProductName) {
  // The display name belongs to the whole application, so it is saved here and restored below.
  const QString display_name = QApplication::applicationDisplayName();
  QApplication::setApplicationDisplayName("Graves Desk");
  RegisterOverviewForms();
  FakeHost host;
  const zin::TFormClass* form_class = zin::FindFormClass("TCEMOverviewForm");
  ASSERT_NE(form_class, nullptr);
  QWidget* form = form_class->create(&host);
  // The registration and the name are undone before the remaining checks, so a failure there
  // cannot carry them into other tests.
  zin::UnregisterFormClass("TCEMOverviewForm");
  QApplication::setApplicationDisplayName(display_name);
  ASSERT_NE(dynamic_cast<TCEMOverviewForm*>(form), nullptr);
  EXPECT_EQ(form->size(), QSize(700, 520));
  EXPECT_EQ(form->windowTitle().toStdString(), "Graves Desk Overview");
}

}  // namespace
}  // namespace cem

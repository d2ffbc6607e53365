// The preferences dialog (a panel and a list of sub-categories) and the help
// header frame, for the gallery: the option files live in a temporary
// folder, the web links in memory and the help page in a local file.
#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>
#include <memory>

#include "commons/ui/ZinCategoryDetailFrm.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinHtmlInformationFrame.h"
#include "commons/ui/gallery/ScreenshotFile.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinOptionsMemIni.h"

namespace zin::screens {
namespace {

// An option file that lives only in memory: loading and updating do nothing, so the web links set
// below are not written to disk through them.
class MemOptions : public TZINMemIniFile {
 public:
  void LoadSections() override {}
  void UpdateFile() override {}
};

class MemOptionsService : public TZinINIOptionsService {
 public:
  MemOptionsService() : ini_(TZINMemIniFile::Create<MemOptions>()) {}
  // The reference points into the object this service owns, so it is good only while the service
  // lives.
  TCustomIniFile& GetINI() override { return *ini_; }

 private:
  std::unique_ptr<MemOptions> ini_;
};

const char* const kHelpPage =
    "<html><body><h3>Graves</h3><p>Find a grave by its cemetery, section, row and plot, or by "
    "the name of an owner or occupant. Choose <b>Add</b> to record a new grave.</p>"
    "<p>See also <a href=\"https://www.kestal.com/help/owners.htm\">Owners</a>.</p>"
    "</body></html>";

}  // namespace

// Builds a private environment, takes three pictures in it and then puts the replaced global
// settings back. The set-up order matters: folder, platform paths, option files, then the options
// service.
bool RenderPreferencesScreens(const QString& folder) {
  // Declared first and therefore destroyed last, after the platform overrides have ended, so the
  // folder outlives everything that is pointed at it.
  QTemporaryDir scratch;
  const std::string root = scratch.path().toStdString();
  PlatformOverrides overrides;
  overrides.program_path = root + "/bin/QVDesktop";
  overrides.common_app_data = root + "/common";
  overrides.user_app_data = root + "/config";
  overrides.machine_folder = root + "/machine";
  overrides.temp_folder = root;
  // Must be in force before InitializeOptionFiles, so that the option files are set up under the
  // scratch paths and not under the user's own.
  const ScopedPlatformOverrides platform(overrides);
  InitializeOptionFiles();
  // The part of the key after the dot is the text SelectCategoryByText looks for below; the parent
  // category is the part before it.
  AppIni().WriteString("Preferences", "Internet.Website Links", "TZinWebsiteLinksPanelForm,10");
  AppIni().WriteString("Preferences", "Internet.Help Pages", ",20");
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // page is complete before the frame asks for it.
  std::ofstream(root + "/gravesHeader.htm") << kHelpPage;
  AppIni().WriteString("help", "server_url", "file://" + root);

  const auto app_options = std::make_shared<MemOptionsService>();
  TCustomIniFile& links = app_options->GetINI();
  links.WriteString("WebSites", "WebSite1Url", "https://www.example.org/cemetery-map");
  links.WriteString("WebSites", "WebSite1Title", "Cemetery map");
  links.WriteString("WebSites", "WebSite2Url", "https://records.example.org/burials");
  links.WriteString("WebSites", "WebSite2Title", "County burial records");
  links.WriteString("WebSites", "WebSite3Url", "mailto:office@example.org");
  links.WriteString("WebSites", "WebSite3Title", "Cemetery office");
  // Kept so that the caller's service can be put back at the end; the grid delete confirmation is
  // kept below for the same reason.
  const auto old_app_options = AppINIOptionsService();
  SetAppINIOptionsService(app_options);
  const std::string old_confirmation = GridDeleteConfirmation();

  bool ok = true;
  {
    // The block destroys the dialog while the in-memory options service is still installed.
    TZinCategoryDetailForm dialog(nullptr, "Preferences");
    dialog.setWindowTitle("Preferences");
    dialog.SetShowApplyButton(true);
    dialog.show();
    dialog.SelectCategoryByText("Website Links");
    // The dialog is already open and must stay open for the second category, so SaveWidget is told
    // not to show or hide it.
    ok &= SaveWidget(dialog, folder, "preferences-website-links", Showing::AsItIs);
    dialog.SelectCategoryByText("Internet");
    ok &= SaveWidget(dialog, folder, "preferences-category-links", Showing::AsItIs);
  }
  {
    QWidget form;
    form.setProperty(kHelpKeywordProperty, "graves.htm");
    form.resize(420, 150);
    // The form owns the frame and deletes it at the end of the block.
    auto* frame = new TZinHtmlInformationFrame(&form);
    frame->setGeometry(0, 0, 420, 150);
    QEventLoop wait;
    QObject::connect(frame, &TZinHtmlInformationFrame::DocumentComplete, &wait, &QEventLoop::quit);
    // Ends the wait after five seconds if the page never reports completion. The picture is then
    // taken of whatever the frame shows, so a failed load delays the run but does not hang it.
    QTimer::singleShot(5000, &wait, &QEventLoop::quit);
    form.show();
    wait.exec();
    ok &= SaveWidget(form, folder, "html-information-frame", Showing::AsItIs);
  }

  SetGridDeleteConfirmation(old_confirmation);
  SetAppINIOptionsService(old_app_options);
  FinalizeOptionFiles();
  return ok;
}

}  // namespace zin::screens

/*
 * Makes two pictures. For the first, the application's options service is swapped for one held in
 * memory with sample web sites, the overview form is built and saved, and the earlier service is
 * put back. For the second, a header filled with sample texts and a navigation frame are stacked
 * in a plain widget. Both are attempted, and the result is true only when both were saved.
 */
#include "cem/ui/gallery/OverviewGallery.h"

#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "cem/ui/base/ZinNavigationFrme.h"
#include "cem/ui/graves/QVGravesHeaderFrme.h"
#include "cem/ui/overview/CEMOverviewFrm.h"
#include "commons/ui/gallery/ScreenshotFile.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinOptionsMemIni.h"

namespace cem {
namespace {

// Loading and updating are overridden to do nothing, so the sample values exist only in this
// object.
class MemOptions : public zin::TZINMemIniFile {
 public:
  void LoadSections() override {}
  void UpdateFile() override {}
};

class MemOptionsService : public zin::TZinINIOptionsService {
 public:
  MemOptionsService() : ini_(zin::TZINMemIniFile::Create<MemOptions>()) {}
  zin::TCustomIniFile& GetINI() override { return *ini_; }

 private:
  std::unique_ptr<MemOptions> ini_;
};

}  // namespace

bool RenderOverviewScreens(const QString& folder) {
  // Sample links stand in for the organisation's, for the picture only.
  const auto previous = zin::AppINIOptionsService();
  auto options = std::make_shared<MemOptionsService>();
  zin::TCustomIniFile& ini = options->GetINI();
  ini.WriteString("WebSites", "WebSite1Url", "https://www.example.org/parish");
  ini.WriteString("WebSites", "WebSite1Title", "Parish web site");
  ini.WriteString("WebSites", "WebSite2Url", "https://www.example.org/records");
  ini.WriteString("WebSites", "WebSite2Title", "County burial records");
  // Must come before the form is built, so that the form finds the sample links from its
  // construction on.
  zin::SetAppINIOptionsService(options);
  bool ok;
  {
    // The inner block destroys the form before the earlier service returns, so it never outlives
    // the sample options.
    TCEMOverviewForm overview;
    overview.resize(640, 470);
    ok = zin::screens::SaveWidget(overview, folder, "overview");
  }
  zin::SetAppINIOptionsService(previous);

  QWidget strip;
  strip.setObjectName("GravesHeaderAndNavigation");
  auto* layout = new QVBoxLayout(&strip);
  // The strip is the parent of both frames and deletes them when it goes out of scope.
  auto* header = new TQVGravesHeaderFrame(&strip);
  header->DisplayData("SMITH, JOHN; SMITH, MARY", "Occupied", "SMITH, JOHN", "Oakwood-B-12");
  layout->addWidget(header);
  auto* navigation = new TZinNavigationFrame(&strip);
  layout->addWidget(navigation);
  strip.resize(720, 100);
  ok &= zin::screens::SaveWidget(strip, folder, "graves-header-navigation");
  return ok;
}

}  // namespace cem

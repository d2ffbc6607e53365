/*
 * Lays out the welcome page and opens its links. FormCreate measures the designed links box, then
 * sets up the manual link, the configured links and the reports link in that order. AddLink stacks
 * labels and tracks the widest in FLinkWidth, from which WantedLinksWidth and FormResize derive
 * the box's width; the manual box is then placed below it. Each resize of the form runs that last
 * part again, so positions set elsewhere are overwritten.
 */
#include "cem/ui/overview/ZINOverviewFrm.h"

#include <QApplication>
#include <QLineEdit>
#include <QResizeEvent>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cem/ui/base/QVChildFrm.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinLinkLabel.h"
#include "commons/ui/ZinWebLinks.h"
#include "commons/ui/ZinWebsiteLinksPanelFrm.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinWindows.h"
#include "rtl/SysUtils.h"
#include "ui_ZINOverviewFrm.h"

namespace cem {
namespace {

// The maker's support pages behind the three fixed links.
constexpr const char* kSupportRequestUrl = "https://www.kestal.com/support/request";
constexpr const char* kTrainingUrl = "https://www.kestal.com/support/training";
constexpr const char* kSupportMeetingUrl = "https://www.kestal.com/support/meeting";

constexpr int kLinkInset = 10;
constexpr int kLinkSpacing = 22;
// The two heights differ by 22, one link spacing, which makes room for the second link.
constexpr int kManualBoxHeight = 32;
constexpr int kManualAndReportsBoxHeight = 54;
constexpr int kBoxGap = 14;

// LoadLinks recognises the labels it may delete by this prefix, so no fixed label directly inside
// the links box may have a name starting with it.
constexpr const char* kCustomLinkPrefix = "custom";

std::string ProgramName() { return zin::FileBaseName(zin::PlatformEnvironment::ProgramPath()); }

// The folder of the files the program ships with (reports, manual).
std::string ProgramFolder() { return zin::PlatformEnvironment::ProgramDataFolder(); }

// The reports root folder: [Paths] Reports of the application INI, by
// default the folder REPORTS beside the program.
std::string ReportsRootFolder() {
  // The default stands both when no INI is open and when the INI lacks the entry.
  std::string folder = (std::filesystem::path(ProgramFolder()) / "REPORTS").string();
  if (zin::AppIniOpen()) folder = zin::AppIni().ReadString("Paths", "Reports", folder);
  return folder;
}

// Gives -1 on any error, so a missing file fails a minimum size test without a separate existence
// check.
long long FileSizeOf(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<long long>(size);
}

}  // namespace

// FHost must be set before FormCreate, which reads it. Called from a constructor, FormCreate runs
// this class's version even if a derived class overrides it.
TZINOverviewForm::TZINOverviewForm(QWidget* owner)
    : TZINChildForm(owner),
      FUi(std::make_unique<Ui::ZINOverviewForm>()),
      FHost(FindChildFormHost(owner)) {
  FUi->setupUi(this);
  const std::pair<zin::TZinLinkLabel*, const char*> fixed[] = {
      {FUi->lblKestalLink1, kSupportRequestUrl},
      {FUi->lblKestalLink2, kTrainingUrl},
      {FUi->lblKestalLink3, kSupportMeetingUrl}};
  for (const auto& [label, url] : fixed) {
    connect(label, &zin::TZinLinkLabel::clicked, this,
            [address = std::string(url)] { zin::OpenWebLink(address); });
  }
  connect(FUi->lblManual, &zin::TZinLinkLabel::clicked, this,
          zin::GuardedSlot([this] { lblManualClick(); }));
  connect(FUi->lblReports, &zin::TZinLinkLabel::clicked, this,
          zin::GuardedSlot([this] { lblReportsClick(); }));
  FormCreate();
}

TZINOverviewForm::~TZINOverviewForm() = default;

void TZINOverviewForm::FormCreate() {
  TZINChildForm::FormCreate();
  // Must be read before LoadLinks, which resets the box to this width and then lets the links
  // change it.
  FOrigShpWidth = FUi->shpOtherLinks->width();
  FEdit = new QLineEdit(this);
  FEdit->setObjectName("edtSizing");
  FEdit->setGeometry(FUi->shpOtherLinks->x(), FUi->shpOtherLinks->y(), FUi->shpOtherLinks->width(),
                     22);
  FEdit->hide();
  if (FHost != nullptr) resize(FHost->FormPanelSize());
  const QString title = QApplication::applicationDisplayName();
  setWindowTitle(windowTitle().replace("<productname>", title));
  FUi->lblWelcome->setText(FUi->lblWelcome->text().replace("<productname>", title));
  SetQuickSearchFormClass("");
  ShowManualLink();
  LoadLinks();
  ShowReportsLink();
}

void TZINOverviewForm::LoadLinks() {
  // The search returns its own list, so deleting a label, which also removes it from the box, does
  // not disturb the loop.
  for (auto* label : FUi->shpOtherLinks->findChildren<zin::TZinLinkLabel*>(
           QString(), Qt::FindDirectChildrenOnly)) {
    if (label->objectName().startsWith(kCustomLinkPrefix)) delete label;
  }
  // Starting from zero again gives the new labels the names and positions of the deleted ones.
  FLinkCount = 0;
  FLinkWidth = kMinLinkWidth;
  // AddLink only ever grows the box, so it has to shrink here or it would keep the height of a
  // longer earlier list.
  FUi->shpOtherLinks->resize(FOrigShpWidth, FUi->shpKestalLinks->height());
  zin::ReadWebSiteLinks(shURLs, shTitles);
  for (int i = 0; i < shURLs.Count(); ++i) {
    // A link stored without a title shows its address.
    const std::string title =
        i < shTitles.Count() && !rtl::Trim(shTitles[i]).empty() ? shTitles[i] : shURLs[i];
    AddLink(title, shURLs[i]);
  }
  if (shURLs.Count() == 0) FUi->shpOtherLinks->resize(FUi->shpKestalLinks->size());
  FormResize();
}

void TZINOverviewForm::AddLink(const std::string& title, const std::string& url) {
  ++FLinkCount;
  QWidget* box = FUi->shpOtherLinks;
  auto* label = new zin::TZinLinkLabel(box);
  label->setObjectName(QString(kCustomLinkPrefix) + QString::number(FLinkCount));
  label->setText(QString::fromStdString(title));
  label->setFont(FUi->lblKestalLink1->font());
  label->setPalette(FUi->lblKestalLink1->palette());
  label->setToolTip(QString::fromStdString(url));
  connect(label, &zin::TZinLinkLabel::clicked, this, [url] { zin::OpenWebLink(url); });
  label->adjustSize();
  // The first label sits at y = 10, the third at 10 + 22 * 2 = 54.
  label->move(kLinkInset, kLinkInset + kLinkSpacing * (FLinkCount - 1));
  // Only a label wider than the whole form is cut. With a form 400 wide, the box at x = 200 and
  // the label at 10, it gets 400 - 210 - 5 = 185. A negative result means the label starts too
  // near or beyond the form's edge, and the box's width is used instead.
  if (label->width() > width()) {
    int cut = width() - (box->x() + label->x()) - 5;
    if (cut < 0) cut = box->width();
    label->resize(cut, label->height());
  }
  FLinkWidth = std::max(FLinkWidth, label->width());
  // For a third label at y = 54 this asks for 54 + 22 + 10 = 86.
  const int needed_height = label->y() + kLinkSpacing + kLinkInset;
  box->resize(std::max(box->width(), WantedLinksWidth()), std::max(box->height(), needed_height));
  // Qt keeps a child added to an already visible parent hidden until it is shown explicitly, as
  // happens when the links are reloaded.
  label->show();
}

std::string TZINOverviewForm::ManualFileName() {
  return (std::filesystem::path(ProgramFolder()) / (ProgramName() + "_manual.pdf")).string();
}

// An absolute FReportHTMLFilePath replaces the root folder instead of extending it, as the path
// operator defines.
std::string TZINOverviewForm::ReportsFileName() const {
  return (std::filesystem::path(ReportsRootFolder()) / FReportHTMLFilePath / FReportHTMLFileName)
      .string();
}

void TZINOverviewForm::ShowManualLink() {
  // The comparison is strict: a file of exactly kMinManualSize bytes is not offered.
  const bool shown = FileSizeOf(ManualFileName()) > kMinManualSize;
  FUi->lblManual->setText(
      QString::fromStdString("Kestal " + rtl::UpperCase(ProgramName()) + " Manual"));
  FUi->lblManual->setVisible(shown);
  FUi->shpManual->setVisible(shown);
}

// Call this after ShowManualLink. When the page exists it shows the shared box even without a
// manual, and ShowManualLink run later would hide that box again. When the page is missing, the
// box keeps the visibility ShowManualLink gave it.
void TZINOverviewForm::ShowReportsLink() {
  if (!rtl::FileExists(ReportsFileName())) {
    FUi->lblReports->setVisible(false);
    FUi->shpManual->resize(FUi->shpManual->width(), kManualBoxHeight);
    return;
  }
  FUi->lblReports->setText(
      QString::fromStdString("Kestal " + rtl::UpperCase(ProgramName()) + " Reports"));
  FUi->lblReports->setVisible(true);
  FUi->shpManual->resize(FUi->shpManual->width(), kManualAndReportsBoxHeight);
  FUi->shpManual->setVisible(true);
}

void TZINOverviewForm::lblManualClick() {
  zin::HourglassCursor hourglass;
  const std::string manual = ManualFileName();
  // Checked again because the file may have gone since the link was shown.
  if (rtl::FileExists(manual)) zin::OpenDocument(manual);
}

void TZINOverviewForm::lblReportsClick() {
  zin::HourglassCursor hourglass;
  // The path is absolute, so "file://" and the path make the three slashes.
  zin::OpenInBrowser("file://" + ReportsFileName());
}

// The inset counts on both sides: a widest link of 300 asks for 320, and the minimum of 231 for
// 251, unless the designed width is larger.
int TZINOverviewForm::WantedLinksWidth() const {
  return std::max(FOrigShpWidth, FLinkWidth + 2 * kLinkInset);
}

// Needs the links box at its final height. Qt's bottom() is y + height - 1, so a box at y = 100
// with height 90 puts the manual box at 189 + 14 = 203.
void TZINOverviewForm::PlaceManualBox() {
  FUi->shpManual->move(FUi->shpManual->x(), FUi->shpOtherLinks->geometry().bottom() + kBoxGap);
}

void TZINOverviewForm::FormResize() {
  FUi->imgLogo->move(FUi->imgLogo->x(), height() - FUi->imgLogo->height() - 10);
  QWidget* box = FUi->shpOtherLinks;
  // Keeps 5 pixels free at the right: a form 500 wide with the box at x = 260 leaves 235, which
  // wins over a wanted 251. A form narrower than the box's position gives width 0, not a negative
  // one.
  const int room = width() - box->x() - 5;
  box->resize(std::max(0, std::min(WantedLinksWidth(), room)), box->height());
  // FEdit is null until FormCreate makes it.
  if (FEdit != nullptr) FEdit->resize(box->width(), FEdit->height());
  PlaceManualBox();
}

void TZINOverviewForm::resizeEvent(QResizeEvent* e) {
  TZINChildForm::resizeEvent(e);
  FormResize();
}

}  // namespace cem

// The welcome page the main window hosts while no task is open: links to the
// maker's support pages, to the web sites configured for the organisation
// (application-wide options, section "WebSites"), to the program's manual
// and to the description of the reports.
//
// The configured links are made as labels "custom1", "custom2", ... inside
// the other-links box, 22 pixels apart; `LoadLinks` makes them afresh (the
// main window calls it after the preferences changed). The manual is the PDF
// named after the program beside the program, shown only when larger than
// 10000 bytes; the reports page is an HTML file below the reports root
// folder. Web links open in the browser (http, https and mailto only), the
// manual with the desktop's program for it. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "commons/ui/ZinSecondaryForm.h"
#include "rtl/StringList.h"

class QLineEdit;

namespace Ui {
class ZINOverviewForm;
}  // namespace Ui

namespace cem {

class IQVChildFormHost;

class TZINOverviewForm : public zin::TZINChildForm {
  Q_OBJECT

 public:
  // The narrowest the link column ever is.
  static constexpr int kMinLinkWidth = 231;
  // A manual file must be larger than this to be offered.
  static constexpr long long kMinManualSize = 10000;

  // Takes its host (for the form panel's size) from `owner` or its parents.
  explicit TZINOverviewForm(QWidget* owner = nullptr);
  ~TZINOverviewForm() override;

  int LinkCount() const { return FLinkCount; }
  int LinkWidth() const { return FLinkWidth; }
  const std::string& ReportHTMLFilePath() const { return FReportHTMLFilePath; }
  void SetReportHTMLFilePath(std::string value) { FReportHTMLFilePath = std::move(value); }
  const std::string& ReportHTMLFileName() const { return FReportHTMLFileName; }
  void SetReportHTMLFileName(std::string value) { FReportHTMLFileName = std::move(value); }

  // The manual file: the program's name + "_manual.pdf" beside the program.
  static std::string ManualFileName();
  // The reports page below the reports root folder.
  std::string ReportsFileName() const;

  void FormCreate() override;
  // Frees the configured link labels and makes them again from the options.
  void LoadLinks();
  // Adds a configured link under the previous one and grows the box.
  void AddLink(const std::string& title, const std::string& url);
  void ShowManualLink();
  void ShowReportsLink();
  void lblManualClick();
  void lblReportsClick();
  // Keeps the logo at the bottom and the links box within the form's width.
  void FormResize();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  // The widest the other-links box wants to be for its links.
  int WantedLinksWidth() const;
  // Puts the manual box below the other-links box.
  void PlaceManualBox();

  std::unique_ptr<Ui::ZINOverviewForm> FUi;
  IQVChildFormHost* FHost;
  int FLinkCount = 0;
  int FLinkWidth = kMinLinkWidth;
  std::string FReportHTMLFilePath = "manual";
  std::string FReportHTMLFileName = "Kestal-Reports.html";
  QLineEdit* FEdit = nullptr;
  int FOrigShpWidth = 0;
  rtl::TStringList shURLs;
  rtl::TStringList shTitles;
};

}  // namespace cem

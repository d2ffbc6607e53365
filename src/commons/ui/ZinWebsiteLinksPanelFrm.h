// The preferences panel of the application's custom web links: a grid of
// address and title, kept for all users in the application-wide options
// (section "WebSites": "WebSite<n>Url" and "WebSite<n>Title", n from 1).
// The panel reads the links each time it is shown and stores them only
// through the dialog's OK or Apply. Ctrl+click on an address opens it in the
// browser (http, https and mailto only, ZinWebLinks.h). UI thread only.
#pragma once

#include <memory>

#include "commons/ui/ZinCategoryDetailPanelFrm.h"
#include "rtl/StringList.h"

namespace Ui {
class ZinWebsiteLinksPanelForm;
}  // namespace Ui

class QStandardItemModel;

namespace zin {

class TZinDevExGridUtils;

// Empties both lists, then adds the value of every key of "WebSites" whose
// name holds "url" (any case) to `urls` and of every key whose name holds
// "title" to `titles`, in the section's order; the two pair by position.
// Nothing is added while no application options service is installed.
void ReadWebSiteLinks(rtl::TStringList& urls, rtl::TStringList& titles);

// Whether the links grid shows its navigator (true until the main window sets
// the user's choice after log-in).
bool WebsiteLinksNavBar();
void SetWebsiteLinksNavBar(bool value);

class TZinWebsiteLinksPanelForm : public TZinCategoryDetailPanelForm {
  Q_OBJECT

 public:
  explicit TZinWebsiteLinksPanelForm(QWidget* owner = nullptr);
  ~TZinWebsiteLinksPanelForm() override;

  static bool Permits() { return true; }
  // Rewrites the section from the grid: records without an address are
  // left out but keep their number, a blank title becomes the address.
  void ApplyUpdates() override;
  bool SetFocustoFirstControl() override;
  // Reads the stored links into the grid.
  void FormShow();
  void cxgWebSitesEnter();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OpenAddressAt(const QModelIndex& index);

  std::unique_ptr<Ui::ZinWebsiteLinksPanelForm> FUi;
  QStandardItemModel* FModel;
  std::unique_ptr<TZinDevExGridUtils> FGridUtils;
  rtl::TStringList shURLs;
  rtl::TStringList shTitles;
  bool FLinksRead = false;
};

}  // namespace zin

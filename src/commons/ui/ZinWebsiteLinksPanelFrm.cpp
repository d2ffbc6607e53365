/*
 * Shows the stored web links in an editable grid and writes them back to the application-wide
 * options. The first showEvent calls FormShow, which fills the model through ReadWebSiteLinks;
 * edits then live in the model until ApplyUpdates rewrites the whole section. Mouse and focus
 * events of the grid arrive through eventFilter, which opens an address on Ctrl+click. The
 * navigator's visibility is one process-wide flag, read when a panel is built.
 */
#include "commons/ui/ZinWebsiteLinksPanelFrm.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>

#include "commons/ui/ZinCategoryDetailFrm.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinSetControlColors.h"
#include "commons/ui/ZinWebLinks.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "rtl/SysUtils.h"
#include "ui_ZinWebsiteLinksPanelFrm.h"

namespace zin {
namespace {

constexpr const char* kWebSitesSection = "WebSites";
constexpr int kUrlColumn = 0;
constexpr int kTitleColumn = 1;

bool& NavBarShown() {
  static bool shown = true;
  return shown;
}

// The addresses look like links.
class WebSitesModel : public QStandardItemModel {
 public:
  using QStandardItemModel::QStandardItemModel;
  // The link look is computed from the column and not stored in the items, so a row added later
  // has it without further work. Other roles and the title column fall through to the stored data.
  QVariant data(const QModelIndex& index, int role) const override {
    if (index.column() == kUrlColumn) {
      if (role == Qt::ForegroundRole) return QApplication::palette().color(QPalette::Link);
      if (role == Qt::FontRole) {
        QFont font = QApplication::font();
        font.setUnderline(true);
        return font;
      }
      if (role == Qt::ToolTipRole) return QString("Ctrl+click to open the link");
    }
    return QStandardItemModel::data(index, role);
  }
};

}  // namespace

void ReadWebSiteLinks(rtl::TStringList& urls, rtl::TStringList& titles) {
  urls.Clear();
  titles.Clear();
  const auto service = AppINIOptionsService();
  if (!service) return;
  rtl::TStringList lines;
  service->GetINI().ReadSectionValues(kWebSitesSection, lines);
  // Keys are told apart by a part of their lower-cased name: "WebSite1Url" holds "url" and goes to
  // `urls`, "WebSite1Title" goes to `titles`. Pairing by position relies on ApplyUpdates writing a
  // title with each address.
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string name = rtl::LowerCase(lines.Names(i));
    if (name.find("url") != std::string::npos) urls.Add(lines.ValueFromIndex(i));
    if (name.find("title") != std::string::npos) titles.Add(lines.ValueFromIndex(i));
  }
}

bool WebsiteLinksNavBar() { return NavBarShown(); }
void SetWebsiteLinksNavBar(bool value) { NavBarShown() = value; }

TZinWebsiteLinksPanelForm::TZinWebsiteLinksPanelForm(QWidget* owner)
    : TZinCategoryDetailPanelForm(owner),
      FUi(std::make_unique<Ui::ZinWebsiteLinksPanelForm>()),
      FModel(new WebSitesModel(0, 2, this)),
      FGridUtils(std::make_unique<TZinDevExGridUtils>()) {
  FUi->setupUi(this);
  FModel->setHeaderData(kUrlColumn, Qt::Horizontal, "URL");
  FModel->setHeaderData(kTitleColumn, Qt::Horizontal, "Title");
  // The same header sections get a second value under kGridColumnNameRole, a name for the column
  // that leaves the displayed caption untouched.
  FModel->setHeaderData(kUrlColumn, Qt::Horizontal, "cxgWebSites_URL", kGridColumnNameRole);
  FModel->setHeaderData(kTitleColumn, Qt::Horizontal, "cxgWebSites_Title", kGridColumnNameRole);
  QTableView* view = FUi->cxgvWebSites;
  view->setModel(FModel);
  // One line a link: long addresses are elided, not wrapped.
  view->setWordWrap(false);
  view->setTextElideMode(Qt::ElideRight);
  view->setColumnWidth(kUrlColumn, 220);
  view->installEventFilter(this);
  view->viewport()->installEventFilter(this);
  FormCreate();
  FGridUtils->SetBandedTableView(view);
  FGridUtils->SetEditMode(true);
  FUi->navWebSites->SetView(view);
  ControlColors().SetStandardColors(this);
  FUi->shpWebsites->setBackgroundRole(QPalette::Midlight);
  // The flag is read here once, so a later SetWebsiteLinksNavBar affects panels built after it and
  // not this one.
  FUi->navWebSites->setVisible(WebsiteLinksNavBar());
}

// Defined here because the unique_ptr members need the complete types of the form and the grid
// helper, which the header only declares.
TZinWebsiteLinksPanelForm::~TZinWebsiteLinksPanelForm() = default;

void TZinWebsiteLinksPanelForm::showEvent(QShowEvent* e) {
  TZinCategoryDetailPanelForm::showEvent(e);
  // Read once per panel: the dialog hides a panel when another category is
  // chosen, and reading again on its return would drop the person's edits.
  // After Apply the dialog makes the panel anew, which reads the stored links.
  if (!FLinksRead) {
    FLinksRead = true;
    FormShow();
  }
}

void TZinWebsiteLinksPanelForm::FormShow() {
  if (CategoryForm() != nullptr) FGridUtils->NextGridColumn = CategoryForm()->OkButton();
  ReadWebSiteLinks(shURLs, shTitles);
  // removeRows keeps the columns and their header data, which QStandardItemModel::clear would
  // drop.
  FModel->removeRows(0, FModel->rowCount());
  for (int i = 0; i < shURLs.Count(); ++i) {
    // A missing title gives an empty cell: with 3 addresses and 2 titles, the third row has an
    // address and no title.
    const std::string title = i < shTitles.Count() ? shTitles[i] : std::string();
    FModel->appendRow({new QStandardItem(QString::fromStdString(shURLs[i])),
                       new QStandardItem(QString::fromStdString(title))});
  }
  FormUpdateUIAction()->trigger();
}

void TZinWebsiteLinksPanelForm::cxgWebSitesEnter() { FGridUtils->NewRowOnEnter(false); }

bool TZinWebsiteLinksPanelForm::SetFocustoFirstControl() {
  FocusControlOrExit(FUi->cxgvWebSites);
  return true;
}

void TZinWebsiteLinksPanelForm::ApplyUpdates() {
  TZinCategoryDetailPanelForm::ApplyUpdates();
  const auto service = AppINIOptionsService();
  // Reading without a service just leaves the lists empty, but storing must not fail silently, or
  // the person's edits would seem to be kept.
  if (!service) throw rtl::Exception("Cannot store the web links: no application options are open");
  // An open cell editor hands its text to the model when it loses the focus.
  QTableView* view = FUi->cxgvWebSites;
  if (QWidget* editor = QApplication::focusWidget();
      editor != nullptr && view->isAncestorOf(editor))
    view->setFocus();
  TCustomIniFile& ini = service->GetINI();
  // The section is emptied first, since writing alone would leave the keys of rows that were
  // removed from the grid.
  ini.EraseSection(kWebSitesSection);
  for (int p = 0; p < FModel->rowCount(); ++p) {
    const std::string url = FModel->index(p, kUrlColumn).data().toString().toStdString();
    std::string title = FModel->index(p, kTitleColumn).data().toString().toStdString();
    // Trim serves the blank test alone; the address is stored as it was typed. With a blank second
    // row out of three, the keys written are numbered 1 and 3, and the next read closes the gap
    // because it goes by order and not by number.
    if (rtl::Trim(url).empty()) continue;
    if (rtl::Trim(title).empty()) title = url;
    const std::string number = std::to_string(p + 1);
    ini.WriteString(kWebSitesSection, "WebSite" + number + "Url", url);
    ini.WriteString(kWebSitesSection, "WebSite" + number + "Title", title);
  }
  QApplication::processEvents();
  ini.UpdateFile();
}

bool TZinWebsiteLinksPanelForm::eventFilter(QObject* watched, QEvent* event) {
  QTableView* view = FUi->cxgvWebSites;
  if (watched == view && event->type() == QEvent::FocusIn) cxgWebSitesEnter();
  // Mouse events of a table view go to its viewport, and indexAt expects viewport coordinates, so
  // the position needs no mapping. Returning true ends the handling of this release; other events
  // go on to the base class.
  if (watched == view->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
      OpenAddressAt(view->indexAt(mouse->position().toPoint()));
      return true;
    }
  }
  return TZinCategoryDetailPanelForm::eventFilter(watched, event);
}

void TZinWebsiteLinksPanelForm::OpenAddressAt(const QModelIndex& index) {
  // A click beside the rows gives an invalid index, and a click on a title does nothing.
  if (!index.isValid() || index.column() != kUrlColumn) return;
  OpenWebLink(index.data().toString().toStdString());
}

}  // namespace zin

/*
 * Turns the workspace's map calls into posts to a web GIS page. A public call typically rereads
 * the options, has FRequests build the post and hands it to Send, which loads it in the browser or
 * leaves the hint showing. FRequests holds the shared state: the current project, which the
 * drop-down follows, and the last post, which a resize sends again and the full-screen window
 * takes over. Plots and graves are reduced to a cemetery name, geo ids and a location text before
 * they reach Locate.
 */
#include "cem/ui/webgis/QVGisMapFrme.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QUuid>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>
#include <utility>

#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVUtils.h"
#include "cem/ui/maps/QVGisMapGraves.h"
#include "cem/ui/webgis/QVGisMapFullScreenFrm.h"
#include "commons/ui/ZinDialogService.h"
#include "commons/utils/ZinStringsUrl.h"
#include "rtl/StringList.h"
#include "ui_QVGisMapFrme.h"

namespace cem {
namespace {

// A new GUID in its registry text form.
std::string NewSessionGuid() {
  // QUuid writes its hexadecimal digits in lower case, hence the conversion to upper case; the
  // braces are kept.
  return QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toStdString();
}

QString ToQ(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TQVGisMapFrame::TQVGisMapFrame(QWidget* parent, TStorage& store)
    : QWidget(parent), FUi(std::make_unique<Ui::QVGisMapFrame>()), FStore(store) {
  FUi->setupUi(this);
  FUi->btnFullScreen->setDefaultAction(FUi->actFullScreen);
  QPalette memo_palette = FUi->FMemo->palette();
  // The memo takes the button colour as its background, so that it looks like part of the frame
  // rather than an input field.
  memo_palette.setColor(QPalette::Base, memo_palette.color(QPalette::Button));
  FUi->FMemo->setPalette(memo_palette);
  FUi->FMemo->hide();

  rtl::TStringList names;
  rtl::TStringList level1_names;
  GetCemeteryNameLists(FStore, &names, &level1_names);
  // The two lists run in parallel: entry i shows names[i] and carries level1_names[i] as its data.
  // If the second list is shorter, the remaining entries carry an empty name.
  for (int i = 0; i < names.Count(); ++i) {
    FUi->cbCemeteryName->addItem(ToQ(names[i]),
                                 ToQ(i < level1_names.Count() ? level1_names[i] : ""));
  }
  FUi->cbCemeteryName->setCurrentIndex(-1);
  // The activated signal fires only when the user picks an entry. SelectProjectInComboBox can
  // therefore set the index in code without starting another request.
  connect(FUi->cbCemeteryName, &QComboBox::activated, this, [this] { cbCemeteryNameSelect(); });
  connect(FUi->actFullScreen, &QAction::triggered, this, [this] { actFullScreenExecute(); });
  ReadOptions();
  // Until the first request the hint tells a person without an address what to do.
  FUi->FMemo->setVisible(!FRequests.IsConfigured());
}

TQVGisMapFrame::~TQVGisMapFrame() = default;

void TQVGisMapFrame::ReadOptions() {
  TCEMOption* options = TCEMOption::find(FStore);
  // Without an options record the settings read earlier stay in force.
  if (options == nullptr) return;
  FRequests.SetOptions(TQVGisOptions{options->GetGisUrlStr(), options->GetGisDefaultLabelStr(),
                                     options->GetGisBubbleInfoStr(),
                                     options->GetGisDefaultHighlightColor()});
}

void TQVGisMapFrame::SelectProjectInComboBox() {
  const QString project = ToQ(FRequests.Project());
  for (int i = 0; i < FUi->cbCemeteryName->count(); ++i) {
    // The project is compared with the entry's data, not its visible text, and letter case is
    // ignored. If no entry matches, the drop-down keeps its present selection.
    if (FUi->cbCemeteryName->itemData(i).toString().compare(project, Qt::CaseInsensitive) == 0) {
      FUi->cbCemeteryName->setCurrentIndex(i);
      return;
    }
  }
}

void TQVGisMapFrame::Send(const TQVGisPost& post) {
  if (FRequests.IsConfigured()) {
    // The browser is made once and then reused; as a child of the frame it is deleted with it. The
    // frame's layout must already exist, which setupUi sees to in the constructor.
    if (FwebGIS == nullptr) {
      FwebGIS = new QWebEngineView(this);
      FwebGIS->setObjectName("webGis");
      layout()->addWidget(FwebGIS);
    }
    FwebGIS->load(GisPostRequest(ToQ(post.Url), QByteArray::fromStdString(post.Body)));
  }
  // This also runs when nothing was posted, so clearing the address hides an existing browser and
  // brings the hint back.
  ShowBrowserOrHint();
}

void TQVGisMapFrame::ShowBrowserOrHint() {
  const bool configured = FRequests.IsConfigured();
  if (FwebGIS != nullptr) FwebGIS->setVisible(configured);
  FUi->FMemo->setVisible(!configured);
}

void TQVGisMapFrame::CemeteryRequest() {
  ReadOptions();
  SelectProjectInComboBox();
  // FRequests may return no post, in which case the page on display stays.
  if (const auto post = FRequests.CemeteryRequest()) Send(*post);
}

void TQVGisMapFrame::ShowMap(const std::string& level1_name) {
  ReadOptions();
  const TQVGisPost post = FRequests.ShowMap(level1_name);
  // The project is read after the request has been built, so the drop-down shows the state that
  // request left in FRequests.
  SelectProjectInComboBox();
  Send(post);
}

void TQVGisMapFrame::WarnNoLocation() {
  zin::MessageDialogRequest request;
  request.text = kGisNoLocationText;
  request.dlg_type = zin::TMsgDlgType::mtWarning;
  request.buttons = zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK};
  zin::InstalledDialogService().MessageDialog(request);
}

void TQVGisMapFrame::Locate(const std::string& level1_name, const std::string& geo_ids,
                            const std::string& location) {
  ReadOptions();
  const TQVGisPost post = FRequests.LocateRequest(level1_name, geo_ids, location, NewSessionGuid());
  SelectProjectInComboBox();
  // The post goes out even without geo ids, and the warning comes after it, so the map is already
  // loading when the message appears.
  Send(post);
  if (geo_ids.empty()) WarnNoLocation();
}

void TQVGisMapFrame::LocatePlot(TQVListQvPlot* plot) {
  if (plot == nullptr) return;
  TCEMPlt* row = plot->GetCemPlt();
  // A plot without a row is treated like one without geo ids: the request is still sent and the
  // user is warned.
  Locate(plot->GetLevelStr(1), row != nullptr ? row->GetGeoIDs() : std::string(),
         plot->GetLocationWithSpaces());
}

void TQVGisMapFrame::LocateGrave(TCEMGrave* grave) {
  if (grave == nullptr) return;
  Locate(grave->GetLevel1Str(), grave->GetGeoIDs(), grave->GetLocationWithSpaces());
}

void TQVGisMapFrame::ShowGraves(std::string& where, const IMapInfoPtr& map_info) {
  ShowGravesJoined(where, std::string(), map_info);
}

void TQVGisMapFrame::ShowGravesJoined(std::string& where, const std::string& join,
                                      const IMapInfoPtr& map_info) {
  if (!map_info) return;
  ReadOptions();
  // A condition that no row can meet gives an empty set of graves, so the request still goes out
  // but without geo ids. The parameter is a reference, so the caller's condition is overwritten as
  // well.
  if (!map_info->GetShowOnMap()) where = "1=0";
  const TQVGisGraves graves = GisGravesOf(FStore, where, join);
  const std::string& geo_ids = graves.GeoIds;
  Send(FRequests.GravesRequest(graves.Level1Name, geo_ids,
                               zin::ColorToHex(map_info->GetMarkerColor()), map_info->GetCaption(),
                               NewSessionGuid(), map_info->GetAddResultToCurrentMap()));
  // An empty result is worth a warning only if graves were meant to be shown; with the "1=0"
  // condition above it is expected.
  if (map_info->GetShowOnMap() && geo_ids.empty()) WarnNoLocation();
}

void TQVGisMapFrame::MapAreaResized(int, int) {
  // The sizes are not used: a resize just repeats the last post, and does nothing before there is
  // a project and a post to repeat.
  if (FRequests.Project().empty() || FRequests.Last().Url.empty()) return;
  Send(FRequests.Last());
}

void TQVGisMapFrame::RecordChanged(const std::string& level1_name, const std::string& geo_ids,
                                   const std::string& location) {
  // The answer from FRequests decides between locating this record and asking for the cemetery's
  // map; in the second case the geo ids and location are not used.
  if (FRequests.RecordChanged(level1_name)) {
    Locate(level1_name, geo_ids, location);
  } else {
    CemeteryRequest();
  }
}

void TQVGisMapFrame::ShowPlotMap(TQVListQvPlot* plot) {
  if (plot == nullptr) return;
  TCEMPlt* row = plot->GetCemPlt();
  RecordChanged(plot->GetLevelStr(1), row != nullptr ? row->GetGeoIDs() : std::string(),
                plot->GetLocationWithSpaces());
}

void TQVGisMapFrame::ShowGraveMap(TCEMGrave* grave) {
  if (grave == nullptr) return;
  RecordChanged(grave->GetLevel1Str(), grave->GetGeoIDs(), grave->GetLocationWithSpaces());
}

// The plot id is ignored; the call only resets the request state, and nothing is posted until a
// later call.
void TQVGisMapFrame::ShowMapOfPlotId(int) { FRequests.Reset(); }

void TQVGisMapFrame::ReloadMapOfPlotId(int) { FRequests.Reset(); }

void TQVGisMapFrame::cbCemeteryNameSelect() {
  // A negative index means that no entry is selected, so there is no name to ask for.
  if (FUi->cbCemeteryName->currentIndex() < 0) return;
  ReadOptions();
  const std::string level1_name = FUi->cbCemeteryName->currentData().toString().toStdString();
  if (const auto post = FRequests.CemeteryPicked(level1_name)) Send(*post);
}

void TQVGisMapFrame::actFullScreenExecute() {
  ReadOptions();
  TQVGisMapFullScreenForm form(this);
  // The window gets the current address and the body of the last post, so it repeats what the
  // frame last asked for. Without a configured address it gets an empty string.
  form.SetGISMapParameters(FRequests.IsConfigured() ? ToQ(FRequests.Address()) : QString(),
                           QByteArray::fromStdString(FRequests.Last().Body));
  form.exec();
}

}  // namespace cem

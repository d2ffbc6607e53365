/*
 * Runs the interactive map of one cemetery: it loads the map into a canvas, offers the tools
 * around it and passes picked graves on to its host. The constructor wires buttons and canvas
 * signals to the methods below, and LoadMap switches everything to another map code. A changed
 * selection normally leaves as a filter text through a callback, but in assign mode it waits until
 * Assign hands one geo id to the host. Updates of graves are queued and redrawn by a timer. Layer
 * transparency and window placement are saved when the form loses focus or closes.
 */
#include "cem/gis/map/QvEsriMapFrm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QRandomGenerator>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/gis/QVEsriMapUtilities.h"
#include "cem/gis/map/QVCemeteryMap.h"
#include "cem/gis/map/QVEsriPrintPreviewFrm.h"
#include "cem/gis/map/QVMapIdentify.h"
#include "cem/gis/map/QVMapIdentifyFrm.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMMapReads.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/qvEsriUserOptionsBusinessRules.h"
#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinFlowLayout.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"
#include "ui_QvEsriMapFrm.h"

namespace cem {

namespace {

constexpr const char* kEsriSection = "Esri";
// Serves as both width and height when the options hold no size yet.
constexpr int kDefaultFloatingSize = 500;

// LabelAttribute looks these up by the index of cmbAttribute, so their order must follow the items
// of that combo box.
constexpr const char* kLabelAttributes[] = {"QVBURIALDATE", "QVADDRESS", "QVGRAVETYPE",
                                            "QVOCCUPANT",   "QVOWNERS",  "QVSTATUS"};

}  // namespace

const char* TQvEsriMapForm::LabelAttribute(int index) {
  // The bound 6 is the length of the array and must change with it. An index of -1, which a combo
  // box without a current item gives, yields an empty name.
  return index >= 0 && index < 6 ? kLabelAttributes[index] : "";
}

TQvEsriMapForm::TQvEsriMapForm(TStorage& store, QWidget* parent)
    : QWidget(parent),
      FUi(std::make_unique<Ui::QvEsriMapForm>()),
      FStore(store),
      FEsriMapUtilities(std::make_unique<TQVEsriMapUtilities>(store)) {
  // Creates the child widgets. Canvas() and every FUi access below depend on it having run.
  FUi->setupUi(this);
  // The tool row wraps on a narrow screen instead of cutting its captions.
  zin::WrapRow(*FUi->ToolBar1);
  FUi->splMap->setStretchFactor(1, 1);
  FUi->splMap->setSizes({150, 750});
  // Index 1 is QVADDRESS, so graves are labelled by address until another choice is made or
  // restored.
  FUi->cmbAttribute->setCurrentIndex(1);
  FEsriMapUtilities->SetWarning([](const std::string& text) { zin::ShowWarningDialog(text); });
  tmrRedraw = new QTimer(this);
  tmrRedraw->setSingleShot(true);
  connect(tmrRedraw, &QTimer::timeout, this, [this] { DrainRedrawQueue(); });

  TQVMapCanvas& map = Canvas();
  connect(&map, &TQVMapCanvas::SelectionChanged, this, [this] { OnSelectionChanged(); });
  connect(&map, &TQVMapCanvas::ExtentChanged, this, [this] {
    // One area zoom returns to panning.
    if (CurrentTool() == mmZoomArea) QTimer::singleShot(0, this, [this] { SetCurrentTool(mmPan); });
    UpdateScale();
  });
  connect(&map, &TQVMapCanvas::ScaleChanged, this, [this] { UpdateScale(); });
  connect(FUi->btnMoveMap, &QToolButton::clicked, this, [this] { SetCurrentTool(mmPan); });
  connect(FUi->btnSelectArea, &QToolButton::clicked, this, [this] { SetCurrentTool(mmSelect); });
  connect(FUi->btnZoomArea, &QToolButton::clicked, this, [this] { SetCurrentTool(mmZoomArea); });
  connect(FUi->btnPoint, &QToolButton::clicked, this, [this] { SetCurrentTool(mmPoint); });
  connect(FUi->btnIdentify, &QToolButton::clicked, this, [this] { SetCurrentTool(mmIdentify); });
  FUi->btnIdentify->setVisible(zin::CanIdentifyOnMap());
  // The scale is a GIS user's figure, offered with the same right.
  FShowScale = zin::CanUseEsriServices();
  FUi->lbScale->setVisible(FShowScale);
  connect(&map, &TQVMapCanvas::IdentifyRequested, this,
          [this](const QPointF& scene_point) { IdentifyAt(scene_point); });
  connect(FUi->btnZoomIn, &QToolButton::clicked, this, [this] { Canvas().ZoomBy(1.5); });
  // The inverse of the 1.5 above, so zooming in and then out returns to the same scale.
  connect(FUi->btnZoomOut, &QToolButton::clicked, this, [this] { Canvas().ZoomBy(2.0 / 3); });
  connect(FUi->btnBestFit, &QToolButton::clicked, this, [this] { Canvas().ZoomToFull(1.05); });
  connect(FUi->btnFullSize, &QToolButton::clicked, this, [this] {
    // Graves at the reference scale: about thirty feet across the view.
    const QRectF view = Canvas().VisibleExtent();
    // With a reference scale of 60 the wanted width is 30 units: a view 120 units wide gives
    // ZoomBy(4), and one 15 wide gives ZoomBy(0.5). A view without width is left alone.
    const double wanted = FEsriMapUtilities->ReferenceScale() / 2;
    if (view.width() > 0) Canvas().ZoomBy(view.width() / wanted);
  });
  connect(FUi->btnZoomToSelected, &QToolButton::clicked, this, [this] {
    if (Canvas().Selection().empty()) {
      zin::ShowWarningDialog("Graves must be selected before using Zoom to Selection.");
      return;
    }
    Canvas().ZoomToSelection();
  });
  // Takes the graves in the visible part of the map, not those of the whole cemetery.
  connect(FUi->btnSelectAll, &QToolButton::clicked, this,
          [this] { Canvas().SelectInRect(Canvas().VisibleExtent()); });
  connect(FUi->btnClear, &QToolButton::clicked, this, [this] {
    Canvas().ClearSelection();
    SetCurrentTool(mmPan);
  });
  connect(FUi->btnAssign, &QToolButton::clicked, this, [this] { Assign(); });
  connect(FUi->btnEditSelected, &QToolButton::clicked, this, [this] {
    if (FOnEditPicked && !Canvas().Selection().empty()) {
      FOnEditPicked(MapCode(), GetFilterForSelectedItems(
                                   {Canvas().Selection().begin(), Canvas().Selection().end()}));
    }
  });
  // Started by the transparency bars. Each new start begins the wait again, so the layers are
  // redrawn once after the last movement.
  tmrRedraw2 = new QTimer(this);
  tmrRedraw2->setObjectName("tmrRedraw2");
  tmrRedraw2->setSingleShot(true);
  tmrRedraw2->setInterval(700);
  connect(tmrRedraw2, &QTimer::timeout, this, [this] {
    tmrRedraw2->stop();
    Canvas().RedrawLayers();
  });
  connect(FUi->btnTransparency, &QToolButton::clicked, this, [this] { ToggleTransparencyPanel(); });
  connect(FUi->btnLegend, &QToolButton::toggled, FUi->EsriTOC, &QWidget::setVisible);
  // The toggled signal drives the visibility of the list, so code that shows or hides the legend
  // sets the button and not the list.
  FUi->btnLegend->setChecked(true);
  // The activated signal comes only from a choice by the user. Code that sets the index must call
  // SetLabelAttribute itself, as LoadMap and RestoreWindowLocation do.
  connect(FUi->cmbAttribute, &QComboBox::activated, this,
          [this](int index) { SetLabelAttribute(index); });
  // Unlike activated, valueChanged also fires when code sets the value, which is why LoadMap
  // blocks it.
  connect(FUi->btnFontSize, &QSpinBox::valueChanged, this, [this](int size) {
    FEsriMapUtilities->SetRelFontSize(size);
    FEsriMapUtilities->UpdateLabelSize(Canvas());
  });
  connect(FUi->btnPrintMap, &QToolButton::clicked, this, [this] { PrintMap(); });
  connect(FUi->btnFullScreen, &QToolButton::clicked, this, [this] { ToggleDock(); });
  auto* export_text = new QAction("Export ESRI text file", this);
  export_text->setObjectName("actExportEsriText");
  connect(export_text, &QAction::triggered, this,
          zin::GuardedSlot([this] { actExportEsriTextExecute(); }));
  // With this policy a right click on the canvas lists the actions added to it.
  Canvas().setContextMenuPolicy(Qt::ActionsContextMenu);
  Canvas().addAction(export_text);
  SetCurrentTool(mmPan);
  UpdateActions();
}

TQvEsriMapForm::~TQvEsriMapForm() {
  // An exception that left a destructor would end the program, so a failed save is only traced.
  // The canvas still exists here, because QWidget deletes its children after this body has run.
  try {
    FEsriMapUtilities->SaveLayerTransparency(Canvas());
  } catch (const std::exception& e) {
    zin::DebugTraceException(e);
  }
}

TQVMapCanvas& TQvEsriMapForm::Canvas() const { return *FUi->EsriMap; }
const std::string& TQvEsriMapForm::MapCode() const { return FEsriMapUtilities->MapCode(); }
TMapMode TQvEsriMapForm::CurrentTool() const { return Canvas().Tool(); }

void TQvEsriMapForm::LoadMap(const std::string& code) {
  // Saved first, while the canvas and the utilities both still stand for the old map.
  FEsriMapUtilities->SaveLayerTransparency(Canvas());
  FEsriMapUtilities->SetMapCode(code);
  // The bars of an open panel carry layer indexes of the old map. Hiding it forces a rebuild the
  // next time it is opened.
  HideTransparencyPanel();
  FEsriMapUtilities->LoadMap(Canvas());
  {
    // Without the blocker, setting the spin box would run its handler and store the rounded number
    // as the font size: 2.6 would become 3.
    const QSignalBlocker block(FUi->btnFontSize);
    FUi->btnFontSize->setValue(static_cast<int>(std::lround(FEsriMapUtilities->RelFontSize())));
  }
  // Puts the current label choice on the newly loaded graves, as loading does not touch the combo
  // box.
  SetLabelAttribute(FUi->cmbAttribute->currentIndex());
  // The table of contents: the grave layer's status colours.
  FUi->EsriTOC->clear();
  FUi->EsriTOC->addItem(QString::fromStdString(FEsriMapUtilities->GraveLayerName()));
  const TQVStatusRenderer& renderer = FEsriMapUtilities->Renderer();
  auto add = [this](std::uint32_t rgb, const std::string& label) {
    QPixmap swatch(12, 12);
    swatch.fill(QColor::fromRgb(rgb));
    FUi->EsriTOC->addItem(new QListWidgetItem(QIcon(swatch), QString::fromStdString(label)));
  };
  // The list shows the classes in the renderer's order, with the default colour last.
  for (const TQVStatusClass& c : renderer.Classes) add(c.Color, c.Label);
  add(renderer.DefaultColor, renderer.DefaultLabel);
  Canvas().ZoomToFull(1.05);
  // What was identified on another map means nothing on this one.
  if (FIdentifyForm != nullptr) FIdentifyForm->ShowFeatures({});
  SetCurrentTool(mmPan);
  UpdateActions();
  UpdateScale();
}

void TQvEsriMapForm::IdentifyAt(const QPointF& scene_point) {
  if (!FEsriMapUtilities->Loaded()) return;
  // A few pixels of slack, so that a line or a point can be hit at all.
  const int pixels = std::max(1, Canvas().viewport()->width());
  // Three screen pixels in map units: a view 1000 units wide on 500 pixels gives a tolerance of 6.
  // The width is raised to at least 1 pixel above, so the division holds.
  const double tolerance = 3 * Canvas().VisibleExtent().width() / pixels;
  std::vector<TQVIdentifiedFeature> features;
  try {
    // The canvas draws y down; the map's own coordinates run up.
    features = IdentifyMapFeatures(FStore, MapCode(), scene_point.x(), -scene_point.y(), tolerance);
  } catch (const std::exception& e) {
    // The last point's features are not left to stand for this one.
    if (FIdentifyForm != nullptr) FIdentifyForm->ShowFeatures({});
    zin::ShowWarningDialog(std::string("The map features here cannot be read: ") + e.what());
    return;
  }
  // Made on first use and kept for later points; as a child of this form it is deleted with it.
  if (FIdentifyForm == nullptr) FIdentifyForm = new TQVMapIdentifyForm(this);
  FIdentifyForm->ShowFeatures(features);
  FIdentifyForm->show();
  FIdentifyForm->raise();
}

void TQvEsriMapForm::SetLabelAttribute(int index) {
  FEsriMapUtilities->SetLabel(Canvas(), LabelAttribute(index));
}

// Sets the canvas and the buttons together, so that exactly the button of the active tool is
// checked. Change the tool through here, or the two drift apart.
void TQvEsriMapForm::SetCurrentTool(TMapMode tool) {
  Canvas().SetTool(tool);
  FUi->btnMoveMap->setChecked(tool == mmPan);
  FUi->btnSelectArea->setChecked(tool == mmSelect);
  FUi->btnZoomArea->setChecked(tool == mmZoomArea);
  FUi->btnIdentify->setChecked(tool == mmIdentify);
  FUi->btnPoint->setChecked(tool == mmPoint);
}

// Derives the button states from the selection and FAssigning. Nothing watches FAssigning, so each
// method that changes it calls this afterwards. During an assignment the tools for selecting many
// graves are off and the Assign button appears.
void TQvEsriMapForm::UpdateActions() {
  FUi->btnEditSelected->setEnabled(!Canvas().Selection().empty() && !FAssigning);
  FUi->btnSelectArea->setEnabled(!FAssigning);
  FUi->btnSelectAll->setEnabled(!FAssigning);
  FUi->btnClear->setEnabled(!FAssigning);
  FUi->btnAssign->setVisible(FAssigning);
}

void TQvEsriMapForm::UpdateScale() {
  if (!FShowScale) return;
  const QRectF view = Canvas().VisibleExtent();
  const int pixels = Canvas().viewport()->width();
  // A view without width gives no meaningful scale, so the label is emptied.
  if (view.width() <= 0 || pixels <= 0) {
    FUi->lbScale->clear();
    return;
  }
  // Map units per screen inch against the reference scale's units per inch.
  const double units_per_inch = view.width() / pixels * Canvas().logicalDpiX();
  // With 600 units across 960 pixels at 96 dpi, an inch holds 60 units; a reference scale of 60
  // then gives 1:720.
  const double scale = units_per_inch / FEsriMapUtilities->ReferenceScale() * 60 * 12;
  FUi->lbScale->setText(QString("1:%1").arg(std::lround(scale)));
}

void TQvEsriMapForm::OnSelectionChanged() {
  // While assigning, a pick is only a candidate: the callback is not told, and Assign reads the
  // selection later.
  if (FAssigning) {
    UpdateActions();
    return;
  }
  const std::set<std::int32_t>& picked = Canvas().Selection();
  std::string filter;
  // When no filter can be made, the selection is cleared and the buttons updated before the error
  // passes on, so the map does not show a pick that the callback never received.
  try {
    filter = GetFilterForSelectedItems({picked.begin(), picked.end()});
  } catch (const rtl::Exception&) {
    Canvas().ClearSelection(false);
    UpdateActions();
    throw;
  }
  if (FOnGravesPicked) FOnGravesPicked(MapCode(), filter);
  UpdateActions();
}

// Starts from an empty selection, so that Assign can only take a grave picked from now on. The
// mode ends in Assign or CancelAssign.
void TQvEsriMapForm::StartAssign() {
  Canvas().ClearSelection(false);
  FAssigning = true;
  SetCurrentTool(mmPoint);
  UpdateActions();
}

void TQvEsriMapForm::CancelAssign() {
  Canvas().ClearSelection(false);
  FAssigning = false;
  UpdateActions();
}

void TQvEsriMapForm::Assign() {
  if (Canvas().Selection().empty()) return;
  // Both checks come before FAssigning is cleared, so after an error the form is still in assign
  // mode and another grave can be picked.
  if (FEsriMapUtilities->IDAttributeName().empty())
    throw rtl::Exception("GeoID attribute not found");
  // The set is sorted, so with several graves selected the lowest geo id is taken.
  const std::int32_t geo_id = *Canvas().Selection().begin();
  if (geo_id < 1) throw rtl::Exception("Selected grave has no Geo ID");
  // The mode is ended before the host is called, so the host finds the form in its normal state.
  FAssigning = false;
  UpdateActions();
  if (FMappingHost != nullptr) FMappingHost->AssignMapLocation(MapCode(), geo_id, -999, -999);
}

void TQvEsriMapForm::LocateGeoId(std::int32_t geo_id) {
  SetCurrentTool(mmPan);
  // Geo ids start at 1; zero or less stands for a grave without a place on the map.
  if (geo_id <= 0) {
    zin::ShowWarningDialog("Grave is not associated with a map location");
    return;
  }
  if (!Canvas().HasGrave(geo_id)) {
    zin::ShowWarningDialog("The map shape for this grave cannot be found within map (" +
                           FEsriMapUtilities->IDAttributeName() + " " + std::to_string(geo_id) +
                           ")");
    return;
  }
  Canvas().SetSelection({geo_id}, false);
  if (EsriUserOptions().ZoomToGrave()) {
    // With the option off, the view moves only when the grave is not wholly inside it, and then to
    // the full map.
    Canvas().ZoomToSelection();
  } else if (!Canvas().VisibleExtent().contains(Canvas().GraveExtent(geo_id))) {
    Canvas().ZoomToFull(1.05);
  }
  UpdateActions();
}

// Only the map id counts here; it is used as the geo id.
void TQvEsriMapForm::LocateAddingGrave(const std::string&, int map_id, int, int) {
  LocateGeoId(map_id);
}

void TQvEsriMapForm::LocateGrave(TCEMGrave* grave) {
  if (grave != nullptr) LocateGeoId(grave->GetPlotGeoID());
}

void TQvEsriMapForm::ShowGraves(std::string& where, const IMapInfoPtr& map_info) {
  ShowGravesJoined(where, "", map_info);
}

void TQvEsriMapForm::ShowGravesJoined(std::string& where, const std::string& join,
                                      const IMapInfoPtr& map_info) {
  // Without map info, or with showing turned off, the selection is cleared. Both branches end with
  // the full map in view.
  if (map_info && map_info->GetShowOnMap()) {
    // The where and join texts are the workspace's own filter, built by its
    // search criteria from literals.
    std::set<std::int32_t> ids;
    // Copies the current selection, so the new graves are added to it instead of replacing it.
    if (map_info->GetAddResultToCurrentMap()) ids = Canvas().Selection();
    TStorage& store = FStore;
    // An id that is already in the set is not added twice: {3, 5} merged with {5, 9} gives {3, 5,
    // 9}.
    ids.merge(ReadGeoIdsOfGraves(store, join, where));
    Canvas().SetSelection(ids, false);
  } else {
    Canvas().ClearSelection(false);
  }
  Canvas().ZoomToFull(1.05);
  UpdateActions();
}

std::string TQvEsriMapForm::CodeOfPlot(int plot_id) const {
  return ReadCemeteryOfGrave(FStore, plot_id);
}

void TQvEsriMapForm::ShowGraveMap(TCEMGrave* grave) {
  if (grave != nullptr && grave->GetCode() != MapCode()) LoadMap(grave->GetCode());
}

// Leaves the map alone when the plot has no cemetery code or its map is already shown.
// ReloadMapOfPlotId loads it again even then.
void TQvEsriMapForm::ShowMapOfPlotId(int plot_id) {
  const std::string code = CodeOfPlot(plot_id);
  if (!code.empty() && code != MapCode()) LoadMap(code);
}

void TQvEsriMapForm::ReloadMapOfPlotId(int plot_id) {
  const std::string code = CodeOfPlot(plot_id);
  if (!code.empty()) LoadMap(code);
}

void TQvEsriMapForm::HandlePlotUpdate(std::int32_t geo_id) {
  zin::DebugTrace("queue redraw GeoID " + std::to_string(geo_id));
  // The set drops repeated ids, and each call restarts the 50 ms wait, so a burst of updates to
  // one grave costs a single redraw.
  FQueuedGeoIds.insert(geo_id);
  tmrRedraw->start(50);
}

// Redraws the queued graves in order of geo id. An id is erased only after its redraw succeeded,
// so a failed one is still at the front when the timer tries again.
void TQvEsriMapForm::DrainRedrawQueue() {
  tmrRedraw->stop();
  while (!FQueuedGeoIds.empty()) {
    const std::int32_t geo_id = *FQueuedGeoIds.begin();
    zin::DebugTrace("redraw GeoID " + std::to_string(geo_id));
    try {
      FEsriMapUtilities->RefreshGrave(Canvas(), geo_id);
    } catch (const std::exception& e) {
      zin::DebugTraceException(e);
      // Counts failures in a row: the first three each set a retry and the fourth gives up. A
      // redraw that succeeds sets the count back to zero.
      if (++FRetryDrawCount > 3) {
        zin::DebugTrace("GeoID redraw error - retry limit reached.");
        return;
      }
      // Waits 200 to 499 ms, as bounded(300) gives 0 to 299.
      const int delay = 200 + static_cast<int>(QRandomGenerator::global()->bounded(300));
      zin::DebugTrace("GeoID redraw error - setting retry in " + std::to_string(delay));
      tmrRedraw->start(delay);
      return;
    }
    FQueuedGeoIds.erase(FQueuedGeoIds.begin());
    FRetryDrawCount = 0;
  }
}

// Writes the first grave-level layer to a file named after the map code, such as "ABC.txt" for
// code ABC, and returns its path. The result is empty when the map has no such layer.
std::string TQvEsriMapForm::ExportGraveLayer(const std::string& folder) {
  for (const TQVMapCemeteryLayerRef& layer : ReadCemeteryLayers(FStore, MapCode())) {
    if (!layer.GraveLevel) continue;
    const std::string file = QDir(QString::fromStdString(folder))
                                 .filePath(QString::fromStdString(MapCode() + ".txt"))
                                 .toStdString();
    DumpLayerToFile(layer, file);
    return file;
  }
  return {};
}

void TQvEsriMapForm::actExportEsriTextExecute() {
  bool has_grave_layer = false;
  // Looks for a grave layer before asking, so the user is not offered an export that would write
  // nothing.
  for (const TQVMapCemeteryLayerRef& layer : ReadCemeteryLayers(FStore, MapCode())) {
    has_grave_layer = has_grave_layer || layer.GraveLevel;
  }
  if (MapCode().empty() || !has_grave_layer) return;
  if (zin::ShowMessageDialog("Export grave layer to text? (this may take several minutes)",
                             zin::TMsgDlgType::mtConfirmation,
                             {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}) != zin::mrYes) {
    return;
  }
  std::string file;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt keeps override cursors on a stack, so each one set must be restored. The error path does
    // so before passing the error on, or the wait cursor would stay.
    try {
      file = ExportGraveLayer(zin::UserDataFolder());
    } catch (...) {
      QApplication::restoreOverrideCursor();
      throw;
    }
    QApplication::restoreOverrideCursor();
  }
  zin::ShowMessageDialog(file + " created", zin::TMsgDlgType::mtInformation,
                         {zin::TMsgDlgBtn::mbOK});
}

void TQvEsriMapForm::SaveWindowLocation() {
  zin::DebugTrace("SaveWindowLocation");
  const auto service = zin::UserINIOptionsService();
  if (!service) return;
  zin::TCustomIniFile& ini = service->GetINI();
  // The form is a window of its own only while it floats. When docked, its place is not written,
  // so the last floating place stays in the options.
  const bool floating = isWindow();
  ini.WriteBool(kEsriSection, "LastUsedDocked", !floating);
  if (floating) {
    const QRect place = geometry();
    ini.WriteInteger(kEsriSection, "LastUsedTop", place.top());
    ini.WriteInteger(kEsriSection, "LastUsedLeft", place.left());
    ini.WriteInteger(kEsriSection, "LastUsedHeight", place.height());
    ini.WriteInteger(kEsriSection, "LastUsedWidth", place.width());
    // The state as the options have always counted it: normal, minimised,
    // maximised.
    const Qt::WindowStates state = windowState();
    // Minimised wins when both flags are set. RestoreWindowLocation reads the same numbers back.
    const int ordinal = state & Qt::WindowMinimized ? 1 : state & Qt::WindowMaximized ? 2 : 0;
    ini.WriteInteger(kEsriSection, "LastUsedWinState", ordinal);
  }
  // Uses isHidden because isVisible would also be false when only a parent is hidden, and the
  // legend would then be stored as switched off.
  ini.WriteBool(kEsriSection, "LastTOCVis", !FUi->EsriTOC->isHidden());
  ini.WriteInteger(kEsriSection, "LastUsedAttr", FUi->cmbAttribute->currentIndex());
  ini.UpdateFile();
}

void TQvEsriMapForm::RestoreWindowLocation(int default_top, int default_left) {
  zin::DebugTrace("RestoreWindowLocation");
  const auto service = zin::UserINIOptionsService();
  if (!service) return;
  zin::TCustomIniFile& ini = service->GetINI();
  zin::DebugTrace("Before assign top/left " + std::to_string(y()) + "/" + std::to_string(x()));
  const int top = ini.ReadInteger(kEsriSection, "LastUsedTop", default_top);
  const int left = ini.ReadInteger(kEsriSection, "LastUsedLeft", default_left);
  const int height = ini.ReadInteger(kEsriSection, "LastUsedHeight", kDefaultFloatingSize);
  const int width = ini.ReadInteger(kEsriSection, "LastUsedWidth", kDefaultFloatingSize);
  // The position is set before the window state, so that a stored maximised or minimised state has
  // the last word.
  setGeometry(left, top, width, height);
  switch (ini.ReadInteger(kEsriSection, "LastUsedWinState", 0)) {
    case 1:
      setWindowState(Qt::WindowMinimized);
      break;
    case 2:
      setWindowState(Qt::WindowMaximized);
      break;
    default:
      setWindowState(Qt::WindowNoState);
      break;
  }
  zin::DebugTrace("After assign top/left " + std::to_string(y()) + "/" + std::to_string(x()));
  FUi->btnLegend->setChecked(ini.ReadBool(kEsriSection, "LastTOCVis", true));
  const int attribute = ini.ReadInteger(kEsriSection, "LastUsedAttr", 1);
  // A stored index beyond the combo box is ignored. With no map loaded only the index is set, and
  // LoadMap applies the label later.
  if (attribute >= 0 && attribute < FUi->cmbAttribute->count()) {
    FUi->cmbAttribute->setCurrentIndex(attribute);
    if (FEsriMapUtilities->Loaded()) SetLabelAttribute(attribute);
  }
}

void TQvEsriMapForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Acts only when a floating form has just lost the focus; a docked form is not a window and is
  // passed over.
  if (event->type() != QEvent::ActivationChange || !isWindow() || isActiveWindow()) return;
  try {
    FEsriMapUtilities->SaveLayerTransparency(Canvas());
    SaveWindowLocation();
  } catch (const std::exception& e) {
    // Losing the focus must not fail; the place is saved again at the next chance.
    zin::DebugTraceException(e);
  }
}

void TQvEsriMapForm::PrintMap() {
  TQVEsriPrintPreviewForm preview(FStore, this);
  preview.InitFromMapUtilities(*FEsriMapUtilities, Canvas(), FUi->EsriTOC->isVisible());
  // Runs modally, so the canvas and utilities given to the preview outlive it.
  preview.exec();
}

void TQvEsriMapForm::ToggleDock() {
  if (FMappingHost == nullptr) return;
  // The caption names the next action and so also records the state: "Dock" means the map is
  // floating now. Whatever docks the form must set it back to "Float", as closeEvent does.
  if (FUi->btnFullScreen->text() == "Dock") {
    FMappingHost->DockMap();
    FUi->btnFullScreen->setText("Float");
    FUi->btnFullScreen->setToolTip("Position map in a floating window");
  } else {
    FMappingHost->FloatMap();
    FUi->btnFullScreen->setText("Dock");
    FUi->btnFullScreen->setToolTip("Position map form inside Manage Graves workspace");
  }
  SetCurrentTool(CurrentTool());
}

void TQvEsriMapForm::closeEvent(QCloseEvent* event) {
  // A floating map is docked back, not destroyed.
  FEsriMapUtilities->SaveLayerTransparency(Canvas());
  if (isWindow() && FMappingHost != nullptr) {
    event->ignore();
    // Must come before the host is told: once docked, the form is no longer a window and its
    // floating place would not be written.
    SaveWindowLocation();
    FUi->btnFullScreen->setText("Float");
    FMappingHost->MapFormClosed();
    return;
  }
  // A docked form, or one without a host, closes in the ordinary way.
  QWidget::closeEvent(event);
}

void TQvEsriMapForm::HideTransparencyPanel() {
  FUi->pnlTransparency->hide();
  FUi->btnTransparency->setChecked(false);
}

// Closes an open panel; otherwise rebuilds the bars from the layers now on the canvas, so they fit
// the current map and its present transparencies.
void TQvEsriMapForm::ToggleTransparencyPanel() {
  if (!FUi->pnlTransparency->isHidden()) {
    HideTransparencyPanel();
    return;
  }
  // Deleting a widget also takes it out of its layout and ends its connections. The lists hold
  // plain pointers and are emptied right after.
  for (QSlider* bar : tbBaseArray) delete bar;
  for (QLabel* label : lbBaseLabels) delete label;
  tbBaseArray.clear();
  lbBaseLabels.clear();
  // The located-grave marker is no layer a person would fade, nor is a layer
  // its source could not give.
  std::vector<int> eligible;
  for (int i = 0; i < Canvas().LayerCount(); ++i) {
    if (Canvas().LayerName(i) != "KESTAL_GRAVEPOINT" && Canvas().LayerHasItems(i)) {
      eligible.push_back(i);
    }
  }
  // The click may have checked the button, so it is unchecked when there is no bar to show.
  if (eligible.empty()) {
    FUi->btnTransparency->setChecked(false);
    return;
  }
  const QSlider& bar_template = *FUi->tbBase;
  // Bars start at row 1 of the grid, while the object names count from 0: the first pair is
  // lbBaseLabel0 and tbBase0.
  int row = 1;
  for (const int layer : eligible) {
    const QString suffix = QString::number(row - 1);
    auto* label =
        new QLabel(QString::fromStdString(Canvas().LayerName(layer)), FUi->pnlTransparency);
    label->setObjectName("lbBaseLabel" + suffix);
    label->setFont(FUi->lbBaseLabel->font());
    auto* bar = new QSlider(bar_template.orientation(), FUi->pnlTransparency);
    bar->setObjectName("tbBase" + suffix);
    bar->setRange(bar_template.minimum(), bar_template.maximum());
    bar->setPageStep(bar_template.pageStep());
    bar->setTickPosition(bar_template.tickPosition());
    bar->setTickInterval(bar_template.tickInterval());
    bar->setMinimumWidth(bar_template.minimumWidth());
    bar->setProperty("LayerIndex", layer);
    // Set before the signal is connected, so that filling in the present value does not count as a
    // change and start a redraw.
    bar->setValue(Canvas().LayerTransparency(layer));
    connect(bar, &QSlider::valueChanged, this, [this, layer](int value) {
      // Dragging a bar redraws once, when the user pauses.
      Canvas().SetLayerTransparency(layer, value, false);
      tmrRedraw2->start(700);
    });
    FUi->lytTransparency->addWidget(label, row, 0);
    FUi->lytTransparency->addWidget(bar, row, 1);
    lbBaseLabels.push_back(label);
    tbBaseArray.push_back(bar);
    ++row;
  }
  // A grid layout keeps its row stretches after widgets are deleted. With three bars row 4 takes
  // the spare height; if five follow, that row holds a bar and must not stretch, so all rows are
  // reset first.
  for (int r = 0; r < FUi->lytTransparency->rowCount(); ++r)
    FUi->lytTransparency->setRowStretch(r, 0);
  FUi->lytTransparency->setRowStretch(row, 1);
  FUi->pnlTransparency->show();
  // The splitter keeps a pane that was hidden at no width: make room for the
  // bars out of the map's share.
  QList<int> sizes = FUi->splMap->sizes();
  const int panel = FUi->splMap->indexOf(FUi->pnlTransparency);
  const int map = FUi->splMap->indexOf(&Canvas());
  const int wanted = FUi->pnlTransparency->sizeHint().width();
  // With the map at 750, the panel at 0 and 200 wanted, the map shrinks to 550 and the panel gets
  // 200. The map's share never goes below zero.
  if (panel >= 0 && map >= 0 && sizes.value(panel) < wanted) {
    sizes[map] = std::max(0, sizes[map] - (wanted - sizes[panel]));
    sizes[panel] = wanted;
    FUi->splMap->setSizes(sizes);
  }
  FUi->btnTransparency->setChecked(true);
}

// Builds the form behind a plain QWidget, so callers need not know its class. The parent owns the
// result, or the caller when there is none. The form is given the host's address, so the host must
// outlive it. The callback receives the map code and the filter of the picked graves.
QWidget* CreateQvEsriMapView(
    TStorage& store, QWidget* parent, IMappingHost& host,
    std::function<void(const std::string&, const std::string&)> on_picked) {
  auto* form = new TQvEsriMapForm(store, parent);
  form->SetMappingHost(&host);
  form->SetOnGravesPicked(std::move(on_picked));
  return form;
}

}  // namespace cem

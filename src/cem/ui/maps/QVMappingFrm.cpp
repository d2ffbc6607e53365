/*
 * Shows a cemetery's scanned map, draws grave markers on it and turns mouse work on it into
 * selections, picks and loads at the host. TQVMapView paints the bitmap and sends the mouse, in
 * bitmap pixels, to the frame, which reacts by FSelectMode (the chosen tool) and FImageMode (what
 * the pointer is over). Drawing goes into FMapBitmap, while FOriginalMap stays unmarked, so
 * RestoreMap removes markers by copying it back. FGravePoints has to match what is drawn, because
 * hit tests read it. Rows and setups come through IQVMappingData, and a map must be chosen before
 * anything can be drawn.
 */
#include "cem/ui/maps/QVMappingFrm.h"

#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/CemcfStore.h"
#include "cem/ddl/CemmapStore.h"
#include "cem/ddl/QvListCemplotStore.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/search/QVMGWSearchCriteria.h"
#include "cem/ui/filters/QVGravesFilterFrm.h"
#include "cem/ui/maps/QVDrawingTool.h"
#include "cem/ui/maps/QVMappingDialogs.h"
#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinImageFullScreenFrm.h"
#include "commons/ui/ZinLockWindow.h"
#include "rtl/SysUtils.h"
#include "ui_QVMappingFrm.h"

namespace cem {

// The map bitmap at the frame's scale, drawn pixel for pixel (no smoothing),
// which hands the mouse to the frame in bitmap pixels.
class TQVMapView : public QWidget {
 public:
  TQVMapView(TQVMappingFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame) {
    setObjectName("img32");
    // Without tracking, moves would arrive only while a button is held, and the frame needs them
    // for the coordinates, the grave under the pointer and the hover timer.
    setMouseTracking(true);
  }

  // Keeps only the pointer, so the image must outlive the view. Call it again after the image is
  // replaced, since the widget's size is worked out here and not while painting.
  void SetBitmap(const QImage* bitmap) {
    bitmap_ = bitmap;
    Resize();
  }
  double Scale() const { return scale_; }
  void SetScale(double scale) {
    scale_ = scale;
    Resize();
  }
  void Resize() {
    // A missing or null bitmap makes the widget 0 by 0. Otherwise fractions are dropped: 333
    // pixels at scale 0.5 give 166.
    const QSize size = bitmap_ != nullptr && !bitmap_->isNull()
                           ? QSize(static_cast<int>(bitmap_->width() * scale_),
                                   static_cast<int>(bitmap_->height() * scale_))
                           : QSize(0, 0);
    resize(size);
    update();
  }
  // The inverse of the scaling in paintEvent: at scale 2, widget position 301 is bitmap pixel 150.
  // The scale must not be 0, which ZoomOut sees to for its own steps.
  QPoint ToBitmap(const QPointF& pos) const {
    return {static_cast<int>(pos.x() / scale_), static_cast<int>(pos.y() / scale_)};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (bitmap_ == nullptr || bitmap_->isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.scale(scale_, scale_);
    painter.drawImage(0, 0, *bitmap_);
  }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint p = ToBitmap(e->position());
    frame_.MapMouseDown(p.x(), p.y(), e->button() == Qt::LeftButton);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint p = ToBitmap(e->position());
    // A move event has no button of its own, so the held buttons are asked instead of button().
    frame_.MapMouseMove(p.x(), p.y(), (e->buttons() & Qt::LeftButton) != 0);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint p = ToBitmap(e->position());
    frame_.MapMouseUp(p.x(), p.y());
  }

 private:
  TQVMappingFrame& frame_;
  const QImage* bitmap_ = nullptr;
  double scale_ = 1;
};

namespace {

// Counted in bitmap pixels and inclusive, so a grave's target grows on screen with the zoom: 5
// pixels are 10 screen pixels at scale 2.
constexpr int kHitDistance = 5;
// The most height the map view asks for: the expanded map roll-out of the
// graves workspace (364) less its header (22).
constexpr int kMostMapViewHeight = 342;

std::string Trim(const std::string& text) { return rtl::Trim(text); }

// Stored names may carry "\" as their separator.
QString DiskName(const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  return QString::fromStdString(path);
}

// Flattens a plot row into the frame's own point. The five levels keep their order, as they are
// later passed one by one to SelectGraveByLevels and paired with the cemetery's level names.
TGravePoint PointOfRow(const TQVListQvPlot& row) {
  TGravePoint point;
  point.X = row.GetXcoordinate();
  point.Y = row.GetYcoordinate();
  point.code = row.GetCode();
  point.occnames = row.GetOccnames();
  point.levels = {row.GetLevel1(), row.GetLevelStrUnP(2), row.GetLevelStrUnP(3),
                  row.GetLevelStrUnP(4), row.GetLevelStrUnP(5)};
  point.location = row.GetQvLocation();
  return point;
}

// Reads the frame's data from the database. It holds a reference to the store, which must
// therefore outlive this object and every frame sharing it.
class StoreData : public IQVMappingData {
 public:
  explicit StoreData(TStorage& store) : store_(store) {}

  TStorage* FilterStore() override { return &store_; }

  std::vector<TMapFileInfo> Maps() override {
    std::vector<TMapFileInfo> maps;
    TCemmap* rows =
        TCemmap_ByCreateSQL(store_, " from CEMMAP where MAPCODE <> 0 order by MAPCEMCODE, MAPCODE");
    for (int i = 0; rows != nullptr && i < rows->Count(); ++i) {
      const auto* row = rows->GetItem(i);
      maps.push_back(
          {row->GetMapcemcode(), row->GetMapcode(), row->GetMaptitle(), row->GetMapfilename()});
    }
    return maps;
  }
  std::optional<TQVMapCemeterySetup> CemeterySetup(const std::string& cem_code) override {
    const TCustomCemcf* row = TCustomCemcf_ByPK(store_, cem_code);
    if (row == nullptr) return std::nullopt;
    return TQVMapCemeterySetup{row->GetMaptitle(),
                               {row->GetLevel1name(), row->GetLevel2name(), row->GetLevel3name(),
                                row->GetLevel4name(), row->GetLevel5name()}};
  }
  std::vector<TGravePoint> Graves(const std::string& where, const std::string& join) override {
    // Without a join the page reader is used with the largest 32-bit count as its page size, so
    // that one page holds all rows. With a join the statement is put together here, and the where
    // text must then not be empty.
    TQvListCemplot* rows = join.empty()
                               ? TQvListCemplot_ByCreateFirstPage(store_, 2147483647, where, "")
                               : TQvListCemplot_ByCreateSQL(
                                     store_, " from qv_list_cemplot " + join + " where " + where);
    std::vector<TGravePoint> points;
    for (int i = 0; rows != nullptr && i < rows->Count(); ++i) {
      // Rows that RuleRow cannot give as a TQVListQvPlot are skipped, so fewer points than rows
      // may come back.
      if (const auto* row = RuleRow<TQVListQvPlot>(rows->Items(i)))
        points.push_back(PointOfRow(*row));
    }
    return points;
  }
  std::optional<TGravePoint> GraveOfPlotId(int plot_id) override {
    const TQVListQvPlot* row = TQVListQvPlot::FindByPlotID(store_, plot_id);
    if (row == nullptr) return std::nullopt;
    return PointOfRow(*row);
  }

 private:
  TStorage& store_;
};

}  // namespace

std::shared_ptr<IQVMappingData> StoreMappingData(TStorage& store) {
  return std::make_shared<StoreData>(store);
}

// Points.

std::string TGravePoint::Hint() const {
  std::string hint = location;
  // The occupants' line is added only when there is something other than blanks to show.
  if (!Trim(occnames).empty()) hint += "\nOccupants: " + occnames;
  return hint;
}

// Labels each level with the cemetery's own name for it and skips levels without a name; without a
// setup the plain location is used. With the names "", "Section", "", "Lot", "" and levels A to E
// the text is "Cemetery: A  Section: B  Lot: D".
std::string TGravePoint::MarkerLocation(const std::optional<TQVMapCemeterySetup>& setup) const {
  if (!setup) return "Location: " + location;
  std::string text = "Cemetery: " + levels[0];
  for (std::size_t n = 1; n < 5; ++n) {
    if (!setup->LevelNames[n].empty()) text += "  " + setup->LevelNames[n] + ": " + levels[n];
  }
  return text;
}

// Finds the first point, in the order added, whose square of 5 pixels each way holds the position:
// a grave at 100,50 is hit from 105,45 but not from 106,50. The pointer leads into the list, so
// copy the point before the list is changed or cleared.
const TGravePoint* TGravePointList::ItemAtXY(int x, int y) const {
  for (const TGravePoint& point : FItems) {
    if (std::abs(point.X - x) <= kHitDistance && std::abs(point.Y - y) <= kHitDistance) {
      return &point;
    }
  }
  return nullptr;
}

// The frame.

TQVMappingFrame::TQVMappingFrame(QWidget* parent, std::shared_ptr<IQVMappingData> data)
    : QWidget(parent),
      FUi(std::make_unique<Ui::QVMappingFrame>()),
      FData(std::move(data)),
      FDrawingTool(std::make_unique<TQVDrawingTool>()),
      FSearchCriteria(std::make_unique<TQVMGWSearchCriteria>()) {
  // Must come first, as the rest of the constructor reaches into the widgets it creates.
  FUi->setupUi(this);
  img32 = new TQVMapView(*this, FUi->scrMap);
  FUi->scrMap->setWidget(img32);
  img32->SetBitmap(&FMapBitmap);
  MouseHoverTimer = new QTimer(this);
  MouseHoverTimer->setObjectName("MouseHoverTimer");
  MouseHoverTimer->setInterval(250);
  // Single shot and restarted by each mouse move that changes the bitmap pixel, so it fires once
  // the pointer has rested for 250 ms.
  MouseHoverTimer->setSingleShot(true);
  connect(MouseHoverTimer, &QTimer::timeout, this, [this] { HoverTimerFired(); });
  connect(FUi->btnZoomIn, &QToolButton::clicked, this, [this] { ZoomIn(); });
  connect(FUi->btnZoomOut, &QToolButton::clicked, this, [this] { ZoomOut(); });
  connect(FUi->btnFullSize, &QToolButton::clicked, this, [this] { FullSize(); });
  connect(FUi->btnBestFit, &QToolButton::clicked, this, [this] { BestFit(); });
  connect(FUi->btnSelectAll, &QToolButton::clicked, this, [this] { SelectAll(); });
  connect(FUi->btnSelectArea, &QToolButton::clicked, this, [this] { SelectRange(); });
  connect(FUi->btnMoveMap, &QToolButton::clicked, this, [this] { MoveMap(); });
  connect(FUi->btnAssign, &QToolButton::clicked, this,
          [this] { FSelectMode = TSelectMode::smSelectAll; });
  connect(FUi->btnClear, &QToolButton::clicked, this, [this] { ClearLocations(); });
  connect(FUi->btnSelectMap, &QToolButton::clicked, this, [this] { ChangeMap(); });
  connect(FUi->btnPrint, &QToolButton::clicked, this, [this] { PrintMap(); });
  // The activated signal comes from the user's choice only. Setting the index from code, as
  // ChooseMap does, does not emit it and so cannot lead back here.
  connect(FUi->cmbMaps, qOverload<int>(&QComboBox::activated), this, [this] { MapComboLeft(); });
  connect(FUi->cmbMaps->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    // Leaving the box with its text unchanged must not choose the map again, so the text is
    // compared with the title last chosen.
    if (FUi->cmbMaps->currentText().toStdString() != FcmbMapsOnEnterValue) MapComboLeft();
  });
  const auto close_hint = [this] { HideHint(); };
  // A balloon stands at a screen position and would point to the wrong place once the map scrolls
  // beneath it.
  connect(FUi->scrMap->horizontalScrollBar(), &QScrollBar::valueChanged, this, close_hint);
  connect(FUi->scrMap->verticalScrollBar(), &QScrollBar::valueChanged, this, close_hint);
  connect(FUi->btnQuery, &QToolButton::clicked, this, zin::GuardedSlot([this] { Query(); }));
  connect(FUi->btnFullScreen, &QToolButton::clicked, this,
          zin::GuardedSlot([this] { FullScreen(); }));
  // Stays off until SetAssigningMapPoint(true) turns it on.
  FUi->btnAssign->setEnabled(false);
  auto* mnuTest = new QMenu(this);
  mnuTest->setObjectName("mnuTest");
  QAction* restore = mnuTest->addAction("Restore Map");
  restore->setObjectName("actRestoreMap");
  connect(restore, &QAction::triggered, this, [this] { RestoreMap(); });
  img32->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(img32, &QWidget::customContextMenuRequested, this,
          [this, mnuTest](const QPoint& pos) { mnuTest->popup(img32->mapToGlobal(pos)); });
  // The map list is read once, here, and the lookups below search this copy and not the store.
  FMaps = FData->Maps();
  SetMapPresent(false);
  UpdateToolButtons();
}

TQVMappingFrame::~TQVMappingFrame() = default;

double TQVMappingFrame::Scale() const { return img32->Scale(); }

const QImage& TQVMappingFrame::MapBitmap() const { return FMapBitmap; }

std::string TQVMappingFrame::MessageText() const {
  // isHidden tells whether the memo itself was hidden, even while the frame is not yet on screen;
  // isVisible would then be false for a shown message too.
  return FUi->memoMsg->isHidden() ? std::string() : FUi->memoMsg->toPlainText().toStdString();
}

void TQVMappingFrame::HideHint() { QToolTip::hideText(); }

void TQVMappingFrame::ShowBalloon(const QPoint& global_pos, const std::string& text, int msecs) {
  // With msecs at -1, Qt works out the display time from the length of the text.
  QToolTip::showText(global_pos, QString::fromStdString(text), img32, QRect(), msecs);
}

// Maps.

int TQVMappingFrame::MapCodeOfTitle(const std::string& cem_code, const std::string& title) const {
  // Compares both cemetery and title with regard to case and returns -1 when no map has them.
  for (const TMapFileInfo& map : FMaps) {
    if (map.MapCemCode == cem_code && map.MapTitle == title) return map.MapCode;
  }
  return -1;
}

// Lists the titles of one cemetery's maps, ignoring case in its code. It does more than fill the
// box: for a cemetery other than the current one it also loads the default map, so a caller
// wanting a certain map calls ChooseMap afterwards.
void TQVMappingFrame::FillMapCombo(const std::string& cem_code) {
  FUi->cmbMaps->clear();
  for (const TMapFileInfo& map : FMaps) {
    if (rtl::UpperCase(map.MapCemCode) == rtl::UpperCase(cem_code)) {
      FUi->cmbMaps->addItem(QString::fromStdString(map.MapTitle), map.MapCode);
    }
  }
  if (FCemeteryCode != cem_code) ChooseDefaultMap(cem_code);
}

void TQVMappingFrame::ChooseMap(const std::string& cem_code, int map_code) {
  // An unchanged pair skips the load and keeps the markers on the bitmap. Storing the pair before
  // the lookup also ends the calls between this method and ChooseDefaultMap. With FLastMapAssigned
  // 7 and no such map, code 7 is stored, the default asks for 7 again, and the second call finds
  // nothing changed and returns.
  if (cem_code != FCemeteryCode || map_code != FMapCode) {
    FCemeteryCode = cem_code;
    FMapCode = map_code;
    const auto found = std::find_if(FMaps.begin(), FMaps.end(), [&](const TMapFileInfo& map) {
      return map.MapCemCode == cem_code && map.MapCode == map_code;
    });
    if (found == FMaps.end()) {
      ChooseDefaultMap(cem_code);
      return;
    }
    LoadMapFile(found->Mapfilename);
  }
  // Brings the box in line with the map, by title. It finds an entry only when the box was filled
  // for this cemetery, and it updates the remembered text so that leaving the box does not count
  // as a change.
  for (int i = 0; i < FUi->cmbMaps->count(); ++i) {
    const auto found = std::find_if(FMaps.begin(), FMaps.end(), [&](const TMapFileInfo& map) {
      return map.MapCemCode == FCemeteryCode && map.MapCode == FMapCode;
    });
    if (found != FMaps.end() && FUi->cmbMaps->itemText(i).toStdString() == found->MapTitle) {
      FUi->cmbMaps->setCurrentIndex(i);
      FcmbMapsOnEnterValue = found->MapTitle;
    }
  }
  UpdateToolButtons();
}

void TQVMappingFrame::ChooseDefaultMap(const std::string& cem_code) {
  // Tries in turn: a cemetery without a setup title gets a message and no map; then the map last
  // chosen in the box; then the map with the setup's title; then the first map of the list.
  const std::optional<TQVMapCemeterySetup> setup = FData->CemeterySetup(cem_code);
  if (!setup || Trim(setup->MapTitle).empty()) {
    FCemeteryCode = cem_code;
    FMapCode = 0;
    ClearView();
    SetMapPresent(false);
    ShowMessage("There is no map setup for this cemetery.",
                "Cemetery Setup can be used to assign a map to this cemetery.");
    UpdateToolButtons();
    return;
  }
  // The user's last choice wins over the cemetery's setup. It may be a code this cemetery does not
  // have, and ChooseMap copes with that.
  if (FLastMapAssigned != 0) {
    ChooseMap(cem_code, FLastMapAssigned);
    return;
  }
  for (const TMapFileInfo& map : FMaps) {
    if (map.MapCemCode == cem_code && map.MapTitle == setup->MapTitle) {
      ChooseMap(cem_code, map.MapCode);
      return;
    }
  }
  // This map may belong to another cemetery, and FCemeteryCode then changes to that one.
  if (!FMaps.empty()) ChooseMap(FMaps.front().MapCemCode, FMaps.front().MapCode);
}

void TQVMappingFrame::ChooseMapByTitle(const std::string& title) {
  for (const TMapFileInfo& map : FMaps) {
    if (rtl::UpperCase(map.MapTitle) == rtl::UpperCase(title)) {
      // Set before the map is chosen so that the box's editingFinished handler sees the new title
      // as already dealt with. A title not in the list changes nothing.
      FcmbMapsOnEnterValue = title;
      ChooseMap(map.MapCemCode, map.MapCode);
      return;
    }
  }
}

void TQVMappingFrame::MapComboLeft() {
  const std::string text = FUi->cmbMaps->currentText().toStdString();
  FLastMapAssigned = MapCodeOfTitle(FCemeteryCode, text);
  // The box can be typed in, so text that is no entry is refused with an exception before a map is
  // chosen.
  if (FUi->cmbMaps->findText(QString::fromStdString(text), Qt::MatchExactly) < 0) {
    throw zin::rules::EValidationException("Please choose a map from the list");
  }
  ChooseMapByTitle(text);
}

void TQVMappingFrame::ChangeMap() {
  TQVMappingOpenMapDialogForm dialog(this, FData);
  // The dialog needs the cemetery first, because the map code is looked up among that cemetery's
  // maps.
  dialog.SetCemeteryCode(FCemeteryCode);
  dialog.SetMapCode(FMapCode);
  if (dialog.exec() != QDialog::Accepted) return;
  ChooseMapByTitle(dialog.MapName());
}

void TQVMappingFrame::LoadMapFile(const std::string& file_name) {
  // Ends in one of three ways: the map is shown, the file exists but cannot be read, or the file
  // is missing or unnamed. Both failures empty the view, switch the buttons off and show a message
  // in place of the map.
  QImage image;
  const QString disk_name = DiskName(file_name);
  if (!disk_name.isEmpty() && QFileInfo::exists(disk_name)) {
    if (!image.load(disk_name)) {
      // A picture the readers refuse, or one too large for memory.
      ClearView();
      SetMapPresent(false);
      ShowMessage("The file selected " + file_name +
                      ", is too large to load.  There is not enough memory available to show "
                      "the file.",
                  "Please use Cemetery Setup to choose a different file for this map.");
      return;
    }
    FUi->memoMsg->hide();
    FUi->scrMap->show();
    // The view asks for the whole height of a small map (a scanned plan is
    // often only a few hundred pixels high) and at most the roll-out's, so
    // that the layout around it never squeezes the map to a strip.
    const int frame = 2 * FUi->scrMap->frameWidth();
    const int scroll_bar = FUi->scrMap->horizontalScrollBar()->sizeHint().height();
    // With 2 pixels of frame and a 16 pixel scroll bar, a map 200 high asks for 218, while one 900
    // high is held to 342.
    FUi->scrMap->setMinimumHeight(
        std::min(image.height() + frame + scroll_bar, kMostMapViewHeight));
    // Scans are often stored with a palette, and QPainter cannot draw on 8-bit indexed images;
    // 32-bit colour lets the markers be painted straight onto the bitmap.
    FOriginalMap = image.convertToFormat(QImage::Format_RGB32);
    // The two images share their pixels until the first drawing, when QImage gives the bitmap its
    // own copy, so the original stays unmarked.
    FMapBitmap = FOriginalMap;
    FDrawingTool->SetCanvas(&FMapBitmap);
    img32->SetBitmap(&FMapBitmap);
    SetMapPresent(true);
    return;
  }
  ClearView();
  SetMapPresent(false);
  ShowMessage("File for map was not found: " + file_name,
              "Please use Cemetery Setup to change the file name for this map.");
}

void TQVMappingFrame::ClearView() {
  // Leaves the frame without a map. The null canvas is what the drawing code tests before it
  // paints, so it must go along with the emptied bitmap. The caller still has to call
  // SetMapPresent(false) and ShowMessage.
  FUi->scrMap->setMinimumHeight(0);
  FOriginalMap = QImage();
  FMapBitmap = QImage();
  FDrawingTool->SetCanvas(nullptr);
  FGravePoints.Clear();
  FLocateGrave.reset();
  img32->SetBitmap(&FMapBitmap);
}

void TQVMappingFrame::ShowMessage(const std::string& line1, const std::string& line2) {
  // Message and map take turns on the same place. UpdateToolButtons reads whether the memo is
  // hidden, so it belongs after this call.
  FUi->memoMsg->setPlainText(QString::fromStdString(line1 + "\n" + line2));
  FUi->memoMsg->show();
  FUi->scrMap->hide();
}

void TQVMappingFrame::SetMapPresent(bool present) {
  // Records whether a map is loaded, which zooming, panning and printing check first. The Query
  // button is not in this list, while Full Screen is only in this one, so UpdateToolButtons does
  // not replace this method.
  FMapFileExists = present;
  for (QToolButton* button :
       {FUi->btnSelectAll, FUi->btnSelectArea, FUi->btnZoomIn, FUi->btnZoomOut, FUi->btnBestFit,
        FUi->btnFullSize, FUi->btnClear, FUi->btnPrint, FUi->btnFullScreen}) {
    button->setEnabled(present);
  }
}

void TQVMappingFrame::UpdateToolButtons() {
  // Query, Clear and Print are also off during an assignment: each would redraw the map or open a
  // dialog in the middle of a pick.
  const bool usable = FUi->memoMsg->isHidden() && FMapFileExists;
  for (QToolButton* button :
       {FUi->btnSelectAll, FUi->btnSelectArea, FUi->btnZoomIn, FUi->btnZoomOut, FUi->btnBestFit,
        FUi->btnFullSize, FUi->btnQuery, FUi->btnClear, FUi->btnPrint}) {
    button->setEnabled(usable &&
                       !(FAssigning && (button == FUi->btnQuery || button == FUi->btnClear ||
                                        button == FUi->btnPrint)));
  }
}

void TQVMappingFrame::RestoreMap() {
  // Wipes everything drawn by taking a fresh copy of the original, and drops the points with it so
  // that no invisible grave can be hit. FLocateGrave is lost as well: callers that still need it
  // copy it first or set it afterwards.
  FMapBitmap = FOriginalMap;
  FDrawingTool->SetCanvas(FMapBitmap.isNull() ? nullptr : &FMapBitmap);
  img32->SetBitmap(&FMapBitmap);
  FGravePoints.Clear();
  FLocateGrave.reset();
  img32->update();
}

// Modes.

void TQVMappingFrame::SetImageMode(TImageMode mode) {
  FImageMode = mode;
  switch (mode) {
    case TImageMode::imDefault:
      img32->setCursor(Qt::ArrowCursor);
      break;
    case TImageMode::imAssign:
      img32->setCursor(Qt::CrossCursor);
      break;
    case TImageMode::imOverPlot:
      // While a pin is drawn, a click on a grave loads nothing, so the hand cursor that promises a
      // click is not shown.
      if (!FDrawingTool->PinDrawn()) img32->setCursor(Qt::PointingHandCursor);
      break;
  }
}

void TQVMappingFrame::StartAssign(const std::string& cem_code, int map_code) {
  // Prepares for one click that gives a grave its position. FAssigning is set before
  // UpdateToolButtons, which reads it, and the map is cleaned only after it has been chosen. A map
  // code of 0 or less means the cemetery's default map.
  FAssigning = true;
  FillMapCombo(cem_code);
  if (map_code > 0) {
    ChooseMap(cem_code, map_code);
  } else {
    ChooseDefaultMap(cem_code);
  }
  RestoreMap();
  SetImageMode(TImageMode::imAssign);
  UpdateToolButtons();
  FUi->lblStatus2->setText("Click on map to assign x,y coordinates");
}

void TQVMappingFrame::LeaveAssign() {
  // Undoes StartAssign, and also serves as a general reset to a clean map outside an assignment.
  // FAssigning must be false before UpdateToolButtons, or Query, Clear and Print would stay off.
  RestoreMap();
  SetImageMode(TImageMode::imDefault);
  FAssigning = false;
  UpdateToolButtons();
  FUi->lblStatus2->clear();
}

void TQVMappingFrame::AssignPlot(TQVListQvPlot* plot) {
  if (plot != nullptr) StartAssign(plot->GetCode(), plot->GetMapcode());
}

void TQVMappingFrame::AssignGrave(TCEMGrave* grave) {
  if (grave != nullptr) StartAssign(grave->GetCode(), grave->GetMapcode());
}

// A grave still being added has no map yet; -1 leads to the default one.
void TQVMappingFrame::AssignAddingGrave(const std::string& cem_code) { StartAssign(cem_code, -1); }

void TQVMappingFrame::CancelAssign() { LeaveAssign(); }

void TQVMappingFrame::SetAssigningMapPoint(bool value) {
  FAssigningMapPoint = value;
  if (value) {
    FUi->btnAssign->setEnabled(true);
    FUi->btnAssign->setChecked(true);
    // In this mode a press neither pans nor starts a selection, so press and release together are
    // simply the pick.
    FSelectMode = TSelectMode::smSelectAll;
  } else {
    FUi->btnMoveMap->setChecked(true);
    FUi->btnAssign->setEnabled(false);
    MoveMap();
  }
}

void TQVMappingFrame::SelectAll() {
  // No mouse handler tests for smSelectAll, so after this a drag on the map neither pans nor
  // selects.
  if (!FMapFileExists) return;
  if (FDrawingTool->Canvas() != nullptr) FDrawingTool->DrawSelectionRange();
  FDrawingTool->ClearSelectionRange();
  FSelectMode = TSelectMode::smSelectAll;
  img32->update();
}

// Only arms the tool: the next press on the map fixes the origin, and the mode goes on to
// smSelecting.
void TQVMappingFrame::SelectRange() { FSelectMode = TSelectMode::smStartSelect; }

void TQVMappingFrame::MoveMap() {
  if (!FMapFileExists) return;
  if (FDrawingTool->Canvas() != nullptr) FDrawingTool->DrawSelectionRange();
  FDrawingTool->ClearSelectionRange();
  FSelectMode = TSelectMode::smMoveMap;
  img32->update();
}

void TQVMappingFrame::ClearLocations() {
  RestoreMap();
  FDrawingTool->ClearSelectionRange();
  img32->update();
}

// Locating.

void TQVMappingFrame::CenterOn(int x, int y) {
  const double scale = Scale();
  // Margins of half the viewport force the point into the middle, as far as the scroll bars reach.
  // In a viewport of 400 by 300, point 500,300 at scale 0.5 lies at 250,150 on the widget and
  // scrolls the map to 50,0.
  FUi->scrMap->ensureVisible(static_cast<int>(x * scale), static_cast<int>(y * scale),
                             FUi->scrMap->viewport()->width() / 2,
                             FUi->scrMap->viewport()->height() / 2);
}

void TQVMappingFrame::LocatePoint(const std::string& cem_code, int map_code, int x, int y) {
  // Old markers go first, because ChooseMap leaves the bitmap alone when the map is already shown.
  // This also empties FGravePoints and FLocateGrave, so callers set those afterwards. Without a
  // map there is no canvas and no pin.
  RestoreMap();
  ChooseMap(cem_code, map_code);
  FDrawingTool->ClearSelectionRange();
  if (FDrawingTool->Canvas() != nullptr) {
    FDrawingTool->DrawLocateMarker(x, y, Scale(), Scale());
  }
  img32->update();
  CenterOn(x, y);
}

void TQVMappingFrame::LocateAddingGrave(const std::string& cem_code, int map_id, int x, int y) {
  LocatePoint(cem_code, map_id, x, y);
}

void TQVMappingFrame::LocatePlot(TQVListQvPlot* plot) {
  if (plot == nullptr) return;
  LocatePoint(plot->GetCode(), plot->GetMapcode(), plot->GetXcoordinate(), plot->GetYcoordinate());
}

void TQVMappingFrame::LocateGrave(TCEMGrave* grave) {
  if (grave == nullptr) return;
  // Everything is gathered before LocatePoint runs, and FLocateGrave is set only after it, since
  // LocatePoint clears that field. When the plot is not found the pin is still drawn, but there is
  // no balloon and a zoom will not redraw the pin.
  LocatedGrave located{grave->GetCode(), grave->GetMapcode(), grave->GetXcoordinate(),
                       grave->GetYcoordinate(), FData->GraveOfPlotId(grave->GetPlotId())};
  LocatePoint(located.CemCode, located.MapCode, located.X, located.Y);
  FGravePoints.Clear();
  if (!located.Point) return;
  FGravePoints.Add(*located.Point);
  FLocateGrave = located;
  const double scale = Scale();
  // Asked for after LocatePoint, because centring scrolls the map and moves the point on screen.
  const QPoint at = img32->mapToGlobal(
      QPoint(static_cast<int>(located.X * scale), static_cast<int>(located.Y * scale)));
  // The grave and its listed row may have different coordinates. When they are more than 5 pixels
  // apart nothing is found here, and the row's own text is used.
  const TGravePoint* under = FGravePoints.ItemAtXY(located.X, located.Y);
  ShowBalloon(at, under != nullptr ? under->Hint() : located.Point->Hint(), -1);
}

void TQVMappingFrame::RelocateGrave() {
  if (!FLocateGrave) return;
  // A copy is needed: LocatePoint resets FLocateGrave on its way through RestoreMap, and the last
  // line puts it back for the next zoom.
  const LocatedGrave located = *FLocateGrave;
  LocatePoint(located.CemCode, located.MapCode, located.X, located.Y);
  if (located.Point) FGravePoints.Add(*located.Point);
  FLocateGrave = located;
}

// Showing a filter's graves.

void TQVMappingFrame::ShowGraves(std::string& where, const IMapInfoPtr& map_info) {
  ShowGravesJoined(where, "", map_info);
}

void TQVMappingFrame::ShowGravesJoined(std::string& where, const std::string& join,
                                       const IMapInfoPtr& map_info) {
  if (!map_info) return;
  // A filter for another map drops the area selected on the old one, which would otherwise limit
  // the new query. This must come before FMapInfo is replaced.
  if (FMapInfo && (FMapInfo->GetCemeteryCode() != map_info->GetCemeteryCode() ||
                   FMapInfo->GetMapTitle() != map_info->GetMapTitle())) {
    SelectAll();
  }
  // Kept even when nothing is to be shown, as PrintMap takes its title from it.
  FMapInfo = map_info;
  if (!map_info->GetShowOnMap()) return;
  // If no map matches, -1 reaches ChooseMap, which finds nothing and falls back on the default
  // map.
  int map_code = -1;
  for (const TMapFileInfo& map : FMaps) {
    if (rtl::UpperCase(map.MapTitle) == rtl::UpperCase(map_info->GetMapTitle()) &&
        rtl::UpperCase(map.MapCemCode) == rtl::UpperCase(map_info->GetCemeteryCode())) {
      map_code = map.MapCode;
      break;
    }
  }
  FillMapCombo(map_info->GetCemeteryCode());
  ChooseMap(map_info->GetCemeteryCode(), map_code);
  // Starts from a clean map unless results are to be added. Restoring the bitmap removes the
  // selection's outline too, so it is drawn again.
  if (!map_info->GetAddResultToCurrentMap()) {
    LeaveAssign();
    FGravePoints.Clear();
    FDrawingTool->DrawSelectionRange();
  }
  // Two texts grow side by side with the same conditions: "where" goes back to the caller in terms
  // of the plot table, while "query" names the list view and is run here.
  std::string query = where;
  if (FDrawingTool->Canvas() != nullptr) {
    const auto append = [](std::string& text, const std::string& condition) {
      if (!text.empty()) text += " and ";
      text += condition;
    };
    if (FDrawingTool->RangeSelected()) {
      // The limits are inclusive and match QRect's edges: a selection at 10,20 of 100 by 50 gives
      // X from 10 to 109 and Y from 20 to 69.
      const QRect r = FDrawingTool->SelectedRect();
      const auto range = [&](const char* table) {
        const std::string t = table;
        return " ( (" + t + ".XCOORDINATE >= " + std::to_string(r.left()) + ") and (" + t +
               ".XCOORDINATE <= " + std::to_string(r.right()) + ") and    (" + t +
               ".YCOORDINATE >= " + std::to_string(r.top()) + ") and (" + t +
               ".YCOORDINATE <= " + std::to_string(r.bottom()) + ") )";
      };
      append(where, range(table_names::kCemplot));
      append(query, range(table_names::kQvListCemplot));
    }
    // Uses the map really shown, which may be the default and not the one looked up above. With "a
    // = 1", no range and map 3, the text becomes "a = 1 and (T.MAPCODE = 3)", where T is the
    // table's name.
    const std::string map_code = std::to_string(FMapCode);
    append(where, std::string("(") + table_names::kCemplot + ".MAPCODE = " + map_code + ")");
    append(query, std::string("(") + table_names::kQvListCemplot + ".MAPCODE = " + map_code + ")");
  }
  const std::vector<TGravePoint> rows = FData->Graves(query, join);
  if (rows.empty() || FDrawingTool->Canvas() == nullptr) return;
  // The maximum is one more than the rows, so the loop does not reach it and the dialog does not
  // reset itself early: three rows count 1, 2, 3 of 4.
  QProgressDialog progress("Updating map... ", "Cancel", 0, static_cast<int>(rows.size()) + 1,
                           this);
  progress.setObjectName("dlgUpdatingMap");
  progress.setWindowModality(Qt::WindowModal);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // For a modal dialog setValue also handles waiting events, which is how a click on Cancel gets
    // noticed in this loop.
    progress.setValue(static_cast<int>(i) + 1);
    if (progress.wasCanceled()) {
      // A drawing cut short leaves the clean map.
      LeaveAssign();
      break;
    }
    const TGravePoint& row = rows[i];
    // Point and marker are added together, so each marker drawn can be found by the mouse.
    FGravePoints.Add(row);
    FDrawingTool->DrawGraveMarker(row.X, row.Y, map_info->GetMarkerSize(),
                                  map_info->GetMarkerColor());
    CenterOn(row.X, row.Y);
  }
  img32->update();
}

void TQVMappingFrame::Query() {
  // The filter dialog gets the current map as its starting choice and writes the user's choices
  // back into the same structure. Nothing is changed when the dialog is not confirmed.
  GraveFilterMapInfo map_choices;
  map_choices.CemeteryCode = FCemeteryCode;
  map_choices.MapTitle = FUi->cmbMaps->currentText().toStdString();
  TGraveInputOptions input;
  input.MappingInfo = &map_choices;
  input.ShowMapInfo = true;
  input.ShowOrderByTab = false;
  input.ShowToPrinter = false;
  input.IsReport = false;
  TGraveOutputOptions output;
  if (!ShowGravesFilter(input, output, FData->FilterStore())) return;
  std::string where, join;
  output.SearchCriteria.GetWhereAndJoin("qv_list_cemplot", where, join, true);
  auto map_info = std::make_shared<TMapInfo>();
  map_info->SetCaption(map_choices.Caption);
  map_info->SetMarkerSize(map_choices.MarkerSize);
  const QColor color = map_choices.MarkerColor;
  // TColor keeps red in the lowest byte, then green, then blue: red 255, green 128, blue 0 become
  // 255 + 32768 = 33023.
  map_info->SetMarkerColor(static_cast<zin::TColor>(color.red()) |
                           static_cast<zin::TColor>(color.green()) << 8 |
                           static_cast<zin::TColor>(color.blue()) << 16);
  map_info->SetShowOnMap(map_choices.ShowOnMap);
  map_info->SetAddResultToCurrentMap(map_choices.AddResultToCurrentMap);
  map_info->SetMapTitle(map_choices.MapTitle);
  map_info->SetCemeteryCode(map_choices.CemeteryCode);
  // Stays empty when the result is not to be shown on the map, and the host then gets an empty
  // filter. Otherwise ShowGravesJoined adds the area and map conditions to it before it is passed
  // on.
  std::string query;
  if (map_info->GetShowOnMap()) {
    query = where;
    ShowGravesJoined(query, join, map_info);
  }
  FSearchCriteria->Assign(&output.SearchCriteria);
  if (FMappingHost == nullptr) return;
  FMappingHost->SetFilter(query);
  if (map_info->GetShowOnMap()) FMappingHost->ShowMapAfterFilter();
}

void TQVMappingFrame::FullScreen() {
  zin::TZinImageFullScreenForm form(window());
  form.SetUseGraphics32(true);
  // The marked bitmap is passed, not the original, so the full screen shows the same graves.
  form.SetImageToDisplay(FMapBitmap);
  form.ScrollTo(FUi->scrMap->horizontalScrollBar()->value(),
                FUi->scrMap->verticalScrollBar()->value());
  form.ShowModal();
}

void TQVMappingFrame::MapAreaResized(int height, int width) {
  // The 22 is the roll-out's header: a height of 364 leaves 342, the most the map view asks for.
  resize(width - 1, height - 22);
  SetScale(1);
  HideHint();
}

void TQVMappingFrame::ShowPlotMap(TQVListQvPlot* plot) {
  // Within the same cemetery the current map stays, even if the plot lies on another of its maps.
  // A negative map code asks for the default; 0 gets there as well, through ChooseMap's failed
  // lookup.
  if (plot == nullptr || plot->GetCode() == FCemeteryCode) return;
  FillMapCombo(plot->GetCode());
  if (plot->GetMapcode() < 0) {
    ChooseDefaultMap(plot->GetCode());
  } else {
    ChooseMap(plot->GetCode(), plot->GetMapcode());
  }
}

void TQVMappingFrame::ShowGraveMap(TCEMGrave* grave) {
  // The hint goes even when the map stays, because it may describe the previous grave.
  HideHint();
  if (grave == nullptr || grave->GetCode() == FCemeteryCode) return;
  FillMapCombo(grave->GetCode());
  if (grave->GetMapcode() < 0) {
    ChooseDefaultMap(grave->GetCode());
  } else {
    ChooseMap(grave->GetCode(), grave->GetMapcode());
  }
}

// The mouse.

void TQVMappingFrame::MapMouseDown(int x, int y, bool left_button) {
  const bool over_grave = FImageMode == TImageMode::imOverPlot;
  if (FSelectMode == TSelectMode::smMoveMap && left_button && !over_grave) {
    img32->setCursor(Qt::PointingHandCursor);
    // Panning is measured in screen coordinates, since the map itself moves under the pointer and
    // its own coordinates shift with each scroll.
    FLastPan = QCursor::pos();
    FPanning = true;
  }
  if ((FSelectMode == TSelectMode::smStartSelect || FSelectMode == TSelectMode::smSelecting) &&
      FImageMode == TImageMode::imDefault && FMapFileExists) {
    // A press while still selecting simply starts over from the new origin. Over a grave or during
    // an assignment no selection begins.
    FDrawingTool->StartSelect(x, y);
    FUi->lblStatus2->setText(QStringLiteral("Origin: (%1, %2)").arg(x).arg(y));
    FSelectMode = TSelectMode::smSelecting;
    img32->update();
  }
}

void TQVMappingFrame::MapMouseMove(int x, int y, bool left_button) {
  // When zoomed in, several screen pixels fall on one bitmap pixel; such moves change nothing and
  // must not restart the hover timer.
  if (QPoint(x, y) == FLast) return;
  FLast = QPoint(x, y);
  if (FImageMode != TImageMode::imOverPlot && left_button && FPanning &&
      FSelectMode == TSelectMode::smMoveMap) {
    const QPoint now = QCursor::pos();
    const QPoint delta = now - FLastPan;
    FLastPan = now;
    FUi->scrMap->horizontalScrollBar()->setValue(FUi->scrMap->horizontalScrollBar()->value() -
                                                 delta.x());
    FUi->scrMap->verticalScrollBar()->setValue(FUi->scrMap->verticalScrollBar()->value() -
                                               delta.y());
    HideHint();
  }
  FUi->lblStatus1->setText(QStringLiteral("%1,%2").arg(x).arg(y));
  FUi->lblStatus2->clear();
  // During an assignment graves are ignored; otherwise passing over one would switch the mode and
  // the click would load that grave in place of setting the position.
  if (FImageMode != TImageMode::imAssign) {
    const TGravePoint* point = FGravePoints.ItemAtXY(x, y);
    // The pin's picture reaches beyond the grave's own small target, so a pointer on the pin is
    // treated as being at the grave it marks.
    if (point == nullptr && FDrawingTool->PinDrawn() && FDrawingTool->PinRect().contains(x, y)) {
      const QPoint pin = FDrawingTool->PinGraveLocation();
      point = FGravePoints.ItemAtXY(pin.x(), pin.y());
    }
    if (point != nullptr) {
      // FSelectedGravePoint is the grave under the pointer, FSelectedGravePointToLoad the one
      // still to be handed to the host. The second is set only on arriving at a different grave,
      // so resting on one that was already loaded does not load it again.
      const bool changed = !FSelectedGravePoint || FSelectedGravePoint->X != point->X ||
                           FSelectedGravePoint->Y != point->Y ||
                           FSelectedGravePoint->levels != point->levels;
      if (changed) {
        FSelectedGravePoint = *point;
        SetImageMode(TImageMode::imOverPlot);
        FSelectedGravePointToLoad = *point;
      }
      FUi->lblStatus2->setText(QString::fromStdString(point->Hint()));
    } else {
      FSelectedGravePoint.reset();
      FSelectedGravePointToLoad.reset();
      SetImageMode(TImageMode::imDefault);
    }
  }
  if (FSelectMode == TSelectMode::smSelecting && FDrawingTool->Drawing()) {
    FDrawingTool->MouseMoveSelect(x, y);
    img32->update();
  }
  // Started on every move that gets this far; the timer's handler itself finds out whether there
  // is a grave to load.
  MouseHoverTimer->start();
}

void TQVMappingFrame::MapMouseUp(int x, int y) {
  FPanning = false;
  if (FSelectMode == TSelectMode::smMoveMap && FImageMode != TImageMode::imOverPlot) {
    img32->setCursor(FImageMode == TImageMode::imAssign ? Qt::CrossCursor : Qt::ArrowCursor);
  }
  if (FImageMode == TImageMode::imOverPlot && !FDrawingTool->PinDrawn()) {
    // Empty when the hover timer has already loaded this grave; the click then only collapses the
    // map view.
    const std::optional<TGravePoint> grave = FSelectedGravePointToLoad;
    FSelectedGravePointToLoad.reset();
    if (FMappingHost != nullptr && grave) {
      FMappingHost->SelectGraveByLevels(grave->code, grave->levels[0], grave->levels[1],
                                        grave->levels[2], grave->levels[3], grave->levels[4]);
    }
    HideHint();
    if (FMappingHost != nullptr) FMappingHost->CollapseMapView();
  } else if (FImageMode == TImageMode::imAssign) {
    // A pick the host refuses (another cemetery's map) leaves the mode on
    // for another pick.
    if (FMappingHost != nullptr) FMappingHost->AssignMapLocation(FCemeteryCode, FMapCode, x, y);
    // Reached only when the host's call returns; an exception from it skips this line and leaves
    // the assignment running.
    LeaveAssign();
  } else if (FSelectMode == TSelectMode::smSelecting) {
    FDrawingTool->FinishSelect(x, y);
    // Back to the armed state, so another area can be dragged without pressing the tool button
    // again.
    FSelectMode = TSelectMode::smStartSelect;
    img32->update();
  }
}

void TQVMappingFrame::HoverTimerFired() {
  MouseHoverTimer->stop();
  if (FMappingHost == nullptr || !FSelectedGravePointToLoad || FDrawingTool->PinDrawn()) return;
  const TGravePoint grave = *FSelectedGravePointToLoad;
  // Taken and cleared before the host is called, so that a following click on the same grave does
  // not load it a second time.
  FSelectedGravePointToLoad.reset();
  ShowBalloon(QCursor::pos(), grave.Hint(), 5000);
  FMappingHost->SelectGraveByLevels(grave.code, grave.levels[0], grave.levels[1], grave.levels[2],
                                    grave.levels[3], grave.levels[4]);
}

// Zoom.

void TQVMappingFrame::SetScale(double scale) {
  // The pin is drawn into the bitmap at a size that depends on the scale, so a located grave has
  // to be drawn afresh after each change. This restores the bitmap first.
  img32->SetScale(scale);
  RelocateGrave();
}

void TQVMappingFrame::ZoomIn() {
  if (!FMapFileExists) return;
  zin::ScreenLock lock;
  HideHint();
  SetScale(Scale() + 0.1);
}

void TQVMappingFrame::ZoomOut() {
  if (!FMapFileExists) return;
  zin::ScreenLock lock;
  HideHint();
  // Rounded, so that steps of a tenth never leave a scale just above 0.
  const double scale = std::round((Scale() - 0.1) * 10) / 10;
  if (scale > 0) SetScale(scale);
}

void TQVMappingFrame::FullSize() {
  if (FMapFileExists) SetScale(1);
}

void TQVMappingFrame::BestFit() {
  if (!FMapFileExists || FMapBitmap.isNull()) return;
  const QSize viewport = FUi->scrMap->viewport()->size();
  // A map that fits already is shown at full size.
  double scale = 1;
  if (FMapBitmap.width() > viewport.width() || FMapBitmap.height() > viewport.height()) {
    // The tighter side decides: a map of 2000 by 1000 in a viewport of 800 by 600 gives 0.4 and
    // 0.6, so 0.4 is used and the map is shown as 800 by 400.
    scale = std::min(static_cast<double>(viewport.width()) / FMapBitmap.width(),
                     static_cast<double>(viewport.height()) / FMapBitmap.height());
  }
  SetScale(scale);
}

QImage TQVMappingFrame::PrintPicture() {
  if (FDrawingTool->RangeSelected()) {
    // One pixel is taken off each side to keep the selection's outline off the paper: 100 by 50
    // prints as 98 by 48. An area 2 pixels wide or high has nothing left and is refused.
    const QRect area = FDrawingTool->SelectedRect().adjusted(1, 1, -1, -1);
    if (area.width() < 1 || area.height() < 1) {
      throw rtl::Exception(
          "Selected area is too small to print, please select a larger area using either the "
          "\"Select All\" tool or \"Select Range\" tool");
    }
    return FMapBitmap.copy(area);
  }
  // Both calls redraw the located grave's pin through SetScale. The last leaves the scale at 1, so
  // the pin is printed at its full-size proportions, and the view stays at that scale.
  if (FDrawingTool->PinDrawn() && FGravePoints.Count() == 1) {
    BestFit();
    FullSize();
  }
  return FMapBitmap;
}

std::string TQVMappingFrame::PrintMemoText() const {
  // Only a single pinned grave gets a memo. An empty text also tells the page layout to reserve no
  // room for one.
  if (!FDrawingTool->PinDrawn() || FGravePoints.Count() != 1) return {};
  const TGravePoint& grave = FGravePoints.Item(0);
  return grave.MarkerLocation(FData->CemeterySetup(grave.code)) + "\nOccupants: " + grave.occnames;
}

namespace {

constexpr const char* kImageTallerThanPage =
    "The height of the image is larger than the height of the form.  The image may not print, "
    "do you wish to continue?";

// The picture's own size (its dots per metre; screen resolution when it
// has none) in pixels of a device of `dpi`.
QSizeF NaturalSize(const QImage& picture, double dpi_x, double dpi_y) {
  constexpr double kInchesPerMetre = 1 / 0.0254;
  constexpr double kScreenDotsPerMetre = 96 * kInchesPerMetre;
  // A picture of 1500 pixels at 11811 dots per metre is 5 inches wide and takes 6000 pixels on a
  // 1200 dpi printer. Without a stored resolution it counts as 96 dpi, and 960 pixels are 10
  // inches.
  const double dpm_x = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : kScreenDotsPerMetre;
  const double dpm_y = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : kScreenDotsPerMetre;
  return QSizeF(picture.width() / dpm_x * kInchesPerMetre * dpi_x,
                picture.height() / dpm_y * kInchesPerMetre * dpi_y);
}

// The room the picture gets on `page`: below two lines of title and above
// three lines of memo, when there is one.
QRect PictureRoom(const QRect& page, int line, bool has_memo) {
  const int memo_height = has_memo ? line * 3 : 0;
  return QRect(page.left(), page.top() + line * 2, page.width(),
               page.height() - line * 2 - memo_height);
}

}  // namespace

void TQVMappingFrame::PaintPrintPage(QPainter& painter, const QRect& page, const QImage& picture,
                                     const QString& title, const QString& memo, bool stretch,
                                     bool keep_ratio) {
  // Lays out one page from the painter's own font and device, so the same code suits preview and
  // paper despite their different resolutions.
  const int line = painter.fontMetrics().height();
  painter.drawText(QRect(page.left(), page.top(), page.width(), line * 2),
                   Qt::AlignLeft | Qt::AlignVCenter, title);
  const QRect area = PictureRoom(page, line, !memo.isEmpty());
  const QPaintDevice& device = *painter.device();
  QSizeF size = NaturalSize(picture, device.logicalDpiX(), device.logicalDpiY());
  if (stretch) {
    // Fits by enlarging as well as shrinking. A size of 6000 by 3000 in a room of 3000 by 4000
    // becomes 3000 by 1500 with the ratio kept, and fills the room without it.
    size.scale(QSizeF(area.size()), keep_ratio ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
  }
  painter.save();
  // A picture that is not stretched keeps its size and proportions; what
  // goes past the room is cut off.
  painter.setClipRect(area);
  painter.drawImage(QRectF(QPointF(area.topLeft()), size), picture);
  // Lifts the clipping, which would otherwise cut off the memo below the picture's room.
  painter.restore();
  if (!memo.isEmpty()) {
    painter.drawText(QRect(page.left(), area.bottom(), page.width(), line * 3),
                     Qt::AlignLeft | Qt::AlignTop, memo);
  }
}

// Asks the user before a picture taller than its room is printed; the width is not checked. Title
// and memo heights are estimated with the default font on the same device, as no painter exists
// yet.
bool TQVMappingFrame::PictureHeightConfirmed(const QPaintDevice& device, const QRect& page,
                                             const QImage& picture, bool has_memo, bool stretch) {
  // A stretched picture is fitted to its room and always fits.
  if (stretch) return true;
  const int line = QFontMetrics(QFont(), &device).height();
  const QRect area = PictureRoom(page, line, has_memo);
  if (NaturalSize(picture, device.logicalDpiX(), device.logicalDpiY()).height() <= area.height()) {
    return true;
  }
  return zin::ShowMessageDialog(kImageTallerThanPage, zin::TMsgDlgType::mtConfirmation,
                                {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}, 0) == zin::mrYes;
}

void TQVMappingFrame::PrintMap() {
  if (!FMapFileExists) return;
  // Picture and memo are made before the options are asked for, so a selection that is too small
  // is reported at once.
  const QImage picture = PrintPicture();
  const QString memo = QString::fromStdString(PrintMemoText());
  TQVMappingPrintMapDialogForm options(this);
  if (options.exec() != QDialog::Accepted) return;
  const QString title =
      FMapInfo ? QString::fromStdString(FMapInfo->GetCaption()) : FUi->cmbMaps->currentText();
  const bool portrait = options.Orientation() == TMapOrientation::poPortrait;
  const bool stretch = options.Stretch();
  const bool ratio = options.Ratio();
  QPrinter printer(QPrinter::HighResolution);
  // Portrait paper is height by width; landscape turns it.
  const QSizeF inches = portrait ? QSizeF(options.PaperWidth(), options.PaperHeight())
                                 : QSizeF(options.PaperHeight(), options.PaperWidth());
  printer.setPageSize(QPageSize(inches, QPageSize::Inch, "Map", QPageSize::ExactMatch));
  printer.setPageOrientation(QPageLayout::Portrait);
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  // The page is moved to 0,0 because a painter on the printer counts from the corner of the
  // printable area, not of the paper.
  if (!PictureHeightConfirmed(printer, QRect(QPoint(0, 0), page.size()), picture, !memo.isEmpty(),
                              stretch)) {
    return;
  }
  QPrintPreviewDialog preview(&printer, this);
  // May run several times, once for each drawing of the preview or the printout. It uses this
  // method's locals by reference, which is sound because exec returns before they go out of scope.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* device) {
    QPainter painter(device);
    PaintPrintPage(painter, painter.viewport(), picture, title, memo, stretch, ratio);
  });
  preview.exec();
}

}  // namespace cem

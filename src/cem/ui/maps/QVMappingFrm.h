// The scanned-map view: a cemetery's scanned map (an image file of the legacy
// map list CEMMAP) on which graves are marked by their pixel coordinates
// (XCOORDINATE, YCOORDINATE of the grave, in map-bitmap pixels).
//
// The graves workspace hosts it through IMapping: it shows a cemetery's map,
// locates a grave with a pin, lets the person pick a grave's location
// ("assign") and marks the graves of a filter. It calls the workspace back
// through IMappingHost when a location is picked or a marked grave clicked.
// What it reads (the maps, the cemetery setups, the grave list rows) comes
// through IQVMappingData, which StoreMappingData reads from a store. UI
// thread only.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cem/rules/QVMappingInterfaces.h"

namespace Ui {
class QVMappingFrame;
}  // namespace Ui

class QPaintDevice;
class QPainter;
class QTimer;

namespace cem {

class TQVDrawingTool;
class TQVMGWSearchCriteria;
class TQVMapView;
class TStorage;

// One usable map of the legacy map list.
struct TMapFileInfo {
  std::string MapCemCode;
  int MapCode = 0;
  std::string MapTitle;
  std::string Mapfilename;
};

// What the map view needs of a cemetery's setup.
struct TQVMapCemeterySetup {
  std::string MapTitle;
  // The names of levels 1 to 5.
  std::array<std::string, 5> LevelNames;
};

// One marked grave.
class TGravePoint {
 public:
  int X = 0;
  int Y = 0;
  std::string code;
  std::string occnames;
  std::array<std::string, 5> levels;  // level1 to level5
  std::string location;

  // The location, and the occupants on a second line when there are any.
  std::string Hint() const;
  // The location by the setup's level names, "Location: ..." without a setup.
  std::string MarkerLocation(const std::optional<TQVMapCemeterySetup>& setup) const;
};

class TGravePointList {
 public:
  void Add(TGravePoint point) { FItems.push_back(std::move(point)); }
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  const TGravePoint& Item(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
  // The first point, in list order, within 5 pixels of (x, y) on both axes.
  const TGravePoint* ItemAtXY(int x, int y) const;

 private:
  std::vector<TGravePoint> FItems;
};

// The map view's reads.
class IQVMappingData {
 public:
  virtual ~IQVMappingData() = default;
  // The map list rows whose map code is not 0, in the table's order.
  virtual std::vector<TMapFileInfo> Maps() = 0;
  virtual std::optional<TQVMapCemeterySetup> CemeterySetup(const std::string& cem_code) = 0;
  // The grave list rows of a condition on QV_LIST_CEMPLOT, with an optional join.
  virtual std::vector<TGravePoint> Graves(const std::string& where, const std::string& join) = 0;
  virtual std::optional<TGravePoint> GraveOfPlotId(int plot_id) = 0;
  // The store the graves filter dialog reads; nullptr for reads from no
  // store, where the dialog cannot open.
  virtual TStorage* FilterStore() { return nullptr; }
};
// The reads from `store`, which is borrowed and must outlive them.
std::shared_ptr<IQVMappingData> StoreMappingData(TStorage& store);

class TQVMappingFrame : public QWidget, public IMapping {
  Q_OBJECT
 public:
  enum class TImageMode { imDefault, imAssign, imOverPlot };
  enum class TSelectMode { smStartSelect, smSelecting, smSelectAll, smMoveMap };

  TQVMappingFrame(QWidget* parent, std::shared_ptr<IQVMappingData> data);
  ~TQVMappingFrame() override;

  IMappingHost* MappingHost() const { return FMappingHost; }
  void SetMappingHost(IMappingHost* host) { FMappingHost = host; }
  int NbrofGravePoints() const { return FGravePoints.Count(); }
  const TGravePointList& GravePoints() const { return FGravePoints; }
  bool AssigningMapPoint() const { return FAssigningMapPoint; }
  void SetAssigningMapPoint(bool value);
  const std::string& CemeteryCode() const { return FCemeteryCode; }
  int MapCode() const { return FMapCode; }
  bool MapFileExists() const { return FMapFileExists; }
  TImageMode ImageMode() const { return FImageMode; }
  TSelectMode SelectMode() const { return FSelectMode; }
  double Scale() const;
  // The map as drawn now, markings included.
  const QImage& MapBitmap() const;
  TQVDrawingTool& DrawingTool() const { return *FDrawingTool; }
  // The text of the message memo (empty while it is hidden).
  std::string MessageText() const;
  // Closes the balloon hint.
  void HideHint();

  // IMapping.
  bool IsAssigning() const override { return FAssigning; }
  void LocateAddingGrave(const std::string& cem_code, int map_id, int x, int y) override;
  void LocatePlot(TQVListQvPlot* plot) override;
  void LocateGrave(TCEMGrave* grave) override;
  void AssignPlot(TQVListQvPlot* plot) override;
  void AssignGrave(TCEMGrave* grave) override;
  void AssignAddingGrave(const std::string& cem_code) override;
  void CancelAssign() override;
  void ShowGraves(std::string& where, const IMapInfoPtr& map_info) override;
  void ShowGravesJoined(std::string& where, const std::string& join,
                        const IMapInfoPtr& map_info) override;
  void MapAreaResized(int height, int width) override;
  void ShowPlotMap(TQVListQvPlot* plot) override;
  void ShowGraveMap(TCEMGrave* grave) override;
  void ShowMapOfPlotId(int) override {}
  void ReloadMapOfPlotId(int) override {}

  // The person's actions on the view, in bitmap pixels.
  void MapMouseDown(int x, int y, bool left_button);
  void MapMouseMove(int x, int y, bool left_button);
  void MapMouseUp(int x, int y);
  void HoverTimerFired();

  // Shows the maps of a cemetery in the combo and chooses one.
  void FillMapCombo(const std::string& cem_code);
  void ChooseMap(const std::string& cem_code, int map_code);
  void ChooseDefaultMap(const std::string& cem_code);
  void ChooseMapByTitle(const std::string& title);
  // The combo lost its focus or closed its list with the text it shows.
  void MapComboLeft();
  void RestoreMap();

  void ZoomIn();
  void ZoomOut();
  void FullSize();
  void BestFit();
  void SelectAll();
  void SelectRange();
  void MoveMap();
  void ClearLocations();
  void ChangeMap();
  // "Filter": the graves filter with its map choices; on OK the host filters
  // its list by the result (nothing when it is not shown on the map) and the
  // graves are marked on the map when the person asked for that.
  void Query();
  // "Full Screen": the map as drawn, in the full-screen image form at the
  // view's scroll position.
  void FullScreen();
  // The criteria of the last filter taken with OK.
  const TQVMGWSearchCriteria& SearchCriteria() const { return *FSearchCriteria; }
  // Asks for the print options and shows the map in a print preview.
  void PrintMap();
  // What Print takes: the selected range (shrunk by a pixel on every side),
  // the whole map at full size with the pin when one grave is located, else
  // the whole map; and the located grave's place and occupants for the memo.
  QImage PrintPicture();
  std::string PrintMemoText() const;
  // Paints a printed page: the title, the picture in the room below it and
  // the memo under that. A stretched picture fills the room, keeping its
  // proportions when `keep_ratio`; one that is not keeps its own size
  // (its dots per metre) and proportions, cut off at the room's edges.
  static void PaintPrintPage(QPainter& painter, const QRect& page, const QImage& picture,
                             const QString& title, const QString& memo, bool stretch,
                             bool keep_ratio);
  // True unless the picture, not stretched, is taller than the room a page
  // of `device` leaves it and the person answers No to printing it anyway.
  static bool PictureHeightConfirmed(const QPaintDevice& device, const QRect& page,
                                     const QImage& picture, bool has_memo, bool stretch);

 private:
  void LoadMapFile(const std::string& file_name);
  void ClearView();
  void ShowMessage(const std::string& line1, const std::string& line2);
  void SetMapPresent(bool present);
  void UpdateToolButtons();
  void SetImageMode(TImageMode mode);
  void SetScale(double scale);
  void StartAssign(const std::string& cem_code, int map_code);
  void LeaveAssign();
  void LocatePoint(const std::string& cem_code, int map_code, int x, int y);
  void CenterOn(int x, int y);
  void RelocateGrave();
  void ShowBalloon(const QPoint& global_pos, const std::string& text, int msecs);
  int MapCodeOfTitle(const std::string& cem_code, const std::string& title) const;

  std::unique_ptr<Ui::QVMappingFrame> FUi;
  std::shared_ptr<IQVMappingData> FData;
  TQVMapView* img32 = nullptr;
  QTimer* MouseHoverTimer = nullptr;
  std::unique_ptr<TQVDrawingTool> FDrawingTool;
  IMappingHost* FMappingHost = nullptr;
  QImage FOriginalMap;
  QImage FMapBitmap;
  std::string FCemeteryCode;
  int FMapCode = 0;
  bool FAssigning = false;
  std::vector<TMapFileInfo> FMaps;
  TGravePointList FGravePoints;
  std::string FcmbMapsOnEnterValue;
  std::optional<TGravePoint> FSelectedGravePoint;
  std::optional<TGravePoint> FSelectedGravePointToLoad;
  TImageMode FImageMode = TImageMode::imDefault;
  TSelectMode FSelectMode = TSelectMode::smMoveMap;
  int FLastMapAssigned = 0;
  QPoint FLast{-1, -1};
  QPoint FLastPan;
  bool FPanning = false;
  bool FMapFileExists = false;
  IMapInfoPtr FMapInfo;
  std::unique_ptr<TQVMGWSearchCriteria> FSearchCriteria;
  // The grave last located: its map, point and hint.
  struct LocatedGrave {
    std::string CemCode;
    int MapCode = 0;
    int X = 0;
    int Y = 0;
    std::optional<TGravePoint> Point;
  };
  std::optional<LocatedGrave> FLocateGrave;
  bool FAssigningMapPoint = false;
};

}  // namespace cem

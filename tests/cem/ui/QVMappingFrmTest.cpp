// The scanned-map view, its drawing tool and its dialogs, over maps written
// to a temporary folder and a small in-memory list of maps and graves.
#include "cem/ui/maps/QVMappingFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <map>

#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/ui/filters/QVGravesFilterFrm.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/maps/QVDrawingTool.h"
#include "cem/ui/maps/QVMappingDialogs.h"
#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinImageFullScreenFrm.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/ui/ZinSecondaryForm.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinOptionsMemIni.h"

namespace cem {
namespace {

QImage GreyMapImage(int width = 200, int height = 150) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(200, 190, 170));
  // The dots make the picture uneven, so a comparison notices pixels that moved. The remainder
  // keeps the row inside the image when it is wider than high: at 200 x 150, x = 160 puts its dot
  // on row 10.
  for (int x = 0; x < width; x += 10) image.setPixel(x, x % height, qRgb(90, 90, 90));
  return image;
}

TGravePoint MapGravePoint(int x, int y, const std::string& level3,
                          const std::string& occupants = "") {
  // The code is fixed to STM, the cemetery most tests open, and the location text repeats the
  // first three levels. Level 3 is what tells two points apart, so "7" gives the location "STMARY
  // A 7".
  TGravePoint point;
  point.X = x;
  point.Y = y;
  point.code = "STM";
  point.occnames = occupants;
  point.levels = {"STMARY", "A", level3, "", ""};
  point.location = "STMARY A " + level3;
  return point;
}

// Maps, setups and graves of a pretend store; the conditions asked for are kept.
class FakeMappingData : public IQVMappingData {
 public:
  std::vector<TMapFileInfo> maps;
  std::map<std::string, TQVMapCemeterySetup> setups;
  std::vector<TGravePoint> graves;
  std::vector<std::string> conditions;

  std::vector<TMapFileInfo> Maps() override { return maps; }
  std::optional<TQVMapCemeterySetup> CemeterySetup(const std::string& code) override {
    // An unknown code gives nullopt, the same answer the database reader gives for a cemetery it
    // does not have.
    const auto found = setups.find(code);
    if (found == setups.end()) return std::nullopt;
    return found->second;
  }
  std::vector<TGravePoint> Graves(const std::string& where, const std::string&) override {
    // The condition is kept but not applied: the same graves come back whatever it says. Tests
    // therefore check the text of the condition, and the number of points follows from how often
    // the view asked.
    conditions.push_back(where);
    return graves;
  }
  std::optional<TGravePoint> GraveOfPlotId(int) override { return std::nullopt; }
};

// What the view asked of its host.
class RecordingMapHost : public IMappingHost {
 public:
  std::vector<std::string> calls;
  bool refuse_pick = false;
  void AssignMapLocation(const std::string& cem, int map, int x, int y) override {
    // Thrown before the call is recorded, so a refused pick leaves no entry and the list holds
    // accepted assignments only.
    if (refuse_pick) throw zin::rules::EValidationException("cannot change cemeteries");
    calls.push_back("assign " + cem + " " + std::to_string(map) + " " + std::to_string(x) + "," +
                    std::to_string(y));
  }
  // The calls with empty bodies leave no trace, so a test that compares the whole list is not
  // disturbed when the view makes one of them.
  void CancelMapAssign() override {}
  void ShowGravesOnMap(std::string&, const IMapInfoPtr&) override {}
  void ShowGravesJoinedOnMap(std::string&, const std::string&, const IMapInfoPtr&) override {}
  void SelectGraveByLevels(const std::string& cem, const std::string& l1, const std::string& l2,
                           const std::string& l3, const std::string&, const std::string&) override {
    // Levels 4 and 5 are left out of the record; the test points keep both empty.
    calls.push_back("select " + cem + " " + l1 + " " + l2 + " " + l3);
  }
  void CollapseMapView() override { calls.push_back("collapse"); }
  void ShowMapView() override {}
  void SetFilter(const std::string& filter) override { calls.push_back("filter " + filter); }
  void ShowMapAfterFilter() override {}
  void DockMap() override {}
  void FloatMap() override {}
  void MapFormClosed() override {}
};

// The drawing tool.

TEST(QVDrawingToolTest, TheRangeIsInvertedSoThatDrawingItTwiceRestoresTheMap) {
  QImage map = GreyMapImage();
  // The copy keeps the untouched pixels: QImage shares its data until one side is written to, and
  // drawing on the map then separates the two.
  const QImage original = map;
  TQVDrawingTool tool;
  tool.SetCanvas(&map);
  // Dragged from lower right to upper left, so the corners have to be put in order: (50, 80) to
  // (10, 20) must report (10, 20) as top left. The intermediate move must also leave no rectangle
  // of its own behind, or the later comparison with the original would fail.
  tool.StartSelect(50, 80);
  tool.MouseMoveSelect(30, 40);
  tool.FinishSelect(10, 20);
  EXPECT_NE(map, original);
  EXPECT_EQ(tool.TopLeftSelect(), QPoint(10, 20));
  EXPECT_EQ(tool.BottomRightSelect(), QPoint(50, 80));
  // A QRect built from two points includes both, so this one is 41 pixels wide and 61 high, not 40
  // by 60.
  EXPECT_EQ(tool.SelectedRect(), QRect(QPoint(10, 20), QPoint(50, 80)));
  const QImage with_range = map;
  // Inverting the same pixels twice gives back their first value. The range is already drawn once,
  // so this call removes it and the next one brings it back.
  tool.DrawSelectionRange();
  EXPECT_EQ(map, original);
  tool.DrawSelectionRange();
  EXPECT_EQ(map, with_range);
  // A new range takes the old rectangle away first.
  tool.StartSelect(5, 5);
  EXPECT_EQ(map, original);
  tool.ClearSelectionRange();
  EXPECT_FALSE(tool.RangeSelected());
}

TEST(QVDrawingToolTest, MarkersAndThePinDrawOnTheCanvasOnly) {
  TQVDrawingTool tool;
  // The inner handler checks the text and throws the exception on, so that the outer macro can
  // still check its type. Without the rethrow the macro would report that nothing was thrown.
  EXPECT_THROW(
      try { tool.DrawGraveMarker(5, 5, 8, 0xFF); } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "must set canvas before calling drawShape method");
        throw;
      },
      rtl::Exception);

  QImage map = GreyMapImage();
  tool.SetCanvas(&map);
  tool.DrawGraveMarker(100, 70, 9, 0x0000FF);  // red in the low byte
  EXPECT_EQ(map.pixel(100, 70), qRgb(255, 0, 0));
  EXPECT_FALSE(tool.PinDrawn());

  // At a view scale of 2 the pin takes half its picture size in bitmap pixels.
  QImage pin(20, 30, QImage::Format_RGB32);
  // One green pixel on black shows both the scaling and the transparency. At scale 2 the 20 x 30
  // picture becomes 10 x 15 and the pixel at (10, 10) falls on (5, 5).
  pin.fill(Qt::black);
  pin.setPixel(10, 10, qRgb(0, 200, 0));
  tool.SetGooglePin(pin);
  // Copied after the marker was drawn, so the count below sees the changes made by the pin alone.
  const QImage before = map;
  tool.DrawLocateMarker(QPoint(60, 60), 2, 2);
  EXPECT_TRUE(tool.PinDrawn());
  EXPECT_EQ(tool.PinRect().size(), QSize(10, 15));
  EXPECT_EQ(tool.PinGraveLocation(), QPoint(60, 60));
  // Black is transparent: only the one green pixel changed the map.
  int changed = 0;
  for (int y = 0; y < map.height(); ++y) {
    // The comparison yields 0 or 1, so the sum is the number of differing pixels.
    for (int x = 0; x < map.width(); ++x) changed += map.pixel(x, y) != before.pixel(x, y);
  }
  EXPECT_EQ(changed, 1);
}

// Points.

TEST(QVGravePointListTest, APointIsFoundWithinFivePixelsAndTheEarlierOneWins) {
  TGravePointList points;
  // The reach of the two points overlaps from x = 99 to x = 105, which is what lets the probes
  // tell the order of adding from nearness.
  points.Add(MapGravePoint(100, 100, "1"));
  points.Add(MapGravePoint(104, 100, "2"));
  struct Probe {
    int x, y;
    const char* level3;
  };
  // At (105, 100) the second point is 1 pixel away and the first 5, yet the first is found, so the
  // order of adding decides. (109, 105) is 5 off on both axes and still hits, about 7 pixels in a
  // straight line, so the reach is a square and not a circle. The last three probes lie 6 pixels
  // off on one axis and miss.
  for (const Probe& probe :
       {Probe{105, 100, "1"}, Probe{100, 95, "1"}, Probe{102, 100, "1"}, Probe{109, 105, "2"},
        Probe{110, 100, nullptr}, Probe{94, 100, nullptr}, Probe{100, 106, nullptr}}) {
    SCOPED_TRACE(std::to_string(probe.x) + "," + std::to_string(probe.y));
    const TGravePoint* found = points.ItemAtXY(probe.x, probe.y);
    if (probe.level3 == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      // Ends the test on a miss, because the next line reads through the pointer.
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->levels[2], probe.level3);
    }
  }
}

TEST(QVGravePointListTest, HintsNameTheOccupantsAndTheLevelsOfTheSetup) {
  EXPECT_EQ(MapGravePoint(0, 0, "7").Hint(), "STMARY A 7");
  EXPECT_EQ(MapGravePoint(0, 0, "7", "Ann Lee").Hint(), "STMARY A 7\nOccupants: Ann Lee");
  const TGravePoint point = MapGravePoint(0, 0, "7");
  // Without a setup there are no level names, so the plain location text is used instead.
  EXPECT_EQ(point.MarkerLocation(std::nullopt), "Location: STMARY A 7");
  const TQVMapCemeterySetup setup{"Plan", {"STMARY", "Block", "Row", "", ""}};
  // Names and values are paired by position: Block with "A", Row with "7". The two empty names at
  // the end add nothing to the text.
  EXPECT_EQ(point.MarkerLocation(setup), "Cemetery: STMARY  Block: A  Row: 7");
}

// The view.

class QVMappingFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // A real file is needed because the frame loads its bitmap from disk. The second STM map
    // points to gone.png, which is not written, to give the missing-file case.
    const std::string plan = (dir_.path() + "/plan.png").toStdString();
    ASSERT_TRUE(GreyMapImage().save(QString::fromStdString(plan)));
    data_->maps = {{"STM", 1, "St. Mary's", plan},
                   {"STM", 2, "Old plan", (dir_.path() + "/gone.png").toStdString()},
                   {"OAK", 1, "Oak Hill", plan}};
    data_->setups["STM"] = {"St. Mary's", {"STMARY", "Block", "Row", "", ""}};
    // OAK has a map in the list but an empty map title in its setup. The frame then reports that
    // no map is set up, even though the file exists.
    data_->setups["OAK"] = {"", {"OAKHILL", "Section", "Lot", "Grave", ""}};
    frame_ = std::make_unique<TQVMappingFrame>(nullptr, data_);
    frame_->resize(600, 400);
    // The frame gets a plain pointer to the host, which the fixture owns.
    frame_->SetMappingHost(&host_);
  }

  IMapInfoPtr Info(bool add_to_current) const {
    auto info = std::make_shared<TMapInfo>();
    info->SetShowOnMap(true);
    // Chooses between adding the found graves to those already marked and replacing them.
    info->SetAddResultToCurrentMap(add_to_current);
    info->SetCemeteryCode("STM");
    info->SetMapTitle("St. Mary's");
    info->SetMarkerSize(6);
    // Red, with the red part in the low byte; the tests look for it as qRgb(255, 0, 0).
    info->SetMarkerColor(0x0000FF);
    return info;
  }

  // Members are destroyed in reverse order, so the frame goes first, while its host, its data and
  // the folder with the map file still exist.
  QTemporaryDir dir_;
  std::shared_ptr<FakeMappingData> data_ = std::make_shared<FakeMappingData>();
  RecordingMapHost host_;
  std::unique_ptr<TQVMappingFrame> frame_;
};

TEST_F(QVMappingFrameTest, ACemeteryWithoutAMapOrWithAMissingFileSaysSoAndDisablesTheTools) {
  frame_->FillMapCombo("OAK");
  EXPECT_EQ(frame_->MessageText(),
            "There is no map setup for this cemetery.\n"
            "Cemetery Setup can be used to assign a map to this cemetery.");
  for (const char* name : {"btnZoomIn", "btnZoomOut", "btnClear", "btnPrint", "btnSelectAll"}) {
    EXPECT_FALSE(zin::uitest::Child<QToolButton>(*frame_, name).isEnabled()) << name;
  }

  // The same frame goes on to a cemetery with a usable map, which shows that the message is
  // cleared and the buttons come back after a failure.
  frame_->FillMapCombo("STM");
  EXPECT_EQ(frame_->MessageText(), "");
  EXPECT_EQ(frame_->MapCode(), 1);
  EXPECT_EQ(frame_->MapBitmap().size(), QSize(200, 150));
  EXPECT_TRUE(zin::uitest::Child<QToolButton>(*frame_, "btnZoomIn").isEnabled());

  // Map 2 is listed but its file was not written, so the message has to quote the file name from
  // the list.
  frame_->ChooseMap("STM", 2);
  EXPECT_EQ(frame_->MessageText(), "File for map was not found: " + data_->maps[1].Mapfilename +
                                       "\nPlease use Cemetery Setup to change the file name for "
                                       "this map.");
  EXPECT_FALSE(frame_->MapFileExists());
}

TEST_F(QVMappingFrameTest, AssigningPassesTheClickedBitmapPointToTheHostAndLeavesTheMode) {
  // The host refuses first. Its exception must pass out of the mouse handler, and the frame must
  // stay in assign mode so that another point can be picked.
  host_.refuse_pick = true;
  frame_->AssignAddingGrave("STM");
  EXPECT_THROW(frame_->MapMouseUp(10, 10), zin::rules::EValidationException);
  EXPECT_TRUE(frame_->IsAssigning());
  host_.refuse_pick = false;
  EXPECT_EQ(frame_->ImageMode(), TQVMappingFrame::TImageMode::imAssign);
  frame_->MapMouseMove(40, 30, false);
  frame_->MapMouseUp(40, 30);
  // One entry for two releases, since the refused one was not recorded. The 1 is the code of the
  // first STM map, opened by the assign call without a separate choice of map.
  EXPECT_EQ(host_.calls, std::vector<std::string>{"assign STM 1 40,30"});
  EXPECT_FALSE(frame_->IsAssigning());
  EXPECT_EQ(frame_->ImageMode(), TQVMappingFrame::TImageMode::imDefault);
}

TEST_F(QVMappingFrameTest, FullScreenShowsTheMapAsDrawnInTheImageForm) {
  frame_->FillMapCombo("STM");
  QSize shown;
  bool scaled_view = false;
  // Stands in for the modal loop, so the click below returns as soon as the lambda has answered.
  // The cast to a reference throws if the frame opens some other form.
  zin::SetModalFormRunner([&](zin::TZinSecondaryForm& dialog) {
    auto& form = dynamic_cast<zin::TZinImageFullScreenForm&>(dialog);
    scaled_view = form.UseGraphics32();
    shown = frame_->MapBitmap().size();
    return zin::mrOk;
  });
  // The runner refers to local variables, so it has to be removed before they go. This object is
  // declared after them and is destroyed first, also when an exception ends the test early.
  struct RestoreRunner {
    ~RestoreRunner() { zin::SetModalFormRunner(nullptr); }
  } restore_runner;
  auto& button = zin::uitest::Child<QToolButton>(*frame_, "btnFullScreen");
  // The frame itself is not shown, so isVisible() would be false for its children in any case.
  // isHidden() tells whether the button was hidden explicitly.
  EXPECT_FALSE(button.isHidden());
  button.click();
  EXPECT_TRUE(scaled_view);
  EXPECT_EQ(shown, QSize(200, 150));
}

TEST_F(QVMappingFrameTest, ShownGravesAreMarkedKeptOrReplacedAndClickedToSelect) {
  data_->graves = {MapGravePoint(50, 40, "1", "Ann Lee"), MapGravePoint(120, 90, "2")};
  std::string where = "QV_LIST_CEMPLOT.CODE = 'STM'";
  // The condition is passed by reference and comes back extended for the caller. The view's own
  // query uses the same limit with another table prefix: CEMPLOT.MAPCODE in the returned text,
  // QV_LIST_CEMPLOT.MAPCODE in the query.
  frame_->ShowGraves(where, Info(false));
  EXPECT_EQ(frame_->NbrofGravePoints(), 2);
  EXPECT_EQ(where, "QV_LIST_CEMPLOT.CODE = 'STM' and (CEMPLOT.MAPCODE = 1)");
  EXPECT_EQ(data_->conditions.back(),
            "QV_LIST_CEMPLOT.CODE = 'STM' and (QV_LIST_CEMPLOT.MAPCODE = 1)");
  EXPECT_EQ(frame_->MapBitmap().pixel(50, 40), qRgb(255, 0, 0));

  std::string more;
  // The fake returns the same two graves again. Adding to the current map gives 2 + 2 = 4 points,
  // so repeated graves are not merged; the next call replaces them and leaves 2.
  frame_->ShowGraves(more, Info(true));
  EXPECT_EQ(frame_->NbrofGravePoints(), 4);
  frame_->ShowGraves(more, Info(false));
  EXPECT_EQ(frame_->NbrofGravePoints(), 2);

  // Hovering over a marked grave and releasing selects it in the host.
  frame_->MapMouseMove(53, 43, false);
  EXPECT_EQ(frame_->ImageMode(), TQVMappingFrame::TImageMode::imOverPlot);
  frame_->MapMouseUp(53, 43);
  // The order matters: the grave is selected first and the map view collapses after it.
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"select STM STMARY A 1", "collapse"}));
}

TEST_F(QVMappingFrameTest, ARangeDraggedFromLowerLeftToUpperRightLimitsTheQuery) {
  frame_->FillMapCombo("STM");
  zin::uitest::Child<QToolButton>(*frame_, "btnSelectArea").click();
  // The drag starts at (20, 120) and is released at (150, 10), so x grows while y falls. The
  // limits must be sorted on each axis separately: 20 to 150 and 10 to 120. The release point
  // closes the range, not the last move at (90, 30).
  frame_->MapMouseDown(20, 120, true);
  frame_->MapMouseMove(90, 30, true);
  frame_->MapMouseUp(150, 10);
  // Starts empty, so the range opens the condition without a leading "and"; the map code is
  // appended after it.
  std::string where;
  frame_->ShowGraves(where, Info(true));
  EXPECT_EQ(where,
            " ( (CEMPLOT.XCOORDINATE >= 20) and (CEMPLOT.XCOORDINATE <= 150) and    "
            "(CEMPLOT.YCOORDINATE >= 10) and (CEMPLOT.YCOORDINATE <= 120) ) and "
            "(CEMPLOT.MAPCODE = 1)");
}

TEST_F(QVMappingFrameTest, PrintTakesTheRangeShrunkByAPixelAndRefusesATinyOne) {
  frame_->FillMapCombo("STM");
  // With no range selected the whole map is printed.
  EXPECT_EQ(frame_->PrintPicture().size(), QSize(200, 150));
  frame_->SelectRange();
  // From (20, 10) to (60, 40), both ends included, the range measures 41 x 31. Taking a pixel off
  // every side leaves 39 x 29, which keeps the drawn outline out of the print.
  frame_->MapMouseDown(20, 10, true);
  frame_->MapMouseUp(60, 40);
  EXPECT_EQ(frame_->PrintPicture().size(), QSize(39, 29));
  EXPECT_EQ(frame_->PrintMemoText(), "");
  frame_->MapMouseDown(20, 10, true);
  // Columns 20 and 21 make a range 2 pixels wide, and shrinking it by one on both sides leaves
  // nothing to print.
  frame_->MapMouseUp(21, 30);
  try {
    frame_->PrintPicture();
    ADD_FAILURE() << "no error";
  } catch (const rtl::Exception& e) {
    // Searching backwards from position 0 matches at the start or not at all, so this tests how
    // the message begins and leaves its remainder open.
    EXPECT_EQ(e.Message().rfind("Selected area is too small to print", 0), 0u);
  }
}

TEST_F(QVMappingFrameTest, ZoomStepsByATenthAndATitleOutsideTheListIsRefused) {
  frame_->FillMapCombo("STM");
  frame_->ZoomIn();
  EXPECT_DOUBLE_EQ(frame_->Scale(), 1.1);
  frame_->FullSize();
  // Nine steps lead from 1.0 to 0.1, and twelve would pass zero. The last three must therefore
  // change nothing. The tolerance allows for the rounding that repeated steps of a tenth build up.
  for (int i = 0; i < 12; ++i) frame_->ZoomOut();
  EXPECT_NEAR(frame_->Scale(), 0.1, 1e-9);

  auto& combo = zin::uitest::Child<QComboBox>(*frame_, "cmbMaps");
  // Typing a title does not choose an item, so the check has to happen when the combo is left. The
  // handler is called directly instead of moving the focus.
  combo.setEditText("Nowhere");
  try {
    frame_->MapComboLeft();
    ADD_FAILURE() << "no error";
  } catch (const zin::rules::EValidationException& e) {
    EXPECT_STREQ(e.what(), "Please choose a map from the list");
  }
}

// The dialogs.

class MapOptionsIni : public zin::TZINMemIniFile {
 public:
  // Both file operations are empty, so the options live in memory and a test neither reads nor
  // changes the settings of the user running it.
  void LoadSections() override {}
  void UpdateFile() override {}
};

class MapOptionsService : public zin::TZinINIOptionsService {
 public:
  // Hands out the object the service owns, so what a test writes through ini is what the dialog
  // reads, and the other way round.
  zin::TCustomIniFile& GetINI() override { return *ini; }
  std::unique_ptr<MapOptionsIni> ini = zin::TZINMemIniFile::Create<MapOptionsIni>();
};

class QVMappingPrintDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { zin::SetUserINIOptionsService(service_); }
  // The service is registered globally, so it is taken out again to keep these options from
  // reaching other tests.
  void TearDown() override { zin::SetUserINIOptionsService(nullptr); }
  std::shared_ptr<MapOptionsService> service_ = std::make_shared<MapOptionsService>();
};

TEST_F(QVMappingPrintDialogTest, TheStoredSizeChoosesThePaperAndOkStoresTheChoices) {
  struct Case {
    double height, width;
    const char* paper;
    bool writable;
  };
  for (const Case& c :
       {Case{11, 8.5, "L", false}, Case{14, 8.5, "G", false}, Case{12, 9, "C", true}}) {
    SCOPED_TRACE(c.paper);
    // Written before the dialog is built, because its constructor reads the stored size.
    service_->ini->WriteFloat("MapPrinter", "MapPaperHeight", c.height);
    service_->ini->WriteFloat("MapPrinter", "MapPaperWidth", c.width);
    TQVMappingPrintMapDialogForm dialog;
    EXPECT_EQ(dialog.PaperSize(), c.paper);
    EXPECT_EQ(!zin::uitest::Child<QDoubleSpinBox>(dialog, "edtHeight").isReadOnly(), c.writable);
    EXPECT_DOUBLE_EQ(dialog.PaperHeight(), c.height);
  }
  TQVMappingPrintMapDialogForm dialog;
  dialog.SetOrientation(TMapOrientation::poLandscape);
  // Starts from the custom 12 x 9 left by the loop, so the 14 found in the options below can only
  // come from this choice.
  zin::uitest::Child<QComboBox>(dialog, "cbPaperSize").setCurrentIndex(2);
  dialog.accept();
  EXPECT_DOUBLE_EQ(service_->ini->ReadFloat("MapPrinter", "MapPaperHeight", 0), 14);
  // The default of -1 is not an orientation the test expects, so a value that was not stored
  // cannot pass for a stored one.
  EXPECT_EQ(service_->ini->ReadInteger("MapPrinter", "MapOrientation", -1), 1);

  // With no orientation chosen, reading it is an error.
  auto& landscape = zin::uitest::Child<QRadioButton>(dialog, "rbLandscape");
  // Qt does not let the checked button of an exclusive group be unchecked, so the exclusion is
  // switched off first to reach the state with nothing chosen.
  landscape.setAutoExclusive(false);
  landscape.setChecked(false);
  EXPECT_THROW(dialog.Orientation(), rtl::Exception);
}

// A page of `width` x `height` pixels at 100 dots per inch.
QImage PrintPage(int width, int height) {
  QImage page(width, height, QImage::Format_RGB32);
  // 3937 dots per metre are 100 per inch, so a page 100 pixels wide is one inch wide.
  page.setDotsPerMeterX(3937);
  page.setDotsPerMeterY(3937);
  page.fill(Qt::white);
  return page;
}

// A picture of 2 x 0.5 inches at 100 dots per inch: its left half red, its
// right half blue.
QImage HalvedPicture() {
  QImage picture(200, 50, QImage::Format_RGB32);
  picture.setDotsPerMeterX(3937);
  picture.setDotsPerMeterY(3937);
  picture.fill(Qt::red);
  // Overwrites columns 100 to 199. The border at column 100 shows in the print how far the picture
  // was scaled and where it was cut.
  for (int y = 0; y < 50; ++y) {
    for (int x = 100; x < 200; ++x) picture.setPixel(x, y, qRgb(0, 0, 255));
  }
  return picture;
}

// Regression: a picture wider than the page and not stretched was squeezed
// into it, its proportions lost.
TEST(QVMappingPrintPageTest, APictureNotStretchedKeepsItsSizeAndIsCutAtThePageEdge) {
  QImage page = PrintPage(100, 400);
  QPainter painter(&page);
  // The picture begins two text lines down. Measuring the font here keeps the probes below valid
  // whichever font the platform supplies.
  const int top = painter.fontMetrics().height() * 2;
  TQVMappingFrame::PaintPrintPage(painter, QRect(0, 0, 100, 400), HalvedPicture(), "Oak", "", false,
                                  false);
  // The painter has to be finished before the pixels of its image are read.
  painter.end();
  EXPECT_EQ(page.pixel(90, top + 5), qRgb(255, 0, 0));  // squeezed, the blue half came here
  // Unscaled, the picture is 50 rows high, so 45 rows down is still red and 55 rows down is bare
  // page.
  EXPECT_EQ(page.pixel(10, top + 45), qRgb(255, 0, 0));
  EXPECT_EQ(page.pixel(10, top + 55), qRgb(255, 255, 255));

  // Stretched with its proportions, it fills the page's width.
  QImage stretched = PrintPage(100, 400);
  // Fitting 200 columns into 100 halves the picture to 100 x 25. The colours now meet at column
  // 50, which columns 40 and 60 straddle, and 30 rows down lies below the picture.
  QPainter stretched_painter(&stretched);
  TQVMappingFrame::PaintPrintPage(stretched_painter, QRect(0, 0, 100, 400), HalvedPicture(), "Oak",
                                  "", true, true);
  stretched_painter.end();
  EXPECT_EQ(stretched.pixel(40, top + 5), qRgb(255, 0, 0));
  EXPECT_EQ(stretched.pixel(60, top + 5), qRgb(0, 0, 255));
  EXPECT_EQ(stretched.pixel(60, top + 30), qRgb(255, 255, 255));
}

// Regression: a picture taller than the page printed without the question.
TEST(QVMappingPrintPageTest, APictureTallerThanThePageAsksBeforePrinting) {
  // Records questions and supplies the answers, so no dialog opens during the test.
  zin::ScopedRecordingDialogs dialogs;
  const QImage page = PrintPage(300, 300);
  const QRect rect(0, 0, 300, 300);
  QImage tall = HalvedPicture().scaled(200, 400);
  // The resolution is set explicitly so that the 400 rows count as 4 inches, against a page of 3.
  tall.setDotsPerMeterX(3937);
  tall.setDotsPerMeterY(3937);
  // Neither of these two calls may ask. The first picture is half an inch high and fits; the
  // second is too tall but is passed with the last flag set.
  EXPECT_TRUE(TQVMappingFrame::PictureHeightConfirmed(page, rect, HalvedPicture(), true, false));
  EXPECT_TRUE(TQVMappingFrame::PictureHeightConfirmed(page, rect, tall, false, true));
  EXPECT_EQ(dialogs->Count(), 0);

  // The same tall picture with both flags off does ask, and the answer becomes the result: No
  // gives false, Yes gives true.
  dialogs->Answer(zin::mrNo);
  EXPECT_FALSE(TQVMappingFrame::PictureHeightConfirmed(page, rect, tall, false, false));
  ASSERT_EQ(dialogs->Count(), 1);
  EXPECT_EQ(dialogs->LastText(),
            "The height of the image is larger than the height of the form.  The image may not "
            "print, do you wish to continue?");
  dialogs->Answer(zin::mrYes);
  EXPECT_TRUE(TQVMappingFrame::PictureHeightConfirmed(page, rect, tall, false, false));
}

TEST(QVMappingOpenMapDialogTest, MapCodeNeedsTheCemeteryAndSelectsTheMapOrTheFirst) {
  auto data = std::make_shared<FakeMappingData>();
  // The paths point to files that do not exist, which is why choosing Plan B also yields the
  // message about the file name.
  data->maps = {{"STM", 1, "Plan A", "/nonexistent/a.png"},
                {"STM", 2, "Plan B", "/x/b.png"},
                {"OAK", 1, "Oak", "/x/o.png"}};
  TQVMappingOpenMapDialogForm dialog(nullptr, data);
  // A map code is unique only within a cemetery, STM and OAK both having a map 1, so it is refused
  // until the cemetery is set.
  EXPECT_THROW(dialog.SetMapCode(1), zin::rules::EValidationException);
  dialog.SetCemeteryCode("STM");
  dialog.SetMapCode(2);
  EXPECT_EQ(dialog.MapName(), "Plan B");
  EXPECT_NE(dialog.MessageText().find("Please use Cemetery Setup to change the file name"),
            std::string::npos);
}

// The reads from the store.

class QVMappingStoreTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // The rows are in place before the store opens. The raw string keeps the backslashes of the
    // map path as they are. Map code 0 is a placeholder row that the list must leave out. Grave 1
    // is tied to its occupant through number 5 in OCCIDNBR, while grave 2 has no occupant. Levels
    // 2 to 5 are stored padded with zeros to 13 digits.
    Database().RunSql(R"SQL(
insert into CEMCF (CODE, NAME, MAPTITLE, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME)
  values ('STM', 'St. Mary', 'Plan', 'STMARY', 'Block', 'Row', '', '');
insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPLISTORDER, MAPTITLE, MAPFILENAME)
  values ('STM', 0, 0, 'Placeholder', '');
insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPLISTORDER, MAPTITLE, MAPFILENAME)
  values ('STM', 1, 1, 'Plan', 'maps\stm\plan.png');
insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPLISTORDER, MAPTITLE, MAPFILENAME)
  values ('STM', 2, 2, 'Old plan', 'old.png');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, MAPCODE,
  XCOORDINATE, YCOORDINATE, OCCIDNBR)
  values ('STM', 'STMARY', '0000000000002', '0000000000007', '0000000000000', '0000000000000',
  1, 1, 36, 52, 5);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, MAPCODE,
  XCOORDINATE, YCOORDINATE)
  values ('STM', 'STMARY', '0000000000002', '0000000000008', '0000000000000', '0000000000000',
  2, 2, 44, 52);
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCUPANT_ID)
  values ('STM', 5, 1, 'Lee', 'Ann', 3);
)SQL");
    UseViewEntryClass("QvListCemplotEntryClass", TQVListQvPlot::StaticClassInfo());
    OpenStore();
  }
};

TEST_F(QVMappingStoreTest, MapsSetupsAndGravePointsAreReadFromTheDatabase) {
  const auto data = StoreMappingData(Store());
  const std::vector<TMapFileInfo> maps = data->Maps();
  // Three rows were inserted; the one with map code 0 is not listed. The assertion also guards the
  // indexing below.
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0].MapTitle, "Plan");
  EXPECT_EQ(maps[0].Mapfilename, "maps\\stm\\plan.png");
  EXPECT_EQ(maps[1].MapCode, 2);

  const auto setup = data->CemeterySetup("STM");
  ASSERT_TRUE(setup.has_value());
  EXPECT_EQ(setup->MapTitle, "Plan");
  EXPECT_EQ(setup->LevelNames[1], "Block");
  EXPECT_FALSE(data->CemeterySetup("ELM").has_value());

  const std::vector<TGravePoint> graves = data->Graves("QV_LIST_CEMPLOT.MAPCODE = 1", "");
  ASSERT_EQ(graves.size(), 1u);
  EXPECT_EQ(graves[0].X, 36);
  EXPECT_EQ(graves[0].Y, 52);
  EXPECT_EQ(graves[0].levels[0], "STMARY");
  // Stored as 0000000000007 and returned without the padding, ready for display.
  EXPECT_EQ(graves[0].levels[2], "7");
  // Looks for the surname alone, so the test does not depend on how names are put together.
  EXPECT_NE(graves[0].occnames.find("Lee"), std::string::npos);
  const auto second = data->GraveOfPlotId(2);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->X, 44);
  EXPECT_FALSE(data->GraveOfPlotId(99).has_value());
}

TEST_F(QVMappingStoreTest, TheFilterHandsItsGravesToTheHostAndMarksThemWhenAskedTo) {
  zin::ScopedRecordingDialogs dialogs;
  TQVMappingFrame frame(nullptr, StoreMappingData(Store()));
  RecordingMapHost host;
  frame.SetMappingHost(&host);
  frame.FillMapCombo("STM");
  // Captured by reference, so changing it between the two queries changes what the same runner
  // does.
  bool show_on_map = false;
  zin::SetModalFormRunner([&](zin::TZinSecondaryForm& dialog) {
    auto& filter = dynamic_cast<TQVGravesFilterForm&>(dialog);
    auto& show = zin::uitest::Child<QCheckBox>(filter, "chkShowInMap");
    show.setEnabled(true);
    show.setChecked(show_on_map);
    // The click sets the result of the form, which the runner hands back as a modal loop would.
    zin::uitest::Child<QPushButton>(filter, "btnOK").click();
    return dialog.ModalResult();
  });
  // Takes the runner away on every way out of the test, before the flag it refers to is destroyed.
  struct RestoreRunner {
    ~RestoreRunner() { zin::SetModalFormRunner(nullptr); }
  } restore_runner;
  EXPECT_FALSE(zin::uitest::Child<QToolButton>(frame, "btnQuery").isHidden());
  // Not shown on the map: the host's list is not narrowed. (This store's plan
  // file is missing, which disables the button: the call stands in for it.)
  frame.Query();
  // A filter call with empty text follows the first query; the recorded dialog text is printed on
  // failure to explain an unexpected message.
  EXPECT_EQ(host.calls, std::vector<std::string>{"filter "}) << dialogs->LastText();
  show_on_map = true;
  frame.Query();
  ASSERT_EQ(host.calls.size(), 2u);
  // With the box ticked the host receives a condition, so the second entry has text after the word
  // filter.
  EXPECT_NE(host.calls[1], "filter ");
}

}  // namespace
}  // namespace cem

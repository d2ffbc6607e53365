// The map canvas's selection by click and band, and the map picture of a
// grave over a real database and a geodatabase made in the test's folder.
#include "cem/gis/map/QVMapPicture.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "GisTestSupport.h"
#include "cem/gis/QVEsriGeoDBUpdater.h"
#include "cem/gis/map/QVCemeteryMap.h"
#include "cem/gis/map/QVMapCanvas.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

// Graves 501 to 503 side by side (unit squares from x = 0), statuses 3, 4
// and none: red, blue and the default green.
class MapPictureTest : public gistest::GisStoreTest {
 protected:
  // Grave 503 gets an empty status so that it falls to the default colour. The rows and the
  // geodatabase are in place before the store is opened.
  void SetUp() override {
    GisStoreTest::SetUp();
    gistest::MakeGeodatabase(
        GdbPath("oak.gdb"),
        {{"Graves",
          {{"GEOID", OFTInteger}, {"QVSTATUS", OFTInteger}, {"QVADDRESS", OFTString}},
          {{"501", "3", "A 1"}, {"502", "4", "A 2"}, {"503", "", "A 3"}}}});
    Database().RunSql(
        "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (1, 'Oak', '" +
        GdbPath("oak.gdb") + "', 1);");
    Database().RunSql(gistest::kStatusColoursAndGraveLayer);
    OpenStore();
  }

 public:
  // Counts pixels whose red, green and blue each differ by less than 40 from the colour, so pure
  // red matches from red 216 upwards with green and blue up to 39. The margin allows for smoothed
  // edges and JPEG losses; alpha is ignored. It is public because StatusToPictureTest, which does
  // not derive from this class, calls it too.
  static int CountNear(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        if (std::abs(qRed(p) - qRed(colour)) < 40 && std::abs(qGreen(p) - qGreen(colour)) < 40 &&
            std::abs(qBlue(p) - qBlue(colour)) < 40) {
          ++count;
        }
      }
    }
    return count;
  }
};

TEST_F(MapPictureTest, PictureShowsGravesInTheirStatusColoursAt300Dpi) {
  // The size is in inches: 2 x 1.5 at 300 dots an inch gives 600 x 450 pixels, and 300 / 0.0254
  // gives 11811 dots a metre.
  const QImage image = RenderMapPicture(Store(), "OAK", 501, "", 2, 1.5, -90);
  EXPECT_EQ(image.width(), 600);
  EXPECT_EQ(image.height(), 450);
  EXPECT_EQ(image.dotsPerMeterX(), 11811);
  EXPECT_GT(CountNear(image, qRgb(255, 0, 0)), 2000);
  // Blue is grave 502, so a picture asked for grave 501 shows its neighbour as well.
  EXPECT_GT(CountNear(image, qRgb(0, 0, 255)), 2000);

  // Only the graves asked for are drawn.
  const QImage two = RenderMapPicture(Store(), "OAK", 0, "501, 503", 2, 1.5, 0);
  EXPECT_GT(CountNear(two, qRgb(255, 0, 0)), 2000);
  EXPECT_GT(CountNear(two, qRgb(0, 255, 0)), 2000);
  // Grave 502 lies between the two that are drawn, so it is left out by its id and not because it
  // falls outside the picture.
  EXPECT_EQ(CountNear(two, qRgb(0, 0, 255)), 0);
}

TEST_F(MapPictureTest, ExportsWriteNewFilesAndRefuseWhatIsNoGeoId) {
  const std::string first = ExportMapToJpgFile(Store(), "OAK", 501, "", 1, 1, 37, -90);
  // The same arguments again must give another file name, or the second export would overwrite the
  // first.
  const std::string second = ExportMapToJpgFile(Store(), "OAK", 501, "", 1, 1, 37, -90);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.substr(first.size() - 4), ".jpg");
  QImage read(QString::fromStdString(first));
  // One inch at 300 dots an inch, which also shows that the file can be read back as an image.
  EXPECT_EQ(read.width(), 300);
  EXPECT_GT(CountNear(read, qRgb(255, 0, 0)), 1000);
  // The test deletes both exports itself, as their names are chosen by the export and not by the
  // test.
  QFile::remove(QString::fromStdString(first));
  QFile::remove(QString::fromStdString(second));

  // The list has to be made of whole numbers. Text that does not convert raises an error, so it
  // never selects graves.
  EXPECT_THROW(RenderMapPicture(Store(), "OAK", 0, "501) or (1=1", 1, 1, 0), rtl::EConvertError);
  // A try block and not EXPECT_THROW, because the message is checked too: it has to name the
  // cemetery whose setup is lacking. No row of this fixture mentions ELM.
  try {
    RenderMapPicture(Store(), "ELM", 1, "", 1, 1, 0);
    FAIL() << "a cemetery without grave layer gave a picture";
  } catch (const EQVMapOpenError& e) {
    EXPECT_NE(std::string(e.what()).find("cemetery 'ELM' setup"), std::string::npos) << e.what();
  }
}

TEST_F(MapPictureTest, CanvasSelectsByClickShiftClickAndBand) {
  TQVEsriMapUtilities map(Store());
  map.SetMapCode("OAK");
  TQVMapCanvas canvas;
  canvas.resize(400, 200);
  map.LoadMap(canvas);
  canvas.show();
  // Fitting the whole map into the view puts all three graves inside the viewport, where the
  // clicks below can reach them.
  canvas.ZoomToFull(1.0);
  // Attached after loading and zooming, so it counts only what the clicks cause.
  QSignalSpy changed(&canvas, &TQVMapCanvas::SelectionChanged);
  canvas.SetTool(mmPoint);
  // Scene y -0.5 is the middle of the row of graves, so x alone decides which grave is hit.
  auto click = [&](double x, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, modifiers,
                      canvas.mapFromScene(QPointF(x, -0.5)));
  };
  click(0.5, Qt::NoModifier);
  EXPECT_EQ(canvas.Selection(), (std::set<std::int32_t>{501}));
  click(1.5, Qt::ShiftModifier);
  EXPECT_EQ(canvas.Selection(), (std::set<std::int32_t>{501, 502}));
  // Shift toggles: 501 was selected and drops out, while 502 stays. A click without Shift replaces
  // the whole selection, as the next one does.
  click(0.5, Qt::ShiftModifier);
  EXPECT_EQ(canvas.Selection(), (std::set<std::int32_t>{502}));
  click(2.5, Qt::NoModifier);
  EXPECT_EQ(canvas.Selection(), (std::set<std::int32_t>{503}));
  // One signal for each of the four clicks.
  EXPECT_EQ(changed.count(), 4);

  // The band spans x 0.8 to 1.8, so it covers only parts of graves 501 and 502 and stops short of
  // 503 at x = 2. Touching is enough to select, and the earlier selection of 503 is replaced.
  canvas.SelectInRect(QRectF(0.8, -0.6, 1.0, 0.2));
  EXPECT_EQ(canvas.Selection(), (std::set<std::int32_t>{501, 502}));
  // The ids come out of a std::set in ascending order, which makes the text predictable.
  EXPECT_EQ(GetFilterForSelectedItems({canvas.Selection().begin(), canvas.Selection().end()}),
            "501,502");
}

// Graves 1 and 2 of OAK on the grave layer as geo ids 501 and 502; grave 1
// is occupied (red), grave 2 has no status.
constexpr const char* kPictureGraves = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak Hill', 'Oak Hill');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, STATUSCODE)
  values ('OAK', 'Oak Hill', 'A', '0000000000001', '0000000000000', '0000000000000', 1, 3);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID)
  values ('OAK', 'Oak Hill', 'A', '0000000000002', '0000000000000', '0000000000000', 2);
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (1, 1, 1, 501);
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (2, 1, 2, 502);
delete from QV_UPDATE_QUEUES;
)SQL";

class StatusToPictureTest : public gistest::GisStoreTest {
 protected:
  // Like the fixture above but with plots linked to the graves and a QVSYNCID field, as here a
  // change in the database has to travel into the geodatabase.
  void SetUp() override {
    GisStoreTest::SetUp();
    gistest::MakeGeodatabase(GdbPath("oak.gdb"), {{"Graves",
                                                   {{"GEOID", OFTInteger},
                                                    {"QVSYNCID", OFTInteger},
                                                    {"QVSTATUS", OFTInteger},
                                                    {"QVADDRESS", OFTString}},
                                                   {{"501", "0", "3", ""}, {"502", "0", "", ""}}}});
    Database().RunSql(
        "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (1, 'Oak', '" +
        GdbPath("oak.gdb") + "', 1);");
    Database().RunSql(gistest::kStatusColoursAndGraveLayer);
    // Needs cemetery layer 1 from the script before it. It ends by emptying the update queue, so
    // the poller finds only what the test itself changes.
    Database().RunSql(kPictureGraves);
    EsriUserOptions().SetUseESRI(true);
    OpenStore();
  }
};

TEST_F(StatusToPictureTest, ASavedStatusReachesTheFeatureAndThePictureWithinTwoPolls) {
  TQVUpdateQueuePoller poller(Store());
  // There is no main window here, so whatever the poller posts to it is dropped.
  poller.SetMainWindowPost([](int) {});
  poller.SetProcessESRIUpdates(true);
  const QImage before = RenderMapPicture(Store(), "OAK", 501, "", 2, 1.5, 0);
  EXPECT_GT(MapPictureTest::CountNear(before, qRgb(255, 0, 0)), 2000);

  // Status 3 is red and 4 is blue, so the change can be seen in the picture as well as in the
  // attribute.
  Database().RunSql("update CEMPLOT set STATUSCODE = 4 where PLOT_ID = 1;");
  // Only the state after the second poll is checked; how the work is split between the two is left
  // open.
  poller.PollUpdateQueue();
  poller.PollUpdateQueue();
  // The first picture was read through this cache. Clearing it makes the picture below come from
  // the file as the poller left it.
  MapSourceCache().Clear();
  EXPECT_EQ(gistest::ReadAttribute(GdbPath("oak.gdb"), "Graves", "GEOID", 501, "QVSTATUS"), "4");
  const QImage after = RenderMapPicture(Store(), "OAK", 501, "", 2, 1.5, 0);
  // Grave 501 was the only one with status 3, so no red at all may remain.
  EXPECT_EQ(MapPictureTest::CountNear(after, qRgb(255, 0, 0)), 0);
  EXPECT_GT(MapPictureTest::CountNear(after, qRgb(0, 0, 255)), 2000);
}

}  // namespace
}  // namespace cem

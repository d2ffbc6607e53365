// Raster backgrounds and layer transparency of the cemetery map: a GeoTIFF
// written in the test's folder lands where its geotransform puts it, below the
// graves; the stored transparency fades a layer and is written back; the map
// form's transparency panel offers one bar per layer and redraws once after
// the last move.
#include "cem/gis/map/QVMapRaster.h"

#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <fstream>

#include <gtest/gtest.h>

#include "GisTestSupport.h"
#include "cem/gis/map/QVCemeteryMap.h"
#include "cem/gis/map/QVEsriPrintPreviewFrm.h"
#include "cem/gis/map/QVMapCanvas.h"
#include "cem/gis/map/QVMapGeometry.h"
#include "cem/gis/map/QvEsriMapFrm.h"
#include "commons/ui/UITestSupport.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

// Neither colour is used for a grave, and their channels are all 0 or 255, so tests can compare
// pixels exactly.
constexpr QRgb kRasterYellow = qRgb(255, 255, 0), kRasterMagenta = qRgb(255, 0, 255);

// Loading and saving do nothing, so the settings live in memory only and no file is read or
// written.
class RasterOptionsIni : public zin::TZINMemIniFile {
 public:
  void LoadSections() override {}
  void UpdateFile() override {}
};

class RasterOptionsService : public zin::TZinINIOptionsService {
 public:
  zin::TCustomIniFile& GetINI() override { return *ini; }
  // Owned by the service, which hands out references to it; the fixture reads and writes it
  // directly to prepare and check settings.
  std::unique_ptr<RasterOptionsIni> ini = zin::TZINMemIniFile::Create<RasterOptionsIni>();
};

// A 4 x 2 GeoTIFF of one map unit a pixel with its top-left corner at
// (-1, 2): x from -1 to 1 yellow, from 1 to 3 magenta, y from 0 to 2.
void WriteTwoColourGeoTiff(const std::string& file) {
  // GetDriverByName finds only registered drivers and gives null for others.
  RegisterGdalDrivers();
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
  // Closed when the function returns, which completes the file on disk before the store or a map
  // opens it.
  std::unique_ptr<GDALDataset> tiff(driver->Create(file.c_str(), 4, 2, 3, GDT_Byte, nullptr));
  // Column c and row r land at x = -1 + c and y = 2 - r, so the far corner (4, 2) is map point (3,
  // 0). The negative last value makes y fall from row to row.
  double gt[6] = {-1, 1, 0, 2, 0, -1};
  tiff->SetGeoTransform(gt);
  const QRgb row[4] = {kRasterYellow, kRasterYellow, kRasterMagenta, kRasterMagenta};
  // GDAL counts bands from 1. Each pass writes one channel of the same picture.
  for (int band = 1; band <= 3; ++band) {
    std::uint8_t values[8];
    for (int i = 0; i < 8; ++i) {
      // The remainder is the column, so both rows get the same colours.
      const QRgb c = row[i % 4];
      values[i] = static_cast<std::uint8_t>(band == 1 ? qRed(c) : band == 2 ? qGreen(c) : qBlue(c));
    }
    ASSERT_EQ(tiff->GetRasterBand(band)->RasterIO(GF_Write, 0, 0, 4, 2, values, 4, 2, GDT_Byte, 0,
                                                  0, nullptr),
              CE_None);
  }
}

// Oak Hill: the photo (cemetery layer 2, loaded first) below the graves of
// map 1 (cemetery layer 1): grave 501 red at x 0..1, 502 blue at x 1..2, y 0..1.
class MapRasterTest : public gistest::GisStoreTest {
 protected:
  void SetUp() override {
    GisStoreTest::SetUp();
    // Installed before the store opens, so that the settings used in the tests come from memory.
    zin::SetUserINIOptionsService(FOptions);
    gistest::MakeGeodatabase(GdbPath("oak.gdb"),
                             {{"Graves",
                               {{"GEOID", OFTInteger}, {"QVSTATUS", OFTInteger}},
                               {{"501", "3"}, {"502", "4"}}}});
    WriteTwoColourGeoTiff(GdbPath("photo.tif"));
    // The geodatabase is entered with map type 1 and the GeoTIFF below with type 2; the second map
    // gives the raster layer its source.
    Database().RunSql(
        "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (1, 'Oak', '" +
        GdbPath("oak.gdb") + "', 1);");
    Database().RunSql(
        "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (2, 'Photo', '" +
        GdbPath("photo.tif") + "', 2);");
    Database().RunSql(gistest::kStatusColoursAndGraveLayer);
    Database().RunSql(R"SQL(
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN) values (2, 2, 'Photo', 'n');
insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN)
  values (2, 2, 'OAK', 2, 'n');
)SQL");
    OpenStore();
  }
  void TearDown() override {
    // The service is set for the whole process, so it is taken out again or later tests would read
    // this fixture's settings.
    zin::SetUserINIOptionsService(nullptr);
    GisStoreTest::TearDown();
  }
  // The key ends in the cemetery code, and the value is a list such as "2=50,1=30" of cemetery
  // layer id and percent. The default text tells a missing entry from an empty one.
  std::string StoredTransparency() const {
    return FOptions->ini->ReadString("Esri", "MapTranspOAK", "<none>");
  }
  void StoreTransparency(const std::string& text) {
    FOptions->ini->WriteString("Esri", "MapTranspOAK", text);
  }
  // The map from x -1 to 3 and y 0 to 2 at 100 pixels a map unit.
  static QImage RenderRasterTestArea(TQVMapCanvas& canvas) {
    QImage image(400, 200, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the fading test relies on white behind the map.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The source is in scene coordinates, where y -2 to 0 stands for map y 2 down to 0. Four by
    // two units on 400 x 200 pixels keep the scale equal both ways.
    canvas.RenderMap(painter, QRectF(0, 0, 400, 200), QRectF(-1, -2, 4, 2));
    return image;
  }
  // The image pixel of a map point of RenderRasterTestArea.
  static QRgb PixelAtMapPoint(const QImage& image, double x, double y) {
    // Map point (-0.5, 1.5) becomes pixel (50, 50). Points must stay inside the area: x = 3 or y =
    // 0 would already fall one pixel outside the image.
    return image.pixel(static_cast<int>((x + 1) * 100), static_cast<int>((2 - y) * 100));
  }
  // Shared with the service registry, so the fixture can still read the settings after a form has
  // closed and saved them.
  std::shared_ptr<RasterOptionsService> FOptions = std::make_shared<RasterOptionsService>();
};

TEST_F(MapRasterTest, PhotoLiesByItsGeotransformBelowTheGraves) {
  TQVEsriMapUtilities map(Store());
  map.SetMapCode("OAK");
  TQVMapCanvas canvas;
  map.LoadMap(canvas);
  ASSERT_EQ(canvas.LayerCount(), 2);
  // These ids run parallel to the canvas's layer indexes: index 0 is cemetery layer 2, the photo,
  // and index 1 is layer 1, the graves.
  EXPECT_EQ(map.LayerIds(), (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(canvas.LayerName(0), "photo.tif");
  // The graves alone give the extent the map opens on.
  EXPECT_EQ(canvas.FullExtent(), QRectF(0, -1, 2, 1));

  const QImage image = RenderRasterTestArea(canvas);
  struct TCase {
    double x, y;
    QRgb colour;
  };
  // One point in the middle of each map unit, away from the edges, so the colours can be compared
  // exactly. Only the two points over the graves differ from the photo.
  for (const TCase& c : {TCase{-0.5, 1.5, kRasterYellow}, TCase{0.5, 1.5, kRasterYellow},
                         TCase{1.5, 1.5, kRasterMagenta}, TCase{2.5, 1.5, kRasterMagenta},
                         TCase{-0.5, 0.5, kRasterYellow}, TCase{0.5, 0.5, qRgb(255, 0, 0)},
                         TCase{1.5, 0.5, qRgb(0, 0, 255)}, TCase{2.5, 0.5, kRasterMagenta}}) {
    EXPECT_EQ(PixelAtMapPoint(image, c.x, c.y), c.colour) << c.x << "," << c.y;
  }
}

TEST_F(MapRasterTest, StoredTransparencyFadesItsLayerAndIsWrittenBack) {
  // The entries go by cemetery layer id, so 50 applies to canvas index 0. No layer has id 7, and
  // the graves have no entry and stay opaque.
  StoreTransparency("2=50,7=20");
  TQVEsriMapUtilities map(Store());
  map.SetMapCode("OAK");
  TQVMapCanvas canvas;
  map.LoadMap(canvas);
  EXPECT_DOUBLE_EQ(canvas.LayerOpacity(0), 0.5);
  EXPECT_DOUBLE_EQ(canvas.LayerOpacity(1), 1.0);
  // Half of the yellow over the white page.
  const QRgb faded = PixelAtMapPoint(RenderRasterTestArea(canvas), -0.5, 1.5);
  // Yellow and white both have full red, so only blue shows the fading: half of 0 and half of 255
  // make about 128.
  EXPECT_EQ(qRed(faded), 255);
  EXPECT_NEAR(qBlue(faded), 128, 2);

  canvas.SetLayerTransparency(1, 30);
  map.SaveLayerTransparency(canvas);
  // Canvas index 1 is written under its layer id 1, the entries follow the canvas order, and the
  // one for the unknown layer 7 is gone.
  EXPECT_EQ(StoredTransparency(), "2=50,1=30");
}

TEST_F(MapRasterTest, UnreadableRasterFailsClearlyAndKeepsTheStoredTransparency) {
  { std::ofstream(GdbPath("photo.tif"), std::ios::trunc) << "not a picture"; }
  StoreTransparency("2=50");
  TQVEsriMapUtilities map(Store());
  map.SetMapCode("OAK");
  TQVMapCanvas canvas;
  try {
    map.LoadMap(canvas);
    ADD_FAILURE() << "the map loaded";
  } catch (const rtl::Exception& e) {
    const std::string message = e.what();
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the text.
    EXPECT_EQ(message.rfind("Unable to open raster image layer: ", 0), 0u) << message;
    EXPECT_NE(message.find("(filename=" + GdbPath("photo.tif") + ")"), std::string::npos);
  }
  // The failed load left the canvas without its full set of layers. Saving from it must not
  // overwrite what the user had stored.
  map.SaveLayerTransparency(canvas);
  EXPECT_EQ(StoredTransparency(), "2=50");
}

TEST_F(MapRasterTest, PanelFadesALayerOnceTheUserPauses) {
  {
    TQvEsriMapForm form(Store());
    form.LoadMap("OAK");
    auto& button = zin::uitest::Child<QToolButton>(form, "btnTransparency");
    auto& panel = zin::uitest::Child<QWidget>(form, "pnlTransparency");
    button.click();
    ASSERT_FALSE(panel.isHidden());
    EXPECT_TRUE(button.isChecked());
    EXPECT_EQ(zin::uitest::Child<QLabel>(form, "lbBaseLabel0").text(), "photo.tif");
    EXPECT_EQ(zin::uitest::Child<QLabel>(form, "lbBaseLabel1").text(), "Graves");
    // Two layers give bars 0 and 1 only. findChild is used here because it returns null for a name
    // that does not exist.
    EXPECT_EQ(form.findChild<QSlider*>("tbBase2"), nullptr);

    auto& bar = zin::uitest::Child<QSlider>(form, "tbBase0");
    auto& timer = zin::uitest::Child<QTimer>(form, "tmrRedraw2");
    // Two quick moves: the value is kept at once, as the next check shows, while the drawn opacity
    // stays at 1.0 until the timer fires.
    bar.setValue(40);
    bar.setValue(60);
    EXPECT_EQ(form.Canvas().LayerTransparency(0), 60);
    EXPECT_DOUBLE_EQ(form.Canvas().LayerOpacity(0), 1.0);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 700);
    // Emits the signal directly, so the test need not wait out the 700 milliseconds.
    QMetaObject::invokeMethod(&timer, "timeout");
    // Transparency is in percent and opacity a fraction: 1 - 60 / 100 = 0.4.
    EXPECT_DOUBLE_EQ(form.Canvas().LayerOpacity(0), 0.4);
    // Emitting the signal by hand does not stop a QTimer, so the form's handler must have stopped
    // it.
    EXPECT_FALSE(timer.isActive());

    // A second build replaces the bars and shows the kept value.
    button.click();
    EXPECT_TRUE(panel.isHidden());
    EXPECT_FALSE(button.isChecked());
    button.click();
    EXPECT_EQ(zin::uitest::Child<QSlider>(form, "tbBase0").value(), 60);
    // Two bars and the template; bars left over from the first build would raise the count.
    EXPECT_EQ(form.findChildren<QSlider*>().size(), 3u);  // with the hidden template
  }
  // Closing the form keeps the setting.
  EXPECT_EQ(StoredTransparency(), "2=60,1=0");
}

TEST_F(MapRasterTest, PrintPreviewDrawsThePhotoAsFadedAsTheScreen) {
  TQvEsriMapForm form(Store());
  form.LoadMap("OAK");
  // Counts exact yellow only, so a faded or blended pixel does not count.
  auto yellow_pixels = [](const QImage& page) {
    int count = 0;
    for (int y = 0; y < page.height(); ++y) {
      for (int x = 0; x < page.width(); ++x) count += page.pixel(x, y) == kRasterYellow ? 1 : 0;
    }
    return count;
  };
  TQVEsriPrintPreviewForm preview(Store());
  preview.InitFromMapUtilities(form.MapUtilities(), form.Canvas(), true);
  EXPECT_GT(yellow_pixels(preview.RenderPage(20)), 20);

  form.Canvas().SetLayerTransparency(0, 100);
  // The preview is filled again after the change, so that it takes over the canvas's new
  // transparency.
  preview.InitFromMapUtilities(form.MapUtilities(), form.Canvas(), true);
  // At 100 percent nothing of the photo is left on the page.
  EXPECT_EQ(yellow_pixels(preview.RenderPage(20)), 0);
}

TEST_F(MapRasterTest, LocatedGraveMarkerAndEmptyLayersGiveNoPanel) {
  TQvEsriMapForm form(Store());
  form.LoadMap("OAK");
  form.Canvas().Clear();
  // The marker layer does get a shape, so it is kept out of the panel for what it is and not for
  // being empty. "Roads" below covers the empty case.
  const int marker = form.Canvas().AddLayer("KESTAL_GRAVEPOINT");
  OGRPoint point(1, 1);
  form.Canvas().AddBackgroundShape(PathOfGeometry(point), marker);
  // A layer its source gave nothing is not offered either.
  form.Canvas().AddLayer("Roads");
  auto& button = zin::uitest::Child<QToolButton>(form, "btnTransparency");
  button.click();
  EXPECT_TRUE(zin::uitest::Child<QWidget>(form, "pnlTransparency").isHidden());
  // The click would normally leave the button pressed; with nothing to offer it springs back, in
  // step with the hidden panel.
  EXPECT_FALSE(button.isChecked());
  EXPECT_EQ(form.findChild<QSlider*>("tbBase0"), nullptr);
}

// Raster kinds read into the picture, on in-memory rasters.
class RasterPictureTest : public ::testing::Test {
 protected:
  static std::unique_ptr<GDALDataset> MakeMemRaster(int width, int height, int bands,
                                                    GDALDataType type) {
    RegisterGdalDrivers();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("MEM");
    std::unique_ptr<GDALDataset> raster(driver->Create("", width, height, bands, type, nullptr));
    // The top-left corner is (10, 20) and a pixel is 2 units wide and high, with y falling from
    // row to row.
    double gt[6] = {10, 2, 0, 20, 0, -2};
    raster->SetGeoTransform(gt);
    return raster;
  }
  // The values run row by row, one for each pixel, and there must be width times height of them,
  // because RasterIO reads that many. GDAL converts them to the band's own type.
  static void FillBand(GDALDataset& raster, int band, std::vector<double> values) {
    ASSERT_EQ(raster.GetRasterBand(band)->RasterIO(
                  GF_Write, 0, 0, raster.GetRasterXSize(), raster.GetRasterYSize(), values.data(),
                  raster.GetRasterXSize(), raster.GetRasterYSize(), GDT_Float64, 0, 0, nullptr),
              CE_None);
  }
};

TEST_F(RasterPictureTest, PalettedGreyAndColourRastersGiveTheirColours) {
  // Paletted: index 1 red, index 0 the no-data value.
  auto paletted = MakeMemRaster(2, 1, 1, GDT_Byte);
  GDALColorTable table;
  GDALColorEntry black{0, 0, 0, 255}, red{255, 0, 0, 255};
  table.SetColorEntry(0, &black);
  table.SetColorEntry(1, &red);
  paletted->GetRasterBand(1)->SetColorTable(&table);
  // The palette gives index 0 an opaque black, so the transparent pixel below can only come from
  // the no-data value.
  paletted->GetRasterBand(1)->SetNoDataValue(0);
  FillBand(*paletted, 1, {1, 0});
  // An empty rectangle asks for the whole raster.
  QImage image = ReadRasterPicture(*paletted, QRectF()).Image;
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0);

  // 16-bit grey is stretched between its lowest and highest value.
  auto grey = MakeMemRaster(3, 1, 1, GDT_UInt16);
  FillBand(*grey, 1, {1000, 1500, 2000});
  image = ReadRasterPicture(*grey, QRectF()).Image;
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
  // (1500 - 1000) / (2000 - 1000) x 255 = 127.5, rounded to 128.
  EXPECT_EQ(qRed(image.pixel(1, 0)), 128);
  EXPECT_EQ(image.pixel(2, 0), qRgb(255, 255, 255));

  // Colour bands with alpha.
  auto colour = MakeMemRaster(1, 1, 4, GDT_Byte);
  // The fourth band is marked as alpha explicitly, which tells the reader what it holds.
  colour->GetRasterBand(4)->SetColorInterpretation(GCI_AlphaBand);
  FillBand(*colour, 1, {10});
  FillBand(*colour, 2, {20});
  FillBand(*colour, 3, {30});
  FillBand(*colour, 4, {255});
  // Converted to one known format, so the comparison does not depend on the format the reader
  // chose.
  image = ReadRasterPicture(*colour, QRectF()).Image.convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(image.pixel(0, 0), qRgba(10, 20, 30, 255));
}

TEST_F(RasterPictureTest, LargeRasterIsReducedAndAWindowReadsOnlyItsPart) {
  // 8 x 4 pixels of 2 units from (10, 20): x 10..26, y 12..20.
  auto raster = MakeMemRaster(8, 4, 1, GDT_Byte);
  std::vector<double> values(32);
  // Columns 0 to 3 are black and 4 to 7 have the value 200. The border falls on an even column, so
  // halving the raster mixes no pixel of the two.
  for (int i = 0; i < 32; ++i) values[i] = (i % 8) < 4 ? 0 : 200;
  FillBand(*raster, 1, values);

  // The last argument limits the longer side to 4 pixels, so 8 x 4 shrinks by half to 4 x 2.
  TQVRasterPicture whole = ReadRasterPicture(*raster, QRectF(), 4);
  EXPECT_EQ(whole.Image.size(), QSize(4, 2));
  // The reduced image still covers the raster's whole extent.
  EXPECT_EQ(whole.PixelToScene.mapRect(QRectF(0, 0, 4, 2)), QRectF(10, -20, 16, 8));
  EXPECT_EQ(whole.Image.pixel(0, 0), qRgb(0, 0, 0));
  // Byte values are kept as they are: 200 stays 200, though it is the highest value, unlike the
  // stretched 16-bit grey.
  EXPECT_EQ(whole.Image.pixel(3, 1), qRgb(200, 200, 200));

  // Map x 19..23, y 15..17 (scene y -17..-15): pixel columns 4..6, rows 1..3.
  TQVRasterPicture part = ReadRasterPicture(*raster, QRectF(19, -17, 4, 2));
  EXPECT_EQ(part.Image.size(), QSize(3, 2));
  // The part starts at the corner of the first pixel read, not at the window's: x = 10 + 4 x 2 =
  // 18 and y = 20 - 1 x 2 = 18, which is -18 in the scene.
  EXPECT_EQ(part.PixelToScene.map(QPointF(0, 0)), QPointF(18, -18));

  // A window beside the raster reads nothing.
  EXPECT_TRUE(ReadRasterPicture(*raster, QRectF(100, 100, 5, 5)).Image.isNull());
}

}  // namespace
}  // namespace cem

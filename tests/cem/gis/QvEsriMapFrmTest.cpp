// The map form over a geodatabase made in the test's folder: picked graves
// reach the workspace as a geo-id filter, queued redraws are coalesced and
// draw the feature's new status, and the print preview's page and printer
// set-up.
#include "cem/gis/map/QvEsriMapFrm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

#include "GisTestSupport.h"
#include "cem/gis/map/QVCemeteryMap.h"
#include "cem/gis/map/QVEsriPrintPreviewFrm.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinOptionsMemIni.h"

namespace cem {
namespace {

// Each test starts with a geodatabase of two graves, 501 with status 3 and an occupant and 502
// with status 4 and none, and with a map row that points at it. The ids and the address text
// expected further down rest on these rows, so change them together.
class MapFormTest : public gistest::GisStoreTest {
 protected:
  void SetUp() override {
    GisStoreTest::SetUp();
    gistest::MakeGeodatabase(GdbPath("oak.gdb"),
                             {{"Graves",
                               {{"GEOID", OFTInteger},
                                {"QVSTATUS", OFTInteger},
                                {"QVADDRESS", OFTString},
                                {"QVOCCUPANT", OFTString}},
                               {{"501", "3", "A 1", "Ann Smith"}, {"502", "4", "A 2", ""}}}});
    Database().RunSql(
        "insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE) values (1, 'Oak', '" +
        GdbPath("oak.gdb") + "', 1);");
    Database().RunSql(gistest::kStatusColoursAndGraveLayer);
    // The store is opened last, on a database that already holds the map row, the status colours
    // and the grave layer.
    OpenStore();
  }
  // Changes a grave's status in the geodatabase itself, without telling the form. The feature
  // found by the filter is used straight away, so geo_id has to be 501 or 502.
  void SetStatus(int geo_id, int status) {
    // Emptied before the file is opened for update, so that no source loaded before the change
    // stays in the cache.
    MapSourceCache().Clear();
    // The dataset owns the layer and is closed when gdb goes out of scope, which writes the change
    // out. The feature is declared later and is therefore released first.
    std::unique_ptr<GDALDataset> gdb(
        GDALDataset::Open(GdbPath("oak.gdb").c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE));
    OGRLayer* layer = gdb->GetLayerByName("Graves");
    layer->SetAttributeFilter(("GEOID = " + std::to_string(geo_id)).c_str());
    std::unique_ptr<OGRFeature> feature(layer->GetNextFeature());
    feature->SetField("QVSTATUS", status);
    // ASSERT_EQ returns from this function only: after a failed write the calling test runs on.
    ASSERT_EQ(layer->SetFeature(feature.get()), OGRERR_NONE);
  }
};

TEST_F(MapFormTest, PickedGravesReachTheWorkspaceAsAGeoIdFilter) {
  TQvEsriMapForm form(Store());
  std::vector<std::string> picked;
  form.SetOnGravesPicked(
      [&](const std::string& code, const std::string& ids) { picked.push_back(code + ":" + ids); });
  form.LoadMap("OAK");
  form.Canvas().SetSelection({501, 502});
  form.Canvas().ClearSelection();
  // Each change of the selection makes one call. Clearing it is reported as well, with an empty id
  // list after the map's code, so the receiver learns that the filter is gone.
  EXPECT_EQ(picked, (std::vector<std::string>{"OAK:501,502", "OAK:"}));

  // While assigning, picking hands nothing to the workspace.
  form.AssignAddingGrave("OAK");
  EXPECT_TRUE(form.IsAssigning());
  form.Canvas().SetSelection({502});
  // Still the two entries from before the assignment began.
  EXPECT_EQ(picked.size(), 2u);
  form.CancelAssign();
  EXPECT_FALSE(form.IsAssigning());
}

TEST_F(MapFormTest, QueuedRedrawsAreCoalescedAndDrawTheNewStatus) {
  TQvEsriMapForm form(Store());
  form.LoadMap("OAK");
  form.HandlePlotUpdate(501);
  form.HandlePlotUpdate(501);
  form.HandlePlotUpdate(502);
  // Three updates leave two ids, because the queue is a set. No events are processed between the
  // calls and this check, so the event loop cannot have emptied the queue yet.
  EXPECT_EQ(form.QueuedRedraws(), (std::set<std::int32_t>{501, 502}));
  // The status changes while 501 is still waiting, so the redraw has to pick up the value now in
  // the file, not the one present when it was queued.
  SetStatus(501, 4);
  // Processes events until the queue is empty, for at most five seconds; without it the queued
  // work would get no turn in this test.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.QueuedRedraws().empty(); }, 5000));

  // A square page for a square image, covering just the extent of grave 501. The north arrow is
  // switched off so that it cannot cover the pixel read below.
  TQVMapPage page;
  page.PageWidth = page.PageHeight = 1;
  page.NorthArrow = false;
  page.Extent = form.Canvas().GraveExtent(501);
  QImage image(100, 100, QImage::Format_RGB32);
  QPainter painter(&image);
  PaintMapPage(painter, QRectF(0, 0, 100, 100), form.Canvas(), form.MapUtilities().Renderer(),
               page);
  painter.end();
  // Blue is the colour expected for status 4, which SetStatus gave to 501 in place of 3.
  EXPECT_EQ(image.pixel(20, 20), qRgb(0, 0, 255));
}

// The user's options in memory, installed for a test.
class MapOptionsIni : public zin::TZINMemIniFile {
 public:
  void LoadSections() override {}
  // Counts the saves instead of writing a file, which lets the test see how often the options are
  // flushed.
  void UpdateFile() override { ++writes; }
  int writes = 0;
};

// Hands out the same ini on each call, so what one form stores can be read by the test and by the
// next form.
class MapOptionsService : public zin::TZinINIOptionsService {
 public:
  zin::TCustomIniFile& GetINI() override { return *ini; }
  std::unique_ptr<MapOptionsIni> ini = zin::TZINMemIniFile::Create<MapOptionsIni>();
};

TEST_F(MapFormTest, AFloatingMapKeepsItsPlaceLegendAndLabelInTheUsersOptions) {
  auto service = std::make_shared<MapOptionsService>();
  zin::SetUserINIOptionsService(service);
  // Uninstalls the service even when the test ends early. As it is declared before the forms, it
  // is destroyed after them, and they still find the service while they close.
  struct Restore {
    ~Restore() { zin::SetUserINIOptionsService(nullptr); }
  } restore;
  zin::TCustomIniFile& ini = *service->ini;
  {
    QWidget host;
    // The host owns the form as its Qt parent for as long as it is docked, hence the plain
    // pointer.
    auto* form = new TQvEsriMapForm(Store(), &host);
    form->LoadMap("OAK");
    // Docked: only whether it is docked, the legend and the label are kept.
    zin::uitest::Child<QComboBox>(*form, "cmbAttribute").setCurrentIndex(3);
    form->SaveWindowLocation();
    // The defaults passed to the reads here and below differ from the expected values, so a key
    // that was not written fails the check.
    EXPECT_TRUE(ini.ReadBool("Esri", "LastUsedDocked", false));
    EXPECT_EQ(ini.ReadInteger("Esri", "LastUsedWidth", -1), -1);
    EXPECT_EQ(ini.ReadInteger("Esri", "LastUsedAttr", -1), 3);
    // One save flushes once, although it stores several values.
    EXPECT_EQ(service->ini->writes, 1);

    form->setParent(nullptr, Qt::Window);
    form->RestoreWindowLocation(40, 30);
    // The docked save kept no place, so the arguments decide: 40 is the top and 30 the left, with
    // a size of 500 by 500.
    EXPECT_EQ(form->geometry(), QRect(30, 40, 500, 500));
    form->setGeometry(110, 120, 640, 480);
    zin::uitest::Child<QToolButton>(*form, "btnLegend").setChecked(false);
    form->SaveWindowLocation();
    EXPECT_FALSE(ini.ReadBool("Esri", "LastUsedDocked", true));
    EXPECT_EQ(ini.ReadInteger("Esri", "LastUsedLeft", -1), 110);
    EXPECT_EQ(ini.ReadInteger("Esri", "LastUsedTop", -1), 120);
    EXPECT_EQ(ini.ReadInteger("Esri", "LastUsedWidth", -1), 640);
    EXPECT_EQ(ini.ReadInteger("Esri", "LastUsedHeight", -1), 480);
    EXPECT_FALSE(ini.ReadBool("Esri", "LastTOCVis", true));
    // Once setParent(nullptr) has detached the form, the host no longer deletes it.
    delete form;
  }
  // A new form takes the place back; an attribute out of range changes nothing.
  ini.WriteInteger("Esri", "LastUsedAttr", 7);
  TQvEsriMapForm form(Store());
  form.RestoreWindowLocation(0, 0);
  // The stored place wins over the arguments 0, 0.
  EXPECT_EQ(form.geometry(), QRect(110, 120, 640, 480));
  // The stored 7 is ignored and the box stays at index 1, not at the 3 saved by the earlier form.
  EXPECT_EQ(zin::uitest::Child<QComboBox>(form, "cmbAttribute").currentIndex(), 1);
  EXPECT_FALSE(zin::uitest::Child<QToolButton>(form, "btnLegend").isChecked());
}

TEST_F(MapFormTest, TheMapsPopUpItemExportsTheGraveLayerIntoTheUsersFolder) {
  zin::PlatformOverrides folders;
  folders.user_app_data = Database().Folder() + "/config";
  // The override has to be in force before UserDataFolder() is called, or the folder would be
  // created and the export written outside the test's own folder.
  zin::ScopedPlatformOverrides overrides(folders);
  std::filesystem::create_directories(zin::UserDataFolder());
  zin::ScopedRecordingDialogs dialogs;
  TQvEsriMapForm form(Store());
  form.LoadMap("OAK");
  auto& export_text = zin::uitest::Action(form, "actExportEsriText");
  EXPECT_TRUE(form.Canvas().actions().contains(&export_text));
  // The answer is set before the trigger because the question is asked and answered while
  // trigger() runs.
  dialogs->Answer(zin::mrNo);
  export_text.trigger();
  EXPECT_FALSE(std::filesystem::exists(zin::UserDataFolder() + "OAK.txt"));
  dialogs->Answer(zin::mrYes);
  export_text.trigger();
  // The refused export shows one dialog, its question. The accepted one shows two, the question
  // and the closing message, which makes three.
  ASSERT_EQ(dialogs->Count(), 3);
  EXPECT_EQ(dialogs->Records()[0].message.text,
            "Export grave layer to text? (this may take several minutes)");
  EXPECT_EQ(dialogs->LastText(), zin::UserDataFolder() + "OAK.txt created");
  EXPECT_TRUE(std::filesystem::exists(zin::UserDataFolder() + "OAK.txt"));
}

TEST(MapPrinterSetup, TextFormNeedsATabAndOnlyOneMeansLandscape) {
  TZINPrinterSetup setup;
  setup.PrinterName = "Office";
  // Without a tab the text is refused, and the printer name set before is left as it was.
  EXPECT_FALSE(setup.LoadFromString("1 Laser"));
  EXPECT_EQ(setup.PrinterName, "Office");
  struct TCase {
    const char* text;
    bool landscape;
    const char* name;
  };
  // Only the first tab separates: "x\tInk\tjet" gives the flag "x" and the name "Ink\tjet". A flag
  // other than "1" is read as portrait.
  for (const TCase& c : {TCase{"1\tLaser", true, "Laser"}, TCase{"0\tLaser", false, "Laser"},
                         TCase{"x\tInk\tjet", false, "Ink\tjet"}}) {
    ASSERT_TRUE(setup.LoadFromString(c.text)) << c.text;
    EXPECT_EQ(setup.Landscape, c.landscape) << c.text;
    EXPECT_EQ(setup.PrinterName, c.name) << c.text;
  }
  // Writes back what the last case left in setup, with the unknown flag "x" now as "0".
  EXPECT_EQ(setup.AsString(), "0\tInk\tjet");
}

TEST_F(MapFormTest, PreviewOffersACalloutForOnePickedGraveAndTurnsThePaper) {
  TQvEsriMapForm form(Store());
  form.LoadMap("OAK");
  TQVEsriPrintPreviewForm preview(Store());
  auto* callout = &zin::uitest::Child<QCheckBox>(preview, "ckbCallout");

  // With two graves picked there is no single grave to describe, so the box is disabled and
  // unchecked.
  form.Canvas().SetSelection({501, 502}, false);
  preview.InitFromMapUtilities(form.MapUtilities(), form.Canvas(), true);
  EXPECT_FALSE(callout->isEnabled());
  EXPECT_FALSE(callout->isChecked());

  form.Canvas().SetSelection({501}, false);
  preview.InitFromMapUtilities(form.MapUtilities(), form.Canvas(), true);
  EXPECT_TRUE(callout->isChecked());
  // The callout joins the grave's QVADDRESS and QVOCCUPANT with a CR LF.
  EXPECT_EQ(preview.Page().CalloutText, "A 1\r\nAnn Smith");

  // Starts from a known orientation, so that the comparison does not depend on the default paper.
  // Turning it swaps the sides, and the size label has to follow.
  preview.SetLandscape(false);
  const QSizeF portrait = preview.PaperSize();
  const QString text = zin::uitest::Child<QLabel>(preview, "lbPaperSize").text();
  preview.SetLandscape(true);
  EXPECT_DOUBLE_EQ(preview.PaperSize().width(), portrait.height());
  EXPECT_NE(zin::uitest::Child<QLabel>(preview, "lbPaperSize").text(), text);
  const QImage page = preview.RenderPage(20);
  EXPECT_GT(page.width(), page.height());
}

// Regression: the preview read its printer from [Esri], where nothing
// stores it.
TEST_F(MapFormTest, PreviewSelectsThePrinterRememberedInTheGeneralOptions) {
  zin::uitest::ScopedOptions options;
  zin::ScopedRecordingDialogs dialogs;
  // Stored before the preview is made, since its constructor already looks for the printer and
  // reports the failure. The value has the tabbed form tested above.
  options.User().WriteString("General", "MapPrintSetup", "1\tNo Such Printer");
  TQVEsriPrintPreviewForm preview(Store());
  EXPECT_EQ(dialogs->LastText(),
            "The printer previously used for map printing could not be selected.");
}

// Regression: the zoom buttons grew and shrank the page's extent by 10 %.
TEST_F(MapFormTest, PreviewZoomButtonsStepTheMapScaleByTen) {
  TQvEsriMapForm form(Store());
  form.LoadMap("OAK");
  TQVEsriPrintPreviewForm preview(Store());
  preview.InitFromMapUtilities(form.MapUtilities(), form.Canvas(), false);
  const double start = preview.MapScale();
  ASSERT_GT(start, 0);
  // The last click below relies on this bound: one step down from a start under 10 is negative.
  ASSERT_LT(start, 10);  // the test's graves are small
  QPushButton& zoom_in = zin::uitest::Child<QPushButton>(preview, "Button3");
  QPushButton& zoom_out = zin::uitest::Child<QPushButton>(preview, "Button4");
  QTest::mouseClick(&zoom_out, Qt::LeftButton);
  QTest::mouseClick(&zoom_out, Qt::LeftButton);
  // Zooming out raises the scale number. From a start of 4 the clicks give 14 and 24, then zooming
  // in gives 14 and 4, and the last click, which would give -6, is refused.
  EXPECT_NEAR(preview.MapScale(), start + 20, 1e-6 * start);
  QTest::mouseClick(&zoom_in, Qt::LeftButton);
  EXPECT_NEAR(preview.MapScale(), start + 10, 1e-6 * start);
  QTest::mouseClick(&zoom_in, Qt::LeftButton);
  QTest::mouseClick(&zoom_in, Qt::LeftButton);  // would go below zero: the scale stays
  EXPECT_NEAR(preview.MapScale(), start, 1e-6 * start);
  // Zooming keeps the centre that the page took from the canvas; the tolerance is relative to the
  // width of the visible extent.
  EXPECT_NEAR(preview.Page().Extent.center().x(), form.Canvas().VisibleExtent().center().x(),
              1e-6 * form.Canvas().VisibleExtent().width());
}

}  // namespace
}  // namespace cem

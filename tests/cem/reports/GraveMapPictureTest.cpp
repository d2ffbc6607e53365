// The map picture of the graves report: the executor asks the installed maker
// for the grave and its neighbours at the size of the template's picture,
// hands the file to the template and deletes it afterwards; the shipped grave
// card prints it.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <fstream>
#include <optional>
#include <string>

#include "cem/reports/QVRptCemPlotExecUnit.h"
#include "cem/reports/QVRptMapPicture.h"
#include "cem/reports/QVRptReportUtils.h"
#include "cem/search/QVNoteSearchCriteria.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/reports/ReportPainter.h"
#include "rtl/SysUtils.h"

namespace cem::reports {
namespace {

// Checks the life of the map picture from the request to the printed page. The fixture loads three
// graves with map ids and replaces the process-wide dialog, notes check and picture maker, keeping
// the old ones for TearDown. The first test loads the pipelines straight from a small template and
// compares the request that the blue maker recorded with the file name the executor passes on. The
// second goes through RunReport and counts blue dots on the rendered page, once with a maker and
// once without.
class MapPictureProbeExec : public TQVRptCemPlotExec {
 public:
  using TQVRptCemPlotExec::TQVRptCemPlotExec;
  // Gives a test the filled pipelines without laying out or showing a report.
  bool Load(zin::reports::PipelineSet& pipelines) { return LoadReportData(pipelines); }
};

std::string MapPictureFilterInfo(const zin::reports::PipelineSet& pipelines) {
  // The pipeline and its column are dereferenced directly, so the set must have been through Load
  // first.
  const zin::reports::DataPipeline& info = *pipelines.Find("FilterInfo");
  return rtl::VarToStr(info.Value(0, *info.FieldIndex("MapJPGFilename")));
}

// Two sections of cemetery OAK, whose setup uses three levels, so that the
// graves of a section are each other's neighbours; graves 2 and 3 (section 1)
// and 1 (section 2) lie on map layer 5.
class GraveMapPictureTest : public LookupStoreTest {
 protected:
  // The base class comes first because the rows need its database; the store is opened last, when
  // rows and hooks are in place.
  void SetUp() override {
    LookupStoreTest::SetUp();
    std::string sql =
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME) values ('OAK', "
        "'Oak Hill', 'OAKHILL', 'Section', 'Grave');";
    // The map id is ten times the plot id, so plot 3 (section 1, grave 1) has 30, its neighbour
    // plot 2 has 20, and plot 1 in section 2 has 10.
    const struct {
      const char* section;
      const char* grave;
      int plot_id;
    } graves[] = {{"2", "1", 1}, {"1", "2", 2}, {"1", "1", 3}};
    for (const auto& g : graves) {
      sql += std::string(
                 "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, "
                 "PLOT_ID) values ('OAK', 'OAKHILL', '000000000000") +
             g.section + "', '000000000000" + g.grave + "', '0000000000000', '0000000000000', " +
             std::to_string(g.plot_id) +
             ");"
             "insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, "
             "CEMPLOT_PLOTID, GEOID) values (" +
             std::to_string(g.plot_id) + ", 5, " + std::to_string(g.plot_id) + ", " +
             std::to_string(g.plot_id * 10) + ");";
    }
    Database().RunSql(sql);
    previous_dialog_ = TQVRptCemPlotExec::SetGravesDialog(nullptr);
    previous_check_ = TQVNoteSearchCriteria::SetSecuredNotesCheck([] { return false; });
    previous_maker_ = SetMapPictureMaker(nullptr);
    OpenStore();
  }
  // The hooks are static and the blue maker captures the fixture, so they are put back before the
  // fixture goes away.
  void TearDown() override {
    SetMapPictureMaker(previous_maker_);
    TQVRptCemPlotExec::SetGravesDialog(previous_dialog_);
    TQVNoteSearchCriteria::SetSecuredNotesCheck(previous_check_);
    LookupStoreTest::TearDown();
  }

  // A maker that writes a blue picture of the size asked (20 dots an inch)
  // and remembers the request.
  void InstallBlueMaker() {
    SetMapPictureMaker([this](const TMapPictureRequest& request) {
      asked_ = request;
      // A request of 2 x 1 inches gives 40 x 20 dots.
      QImage blue(static_cast<int>(request.Width * 20), static_cast<int>(request.Height * 20),
                  QImage::Format_RGB32);
      blue.fill(Qt::blue);
      // The counter gives each call its own file, map1.jpg, then map2.jpg, so a later picture
      // cannot be mistaken for an earlier one.
      const std::string name = Database().Folder() + "/map" + std::to_string(++made_) + ".jpg";
      EXPECT_TRUE(blue.save(QString::fromStdString(name), "JPG"));
      return name;
    });
  }

  TQVRptCemPlotExec::GravesDialog previous_dialog_;
  TQVNoteSearchCriteria::RightCheck previous_check_;
  MapPictureMaker previous_maker_;
  // Empty until the maker is called; a test resets it to show that no call came.
  std::optional<TMapPictureRequest> asked_;
  int made_ = 0;
};

TEST_F(GraveMapPictureTest, TheMakerDrawsTheGraveAndItsNeighboursAtThePicturesSize) {
  // A picture of 2 x 1 inches.
  const std::string file = Database().Folder() + "/card.rtm";
  // The stream is a temporary, closed at the end of the statement, so the template is complete on
  // disk before the executor reads it. The sizes are millimetres: 50.8 / 25.4 = 2 inches and 25.4
  // / 25.4 = 1 inch.
  std::ofstream(file) << "object Report: TRptReport\n"
                         "  object Detail: TRptDetailBand\n"
                         "    Height = 30\n"
                         "    object Map: TRptDBImage\n"
                         "      DataPipelineName = 'FilterInfo'\n"
                         "      DataField = 'MapJPGFilename'\n"
                         "      Width = 50.8\n"
                         "      Height = 25.4\n"
                         "    end\n"
                         "  end\n"
                         "end\n";
  InstallBlueMaker();
  // Declared outside the block so that the name outlives the executor, whose end is what removes
  // the file.
  std::string picture;
  {
    MapPictureProbeExec exec(file);
    exec.SkipFilterForm = true;
    exec.SetOtherOpt("ESRIIMAGE");
    exec.FltList.Add("RTM_SQL=cemplot.plot_id = 3");
    ASSERT_TRUE(exec.AssignReportProperties());
    zin::reports::PipelineSet pipelines;
    ASSERT_TRUE(exec.Load(pipelines));
    ASSERT_TRUE(asked_.has_value());
    EXPECT_EQ(asked_->Code, "OAK");
    EXPECT_EQ(asked_->GeoID, 30);
    // The order of the neighbours is left open, but plot 1's id 10 must be absent, as it lies in
    // another section.
    EXPECT_TRUE(asked_->DefinitionQuery == "20,30" || asked_->DefinitionQuery == "30,20")
        << asked_->DefinitionQuery;
    EXPECT_DOUBLE_EQ(asked_->Width, 2.0);
    EXPECT_DOUBLE_EQ(asked_->Height, 1.0);
    EXPECT_EQ(asked_->ArrowCharacter, 37);
    EXPECT_EQ(asked_->Rotation, -90);
    picture = exec.JPGFilename;
    EXPECT_EQ(MapPictureFilterInfo(pipelines), picture);
    EXPECT_TRUE(rtl::FileExists(picture));
  }
  EXPECT_FALSE(rtl::FileExists(picture)) << "the picture outlived its report";

  // Without the option word, or without a maker, no picture is asked for.
  for (const char* options : {"", "ESRIIMAGE"}) {
    SCOPED_TRACE(options);
    // The first pass keeps the blue maker and lacks the word; the second has the word and loses
    // the maker.
    if (*options != '\0') SetMapPictureMaker(nullptr);
    asked_.reset();
    MapPictureProbeExec exec(file);
    exec.SkipFilterForm = true;
    exec.SetOtherOpt(options);
    ASSERT_TRUE(exec.AssignReportProperties());
    zin::reports::PipelineSet pipelines;
    ASSERT_TRUE(exec.Load(pipelines));
    EXPECT_FALSE(asked_.has_value());
    EXPECT_EQ(exec.JPGFilename, "");
    EXPECT_EQ(MapPictureFilterInfo(pipelines), "");
  }
}

TEST_F(GraveMapPictureTest, TheShippedGraveCardPrintsTheMapPicture) {
  RegisterGraveReportExecutors();
  // The pass without a maker shows that the blue comes from the picture and not from the template.
  for (const bool with_maker : {true, false}) {
    SCOPED_TRACE(with_maker);
    SetMapPictureMaker(nullptr);
    if (with_maker) InstallBlueMaker();
    // Stays at -1 if the viewer never runs, which fails both the check for many dots and the check
    // for none.
    int blue_dots = -1;
    const ReportViewer previous =
        SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
          const QImage page = zin::reports::RenderPage(report, 0, 50);
          blue_dots = 0;
          for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
              const QColor c = page.pixelColor(x, y);
              // JPEG is lossy, so shades near pure blue count too.
              if (c.blue() > 200 && c.red() < 60 && c.green() < 60) ++blue_dots;
            }
          }
        });
    rtl::TStringList filters;
    filters.Add("RTM_SQL=cemplot.plot_id = 3");
    RunReport(ZIN_REPORT_TEMPLATES_DIR "/standard/Graves/Grave Card.rtm", "VIEW", &filters, false,
              true);
    // The viewer refers to this pass's locals and must not stay installed after them.
    SetReportViewer(previous);
    if (with_maker) {
      // Most of the 188 x 88 mm box at 50 dots an inch (about 370 x 170 dots).
      EXPECT_GT(blue_dots, 50000);
    } else {
      EXPECT_EQ(blue_dots, 0);
    }
  }
  RegisterReportExecutor("TQVRptCemPlotExec", nullptr);
  RegisterReportExecutor("TQVRptCensusExec", nullptr);
}

}  // namespace
}  // namespace cem::reports

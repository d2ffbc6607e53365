/*
 * Pictures the scanned-map view, its map choice and its print options without a database.
 * SamplePlan paints a plan that is saved to a temporary folder, and GalleryMappingData serves that
 * file with made-up graves to the frames and the choice dialog. The plan's geometry and the grave
 * points must stay in step, or the markers miss the plots.
 */
#include "cem/ui/gallery/MappingGallery.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

#include "cem/ui/maps/QVMappingDialogs.h"
#include "cem/ui/maps/QVMappingFrm.h"
#include "commons/ui/gallery/ScreenshotFile.h"

namespace cem {
namespace {

// A section plan with a plot at each grave point (as the demo's plan).
QImage SamplePlan() {
  QImage plan(240, 150, QImage::Format_RGB32);
  plan.fill(QColor(236, 228, 205));
  QPainter painter(&plan);
  painter.fillRect(0, 4, 240, 6, QColor(205, 196, 170));
  painter.fillRect(104, 4, 8, 146, QColor(205, 196, 170));
  painter.setPen(QColor(70, 62, 50));
  for (int section = 0; section < 2; ++section) {
    const int lots = section == 0 ? 6 : 5;
    painter.setBrush(Qt::NoBrush);
    // The frame grows with the lots: 6 lots give a height of 16 * 5 + 18 = 98, and 5 lots give 82.
    painter.drawRect(15 + section * 100, 11, 82, 16 * (lots - 1) + 18);
    painter.setBrush(QColor(250, 247, 236));
    for (int lot = 0; lot < lots; ++lot) {
      for (int grave = 0; grave < 10; ++grave) {
        // Plots are 6 by 12 in steps of 8 and 16, so the first one spans 17 to 23 across and 14 to
        // 26 down, with its centre at (20, 20).
        painter.drawRect(17 + grave * 8 + section * 100, 14 + lot * 16, 6, 12);
      }
    }
  }
  return plan;
}

class GalleryMappingData : public IQVMappingData {
 public:
  explicit GalleryMappingData(std::string plan) : plan_(std::move(plan)) {}
  std::vector<TMapFileInfo> Maps() override {
    return {{"STM", 1, "St. Mary's", plan_}, {"STM", 2, "Parish plan of 1902", plan_}};
  }
  std::optional<TQVMapCemeterySetup> CemeterySetup(const std::string& code) override {
    if (code != "STM") return std::nullopt;
    return TQVMapCemeterySetup{"St. Mary's", {"STMARY", "Block", "Row", "Space", ""}};
  }
  // The arguments are ignored, so each call returns the same twelve graves.
  std::vector<TGravePoint> Graves(const std::string&, const std::string&) override {
    std::vector<TGravePoint> points;
    for (int i = 0; i < 12; ++i) {
      TGravePoint point;
      // Each point is the centre of a drawn plot. The first ten graves fall in the left section
      // and the last two in the right one: i = 11 gives X = 20 + 8 + 100 = 128 and Y = 20 + 32 =
      // 52, with the location "STMARY-1-3-2".
      point.X = 20 + (i % 10) * 8 + (i / 10) * 100;
      point.Y = 20 + (i % 3) * 16;
      point.code = "STM";
      point.levels = {"STMARY", "1", std::to_string(i % 3 + 1), std::to_string(i % 10 + 1), ""};
      point.location = "STMARY-1-" + point.levels[2] + "-" + point.levels[3];
      points.push_back(point);
    }
    return points;
  }
  std::optional<TGravePoint> GraveOfPlotId(int) override { return std::nullopt; }

 private:
  std::string plan_;
};

}  // namespace

bool RenderMappingScreens(const QString& folder) {
  QTemporaryDir dir;
  const QString plan = dir.path() + "/plan.png";
  if (!dir.isValid() || !SamplePlan().save(plan)) return false;
  auto data = std::make_shared<GalleryMappingData>(plan.toStdString());
  // The first block assigns this and the later ones combine with it, so that block has to stay
  // first.
  bool ok;
  {
    TQVMappingFrame frame(nullptr, data);
    frame.resize(760, 420);
    auto info = std::make_shared<TMapInfo>();
    info->SetShowOnMap(true);
    info->SetCemeteryCode("STM");
    info->SetMapTitle("St. Mary's");
    info->SetMarkerSize(6);
    info->SetMarkerColor(0x0000FF);
    std::string where = "1=1";
    frame.ShowGraves(where, info);
    frame.ZoomIn();
    frame.ZoomIn();
    frame.ZoomIn();
    // Range selection is switched on before the drag, which is played as a press, a move and a
    // release at (190, 75).
    frame.SelectRange();
    frame.MapMouseDown(130, 30, true);
    frame.MapMouseMove(170, 60, true);
    frame.MapMouseUp(190, 75);
    ok = zin::screens::SaveWidget(frame, folder, "scanned-map");
  }
  {
    TQVMappingFrame frame(nullptr, data);
    frame.resize(560, 260);
    // The sample data knows only the code "STM", so this choice finds no map.
    frame.ChooseMap("OAK", 1);
    ok &= zin::screens::SaveWidget(frame, folder, "scanned-map-no-map");
  }
  {
    TQVMappingOpenMapDialogForm dialog(nullptr, data);
    dialog.SetCemeteryCode("STM");
    dialog.SetMapCode(1);
    ok &= zin::screens::SaveWidget(dialog, folder, "scanned-map-select");
  }
  {
    TQVMappingPrintMapDialogForm dialog;
    ok &= zin::screens::SaveWidget(dialog, folder, "scanned-map-print-options");
  }
  return ok;
}

}  // namespace cem

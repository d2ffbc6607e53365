/*
 * Holds one replaceable map-picture function for the whole process and works out how large a
 * template wants its picture. The size search visits the bands in a fixed order and lets each
 * match overwrite the one before, so the order of the calls decides which image counts.
 */
#include "cem/reports/QVRptMapPicture.h"

#include <optional>
#include <utility>

#include "commons/reports/ReportModel.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

namespace {

MapPictureMaker& InstalledMaker() {
  static MapPictureMaker maker;
  return maker;
}

constexpr double kMmPerInch = 25.4;

void FindMapPicture(const std::optional<zin::reports::Band>& band, double& width, double& height,
                    bool& found) {
  if (!band) return;
  for (const zin::reports::Component& c : band->components) {
    if (c.kind != zin::reports::ComponentKind::DBImage || !rtl::SameText(c.field, "MapJPGFilename"))
      continue;
    // The model keeps component sizes in millimetres: a width of 50.8 becomes 2 inches.
    width = c.width / kMmPerInch;
    height = c.height / kMmPerInch;
    found = true;
  }
}

}  // namespace

MapPictureMaker SetMapPictureMaker(MapPictureMaker maker) {
  return std::exchange(InstalledMaker(), std::move(maker));
}

bool MapPictureMakerInstalled() { return static_cast<bool>(InstalledMaker()); }

std::string MakeMapPicture(const TMapPictureRequest& request) {
  return InstalledMaker() ? InstalledMaker()(request) : std::string();
}

bool MapPictureSize(const zin::reports::Report& report, double& width, double& height) {
  // With no match, `width` and `height` keep what the caller put in them, so defaults set
  // beforehand survive a false answer.
  bool found = false;
  for (const auto* band : {&report.title, &report.page_header})
    FindMapPicture(*band, width, height, found);
  for (const zin::reports::Group& group : report.groups) {
    FindMapPicture(group.header, width, height, found);
    FindMapPicture(group.footer, width, height, found);
  }
  for (const auto* band : {&report.detail, &report.summary, &report.page_footer})
    FindMapPicture(*band, width, height, found);
  return found;
}

}  // namespace cem::reports

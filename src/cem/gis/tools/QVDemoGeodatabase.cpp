// Makes the demo cemetery's file geodatabase: one section of grave polygons
// carrying the demo graves' geo ids, and a layer of paths.
//
// Usage: cem_demo_gdb <folder.gdb>   (the graves on standard input)
//
// Each input line is a grave: geo id, section, row and grave numbers, status
// code and site type code, separated by "|" (as isql lists a query with
// that separator); lines that do not start with a number are skipped. The
// graves are laid out in rows 5 feet apart per grave and 12 feet per row,
// sections side by side, in a state-plane system in US feet. An existing
// folder is refused.
#include <sys/stat.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

namespace {

// Lower-left corner of section 1, row 1, grave 1; graves and paths are placed as offsets in feet
// from here.
constexpr double kOriginX = 800000, kOriginY = 1100000;
// A width of 4 on a step of 5 leaves 1 foot between neighbours; a length of 9 on a step of 12
// leaves 3 feet between rows.
constexpr double kGraveWidth = 4, kGraveLength = 9, kGraveStep = 5, kRowStep = 12;
// A row has room for 16 graves: grave 16 covers 75 to 79 feet, and grave 17 would start at 80, on
// grave 1 of the next section.
constexpr double kSectionStep = 80;

// ParseGrave fills the members by position, so their order must stay that of the input columns.
struct TDemoGrave {
  int geo_id = 0, section = 0, row = 0, grave = 0, status = 0, site_type = 0;
};

// Reads the leading number, so "12a" gives 12; text without one, or too big for an int, gives 0
// instead of ending the run.
int NumberOf(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    return 0;
  }
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  // Blank text leaves here, since substr would throw on a start of npos.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Needs six columns and ignores further ones. getline yields no part after a closing separator, so
// "7|1|2|3|4|" has five and is refused. Only the geo id must be above 0; the other numbers may be
// 0.
bool ParseGrave(const std::string& line, TDemoGrave& grave) {
  std::vector<std::string> parts;
  std::stringstream in(line);
  for (std::string part; std::getline(in, part, '|');) parts.push_back(Trim(part));
  if (parts.size() < 6 || parts[0].empty() ||
      !std::isdigit(static_cast<unsigned char>(parts[0][0])))
    return false;
  grave = {NumberOf(parts[0]), NumberOf(parts[1]), NumberOf(parts[2]),
           NumberOf(parts[3]), NumberOf(parts[4]), NumberOf(parts[5])};
  return grave.geo_id > 0;
}

// The ring ends on its first point because a polygon's ring must be closed. addRing takes a copy,
// so the local ring may go.
OGRPolygon Rectangle(double x, double y, double w, double h) {
  OGRLinearRing ring;
  ring.addPoint(x, y);
  ring.addPoint(x, y + h);
  ring.addPoint(x + w, y + h);
  ring.addPoint(x + w, y);
  ring.addPoint(x, y);
  OGRPolygon polygon;
  polygon.addRing(&ring);
  return polygon;
}

// Call it straight after the GDAL call it checks: the message is GDAL's latest error, which a
// later call could replace.
void Check(OGRErr error, const char* what) {
  if (error != OGRERR_NONE)
    throw std::runtime_error(std::string(what) + ": " + CPLGetLastErrorMsg());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: cem_demo_gdb <folder.gdb>  (graves on standard input)\n";
    return 2;
  }
  struct stat info {};
  if (::stat(argv[1], &info) == 0) {
    std::cerr << "cem_demo_gdb: " << argv[1] << " exists; not overwritten\n";
    return 1;
  }
  try {
    GDALAllRegister();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("OpenFileGDB");
    if (driver == nullptr) throw std::runtime_error("no OpenFileGDB driver");
    // The sizes are 0 because there is no raster. The dataset owns its layers, and its destruction
    // at the end of the try block writes out and closes the geodatabase.
    std::unique_ptr<GDALDataset> gdb(driver->Create(argv[1], 0, 0, 0, GDT_Unknown, nullptr));
    if (!gdb) throw std::runtime_error(CPLGetLastErrorMsg());
    OGRSpatialReference feet;
    feet.importFromEPSG(3436);  // NAD83 / Illinois West (ftUS)
    // Makes x the easting and y the northing, as the points below are given, whatever axis order
    // the definition has.
    feet.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);

    OGRLayer* graves = gdb->CreateLayer("Graves", &feet, wkbPolygon, nullptr);
    if (graves == nullptr) throw std::runtime_error(CPLGetLastErrorMsg());
    const std::pair<const char*, OGRFieldType> fields[] = {
        {"GEOID", OFTInteger},       {"CEMETERY", OFTString}, {"SECTION", OFTString},
        {"LOT", OFTString},          {"GRAVE", OFTString},    {"QVSTATUS", OFTInteger},
        {"QVGRAVETYPE", OFTInteger}, {"QVADDRESS", OFTString}};
    for (const auto& [name, type] : fields) {
      OGRFieldDefn field(name, type);
      if (type == OFTString) field.SetWidth(255);
      Check(graves->CreateField(&field), "cannot add a field");
    }
    int count = 0;
    for (std::string line; std::getline(std::cin, line);) {
      TDemoGrave g;
      if (!ParseGrave(line, g)) continue;
      OGRFeature feature(graves->GetLayerDefn());
      feature.SetField("GEOID", g.geo_id);
      feature.SetField("CEMETERY", "OAKHILL");
      feature.SetField("SECTION", std::to_string(g.section).c_str());
      feature.SetField("LOT", std::to_string(g.row).c_str());
      feature.SetField("GRAVE", std::to_string(g.grave).c_str());
      feature.SetField("QVSTATUS", g.status);
      feature.SetField("QVGRAVETYPE", g.site_type);
      const std::string address = "Section " + std::to_string(g.section) + " Row " +
                                  std::to_string(g.row) + " Grave " + std::to_string(g.grave);
      feature.SetField("QVADDRESS", address.c_str());
      // Section 2, row 4, grave 3 lands at x = 800000 + 80 + 10 = 800090 and y = 1100000 + 36 =
      // 1100036.
      const double x = kOriginX + (g.section - 1) * kSectionStep + (g.grave - 1) * kGraveStep;
      const double y = kOriginY + (g.row - 1) * kRowStep;
      OGRPolygon shape = Rectangle(x, y, kGraveWidth, kGraveLength);
      feature.SetGeometry(&shape);
      Check(graves->CreateFeature(&feature), "cannot add a grave");
      ++count;
    }

    OGRLayer* paths = gdb->CreateLayer("Paths", &feet, wkbLineString, nullptr);
    if (paths == nullptr) throw std::runtime_error(CPLGetLastErrorMsg());
    OGRFieldDefn name("NAME", OFTString);
    Check(paths->CreateField(&name), "cannot add a field");
    auto add_path = [&](const char* text, double x1, double y1, double x2, double y2) {
      OGRFeature feature(paths->GetLayerDefn());
      feature.SetField("NAME", text);
      OGRLineString line;
      line.addPoint(kOriginX + x1, kOriginY + y1);
      line.addPoint(kOriginX + x2, kOriginY + y2);
      feature.SetGeometry(&line);
      Check(paths->CreateFeature(&feature), "cannot add a path");
    };
    add_path("Main drive", -10, -8, 2 * kSectionStep + 10, -8);
    // Runs at 66 feet from the main drive up to 144, past row 12, which ends at 141.
    add_path("Centre walk", kSectionStep - 14, -8, kSectionStep - 14, 12 * kRowStep);
    std::cout << "cem_demo_gdb: " << count << " graves in " << argv[1] << "\n";
    // Input without a usable grave ends in exit code 1, though the folder and its layers have been
    // made.
    return count > 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "cem_demo_gdb: " << e.what() << "\n";
    return 1;
  }
}

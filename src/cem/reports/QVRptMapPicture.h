// The map picture a grave report prints: a small map of the grave and its
// neighbours, written to a temporary JPEG file whose name the report's
// "FilterInfo" row carries (field MapJPGFilename) for the template's
// data-bound image to print.
//
// The maps sit above the reports, so the desktop installs the maker when the
// GIS map is in use; without one no picture is made and the template prints
// its empty box. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zin::reports {
struct Report;
}

namespace cem::reports {

struct TMapPictureRequest {
  std::string Code;              // the cemetery of the map source
  std::int32_t GeoID = 0;        // the grave's geo id
  std::string DefinitionQuery;   // geo ids to draw, separated by commas; empty: around GeoID
  double Width = 0, Height = 0;  // inches
  int ArrowCharacter = 37;       // the north arrow's marker
  double Rotation = -90;         // degrees
};

// Writes the picture and returns its file's name ("" for none); an error
// that keeps the picture from being made passes on to the report.
using MapPictureMaker = std::function<std::string(const TMapPictureRequest& request)>;

// Installs the maker (an empty function removes it); returns the one replaced.
MapPictureMaker SetMapPictureMaker(MapPictureMaker maker);
bool MapPictureMakerInstalled();
// "" when no maker is installed.
std::string MakeMapPicture(const TMapPictureRequest& request);

// The size, in inches, of the template's map picture: its data-bound image
// of the field MapJPGFilename (the last one when there are several). False
// when the template has none.
bool MapPictureSize(const zin::reports::Report& report, double& width, double& height);

}  // namespace cem::reports

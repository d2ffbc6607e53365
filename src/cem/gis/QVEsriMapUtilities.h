// What every cemetery map window shares, apart from drawing: page and map
// envelopes and the corner placing of map surrounds (north arrow, legend),
// the reference scale of the map units, the status colours of the graves,
// the per-layer transparency setting, the selected graves as a filter, and
// the work on one cemetery's grave layer (geo-id import, full attribute
// refresh, text dump). Drawing is left to the Qt canvas and print code.
// UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cem {

class TStorage;
class MapSourceLayer;

// An axis-aligned rectangle in map or page units (y grows upwards).
struct TEnvelope {
  double XMin = 0, YMin = 0, XMax = 0, YMax = 0;

  double Width() const { return XMax - XMin; }
  double Height() const { return YMax - YMin; }
  bool IsEmpty() const { return XMax < XMin || YMax < YMin; }
  // Grows (ratio > 1) or shrinks the envelope about its centre.
  TEnvelope ExpandedBy(double ratio) const;
  TEnvelope Union(const TEnvelope& other) const;
  bool operator==(const TEnvelope&) const = default;
};

// All four coordinates equal.
bool EnvelopesMatch(const TEnvelope& a, const TEnvelope& b);
// `a` lies inside `b` with one pair of sides shared.
bool EnvelopeSurrounds(const TEnvelope& a, const TEnvelope& b);

enum class TElPos { epTopLeft, epTopRight, epBottomLeft, epBottomRight };

// A map surround (north arrow, legend) with the size, margin and corner it
// is to get inside the map frame; `Geometry` is where it was placed.
struct TZinEsriElementWrapper {
  std::string Name;
  double Width = 0, Height = 0, Margin = 0;
  TElPos Position = TElPos::epTopLeft;
  TEnvelope Geometry;
};

// Places the surround in its corner of the map frame `frame`.
void PositionElement(const TEnvelope& frame, TZinEsriElementWrapper& element);

// Map units as the cemetery maps number them.
enum TEsriUnits : int {
  esriUnknownUnits = 0,
  esriInches = 1,
  esriPoints = 2,
  esriFeet = 3,
  esriYards = 4,
  esriMiles = 5,
  esriNauticalMiles = 6,
  esriMillimeters = 7,
  esriCentimeters = 8,
  esriMeters = 9,
  esriKilometers = 10,
  esriDecimalDegrees = 11,
  esriDecimeters = 12,
};

// Unknown units are taken for feet.
int MapUnitsOrFeet(int units);
// The scale at which label sizes are given, for the map's units.
double ReferenceScaleForUnits(int units);
// The map units of an OGR spatial reference given as WKT (unknown when none).
int MapUnitsOfSpatialReference(const std::string& wkt);

// A colour as text "RRGGBB" (hex pairs red, green, blue) to 0xRRGGBB.
// Every reader of a status's GIS colour uses this one parser. Text that is
// not six hexadecimal digits raises rtl::EConvertError.
std::uint32_t ParseRRGGBB(std::string_view text);

// How graves are drawn: by status colour, or hollow.
enum class TQVGraveRenderType { rtNone, rtStatusColor, rtTransparent };

struct TQVStatusClass {
  std::int32_t Code = 0;
  std::string Label;
  std::uint32_t Color = 0;  // 0xRRGGBB
};

// The status renderer: one class per status above 0, and the colour of
// graves whose status has no class.
struct TQVStatusRenderer {
  std::uint32_t DefaultColor = 0;
  bool UseDefaultSymbol = true;
  std::string DefaultLabel = "Unknown status";
  std::vector<TQVStatusClass> Classes;
  // The fill of a status code, or the default colour.
  std::uint32_t ColorOf(std::int32_t status) const;
};

// Reads CEMSTAT: status 0 gives the default colour and whether the default
// symbol is used ("Y" or "YES"). A colour that is not RRGGBB raises.
TQVStatusRenderer BuildStatusRenderer(TStorage& store);

// The "MapTransp" option: items of layer id "=" transparency; unreadable
// numbers count 0, double-quoted items are kept whole.
std::vector<std::pair<std::int32_t, std::int32_t>> ParseLayerTransparency(std::string_view text);
std::string FormatLayerTransparency(
    const std::vector<std::pair<std::int32_t, std::int32_t>>& items);

// The selected geo ids joined by ","; more than 1000 raise "A maximum of
// 1000 items may be selected from the map at one time".
std::string GetFilterForSelectedItems(const std::vector<std::int32_t>& geo_ids);
inline constexpr std::size_t kMaxMapSelection = 1000;

// One QV_MAP_CEMETERY_LAYERS row of a cemetery with its map layer row.
struct TQVMapCemeteryLayerRef {
  std::int32_t QvMapCemeteryLayerId = 0;
  std::int32_t QvMapLayerId = 0;
  std::string CemcfCode;
  std::int32_t LayerOrder = 0;
  bool GraveLevel = false;
};

// The cemetery's layers in load order (LAYER_ORDER descending).
std::vector<TQVMapCemeteryLayerRef> ReadCemeteryLayers(TStorage& store,
                                                       const std::string& cem_code);
// The layer row of the map source cache that the cemetery layer shows,
// opened; raises "Map def not found" when no source has it.
MapSourceLayer& AttachToMapSource(const TQVMapCemeteryLayerRef& layer);

// Records every feature of the cemetery layer in QV_GIS_GEO_IDS: level 1 is
// the cemetery's code, levels 2 to 5 the layer's configured level attributes
// (each cut to 13 characters), the geo id the id attribute read as an
// integer. A location already recorded, or a feature whose id is no integer,
// is traced and skipped. All rows are written in one transaction. Returns
// the number of rows added.
int ExtractGeoIDsFromLayer(TStorage& store, const TQVMapCemeteryLayerRef& layer);

// Observes a long layer run: told the status text, maximum and position;
// returning false requests cancel.
struct IQVLayerProgress {
  virtual ~IQVLayerProgress() = default;
  virtual bool Progress(const std::string& status, int maximum, int position) = 0;
};

// Writes every linked grave's names, address, type and status into its
// feature, then marks the plot queue entries made before the run applied.
// A cancel leaves the queue unmarked.
void UpdateFullLayerAttributes(TStorage& store, const TQVMapCemeteryLayerRef& layer,
                               IQVLayerProgress* progress = nullptr);

// Writes the layer's field names and then one line per feature, values
// separated by tabs. File errors raise.
void DumpLayerToFile(const TQVMapCemeteryLayerRef& layer, const std::string& file_name);

}  // namespace cem

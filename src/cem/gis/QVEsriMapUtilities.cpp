/*
 * Works out the boxes, units, colours and option texts a map view needs, and moves grave data
 * between the store and the features of a cemetery's layers. Each operation on a layer starts with
 * `FindSourceLayer`, which looks the row up in the shared source cache and opens its layers;
 * `FeatureClassOf` then yields the OGR layer. Extraction copies features into a table, the full
 * update writes database values into features and retires the queue entries it covers, and the
 * dump writes a text file. The OGR layer's read position and filter are shared by all of these, so
 * each read loop rewinds first and a filter is removed straight after use.
 */
#include "cem/gis/QVEsriMapUtilities.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <tuple>

#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "cem/ddl/CEMDao.h"
#include "cem/gis/CEMQvEsriShapeFileBusinessRules.h"
#include "cem/gis/QVGisSupport.h"
#include "cem/rules/CEMGraveUtils.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Strips spaces, tabs and line ends only; text made of nothing else comes back empty.
std::string TrimText(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Text that is no number counts as 0 instead of raising, so a damaged option item still yields a
// pair.
std::int32_t IntOrZero(std::string_view text) {
  int value = 0;
  return rtl::TryStrToInt(TrimText(text), value) ? value : 0;
}

// Upper-cases its own copy of the text. The unsigned char parameter matters, since `toupper` is
// undefined for negative char values such as accented bytes.
bool YesWord(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text == "Y" || text == "YES";
}

std::string FieldText(ibx::TIBField& field) { return field.IsNull() ? "" : field.AsString(); }

// The source and the row of the cemetery layer, its layers opened.
std::pair<TQVMap*, MapSourceLayer*> FindSourceLayer(const TQVMapCemeteryLayerRef& layer) {
  for (auto& map : MapSourceCache().Maps()) {
    if (MapSourceLayer* row = map->LayerById(layer.QvMapLayerId)) {
      // The answer is not used: a row may come back without a feature class, and callers that need
      // features find out through `FeatureClassOf`. Both returned pointers belong to the cache and
      // die with its `Clear`.
      map->GetLayerAsESRILayer(row);
      return {map.get(), row};
    }
  }
  throw rtl::Exception("Map def not found");
}

// `FeatureClass` asserts when there is none, so the test comes first and turns a raster or an
// unattached row into an error that callers can catch.
OGRLayer& FeatureClassOf(const MapSourceLayer& row) {
  if (!row.HasFeatureClass()) {
    throw EQVMapOpenError("The layer '" + row.LayerName + "' holds no features.", "");
  }
  return row.FeatureClass();
}

}  // namespace

// --- envelopes and surrounds ---------------------------------------------------

TEnvelope TEnvelope::ExpandedBy(double ratio) const {
  // Scales about the centre, so the middle stays put. With X from 0 to 10 and a ratio of 1.2, the
  // centre is 5 and the half width 6, giving -1 to 11.
  const double cx = (XMin + XMax) / 2, cy = (YMin + YMax) / 2;
  const double hw = Width() * ratio / 2, hh = Height() * ratio / 2;
  return {cx - hw, cy - hh, cx + hw, cy + hh};
}

// An empty envelope is neutral here; otherwise its coordinates would stretch the result towards a
// place that holds nothing.
TEnvelope TEnvelope::Union(const TEnvelope& other) const {
  if (IsEmpty()) return other;
  if (other.IsEmpty()) return *this;
  return {std::min(XMin, other.XMin), std::min(YMin, other.YMin), std::max(XMax, other.XMax),
          std::max(YMax, other.YMax)};
}

bool EnvelopesMatch(const TEnvelope& a, const TEnvelope& b) { return a == b; }

// True when both edges agree exactly on one axis and `a` lies within `b` on the other. With X 0 to
// 10 in both, Y 2 to 8 in `a` and 0 to 10 in `b` it holds; swapped it does not, nor when `a` is
// smaller on both axes. Equal envelopes pass.
bool EnvelopeSurrounds(const TEnvelope& a, const TEnvelope& b) {
  return (a.XMin == b.XMin && a.XMax == b.XMax && a.YMin >= b.YMin && a.YMax <= b.YMax) ||
         (a.YMin == b.YMin && a.YMax == b.YMax && a.XMin >= b.XMin && a.XMax <= b.XMax);
}

// Puts the element into a corner of the frame, its margin away from both edges; Y grows upwards,
// so the top is YMax. Any position that is not a left one counts as right, and any that is not a
// top one as bottom. In a frame with X 0 to 100, a right-hand element of width 20 and margin 5
// spans 75 to 95.
void PositionElement(const TEnvelope& frame, TZinEsriElementWrapper& element) {
  const double w = element.Width, h = element.Height, m = element.Margin;
  TEnvelope& g = element.Geometry;
  const bool left =
      element.Position == TElPos::epTopLeft || element.Position == TElPos::epBottomLeft;
  const bool top = element.Position == TElPos::epTopLeft || element.Position == TElPos::epTopRight;
  g.XMin = left ? frame.XMin + m : frame.XMax - w - m;
  g.XMax = g.XMin + w;
  if (top) {
    g.YMax = frame.YMax - m;
    g.YMin = g.YMax - h;
  } else {
    g.YMin = frame.YMin + m;
    g.YMax = g.YMin + h;
  }
  element.Width = g.Width();
  element.Height = g.Height();
}

// --- units -----------------------------------------------------------------------

int MapUnitsOrFeet(int units) { return units == esriUnknownUnits ? esriFeet : units; }

double ReferenceScaleForUnits(int units) {
  switch (units) {
    case esriInches:
      return 600;
    case esriPoints:
      return 43200;
    case esriYards:
      return 20;
    case esriMiles:
      return 0.011363636363636364;
    case esriNauticalMiles:
      return 0.009874917709019092;
    // The metric cases hold one length: 18240 mm, 1824 cm, 182.4 dm, 18.24 m and 0.01824 km. A
    // change to one has to be carried to the others.
    case esriMillimeters:
      return 18240;
    case esriCentimeters:
      return 1824;
    case esriMeters:
      return 18.24;
    case esriKilometers:
      return 0.01824;
    case esriDecimalDegrees:
      return 0.0001645617707702256;
    case esriDecimeters:
      return 182.4;
    // Feet have no case of their own and land here together with unknown units, which agrees with
    // `MapUnitsOrFeet`.
    default:
      return 60;
  }
}

int MapUnitsOfSpatialReference(const std::string& wkt) {
  if (wkt.empty()) return esriUnknownUnits;
  OGRSpatialReference srs;
  if (srs.importFromWkt(wkt.c_str()) != OGRERR_NONE) return esriUnknownUnits;
  // Asked before the linear unit, because a geographic system measures its coordinates in angles
  // and a length per unit would say nothing about them.
  if (srs.IsGeographic()) return esriDecimalDegrees;
  const double metres = srs.GetLinearUnits();
  struct TUnit {
    double metres;
    int units;
  };
  // Metres per unit. Feet stand twice, as the international and the US survey foot: they differ by
  // about 6e-7, far more than the tolerance below, so one entry would not match both.
  constexpr TUnit kUnits[] = {
      {0.0254, esriInches},     {0.3048, esriFeet},      {0.3048006096, esriFeet},
      {0.9144, esriYards},      {1609.344, esriMiles},   {1852, esriNauticalMiles},
      {0.001, esriMillimeters}, {0.01, esriCentimeters}, {1, esriMeters},
      {1000, esriKilometers},   {0.1, esriDecimeters}};
  for (const TUnit& unit : kUnits) {
    // The tolerance is 1e-9 for units up to a metre and grows with larger ones, to 1e-6 for a
    // kilometre, so that rounding in the stored text does not defeat the match.
    if (std::abs(metres - unit.metres) < 1e-9 * std::max(1.0, unit.metres)) return unit.units;
  }
  return esriUnknownUnits;
}

// --- colours ----------------------------------------------------------------------

std::uint32_t ParseRRGGBB(std::string_view text) {
  const std::string trimmed = TrimText(text);
  // Checked in full beforehand because `stoul` is laxer: it takes a sign or an "0x" prefix and
  // stops silently at the first foreign character.
  if (trimmed.size() != 6 || !std::all_of(trimmed.begin(), trimmed.end(),
                                          [](unsigned char c) { return std::isxdigit(c) != 0; })) {
    throw rtl::EConvertError("'" + trimmed + "' is not a valid colour (RRGGBB)");
  }
  // Red ends up in the highest of the three bytes: "FF8000" gives 0xFF8000. Six digits cannot
  // overflow.
  return static_cast<std::uint32_t>(std::stoul(trimmed, nullptr, 16));
}

// A status without a class of its own, 0 included, gets the default colour.
std::uint32_t TQVStatusRenderer::ColorOf(std::int32_t status) const {
  for (const TQVStatusClass& c : Classes) {
    if (c.Code == status) return c.Color;
  }
  return DefaultColor;
}

TQVStatusRenderer BuildStatusRenderer(TStorage& store) {
  TQVStatusRenderer renderer;
  auto query = store.GetNewQuery();
  query->SetSQLText(
      "select STATUSCODE, STATUSNAME, GIS_EXPORT_COLOR, SELECTED_FOR_EXPORT_YN from CEMSTAT "
      "order by STATUSCODE");
  query->Open();
  for (; !query->Eof(); query->Next()) {
    const std::int32_t code = query->FieldByName("STATUSCODE").AsInteger();
    const std::string colour = FieldText(query->FieldByName("GIS_EXPORT_COLOR"));
    // The row with status 0 describes the default symbol rather than a class. Negative codes are
    // passed over before their colour is parsed; for the others an empty or malformed colour
    // raises and no renderer is returned.
    if (code == 0) {
      renderer.DefaultColor = ParseRRGGBB(colour);
      renderer.UseDefaultSymbol = YesWord(FieldText(query->FieldByName("SELECTED_FOR_EXPORT_YN")));
    } else if (code > 0) {
      renderer.Classes.push_back(
          {code, FieldText(query->FieldByName("STATUSNAME")), ParseRRGGBB(colour)});
    }
  }
  return renderer;
}

// --- options ----------------------------------------------------------------------

std::vector<std::pair<std::int32_t, std::int32_t>> ParseLayerTransparency(std::string_view text) {
  // Quotes are dropped and only shield commas from splitting. The text 12=40,"7=55" gives the
  // pairs (12, 40) and (7, 55).
  std::vector<std::pair<std::int32_t, std::int32_t>> items;
  std::string item;
  bool quoted = false;
  auto take = [&] {
    std::string trimmed = TrimText(item);
    item.clear();
    const auto p = trimmed.find('=');
    // Items without an equals sign are ignored, which also covers empty ones. "12=" still counts
    // and gives (12, 0).
    if (p == std::string::npos) return;
    items.emplace_back(IntOrZero(trimmed.substr(0, p)), IntOrZero(trimmed.substr(p + 1, 99)));
  };
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      take();
    } else {
      item += c;
    }
  }
  // The last item has no comma behind it, so it is taken here.
  take();
  return items;
}

std::string FormatLayerTransparency(
    const std::vector<std::pair<std::int32_t, std::int32_t>>& items) {
  // Writes the form `ParseLayerTransparency` reads back, without quotes, since numbers contain no
  // commas.
  std::string text;
  for (const auto& [id, transparency] : items) {
    if (!text.empty()) text += ",";
    text += std::to_string(id) + "=" + std::to_string(transparency);
  }
  return text;
}

std::string GetFilterForSelectedItems(const std::vector<std::int32_t>& geo_ids) {
  // Checked before any text is built, so an oversized selection raises rather than being cut
  // short. An empty selection gives an empty text.
  if (geo_ids.size() > kMaxMapSelection) {
    throw rtl::Exception("A maximum of 1000 items may be selected from the map at one time");
  }
  std::string text;
  for (const std::int32_t id : geo_ids) {
    if (!text.empty()) text += ",";
    text += std::to_string(id);
  }
  return text;
}

// --- cemetery layers ------------------------------------------------------------

std::vector<TQVMapCemeteryLayerRef> ReadCemeteryLayers(TStorage& store,
                                                       const std::string& cem_code) {
  std::vector<TQVMapCemeteryLayerRef> layers;
  auto query = store.GetNewQuery();
  // Highest LAYER_ORDER first; callers receive the layers in that order. The grave-level flag is
  // that of the cemetery's own row, not the one in QV_MAP_LAYERS.
  query->SetSQLText(
      "select QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN "
      "from QV_MAP_CEMETERY_LAYERS where CEMCF_CODE=" +
      zin::SqlQuote(cem_code) + " order by LAYER_ORDER desc");
  query->Open();
  for (; !query->Eof(); query->Next()) {
    TQVMapCemeteryLayerRef layer;
    layer.QvMapCemeteryLayerId = query->FieldByName("QV_MAP_CEMETERY_LAYER_ID").AsInteger();
    layer.QvMapLayerId = query->FieldByName("QV_MAP_LAYER_ID").AsInteger();
    layer.CemcfCode = FieldText(query->FieldByName("CEMCF_CODE"));
    layer.LayerOrder = query->FieldByName("LAYER_ORDER").AsInteger();
    layer.GraveLevel = YesWord(FieldText(query->FieldByName("GRAVE_LEVEL_YN")));
    layers.push_back(std::move(layer));
  }
  return layers;
}

MapSourceLayer& AttachToMapSource(const TQVMapCemeteryLayerRef& layer) {
  auto [map, row] = FindSourceLayer(layer);
  // Comes after the lookup has opened the layers. Sources that keep no attributes, such as a
  // single raster, are left alone.
  if (map->SupportsAttributes()) map->EnsureAttributes();
  return *row;
}

// Adds the locations found in the layer to QV_GIS_GEO_IDS and returns how many were new. All
// inserts share one transaction, so a failure at any feature leaves the table as it was.
int ExtractGeoIDsFromLayer(TStorage& store, const TQVMapCemeteryLayerRef& layer) {
  MapSourceLayer& row = *FindSourceLayer(layer).second;
  if (row.IDAttributeName.empty())
    throw rtl::Exception("Grave layer GeoID attribute name is not defined");
  OGRLayer& features = FeatureClassOf(row);
  OGRFeatureDefn* defn = features.GetLayerDefn();
  const int id_field = defn->GetFieldIndex(row.IDAttributeName.c_str());
  if (id_field < 0) {
    throw EQVMapOpenError("Cannot find attribute '" + row.IDAttributeName + "' within the layer '" +
                              row.LayerName + "'.",
                          "");
  }
  const std::vector<std::string> level_names = row.LevelAttributeNames();
  // Level 1 is not read from the feature: the cemetery code takes its place. Hence four fields,
  // for levels 2 to 5, with -1 for a level that is not configured or not found, which stays blank.
  int level_fields[4];
  for (int i = 0; i < 4; ++i) {
    const std::string& name = level_names[static_cast<std::size_t>(i) + 1];
    level_fields[i] = name.empty() ? -1 : defn->GetFieldIndex(name.c_str());
  }

  using TLevels = std::tuple<std::string, std::string, std::string, std::string, std::string>;
  // Starts with the locations already in the table and grows with each insert, so one test catches
  // repeats of earlier runs as well as repeats within this layer.
  std::set<TLevels> known;
  auto transaction = store.GetNewTransaction();
  // Closing the query after the read must not end the transaction, because the inserts run on it
  // afterwards.
  transaction->SetAutoStopAction(ibx::TAutoStopAction::saNone);
  transaction->StartTransaction();
  int added = 0;
  try {
    auto query = store.GetNewQuery(transaction.get());
    query->SetSQLText("select LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5 from QV_GIS_GEO_IDS");
    query->Open();
    for (; !query->Eof(); query->Next()) {
      known.emplace(
          FieldText(query->FieldByName("LEVEL1")), FieldText(query->FieldByName("LEVEL2")),
          FieldText(query->FieldByName("LEVEL3")), FieldText(query->FieldByName("LEVEL4")),
          FieldText(query->FieldByName("LEVEL5")));
    }
    query->Close();
    features.ResetReading();
    for (OgrFeaturePtr feature(features.GetNextFeature()); feature;
         feature.reset(features.GetNextFeature())) {
      std::string levels[5] = {layer.CemcfCode};
      for (int i = 0; i < 4; ++i) {
        if (level_fields[i] >= 0) {
          // Cut before the comparison with `known`, so that two values differing only after the
          // thirteenth character count as the same location.
          levels[i + 1] = Utf8Left(feature->GetFieldAsString(level_fields[i]), 13);
        }
      }
      const std::string id_text = TrimText(feature->GetFieldAsString(id_field));
      int geo_id = 0;
      // Tested before the location is claimed in `known`. If a feature with id "A1" comes first
      // and one with id "57" has the same location, the second is still inserted.
      if (!rtl::TryStrToInt(id_text, geo_id)) {
        zin::DebugTrace("Geo id is not a number: " + id_text);
        continue;
      }
      // The first feature at a location wins; later ones are traced and skipped.
      if (!known.emplace(levels[0], levels[1], levels[2], levels[3], levels[4]).second) {
        zin::DebugTrace("Duplicate location: " + levels[0] + "-" + levels[1] + "-" + levels[2] +
                        "-" + levels[3] + "-" + levels[4]);
        continue;
      }
      query->SetSQLText(
          "insert into QV_GIS_GEO_IDS (QV_GIS_GEO_ID, GIS_GEO_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, "
          "LEVEL5) values (gen_id(qvgisgeo_ids, 1), " +
          zin::SqlInt(geo_id) + ", " + zin::SqlQuote(levels[0]) + ", " + zin::SqlQuote(levels[1]) +
          ", " + zin::SqlQuote(levels[2]) + ", " + zin::SqlQuote(levels[3]) + ", " +
          zin::SqlQuote(levels[4]) + ")");
      query->ExecSQL();
      ++added;
    }
    transaction->Commit();
  } catch (...) {
    // A failed commit may already have ended the transaction, hence the question before the
    // rollback.
    if (transaction->InTransaction()) transaction->Rollback();
    throw;
  }
  return added;
}

// Rewrites the program's attributes in the feature of each geo id of the layer, then marks the
// older queue entries applied. `progress` may be null; when it answers false the run stops,
// features written so far keep their new values and the queue is left untouched.
void UpdateFullLayerAttributes(TStorage& store, const TQVMapCemeteryLayerRef& layer,
                               IQVLayerProgress* progress) {
  auto [map, row] = FindSourceLayer(layer);
  if (row->IDAttributeName.empty()) {
    throw rtl::Exception("Grave layer GeoID attribute name is not defined in system prefs");
  }
  OGRLayer& features = FeatureClassOf(*row);
  int maximum = 0, position = 0;
  // Captures the counters by reference, so each call reports their current values.
  auto tell = [&](const std::string& status) {
    return progress == nullptr || progress->Progress(status, maximum, position);
  };
  const std::string layer_id = zin::SqlInt(layer.QvMapCemeteryLayerId);
  bool go = tell("Counting records..");
  {
    auto query = store.GetNewQuery();
    query->SetSQLText(
        "select count(*) from Cemplot_With_Mapjoins  WHERE QV_MAP_CEMETERY_LAYER_ID=" + layer_id);
    query->Open();
    maximum = query->Fields(0).AsInteger();
  }
  if (!go) {
    tell("");
    return;
  }
  go = tell("Updating attributes");
  // An increment of 0 reads the generator without using up a number. It is read before the graves
  // are, so a change queued during the run has a higher id and stays for the poller.
  const std::int32_t queue_mark = store.GenID("qv_update_queues_ids", 0);
  OGRFeatureDefn* defn = features.GetLayerDefn();
  {
    auto query = store.GetNewQuery();
    // The left join keeps geo ids whose plot has no joined row; their texts come out blank and
    // their codes 0, which clears old values from the feature.
    query->SetSQLText(
        "select p.geoid, m.occnames_dn, m.ownernames_dn, code, xlevel2, xlevel3, xlevel4, "
        "xlevel5, sitetypecode, statuscode from qv_map_plot_geoids p left join "
        "cemplot_with_mapjoins m on m.plot_id = p.cemplot_plotid where "
        "p.qv_map_cemetery_layer_id=" +
        layer_id);
    query->Open();
    // Held to the end of this block, so the changes are synced to disk before another writer gets
    // its turn.
    const TGeodatabaseWriteLock lock(map->FileName());
    for (; go && !query->Eof(); query->Next()) {
      auto code_or_zero = [](ibx::TIBField& f) {
        return f.IsNull() ? std::string("0") : std::to_string(f.AsInteger());
      };
      const std::pair<const char*, std::string> values[] = {
          {"QVOCCUPANT", FieldText(query->FieldByName("occnames_dn"))},
          {"QVOWNERS", FieldText(query->FieldByName("ownernames_dn"))},
          {"QVADDRESS",
           TCEMGraveUtils::GetUnPackedLocationOptional("", FieldText(query->FieldByName("xlevel2")),
                                                       FieldText(query->FieldByName("xlevel3")),
                                                       FieldText(query->FieldByName("xlevel4")),
                                                       FieldText(query->FieldByName("xlevel5")))},
          {"QVGRAVETYPE", code_or_zero(query->FieldByName("sitetypecode"))},
          {"QVSTATUS", code_or_zero(query->FieldByName("statuscode"))},
          {"QVSYNCID", "0"},
      };
      const std::int32_t geo_id = query->FieldByName("geoid").AsInteger();
      features.SetAttributeFilter(
          (QuotedOgrName(row->IDAttributeName) + " = " + zin::SqlInt(geo_id)).c_str());
      features.ResetReading();
      OgrFeaturePtr feature(features.GetNextFeature());
      // Removed at once because the layer is shared through the cache: a filter left behind would
      // limit a later extraction or dump to this one geo id.
      features.SetAttributeFilter(nullptr);
      if (feature) {
        for (const auto& [name, value] : values) {
          const int index = defn->GetFieldIndex(name);
          if (index >= 0) feature->SetField(index, Utf8Left(value, 255).c_str());
        }
        const TQuietGdalErrors quiet;
        // A failed write abandons the run by exception, before the queue is touched, so no entry
        // is marked for a grave that was not written.
        if (features.SetFeature(feature.get()) != OGRERR_NONE) {
          throw rtl::Exception("Cannot write the feature of geo id " + std::to_string(geo_id) +
                               ": " + LastGdalError());
        }
      }
      // Rows without a feature count too, so the progress display keeps moving.
      ++position;
      go = tell("Updating attributes");
    }
    features.SyncToDisk();
  }
  if (go) {
    auto transaction = store.GetNewTransaction();
    transaction->SetAutoStopAction(ibx::TAutoStopAction::saNone);
    transaction->StartTransaction();
    try {
      auto query = store.GetNewQuery(transaction.get());
      // The bound is exclusive: with a mark of 500, entries up to 499 are marked and 500 stays
      // with the poller, which at worst writes the same values again.
      query->SetSQLText(
          "update qv_update_queues set applied=1 where queuetype=1 and applied=0 and queueid < " +
          zin::SqlInt(queue_mark));
      query->ExecSQL();
      transaction->Commit();
    } catch (const std::exception& e) {
      // Only traced, since the features are already written; the entries stay unapplied and can be
      // processed again.
      zin::DebugTraceException(e);
      if (transaction->InTransaction()) transaction->Rollback();
    }
  }
  tell("");
}

void DumpLayerToFile(const TQVMapCemeteryLayerRef& layer, const std::string& file_name) {
  // Resolved before the file is opened, so an unknown layer or one without features does not
  // truncate an existing file.
  OGRLayer& features = FeatureClassOf(*FindSourceLayer(layer).second);
  std::ofstream out(file_name, std::ios::trunc);
  if (!out) throw rtl::Exception("Cannot create the file '" + file_name + "'");
  OGRFeatureDefn* defn = features.GetLayerDefn();
  std::string line;
  for (int i = 0; i < defn->GetFieldCount(); ++i) {
    if (i > 0) line += '\t';
    line += defn->GetFieldDefn(i)->GetNameRef();
  }
  out << line << '\n';
  features.ResetReading();
  for (OgrFeaturePtr feature(features.GetNextFeature()); feature;
       feature.reset(features.GetNextFeature())) {
    line.clear();
    // A tab before every value but the first, so that an empty first
    // value does not shift the columns under their names.
    for (int i = 0; i < defn->GetFieldCount(); ++i) {
      if (i > 0) line += '\t';
      // An unset or null field adds nothing after its tab, which keeps later values in their
      // columns.
      if (feature->IsFieldSetAndNotNull(i)) line += feature->GetFieldAsString(i);
    }
    zin::DebugTrace(line);
    out << line << '\n';
  }
  // A stream stays failed after the first error, so this one test also catches writes that failed
  // earlier, for instance on a full disk.
  if (!out.flush()) throw rtl::Exception("Cannot write the file '" + file_name + "'");
}

}  // namespace cem

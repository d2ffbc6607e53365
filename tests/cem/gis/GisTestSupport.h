// Small file geodatabases for the map tests, made and read back with OGR.
//
// `MakeGeodatabase` writes a geodatabase folder with one polygon feature class
// per `TGisTestLayer` (or, with another driver, shapefiles; a unit square per feature, fields as
// given) and, when asked, one table without geometry. `ReadAttribute` reads one attribute of the
// feature of a geo id through a new connection, so that a test sees what reached the disk.
// `GisStoreTest` opens the global store on a fresh database and puts back the map cache, the map
// options and the map-failure flag that a test changed.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "cem/gis/CEMQvEsriShapeFileBusinessRules.h"
#include "cem/gis/QVGisSupport.h"
#include "cem/rules/QVMappingInterfaces.h"
#include "cem/rules/RulesTestSupport.h"
#include "cem/rules/qvEsriUserOptionsBusinessRules.h"

namespace cem::gistest {

struct TGisTestField {
  std::string name;
  OGRFieldType type;
};

struct TGisTestLayer {
  std::string name;
  std::vector<TGisTestField> fields;
  // One feature per row: values in field order, as text.
  std::vector<std::vector<std::string>> features;
};

// Statuses 0, 3 and 4 coloured green, red and blue, and map 1's layer
// "Graves" (geo ids in GEOID) as Oak Hill's grave layer.
constexpr const char* kStatusColoursAndGraveLayer = R"SQL(
delete from CEMSTAT;
insert into CEMSTAT (STATUSCODE, STATUSNAME, GIS_EXPORT_COLOR, SELECTED_FOR_EXPORT_YN) values (0, 'None', '00FF00', 'y');
insert into CEMSTAT (STATUSCODE, STATUSNAME, GIS_EXPORT_COLOR, SELECTED_FOR_EXPORT_YN) values (3, 'Occupied', 'FF0000', 'y');
insert into CEMSTAT (STATUSCODE, STATUSNAME, GIS_EXPORT_COLOR, SELECTED_FOR_EXPORT_YN) values (4, 'Vacant', '0000FF', 'y');
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN, ID_ATTRIBUTE_NAME)
  values (1, 1, 'Graves', 'y', 'GEOID');
insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN)
  values (1, 1, 'OAK', 1, 'y');
)SQL";

inline void MakeGeodatabase(const std::string& folder, const std::vector<TGisTestLayer>& layers,
                            const std::string& table_name = {},
                            const char* driver_name = "OpenFileGDB") {
  RegisterGdalDrivers();
  const TQuietGdalErrors quiet;  // shapefiles warn of their narrower texts
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driver_name);
  if (driver == nullptr) throw std::runtime_error(std::string("no driver ") + driver_name);
  std::unique_ptr<GDALDataset> dataset(
      driver->Create(folder.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
  if (!dataset) throw std::runtime_error("cannot make " + folder + ": " + LastGdalError());
  int x = 0;
  for (const TGisTestLayer& spec : layers) {
    OGRLayer* layer = dataset->CreateLayer(spec.name.c_str(), nullptr, wkbPolygon, nullptr);
    if (layer == nullptr) throw std::runtime_error("cannot make layer " + spec.name);
    for (const TGisTestField& field : spec.fields) {
      OGRFieldDefn defn(field.name.c_str(), field.type);
      if (field.type == OFTString) defn.SetWidth(255);
      layer->CreateField(&defn);
    }
    for (const auto& values : spec.features) {
      OGRFeature feature(layer->GetLayerDefn());
      for (std::size_t i = 0; i < values.size(); ++i) {
        feature.SetField(spec.fields[i].name.c_str(), values[i].c_str());
      }
      OGRPolygon square;
      OGRLinearRing ring;
      ring.addPoint(x, 0);
      ring.addPoint(x + 1, 0);
      ring.addPoint(x + 1, 1);
      ring.addPoint(x, 1);
      ring.addPoint(x, 0);
      square.addRing(&ring);
      feature.SetGeometry(&square);
      ++x;
      if (layer->CreateFeature(&feature) != OGRERR_NONE) {
        throw std::runtime_error("cannot add a feature: " + LastGdalError());
      }
    }
  }
  if (!table_name.empty()) {
    OGRLayer* table = dataset->CreateLayer(table_name.c_str(), nullptr, wkbNone, nullptr);
    OGRFieldDefn defn("NOTE", OFTString);
    table->CreateField(&defn);
  }
}

// The attribute of the first feature whose `id_field` holds `geo_id`;
// "<none>" when there is no such feature.
inline std::string ReadAttribute(const std::string& folder, const std::string& layer_name,
                                 const std::string& id_field, int geo_id,
                                 const std::string& field) {
  RegisterGdalDrivers();
  std::unique_ptr<GDALDataset> dataset(
      GDALDataset::Open(folder.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr));
  if (!dataset) throw std::runtime_error("cannot open " + folder);
  OGRLayer* layer = dataset->GetLayerByName(layer_name.c_str());
  if (layer == nullptr) throw std::runtime_error("no layer " + layer_name);
  layer->SetAttributeFilter((id_field + " = " + std::to_string(geo_id)).c_str());
  std::unique_ptr<OGRFeature> feature(layer->GetNextFeature());
  if (!feature) return "<none>";
  return feature->GetFieldAsString(field.c_str());
}

// The field names of a layer, read back.
inline std::vector<std::string> FieldNames(const std::string& folder,
                                           const std::string& layer_name) {
  const char* const drivers[] = {"OpenFileGDB", nullptr};
  std::unique_ptr<GDALDataset> dataset(
      GDALDataset::Open(folder.c_str(), GDAL_OF_VECTOR, drivers, nullptr, nullptr));
  OGRFeatureDefn* defn = dataset->GetLayerByName(layer_name.c_str())->GetLayerDefn();
  std::vector<std::string> names;
  for (int i = 0; i < defn->GetFieldCount(); ++i)
    names.emplace_back(defn->GetFieldDefn(i)->GetNameRef());
  return names;
}

class GisStoreTest : public RulesStoreTest {
 protected:
  void TearDown() override {
    MapSourceCache().Clear();
    MapSourceCache().SetStore(nullptr);
    FreeEsriUserOptions();
    SetMapFunctionalityDisabled(false);
    RulesStoreTest::TearDown();
  }
  std::string GdbPath(const std::string& name) const { return Database().Folder() + "/" + name; }
};

}  // namespace cem::gistest

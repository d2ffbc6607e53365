/*
 * Turns the stored map rows into map sources that GDAL can read and, for vector data, write. The
 * cache builds one map object per row, a geodatabase or a raster image; each map loads its layer
 * rows on first use and opens its dataset only when a caller asks for layers. Opening a vector
 * source pairs each dataset that has geometry with a layer row by name and checks the configured
 * attribute names. After that the program's own fields and coded domains can be added and single
 * features updated. Closing detaches the layer rows before the dataset goes.
 */
#include "cem/gis/CEMQvEsriShapeFileBusinessRules.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvMapLayersModels.h"
#include "cem/ddl/QvMapLayersStore.h"
#include "cem/ddl/QvMapsModels.h"
#include "cem/ddl/QvMapsStore.h"
#include "cem/gis/QVGisSupport.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVUtils.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

// Serves both as the key looked up in the incoming value list and as the field name in the feature
// class, so the two have to stay the same.
const char* const kQVSyncIdAttribute = "QVSYNCID";

namespace {

// ArcObjects' dataset type numbers, kept in the traces.
constexpr int kFeatureClassType = 5;
constexpr int kTableType = 10;
constexpr int kRasterDatasetType = 12;

// The raster datasets stored inside the file geodatabase at `folder`. The
// driver cannot read them and lists only their storage tables, and those
// only among all of the geodatabase's tables: "fras_ras_<raster name>".
std::vector<std::string> RasterDatasetsIn(const std::string& folder) {
  const char* const drivers[] = {"OpenFileGDB", nullptr};
  const char* const options[] = {"LIST_ALL_TABLES=YES", nullptr};
  // This is a second, read-only handle, apart from the map's own workspace, because the option
  // that lists the storage tables is given at opening time. Naming only the one driver makes a
  // shapefile folder yield null here.
  GdalDatasetPtr all(GDALDataset::Open(folder.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers,
                                       options, nullptr));
  std::vector<std::string> rasters;
  if (!all) return rasters;  // shapefiles: no rasters inside
  constexpr std::string_view kStorage = "fras_ras_";
  for (int i = 0; i < all->GetLayerCount(); ++i) {
    const std::string name = all->GetLayer(i)->GetName();
    // The name has to be longer than the nine characters of the prefix, so a bare "fras_ras_"
    // gives no empty raster name; "FRAS_RAS_Aerial" gives "Aerial", since case is ignored.
    if (name.size() > kStorage.size() && rtl::SameText(name.substr(0, kStorage.size()), kStorage)) {
      rasters.push_back(name.substr(kStorage.size()));
    }
  }
  return rasters;
}

// Ignores case but does not trim: "y" and "Yes" count, while " Y", "true" and an empty value do
// not.
bool YesText(const std::string& value) {
  const std::string upper = rtl::UpperCase(value);
  return upper == "Y" || upper == "YES";
}

// The field names of a feature class in the order a user sees them: the
// object id, the shape, then the attributes.
void FieldNamesOf(OGRLayer& layer, rtl::TStringList& names) {
  // GDAL reports an empty name where the format has no named id or shape column; such a column is
  // left out rather than listed as a blank entry.
  if (const char* fid = layer.GetFIDColumn(); fid != nullptr && *fid != '\0') names.Add(fid);
  if (const char* shape = layer.GetGeometryColumn(); shape != nullptr && *shape != '\0') {
    names.Add(shape);
  }
  OGRFeatureDefn* defn = layer.GetLayerDefn();
  for (int i = 0; i < defn->GetFieldCount(); ++i) names.Add(defn->GetFieldDefn(i)->GetNameRef());
}

// One field the program adds to grave layers. A null domain means plain values; otherwise it names
// the coded domain that the field is tied to where the source keeps domains, and that name must
// match one written by EnsureAttributes.
struct TAppAttribute {
  const char* name;
  OGRFieldType type;
  const char* domain;
};
constexpr TAppAttribute kAppAttributes[] = {
    {"QVOCCUPANT", OFTString, nullptr},
    {"QVOWNERS", OFTString, nullptr},
    {"QVBURIALDATE", OFTString, nullptr},
    {"QVADDRESS", OFTString, nullptr},
    {"QVGRAVETYPE", OFTInteger, "QVSITETYPECODE"},
    {"QVSTATUS", OFTInteger, "QVSTATUSCODE"},
    {"QVSYNCID", OFTInteger, nullptr},
};

}  // namespace

// --- MapSourceLayer -------------------------------------------------------------

bool MapSourceLayer::GraveLevel() const { return YesText(GraveLevelYn); }

// One name is enough, be it the id or a single level. AttachFeatureClass uses this to skip the
// name check for layers nobody has set up.
bool MapSourceLayer::HasAttributesConfigured() const {
  if (!IDAttributeName.empty()) return true;
  for (const std::string& name : LevelAttributeNames()) {
    if (!name.empty()) return true;
  }
  return false;
}

// Unset levels stay in the list as empty strings, so position 0 is level 1 and position 4 is level
// 5.
std::vector<std::string> MapSourceLayer::LevelAttributeNames() const {
  return {L1AttributeName, L2AttributeName, L3AttributeName, L4AttributeName, L5AttributeName};
}

// The layer is fetched by index on each call instead of being kept as a pointer, because the
// dataset owns it and a pointer would dangle once the map is closed. The index is set in
// AttachFeatureClass and returns to -1 in CloseLayers.
OGRLayer& MapSourceLayer::FeatureClass() const {
  ZIN_ASSERT(FFeatureClassIndex >= 0 && FOwner != nullptr,
             "The map layer has no open feature class");
  // Only a geodatabase source attaches feature classes.
  return *static_cast<GeodatabaseMapSource*>(FOwner)->EsriWorkspace().GetLayer(FFeatureClassIndex);
}

// Writes the name=value pairs of `values` to the first feature whose id attribute equals `geo_id`.
// It returns without writing when the layer has no feature class, no feature matches, or the
// stored sync number is already as high as the incoming one. Failures to search or store raise an
// exception.
void MapSourceLayer::UpdateAttributes(std::int32_t geo_id, const rtl::TStringList& values) {
  ZIN_ASSERT(!IDAttributeName.empty(), "Grave layer GeoID attribute name is not defined");
  if (!HasFeatureClass()) return;
  OGRLayer& layer = FeatureClass();
  const TQuietGdalErrors quiet;
  // The geo id reaches the filter only as an integer literal.
  const std::string where = QuotedOgrName(IDAttributeName) + " = " + zin::SqlInt(geo_id);
  if (layer.SetAttributeFilter(where.c_str()) != OGRERR_NONE) {
    throw rtl::Exception("Cannot search the layer '" + LayerName + "': " + LastGdalError());
  }
  layer.ResetReading();
  OgrFeaturePtr feature(layer.GetNextFeature());
  // The filter belongs to the shared layer, so it is removed before any return below; left in
  // place, later readers would see only this one geo id. The feature already fetched is held
  // separately and is not affected.
  layer.SetAttributeFilter(nullptr);
  if (!feature) return;

  OGRFeatureDefn* defn = layer.GetLayerDefn();
  int sync_id = 0;
  // A missing or non-numeric sync id counts as 0, so a feature whose stored number is 0 or unset
  // is then left as it is.
  if (!rtl::TryStrToInt(values.Values(kQVSyncIdAttribute), sync_id)) sync_id = 0;
  const int sync_field = defn->GetFieldIndex(kQVSyncIdAttribute);
  // Keeps an older or repeated update from overwriting a newer one: with 7 stored, incoming 6 and
  // 7 are dropped and 8 is written. A layer without the sync field has nothing to compare and
  // takes each update.
  if (sync_field >= 0 && feature->GetFieldAsInteger(sync_field) >= sync_id) return;

  std::string written;
  for (int i = 0; i < values.Count(); ++i) {
    const std::string name = values.Names(i);
    const int field = defn->GetFieldIndex(name.c_str());
    // Values for fields the layer lacks are passed over, so one list can serve layers with
    // different fields.
    if (field < 0) continue;
    // The limit of 255 matches the width EnsureAttributes gives its text fields. The text is set
    // as a string whatever the field's type, and GDAL converts it for integer fields.
    const std::string value = Utf8Left(values.ValueFromIndex(i), 255);
    feature->SetField(field, value.c_str());
    if (!written.empty()) written += ",";
    written += name + "=" + value;
  }
  zin::DebugTrace("Updating gdb geoid " + std::to_string(geo_id) + ": " + written);
  // Lives to the end of the method, so it spans both the feature write and the flush to disk.
  const TGeodatabaseWriteLock lock(FOwner != nullptr ? FOwner->FileName() : std::string());
  if (layer.SetFeature(feature.get()) != OGRERR_NONE || layer.SyncToDisk() != OGRERR_NONE) {
    zin::DebugTrace("Update store failed");
    throw rtl::Exception("Cannot store the feature of geo id " + std::to_string(geo_id) +
                         " in the layer '" + LayerName + "': " + LastGdalError());
  }
}

// --- TQVMap ------------------------------------------------------------------

TQVMap::TQVMap(TStorage& store, std::int32_t id, std::string name, std::string file_name,
               std::int32_t map_type)
    : FStore(store),
      FQvMapId(id),
      FMapName(std::move(name)),
      FFileName(std::move(file_name)),
      FMapType(map_type) {}

TQVMap::~TQVMap() = default;

// Reads the layer rows once and then serves the same list. The objects are copies of the rows, so
// a later change to a row in the store does not show here until the map object is built again.
std::vector<std::unique_ptr<MapSourceLayer>>& TQVMap::Layers() {
  if (!FLayersLoaded) {
    FLayersLoaded = true;
    auto rows = TQvMapLayersEnumerator_ByQvMapIdFK(FStore, FQvMapId);
    while (rows->MoveNext()) {
      const auto* row = static_cast<const TCustomQvMapLayer*>(rows->GetCurrent());
      auto layer = std::make_unique<MapSourceLayer>();
      layer->QvMapLayerId = row->GetQvMapLayerId();
      layer->QvMapId = row->GetQvMapId();
      layer->LayerName = row->GetLayerName();
      layer->GraveLevelYn = row->GetGraveLevelYn();
      layer->IDAttributeName = row->GetIdAttributeName();
      layer->L1AttributeName = row->GetL1AttributeName();
      layer->L2AttributeName = row->GetL2AttributeName();
      layer->L3AttributeName = row->GetL3AttributeName();
      layer->L4AttributeName = row->GetL4AttributeName();
      layer->L5AttributeName = row->GetL5AttributeName();
      layer->FOwner = this;
      FLayers.push_back(std::move(layer));
    }
  }
  return FLayers;
}

// Returns null for an unknown id. The map keeps ownership of the result.
MapSourceLayer* TQVMap::LayerById(std::int32_t qv_map_layer_id) {
  for (auto& layer : Layers()) {
    if (layer->QvMapLayerId == qv_map_layer_id) return layer.get();
  }
  return nullptr;
}

// Finds the row by exact, case-sensitive name, or makes one. A dataset "Graves" therefore does not
// match a row named "graves" and gets a row of its own.
MapSourceLayer& TQVMap::LayerForDataset(const std::string& name) {
  for (auto& layer : Layers()) {
    if (layer->LayerName == name) return *layer;
  }
  auto added = std::make_unique<MapSourceLayer>();
  added->LayerName = name;
  added->QvMapId = FQvMapId;
  added->FOwner = this;
  // The dataset becomes a layer row of the store's working cache, saved with
  // the next unit of work, so that the setup can offer it.
  if (TQvMapLayers* cache = QvMapLayersCache(FStore)) {
    TCustomQvMapLayer* row = cache->Add();
    row->SetQvMapId(FQvMapId);
    row->SetLayerName(name);
    added->QvMapLayerId = row->GetQvMapLayerId();
  }
  FLayers.push_back(std::move(added));
  return *FLayers.back();
}

// Opens the map's layers if needed, so a failure to open comes out as an exception. False means
// that the source opened but holds no dataset for this row.
bool TQVMap::GetLayerAsESRILayer(MapSourceLayer* layer) {
  ZIN_ASSERT(layer != nullptr, "Null map layer");
  OpenLayers();
  return layer->HasEsriLayer();
}

// --- GeodatabaseMapSource --------------------------------------------------------------

GeodatabaseMapSource::~GeodatabaseMapSource() { CloseMap(); }

GDALDataset& GeodatabaseMapSource::EsriWorkspace() {
  OpenMap();
  return *FgdbWorkspace;
}

// Does nothing when the workspace is already open. The member is assigned only at the very end, so
// a failed attempt leaves it null and the next call tries again from the start.
void GeodatabaseMapSource::OpenMap() {
  if (FgdbWorkspace != nullptr) return;
  RegisterGdalDrivers();
  const std::string message =
      "Unable to access ESRI Geodatabase. Please check the path to the gdb folder specified for "
      "the map '" +
      MapName() +
      "' in the ESRI category of System Preferences, and confirm the GDB folder exists and is "
      "accessible.";
  struct stat info {};
  // Checking the path first lets the error carry the system's own reason, such as a missing folder
  // or denied access, before GDAL is asked.
  if (::stat(FileName().c_str(), &info) != 0) {
    // Copied at once because the string building below may change errno.
    const int error = errno;
    throw EQVMapOpenError(message,
                          std::string(std::strerror(error)) + " (" + std::to_string(error) + ")");
  }
  const TQuietGdalErrors quiet;
  // A folder of shapefiles (or one .shp) serves as a source the same way.
  const char* const drivers[] = {"OpenFileGDB", "ESRI Shapefile", nullptr};
  // Opened for update so that the poller can write; a folder the user may
  // only read still shows its map.
  GdalDatasetPtr dataset(GDALDataset::Open(FileName().c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE,
                                           drivers, nullptr, nullptr));
  if (dataset == nullptr) {
    dataset.reset(GDALDataset::Open(FileName().c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers,
                                    nullptr, nullptr));
  }
  if (dataset == nullptr) {
    std::string detail = LastGdalError();
    if (detail.empty()) detail = "The folder is neither a file geodatabase nor shapefiles.";
    throw EQVMapOpenError(message, detail);
  }
  FgdbWorkspace = std::move(dataset);
}

// Layers are detached first, so that no row still carries an index into a dataset that has been
// released.
void GeodatabaseMapSource::CloseMap() {
  CloseLayers();
  FgdbWorkspace.reset();
}

// Links one dataset to its layer row and then checks that the configured names exist in it. The
// index is set before the check because reading the field names goes through FeatureClass. If the
// check throws, the catch block in OpenLayers undoes the link.
void GeodatabaseMapSource::AttachFeatureClass(OGRLayer& feature_class, int index) {
  MapSourceLayer& row = LayerForDataset(feature_class.GetName());
  row.FFeatureClassIndex = index;
  row.FHasEsriLayer = true;
  if (!row.HasAttributesConfigured()) return;
  rtl::TStringList names;
  // GDAL finds fields without regard to case, so a configured "geoid" has to be accepted for a
  // column "GEOID".
  names.SetCaseSensitive(false);
  GetAttributeNames(&row, &names);
  std::vector<std::string> missing;
  for (const std::string& wanted :
       {row.IDAttributeName, row.L1AttributeName, row.L2AttributeName, row.L3AttributeName,
        row.L4AttributeName, row.L5AttributeName}) {
    // Empty names are levels that are not in use. The missing ones are collected first so that a
    // single error can report them together.
    if (!wanted.empty() && names.IndexOf(wanted) < 0) missing.push_back(wanted);
  }
  if (missing.empty()) return;
  std::string quoted;
  for (const std::string& name : missing) {
    if (!quoted.empty()) quoted += ",";
    quoted += "'" + name + "'";
  }
  std::string available;
  for (int i = 0; i < names.Count(); ++i) {
    if (i > 0) available += ",";
    available += names[i];
  }
  throw EQVMapOpenError("Cannot find attribute" + std::string(missing.size() > 1 ? "s" : "") + " " +
                            quoted + " within the layer '" + row.LayerName +
                            "'. The attribute names available are: " + available +
                            ". Please update the GeoID Attribute within the ESRI System "
                            "Preferences for map '" +
                            MapName() + "' to match one of the available attributes.",
                        available);
}

// All or nothing: the flag goes up only after each dataset has been handled. Any exception closes
// the workspace and detaches the rows already linked, so a later call starts afresh.
void GeodatabaseMapSource::OpenLayers() {
  if (FLayersOpen) return;
  try {
    OpenMap();
    for (int i = 0; i < FgdbWorkspace->GetLayerCount(); ++i) {
      OGRLayer* layer = FgdbWorkspace->GetLayer(i);
      // A layer without geometry is a plain table; it is traced and gets no layer row.
      const bool is_feature_class = layer->GetGeomType() != wkbNone;
      const int type = is_feature_class ? kFeatureClassType : kTableType;
      zin::DebugTrace(std::string("dset name=") + layer->GetName() +
                      ", type = " + std::to_string(type));
      if (is_feature_class) {
        AttachFeatureClass(*layer, i);
      } else {
        zin::DebugTrace(std::string("Unhandled dataset ") + layer->GetName() + ", type " +
                        std::to_string(type));
      }
    }
    // The first raster found inside the geodatabase makes the whole map fail to open, including
    // the feature classes attached just above.
    for (const std::string& raster : RasterDatasetsIn(FileName())) {
      zin::DebugTrace("dset name=" + raster + ", type = " + std::to_string(kRasterDatasetType));
      throw EQVMapOpenError("Unable to connect to ESRI map source.",
                            "The raster dataset '" + raster +
                                "' inside the geodatabase cannot be opened by this program.");
    }
    FLayersOpen = true;
  } catch (...) {
    CloseMap();
    throw;
  }
}

void GeodatabaseMapSource::CloseLayers() {
  for (auto& layer : Layers()) {
    layer->FHasEsriLayer = false;
    layer->FFeatureClassIndex = -1;
  }
  FLayersOpen = false;
}

// Clears the list first, so a null layer or one without a feature class gives an empty list, not
// the caller's old contents.
void GeodatabaseMapSource::GetAttributeNames(const MapSourceLayer* layer,
                                             rtl::TStringList* names) const {
  ZIN_ASSERT(names != nullptr, "No list for the attribute names");
  names->Clear();
  if (layer != nullptr && layer->HasFeatureClass()) {
    FieldNamesOf(layer->FeatureClass(), *names);
  }
}

// Merges `lines`, each "name=code", into the integer coded domain `name`, creating it if absent.
// Codes that the domain has but `lines` lacks are kept, since features may still hold them. An
// existing domain that is not coded, or not of integer type, is refused.
void GeodatabaseMapSource::KeepCodedDomain(const std::string& name, const rtl::TStringList& lines) {
  GDALDataset& workspace = EsriWorkspace();
  const OGRFieldDomain* existing = workspace.GetFieldDomain(name);
  std::vector<std::pair<std::int64_t, std::string>> codes;
  if (existing != nullptr) {
    if (existing->GetDomainType() != OFDT_CODED) {
      rtl::AssertionFailed(("Existing " + name + " ESRI domain is not coded value!").c_str(),
                           __FILE__, __LINE__);
    }
    ZIN_ASSERT(existing->GetFieldType() == OFTInteger, "Coded domain type must be integer");
    // GDAL ends the enumeration with an entry whose code is null, which is what stops the loop.
    const OGRCodedValue* value =
        static_cast<const OGRCodedFieldDomain*>(existing)->GetEnumeration();
    for (; value != nullptr && value->pszCode != nullptr; ++value) {
      int code = 0;
      if (!rtl::TryStrToInt(value->pszCode, code)) code = 0;
      codes.emplace_back(code, value->pszValue != nullptr ? value->pszValue : "");
    }
  }
  bool changed = false;
  for (int i = 0; i < lines.Count(); ++i) {
    int code = 0;
    if (!rtl::TryStrToInt(lines.ValueFromIndex(i), code)) code = 0;
    const std::string code_name = lines.Names(i);
    auto found = std::find_if(codes.begin(), codes.end(),
                              [code](const auto& entry) { return entry.first == code; });
    // The code decides identity and the name is only its label. If the domain has 3 as "Sold" and
    // the line is "Reserved=3", the old entry is erased and (3, "Reserved") is appended; had the
    // line been "Sold=3", nothing would change.
    if (found != codes.end() && found->second == code_name) continue;
    if (found != codes.end()) codes.erase(found);
    codes.emplace_back(code, code_name);
    changed = true;
  }
  // With nothing new the geodatabase is not written and no write lock is taken. A domain that does
  // not exist yet is written even when `lines` is empty.
  if (existing != nullptr && !changed) return;
  std::vector<OGRCodedValue> values;
  std::vector<std::string> texts;
  texts.reserve(codes.size());
  for (const auto& [code, text] : codes) texts.push_back(std::to_string(code));
  for (std::size_t i = 0; i < codes.size(); ++i) {
    values.push_back(
        OGRCodedValue{CPLStrdup(texts[i].c_str()), CPLStrdup(codes[i].second.c_str())});
  }
  auto domain = std::make_unique<OGRCodedFieldDomain>(name, std::string(), OFTInteger, OFSTNone,
                                                      std::move(values));
  domain->SetSplitPolicy(OFDSP_DUPLICATE);
  domain->SetMergePolicy(OFDMP_DEFAULT_VALUE);
  const TQuietGdalErrors quiet;
  const TGeodatabaseWriteLock lock(FileName());
  std::string failure;
  const bool done = existing == nullptr ? workspace.AddFieldDomain(std::move(domain), failure)
                                        : workspace.UpdateFieldDomain(std::move(domain), failure);
  if (!done) {
    throw rtl::Exception("Cannot write the domain " + name + " of the map '" + MapName() +
                         "': " + (failure.empty() ? LastGdalError() : failure));
  }
}

// Adds the program's fields, and where possible their domains, to each grave layer that has a
// feature class. The work is done once per map object until ReEnsureAttributes asks again; the
// flag is set last, so a run that throws is repeated by the next call.
void GeodatabaseMapSource::EnsureAttributes() {
  if (FAttribsChecked) return;
  rtl::TStringList statuses;
  statuses.Add("N/A=0");
  {
    rtl::TStringList names, codes;
    GetStatusLists(&names, &codes, nullptr);
    for (int i = 0; i < names.Count() && i < codes.Count(); ++i) {
      int code = 0;
      // Code 0 is taken by the "N/A" entry above, so only positive codes are added; the site type
      // query below keeps to the same rule.
      if (rtl::TryStrToInt(codes[i], code) && code > 0) statuses.Add(names[i] + "=" + codes[i]);
    }
  }
  rtl::TStringList site_types;
  site_types.Add("N/A=0");
  {
    auto query = Store().GetNewQuery();
    query->SetSQLText(
        "select SITETYPECODE, SITETYPENAME from CEMSTYPE where SITETYPECODE > 0 "
        "order by upper(SITETYPENAME)");
    query->Open();
    for (; !query->Eof(); query->Next()) {
      site_types.Add(query->FieldByName("SITETYPENAME").AsString() + "=" +
                     std::to_string(query->FieldByName("SITETYPECODE").AsInteger()));
    }
    query->Close();
  }
  for (auto& layer : Layers()) {
    // The grave test comes first, so a map without grave layers is not opened by this loop.
    if (!layer->GraveLevel() || !GetLayerAsESRILayer(layer.get())) continue;
    OGRLayer* feature_class = layer->HasFeatureClass() ? &layer->FeatureClass() : nullptr;
    if (feature_class == nullptr) continue;
    // Shapefiles keep no domains: their attributes take the plain codes.
    const bool domains = KeepsDomains();
    if (domains) {
      // The domains are written before the fields, because the new fields refer to them by name.
      KeepCodedDomain("QVSITETYPECODE", site_types);
      KeepCodedDomain("QVSTATUSCODE", statuses);
    }
    OGRFeatureDefn* defn = feature_class->GetLayerDefn();
    for (const TAppAttribute& attribute : kAppAttributes) {
      // A field that is already there is left as it is, whatever its type or width, so a repeated
      // run adds only what is missing.
      if (defn->GetFieldIndex(attribute.name) >= 0) continue;
      OGRFieldDefn field(attribute.name, attribute.type);
      if (attribute.type == OFTString) field.SetWidth(255);
      if (domains && attribute.domain != nullptr) field.SetDomainName(attribute.domain);
      const TQuietGdalErrors quiet;
      const TGeodatabaseWriteLock lock(FileName());
      if (feature_class->CreateField(&field) != OGRERR_NONE) {
        throw rtl::Exception(std::string("Cannot add the attribute ") + attribute.name +
                             " to the layer '" + layer->LayerName + "': " + LastGdalError());
      }
    }
  }
  FAttribsChecked = true;
}

// Decided by the driver that really opened the source, not by the file name. It opens the
// workspace if that has not happened yet.
bool GeodatabaseMapSource::KeepsDomains() {
  GDALDriver* driver = EsriWorkspace().GetDriver();
  return driver != nullptr && std::string(driver->GetDescription()) == "OpenFileGDB";
}

// Needed after the status or site type lists change: without clearing the flag, EnsureAttributes
// would return at once and the domains would keep the old names.
void GeodatabaseMapSource::ReEnsureAttributes() {
  FAttribsChecked = false;
  EnsureAttributes();
}

// --- TQVEsriRasterMap --------------------------------------------------------

TQVEsriRasterMap::~TQVEsriRasterMap() { CloseLayers(); }

// Opens the image read-only, once. The dataset pointer doubles as the open flag, so a failed
// attempt leaves it null and can be repeated.
void TQVEsriRasterMap::OpenLayers() {
  if (FRasterLayer != nullptr) return;
  RegisterGdalDrivers();
  const TQuietGdalErrors quiet;
  FRasterLayer.reset(GDALDataset::Open(FileName().c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY,
                                       nullptr, nullptr, nullptr));
  if (FRasterLayer == nullptr) {
    std::string detail = LastGdalError();
    if (detail.empty()) detail = "not a raster image";
    throw rtl::Exception("Unable to open raster image layer: " + detail +
                         " (filename=" + FileName() + ")");
  }
  auto& layers = Layers();
  // An image counts as one layer, so only the first row is marked as present. Without any row the
  // image still opens, but no layer stands for it.
  if (!layers.empty()) {
    layers.front()->FHasEsriLayer = true;
    const std::string path = FileName();
    const std::size_t slash = path.find_last_of('/');
    // The layer shows the file's own name: "/maps/site.tif" becomes "site.tif", and a path without
    // a slash is used whole. Only this object changes, not the stored row.
    layers.front()->LayerName = slash == std::string::npos ? path : path.substr(slash + 1);
  }
}

// Unlike EsriWorkspace this does not open on demand; OpenLayers has to come first, or the
// assertion fails.
GDALDataset& TQVEsriRasterMap::RasterLayer() const {
  ZIN_ASSERT(FRasterLayer != nullptr, "The raster map is not open");
  return *FRasterLayer;
}

// Returns early when nothing is open, so the destructor does not load layer rows just to reset
// them.
void TQVEsriRasterMap::CloseLayers() {
  if (FRasterLayer == nullptr) return;
  for (auto& layer : Layers()) layer->FHasEsriLayer = false;
  FRasterLayer.reset();
}

// --- TQVMapSourceCache -------------------------------------------------------

void TQVMapSourceCache::SetStore(TStorage* store) {
  if (store == FStore) return;
  Clear();
  FStore = store;
}

// Builds the map objects on first use, from the default store if none was set. No dataset is
// opened here. The list is filled locally and moved in at the end, so an exception halfway leaves
// the cache unloaded instead of half full.
std::vector<std::unique_ptr<TQVMap>>& TQVMapSourceCache::Maps() {
  if (FLoaded) return FMaps;
  TStorage& store = FStore != nullptr ? *FStore : DefaultStore();
  std::vector<std::unique_ptr<TQVMap>> maps;
  auto rows = TQvMapsEnumerator_All(store);
  while (rows->MoveNext()) {
    const auto* row = static_cast<const TCustomQvMap*>(rows->GetCurrent());
    switch (row->GetMapType()) {
      case 1:
        maps.push_back(std::make_unique<GeodatabaseMapSource>(
            store, row->GetQvMapId(), row->GetMapName(), row->GetFileName(), row->GetMapType()));
        break;
      case 2:
        maps.push_back(std::make_unique<TQVEsriRasterMap>(
            store, row->GetQvMapId(), row->GetMapName(), row->GetFileName(), row->GetMapType()));
        break;
      default:
        // A row with any type other than 1 or 2 fails here, so a new kind of map needs its own
        // case above.
        ZIN_ASSERT(false, "Unknown map type");
    }
  }
  FMaps = std::move(maps);
  FLoaded = true;
  return FMaps;
}

// Returns null for an unknown id. The pointer belongs to the cache and is invalid after Clear or a
// change of store.
TQVMap* TQVMapSourceCache::MapById(std::int32_t qv_map_id) {
  for (auto& map : Maps()) {
    if (map->QvMapId() == qv_map_id) return map.get();
  }
  return nullptr;
}

// Goes through the maps in order and lets an error out, so the maps after a failing one are not
// brought up to date in that call.
void TQVMapSourceCache::UpdateAttributes() {
  for (auto& map : Maps()) {
    if (map->SupportsAttributes()) map->ReEnsureAttributes();
  }
}

// Destroys the map objects, which closes their datasets; the next call to Maps reads the rows
// again. Pointers to maps and layers obtained earlier must not be used afterwards.
void TQVMapSourceCache::Clear() {
  FMaps.clear();
  FLoaded = false;
}

// The one shared cache, created on the first call and kept until the program ends.
TQVMapSourceCache& MapSourceCache() {
  static TQVMapSourceCache cache;
  return cache;
}

}  // namespace cem

// The map, geo-id and image tables on a fresh database: what a row added to
// a table's working cache holds (its temporary or zero key and the defaults
// of its columns) and which of its columns Validate refuses until they are
// filled, with the flag columns that accept only the lower-case "n" and "y".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemimageModels.h"
#include "cem/ddl/CemimgspModels.h"
#include "cem/ddl/CemmapModels.h"
#include "cem/ddl/CemqvimgModels.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvEsriShapeFilesModels.h"
#include "cem/ddl/QvGisGeoIdsModels.h"
#include "cem/ddl/QvMapCemeteryLayersModels.h"
#include "cem/ddl/QvMapCemeteryModels.h"
#include "cem/ddl/QvMapLayersModels.h"
#include "cem/ddl/QvMapPlotGeoidsModels.h"
#include "cem/ddl/QvMapsModels.h"
#include "cem/ddl/TracingStoreTest.h"
#include "rtl/DateTime.h"

namespace cem {
namespace {

using Lines = std::vector<std::string>;
using Defaults = std::vector<std::pair<std::string_view, ColumnValue>>;

// One table's expectations. The test walks the descriptor's columns and looks names up here, so a
// default whose name matches no column has no effect.
struct MapImageNewRowCase {
  std::string_view name;
  const TableDescriptor* table;
  // This is -1 where the table draws a temporary key and 0 where the new row's key stays zero.
  std::int32_t key;        // the key a fresh store's first Add gives
  Defaults defaults;       // columns whose new value is not empty text or 0
  Lines blank_properties;  // Validate's not-blank lines of a new row, in order
  Lines lower_case_flags;  // flag columns that refuse "Y" and "N"
};

// GoogleTest finds this by argument lookup and prints the table name for a failing case instead of
// the bytes of the struct.
void PrintTo(const MapImageNewRowCase& c, std::ostream* os) { *os << c.name; }

// Defined before kNewRows because that array copies it, and objects in one source file are
// initialized in the order they are written.
const ColumnValue kUser = std::string("SYSDBA");

const MapImageNewRowCase kNewRows[] = {
    {"CEMQVIMG",
     &kCemqvimgTable,
     0,
     {{"LASTEDITUSER", kUser}},
     {"Imgcemcode", "Imgtitle", "Imgcaption", "Imgfilename"},
     {}},
    {"CEMIMAGE",
     &kCemimageTable,
     0,
     {{"LASTEDITUSER", kUser}, {"WEB_PUBLISHINGYN", std::string("n")}},
     {"Imgcemcode", "Imgtitle", "Imgcaption", "Imgfilename", "NewImgtitle"},
     {"WEB_PUBLISHINGYN"}},
    {"CEMIMGSP", &kCemimgspTable, -1, {{"LASTEDITUSER", kUser}}, {"Imgsearchpath"}, {}},
    {"CEMMAP",
     &kCemmapTable,
     0,
     {{"LASTEDITUSER", kUser}},
     {"Mapcemcode", "Maptitle", "Mapfilename"},
     {}},
    {"QV_ESRI_SHAPE_FILES",
     &kQvEsriShapeFilesTable,
     -1,
     {{"IS_GRAVE_LEVEL_YN", std::string("n")}, {"ACTIVE_YN", std::string("y")}},
     {"FileName"},
     {"IS_GRAVE_LEVEL_YN", "ACTIVE_YN"}},
    {"QV_GIS_GEO_IDS",
     &kQvGisGeoIdsTable,
     0,
     {{"LEVEL2", std::string(kZeroLevel)},
      {"LEVEL3", std::string(kZeroLevel)},
      {"LEVEL4", std::string(kZeroLevel)},
      {"LEVEL5", std::string(kZeroLevel)}},
     {"Level1"},
     {}},
    {"QV_MAPS", &kQvMapsTable, -1, {}, {"MapName", "FileName"}, {}},
    {"QV_MAP_LAYERS",
     &kQvMapLayersTable,
     -1,
     {{"GRAVE_LEVEL_YN", std::string("n")}},
     {"LayerName", "IdAttributeName", "L1AttributeName", "L2AttributeName", "L3AttributeName",
      "L4AttributeName", "L5AttributeName"},
     {"GRAVE_LEVEL_YN"}},
    {"QV_MAP_CEMETERY", &kQvMapCemeteryTable, -1, {}, {"AuxMapfile", "CemcfCode"}, {}},
    {"QV_MAP_CEMETERY_LAYERS",
     &kQvMapCemeteryLayersTable,
     -1,
     {{"GRAVE_LEVEL_YN", std::string("n")}},
     {"CemcfCode"},
     {"GRAVE_LEVEL_YN"}},
    {"QV_MAP_PLOT_GEOIDS", &kQvMapPlotGeoidsTable, -1, {{"CEMPLOT_PLOTID", NullInteger}}, {}, {}},
};

class MapAndImageTablesTest : public TracingStoreTest,
                              public ::testing::WithParamInterface<MapImageNewRowCase> {};

TEST_P(MapAndImageTablesTest, NewRowHoldsItsKeyAndDefaultsAndValidatesItsBlankTexts) {
  const MapImageNewRowCase& c = GetParam();
  TStorage& store = OpenStore();
  // Taken before Add, so that a stamp made during Add cannot be earlier.
  const rtl::TDateTime before = rtl::Now();
  TableModel* row = store.Working(*c.table)->Add();

  // The last key column is the one that holds the number. Reading it as a 32-bit integer throws if
  // the column has another kind.
  EXPECT_EQ(std::get<std::int32_t>(row->GetColumn(c.table->key.back())), c.key);
  for (int i = 0; i < c.table->ColumnCount(); ++i) {
    const TableColumn& column = c.table->columns[static_cast<std::size_t>(i)];
    SCOPED_TRACE(column.name);
    // The key was checked above. Other columns of a compound key still go through the comparison
    // below.
    if (c.table->key.back() == i) continue;
    const ColumnValue value = row->GetColumn(i);
    if (column.name == "LASTEDITDATE") {
      EXPECT_GE(std::get<double>(value), before);
      continue;
    }
    // Starts from the zero value of the column's kind, which a named default replaces: ACTIVE_YN
    // of QV_ESRI_SHAPE_FILES ends as "y", its FileName column as empty text.
    ColumnValue expected = ZeroValue(column.kind);
    for (const auto& [name, default_value] : c.defaults) {
      if (name == column.name) expected = default_value;
    }
    EXPECT_EQ(value, expected);
  }
  // Compares the whole list, so the names in blank_properties must follow the order in which
  // Validate reports them.
  EXPECT_EQ(ValidateLines(*row), BlankLines(c.blank_properties));

  for (const std::string& flag : c.lower_case_flags) {
    SCOPED_TRACE(flag);
    const int index = c.table->IndexOf(flag);
    // Validate's messages name the property, not the database column, so the flag's property is
    // looked up through its column index.
    const std::string property(c.table->columns[static_cast<std::size_t>(index)].property);
    for (const char* refused : {"Y", "N"}) {
      row->SetColumn(index, std::string(refused));
      const Lines lines = ValidateLines(*row);
      // The blank texts are still blank, so a refused flag adds one line to theirs: CEMIMAGE goes
      // from five lines to six.
      EXPECT_EQ(lines.size(), c.blank_properties.size() + 1);
      EXPECT_THAT(lines,
                  ::testing::Contains("'" + std::string(refused) +
                                      "' is not in the list of allowed " + property + " values."));
    }
    // Leaves the flag valid before the next one is tried. With "N" left in IS_GRAVE_LEVEL_YN, the
    // check of ACTIVE_YN would find three lines where it expects two.
    row->SetColumn(index, std::string("y"));
    EXPECT_EQ(ValidateLines(*row), BlankLines(c.blank_properties));
  }
}

// Table names serve as test names because they are unique in the list and hold only letters,
// digits and underscores, which GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Tables, MapAndImageTablesTest, ::testing::ValuesIn(kNewRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cem

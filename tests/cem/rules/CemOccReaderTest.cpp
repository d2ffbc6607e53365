// The occupant reader gives the occupants of a plot or a grave.
#include "cem/rules/CemOccReader.h"

#include <gtest/gtest.h>

#include <string>

#include "cem/ddl/CemoccModels.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

// Checks that the occupant reader finds the same two occupants from a saved grave and from a plot
// that exists in memory alone. The cemetery code and occupant number link a plot to its occupants.
class CemOccReaderTest : public RulesStoreTest {};

TEST_F(CemOccReaderTest, ReadsTheOccupantsOfAPlotOrAGrave) {
  // Set before the store opens, so that rows of the plot table are created as TCEMGrave.
  UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
  // Level 2 is inserted before level 1, so finding Smith first shows sorting and not insertion
  // order.
  Database().RunSql(
      "insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak', 'Oak');"
      "insert into CEMPLOT (PLOT_ID, CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR) values"
      " (1, 'OAK', 'Oak', 'a', '0000000000012', '0000000000000', '0000000000000', 5);"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID)"
      " values ('OAK', 5, 2, 'Jones', 501);"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID)"
      " values ('OAK', 5, 1, 'Smith', 500);");
  OpenStore();
  std::unique_ptr<TCemOccReader> reader = TCemOccReaderFactory::Create();
  EXPECT_NE(reader, TCemOccReaderFactory::Create()) << "a new reader on every call";
  TCEMGrave* grave = TCEMGrave::FindById(Store(), 1);
  ASSERT_NE(grave, nullptr);
  TCemocc* occupants = reader->ByGrave(*grave);
  ASSERT_EQ(occupants->Count(), 2);
  EXPECT_EQ(occupants->GetItem(0)->GetOcclname(), "Smith") << "in level order";

  TCemplot plots(nullptr, TCEMPlt::StaticClassInfo());
  auto& plot = *static_cast<TCEMPlt*>(plots.Add());
  plot.SetCode("OAK");
  // Code and number are the only fields set, and they are enough for the reader.
  plot.SetOccidnbr(5);
  EXPECT_EQ(reader->ByPlot(plot)->Count(), 2);
}

}  // namespace
}  // namespace cem

/*
 * Pins down which properties the web classes publish through runtime class information, and in
 * what order. Further tests read renamed columns through that information, compare the map
 * business class with the plain web map class, and check which classes a store holds after the web
 * classes are installed. A renamed, added or reordered property shows up here as a changed name
 * list or count.
 */
#include "cem/web/WebModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemcfStore.h"
#include "cem/ddl/CemmapStore.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/QvContactsStore.h"
#include "cem/rules/CEMmapBusinessRules.h"
#include "rtl/ClassInfo.h"

namespace cem {
namespace {

// Keeps the order in which the class information lists its properties, so comparisons against it
// check order as well as names.
std::vector<std::string> Published(const rtl::ClassInfo& info) {
  std::vector<std::string> names;
  for (const rtl::PropInfo& prop : info.Properties()) names.push_back(prop.Name());
  return names;
}

TEST(WebModelsTest, PublishesExactlyTheWebColumnsInDeclarationOrder) {
  EXPECT_EQ(Published(TZivIzuStat::StaticClassInfo()),
            (std::vector<std::string>{"GISExportColor", "SelectedForExportYn", "StatusCode",
                                      "StatusName", "LastEditDate", "LastEditUser"}));
  EXPECT_EQ(Published(TZivIZUMap::StaticClassInfo()),
            (std::vector<std::string>{"Mapcemcode", "Mapcode", "Maplistorder", "Maptitle",
                                      "Mapfilename"}));
  // With 104 names only the count, both ends and the 53rd entry are checked. A column added in the
  // first half and another removed in the second would leave the count right but move Opening_Cost
  // off index 52.
  const std::vector<std::string> occupant = Published(TZivIZUOcc::StaticClassInfo());
  ASSERT_EQ(occupant.size(), 104u);
  EXPECT_EQ(occupant.front(), "OccupantId");
  EXPECT_EQ(occupant[52], "Opening_Cost");
  EXPECT_EQ(occupant.back(), "Lastedituser");
  // For the remaining classes only the number of properties is fixed, so a rename there passes
  // unnoticed.
  EXPECT_EQ(Published(TWebQvContact::StaticClassInfo()).size(), 25u);
  EXPECT_EQ(Published(TZivIzuCf::StaticClassInfo()).size(), 18u);
  EXPECT_EQ(Published(TZivIzuPlot::StaticClassInfo()).size(), 30u);
  EXPECT_EQ(Published(TWebQVOccupantLink::StaticClassInfo()).size(), 8u);
}

// Values are set through the base setters and read back under the web column names, which shows
// that both reach the same data. Writing through the web name must throw rather than be ignored.
TEST(WebModelsTest, RenamedColumnsReadTheBaseAndRefuseWrites) {
  TWebQvContact contact;
  contact.SetLastName("Smith");
  contact.SetContactId(7);
  const rtl::ClassInfo& info = contact.ClassType();
  EXPECT_EQ(info.FindProp("Last_Name")->Get(contact).AsString(), "Smith");
  EXPECT_EQ(info.FindProp("Contact_ID")->Get(contact).AsInt64(), 7);
  EXPECT_FALSE(info.FindProp("Last_Name")->IsWritable());
  EXPECT_THROW(info.FindProp("Last_Name")->Set(contact, rtl::PropValue(std::string("X"))),
               rtl::EPropertyError);

  TZivIZUOcc occupant;
  occupant.SetOpeningCost(rtl::Currency(12.5));
  const rtl::PropInfo* cost = occupant.ClassType().FindProp("Opening_Cost");
  // The amount is set as Currency but published as a floating-point property, so 12.5 is read with
  // AsDouble().
  EXPECT_EQ(cost->Kind(), rtl::PropKind::kFloat);
  EXPECT_DOUBLE_EQ(cost->Get(occupant).AsDouble(), 12.5);
}

TEST(WebModelsTest, MapBusinessClassPublishesTheWebColumnsFirst) {
  const std::vector<std::string> names = Published(TCEMmap::StaticClassInfo());
  // The first five names equal the whole list of TZivIZUMap, and the two business properties
  // follow them.
  EXPECT_EQ(names, (std::vector<std::string>{"Mapcemcode", "Mapcode", "Maplistorder", "Maptitle",
                                             "Mapfilename", "IsBeingAdded", "IsDefault"}));
  TCEMmap map;  // no store installed: no setup, so never the default
  map.SetIsDefault(true);
  EXPECT_FALSE(map.GetIsDefault());
}

TEST(WebModelsTest, SetWebEntryClassesInstallsTheWebClasses) {
  TStorage store(CemStoreSchema(), false);
  SetWebEntryClasses(store);
  // Addresses are compared, so a different class with the same properties would fail. Maps get the
  // business class TCEMmap, not TZivIZUMap.
  EXPECT_EQ(&CemoccEntryClass(store), &TZivIZUOcc::StaticClassInfo());
  EXPECT_EQ(&CemmapEntryClass(store), &TCEMmap::StaticClassInfo());
  EXPECT_EQ(&QvContactClass(store), &TWebQvContact::StaticClassInfo());
  EXPECT_EQ(&CemcfEntryClass(store), &TZivIzuCf::StaticClassInfo());
}

}  // namespace
}  // namespace cem

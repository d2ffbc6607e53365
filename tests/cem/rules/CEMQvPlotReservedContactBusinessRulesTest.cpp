// Reserved-grave locations: whether a contact has a reserved grave, found in
// the working cache before the database, with the grave when it exists.
#include "cem/rules/CEMQvPlotReservedContactBusinessRules.h"

#include <gtest/gtest.h>

#include "cem/ddl/QvPlotReservedContactsStore.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

// Contact 7 reserved grave A-1 of Oakwood, which exists; contact 8 reserved
// grave A-9, which does not.
constexpr const char* kReservations =
    "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME)"
    " values ('OAK', 'Oakwood', 'Oakwood', 'Section', 'Lot');"
    "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5) values"
    " ('OAK', 'Oakwood', '0000000000001', '0000000000000', '0000000000000', '0000000000000');"
    "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (7, 'Smith', 'Ann');"
    "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (8, 'Jones', 'Bob');"
    "insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4,"
    " LEVEL5, CONTACT_ID) values (1, 'Oakwood', '0000000000001', '0000000000000',"
    " '0000000000000', '0000000000000', 7);"
    "insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4,"
    " LEVEL5, CONTACT_ID) values (2, 'Oakwood', '0000000000009', '0000000000000',"
    " '0000000000000', '0000000000000', 8);";

class CEMQvPlotReservedContactBusinessRulesTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(kReservations);
    // The grave and deed classes are registered before the store opens, so a grave found through a
    // reservation is a TCEMGrave.
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    UseEntryClass(kCemdeedTable, TCEMded::StaticClassInfo());
    OpenStore();
  }
};

TEST_F(CEMQvPlotReservedContactBusinessRulesTest, FindsTheReservationAndItsGraveWhenItExists) {
  TCEMGrave* grave = nullptr;
  // The reservation row holds levels but no cemetery code. Contact 7's five levels equal those of
  // the one plot row, and that is the grave returned.
  ASSERT_TRUE(TQvPlotReservedContact::DoesContactHaveAReservedSpace(Store(), 7, grave));
  ASSERT_NE(grave, nullptr);
  EXPECT_EQ(grave->GetLevel2(), "0000000000001");

  // Any non-null value will do here, since the pointer is only compared and never followed. It
  // shows that the call writes null itself and does not just leave the argument alone.
  grave = reinterpret_cast<TCEMGrave*>(&grave);  // must be reset
  EXPECT_TRUE(TQvPlotReservedContact::DoesContactHaveAReservedSpace(Store(), 8, grave))
      << "the reservation stands although its grave is gone";
  EXPECT_EQ(grave, nullptr);

  // Set again because the call before left it null, which would hide a missing reset on the path
  // where no reservation is found.
  grave = reinterpret_cast<TCEMGrave*>(&grave);
  EXPECT_FALSE(TQvPlotReservedContact::DoesContactHaveAReservedSpace(Store(), 9, grave));
  EXPECT_EQ(grave, nullptr);
}

TEST_F(CEMQvPlotReservedContactBusinessRulesTest, AnUnsavedReservationIsFoundInTheWorkingCache) {
  // Contact 9 has no stored reservation, as the test above shows, so a true answer here can come
  // only from this unsaved row.
  TCustomQvPlotReservedContact* row = QvPlotReservedContactsCache(Store())->Add();
  row->SetContactId(9);
  row->SetLevel1("Oakwood");
  // Levels 3 to 5 are left unset, and the row still finds the grave whose levels 3 to 5 are all
  // zeros.
  row->SetLevel2("0000000000001");
  TCEMGrave* grave = nullptr;
  EXPECT_TRUE(TQvPlotReservedContact::DoesContactHaveAReservedSpace(Store(), 9, grave));
  EXPECT_NE(grave, nullptr);
}

TEST_F(CEMQvPlotReservedContactBusinessRulesTest, LocationTextsUseOnlyTheLevels) {
  // The texts are built from the row's own fields, so a list without a store is enough.
  TQvPlotReservedContacts rows(nullptr, TQvPlotReservedContact::StaticClassInfo());
  auto* row = static_cast<TQvPlotReservedContact*>(rows.Add());
  row->SetLevel1("Oakwood");
  row->SetLevel2("0000000000001");
  row->SetLevel3("0000000000012");
  // An empty level adds neither text nor a hyphen, so the location ends after level 3.
  row->SetLevel4("");
  row->SetLevel5("");
  EXPECT_EQ(row->GetGraveLocation(), "Oakwood-0000000000001-0000000000012");
  // The same levels without their leading zeros: "0000000000012" becomes "12". Level 1 is a name
  // and is shown as it stands in both texts.
  EXPECT_EQ(row->GetGraveLocationUnP(), "Oakwood-1-12");
  // The free function and the method must give the same packed text.
  EXPECT_EQ(ReservedGraveLocation(*row), row->GetGraveLocation());
  const rtl::ClassInfo& info = TQvPlotReservedContact::StaticClassInfo();
  // Positions are counted back from the end of the property list. GraveLocation is last but one
  // and follows directly after Lastedituser, so adding or reordering properties at the end breaks
  // these two checks.
  EXPECT_EQ(info.Properties()[info.PropCount() - 2].Name(), "GraveLocation");
  EXPECT_EQ(info.Properties()[info.PropCount() - 3].Name(), "Lastedituser");
}

}  // namespace
}  // namespace cem

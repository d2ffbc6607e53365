// The rows of the list views that add display columns.
#include "cem/rules/CEMListViewRows.h"

#include <gtest/gtest.h>

#include <string>

#include "cem/ddl/CemimageModels.h"
#include "cem/ddl/QvListCemcfStore.h"
#include "cem/ddl/QvListCememplyStore.h"
#include "cem/ddl/QvListCemplotLevelDescrsStore.h"
#include "cem/ddl/QvListQvContactPlotsStore.h"
#include "cem/ddl/QvListQvRolesStore.h"
#include "cem/ddl/QvListQvServiceItemsStore.h"
#include "cem/rules/RulesTestSupport.h"
#include "commons/utils/ZinSysUtils.h"

namespace cem {
namespace {

// Each pair of rows sets two outcomes side by side. Contact 1 has only a last name and contact 2 a
// full one with a suffix. OAK is active and primary, has an image and no level 4 name, while ELM
// is none of these and ASH has contact 0. The two roles mix 'y' and 'Y', so that a change in how
// case is treated shows up.
constexpr const char* kViewRowsSeed = R"SQL(
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, SUFFIX) values (1, 'Smith', '', '');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, SUFFIX) values (2, 'Baker', 'Ann', 'Jr');
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL5NAME, ISPRIMARYCEMETERY, ISACTIVE, PRIMARYCONTACT, NBRPLOTS, IMGCODE)
  values ('OAK', 'Oakwood', 'Oakwood', 'Sec', 'Row', 'Space', 'Y', 'Y', 1, 0, 4);
insert into CEMCF (CODE, NAME, LEVEL1NAME, ISPRIMARYCEMETERY, ISACTIVE, PRIMARYCONTACT, NBRPLOTS)
  values ('ELM', 'Elmwood', 'Elmwood', 'N', 'N', 2, 250);
insert into CEMCF (CODE, NAME, LEVEL1NAME, PRIMARYCONTACT) values ('ASH', 'Ashford', 'Ashford', 0);
insert into CEMIMAGE (IMGCEMCODE, IMGCODE, IMGSEQ, SECUREDIMGSEARCHPATHNBR) values ('OAK', 4, 1, 0);
insert into CEMEMPLY (EMPNBR, EMPLNAME, EMPFNAME, EMPSUFFIX) values (1, 'Young', 'Zoe', 'Sr');
insert into QV_ROLES (ROLE_ID, ROLE_NAME, ACTIVE_YN, SYSTEM_YN, WORKSPACE_TYPE) values (1, 'Owner', 'y', 'Y', 'o');
insert into QV_ROLES (ROLE_ID, ROLE_NAME, ACTIVE_YN, SYSTEM_YN, WORKSPACE_TYPE) values (2, 'Agent', 'Y', 'y', 's');
insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME, AMOUNT, ACTIVE_YN) values (1, 'Opening', 1234.5, 'y');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, DEEDNBR, OCCIDNBR, PLOT_ID)
  values ('OAK', 'Oakwood', 'a', '0000000000003', '0000000000000', '0000000000000', '0000000000007', 0, 1);
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('OAK', '0000000000007', '0000000000042');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (2, 'OAK', '0000000000007', 'Y');
insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, CONTACT_ID)
  values (1, 'Oakwood', 'a', '0000000000003', '0000000000000', '0000000000000', 1);
insert into QV_CEMPLOT_LEVEL_DESCRS (DESCR_ID, CODE, GRAVE_LEVEL, GRAVE_VALUE, DESCR) values (1, 'OAK', 2, 'b', 'North');
)SQL";

// Fixture that registers a row class for each of the six list views under the entry name of that
// view, between seeding the database and opening the store. RuleRow relies on this when a test
// asks for the display methods.
class CEMListViewRowsTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(kViewRowsSeed);
    UseViewEntryClass("QvListCemcfEntryClass", TQvListCemSetup::StaticClassInfo());
    UseViewEntryClass("QvListCememplyEntryClass", TCEMListCememply::StaticClassInfo());
    UseViewEntryClass("QvListQvRoleClass", TQvListQvRole::StaticClassInfo());
    UseViewEntryClass("QvListQvServiceItemClass", TQvListQvServiceItem::StaticClassInfo());
    UseViewEntryClass("QvListQvContactPlotClass", TQvListQvContactPlot::StaticClassInfo());
    UseViewEntryClass("QvListCemplotLevelDescrClass", TQVListCemPlotLevelDescr::StaticClassInfo());
    OpenStore();
  }
  // Gives the first row of a page as its rule class. Row is named by the caller and List is
  // deduced. The page must hold a row: the two checks record a failure but do not stop the item
  // from being read.
  template <class Row, class List>
  Row& First(List* rows) {
    EXPECT_NE(rows, nullptr);
    EXPECT_GT(rows->Count(), 0);
    return *RuleRow<Row>(rows->GetItem(0));
  }
  // Finds a cemetery through the list view, not the setup table. The code goes between the quotes
  // as it is, so it must not contain a quote itself.
  TQvListCemSetup& Cemetery(const std::string& code) {
    return First<TQvListCemSetup>(
        TQvListCemcf_ByCreateFirstPage(Store(), kAllRows, "CODE = '" + code + "'", ""));
  }
};

TEST_F(CEMListViewRowsTest, CemeteryRows) {
  TQvListCemSetup& oak = Cemetery("OAK");
  // Here the upper-case 'Y' counts as yes, unlike the role flags in the next test, where only 'y'
  // does.
  EXPECT_TRUE(oak.GetActiveCem());
  EXPECT_TRUE(oak.GetIsAPrimaryCem());
  EXPECT_EQ(oak.GetIsPrimaryCemStr(), "x");
  // A contact with a last name only shows it without a comma.
  EXPECT_EQ(oak.GetSortName(), "Smith");
  // Unlike the setup's own NbrplotsStr, no plot count reads "0".
  EXPECT_EQ(oak.GetNbrPlotsStr(), "0");
  // The names of levels 1, 2, 3 and 5 are joined; level 4 has none and leaves no gap or extra
  // comma. The form below starts at level 2.
  EXPECT_EQ(oak.GetAddressNumbering(), "Oakwood, Sec, Row, Space");
  EXPECT_EQ(oak.GetAddressNumberNoCode(), "Sec, Row, Space");
  // The setup's image code 4 leads to the one seeded image, which gives 1. ELM has no image code
  // and gives 2.
  EXPECT_EQ(oak.GetAnyImagesNbr(), 1);
  ASSERT_NE(oak.GetCemSetup(), nullptr);
  EXPECT_EQ(oak.GetCemSetup()->GetName(), "Oakwood");
  EXPECT_EQ(oak.GetCemImages()->Count(), 1);
  // This asks the class description, not the row: the property must be declared as writable there.
  EXPECT_TRUE(TQvListCemSetup::StaticClassInfo().FindProp("CemSetup")->IsWritable());

  TQvListCemSetup& elm = Cemetery("ELM");
  EXPECT_FALSE(elm.GetActiveCem());
  EXPECT_EQ(elm.GetIsPrimaryCemStr(), "");
  EXPECT_EQ(elm.GetSortName(), "Baker, Ann Jr");
  EXPECT_EQ(elm.GetNbrPlotsStr(), "250");
  EXPECT_EQ(elm.GetAnyImagesNbr(), 2);
  // Primary contact 0 matches no contact, so the name is empty.
  EXPECT_EQ(Cemetery("ASH").GetSortName(), "");
}

TEST_F(CEMListViewRowsTest, EmployeeRoleAndServiceItemRows) {
  EXPECT_EQ(First<TCEMListCememply>(TQvListCememply_ByCreateFirstPage(Store(), kAllRows, "", ""))
                .GetSortName(),
            "Young, Zoe Sr");
  // The order text puts role 1 before role 2, and the two reads by index below depend on that.
  TQvListQvRoles* roles = TQvListQvRoles_ByCreateFirstPage(Store(), kAllRows, "", "ROLE_ID");
  ASSERT_EQ(roles->Count(), 2);
  const auto& owner = *RuleRow<TQvListQvRole>(roles->GetItem(0));
  EXPECT_TRUE(owner.GetIsActive());
  EXPECT_EQ(owner.GetIsActiveYn(), "Yes");
  EXPECT_FALSE(owner.GetIsSystem());  // 'Y' is not 'y'
  EXPECT_EQ(owner.GetIsSystemYn(), "No");
  EXPECT_EQ(owner.GetWorkspaceTypeStr(), "Occupant");
  const auto& agent = *RuleRow<TQvListQvRole>(roles->GetItem(1));
  // The active flag is 'Y' here and reads as inactive, while the system flag 'y' reads as set: the
  // reverse of role 1.
  EXPECT_FALSE(agent.GetIsActive());
  EXPECT_EQ(agent.GetIsActiveYn(), "No");
  EXPECT_TRUE(agent.GetIsSystem());
  // The workspace type 's' has no text here and gives an empty string, where 'o' gives "Occupant".
  EXPECT_EQ(agent.GetWorkspaceTypeStr(), "");
  const auto& item = First<TQvListQvServiceItem>(
      TQvListQvServiceItems_ByCreateFirstPage(Store(), kAllRows, "", ""));
  EXPECT_TRUE(item.GetIsActive());
  EXPECT_EQ(item.GetIsActiveYn(), "Yes");
  // The expected amount is formatted by CurrToText, so the test holds whatever currency format the
  // process uses.
  EXPECT_EQ(item.GetAmountStr(), zin::CurrToText(rtl::Currency::FromDouble(1234.5)));
}

TEST_F(CEMListViewRowsTest, ContactPlotAndLevelDescriptionRows) {
  const auto& plot = First<TQvListQvContactPlot>(
      TQvListQvContactPlots_ByCreateFirstPage(Store(), kAllRows, "", ""));
  EXPECT_EQ(plot.GetLevelStr(1), "Oakwood");
  // A single level keeps its stored lower case; only the joined address below turns it into 'A'.
  // An all-zero level, such as level 4, reads as empty.
  EXPECT_EQ(plot.GetLevelStr(2), "a");
  EXPECT_EQ(plot.GetLevelStr(4), "");
  // OAK names levels 2, 3 and 5.
  EXPECT_EQ(plot.GetGraveAddress(), "Oakwood-A-3-");
  // The grave's deed number 0000000000007 leads to the deed with certificate 0000000000042, shown
  // without its zeros.
  EXPECT_EQ(plot.GetCertificatenbrDnStr(), "42");
  // The reservation carries no grave id; it is matched to the grave by its level texts. Its
  // contact 1 has no first name, so no comma follows.
  EXPECT_EQ(plot.GetReservedNames(), "Smith");
  // The grave has no occupants.
  EXPECT_EQ(plot.GetOccNames(), "");
  const auto& descr = First<TQVListCemPlotLevelDescr>(
      TQvListCemplotLevelDescrs_ByCreateFirstPage(Store(), kAllRows, "", ""));
  EXPECT_EQ(descr.GetGraveValueUnP(), "B");
}

}  // namespace
}  // namespace cem

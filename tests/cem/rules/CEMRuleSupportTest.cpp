// Rules reach the store their row came from: a rule working on a row of a
// second store reads and writes that store, not the installed global one.
#include "cem/rules/CEMRuleSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDaoTables.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/QvContactsDeedsStore.h"
#include "cem/rules/CEMDesktopEntryClasses.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/QVPlotContacts.h"
#include "cem/rules/QVUtils.h"
#include "cem/rules/RulesTestSupport.h"
#include "support/TestAppContext.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

// The same keys in both databases, each text carrying the database's label,
// so that a rule that reads the wrong store answers the other label.
std::string Seed(const std::string& label) {
  // The rows form the chains the rules follow: the grave's status code 1 leads to CEMSTAT, its
  // occupant 5 through burial type 4 to CEMBRLTP, and contact 10 through the link row to deed '1'.
  // The label is pasted between SQL quotes as it is, so it must hold no single quote. Role 2
  // carries no label because it is only needed as a target for AddRole.
  return "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME) values"
         " ('OAK', '" +
         label + " cemetery', 'Oakwood', '" + label +
         " sec', 'Row');"
         "insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSDESC, STATUSNAME_UPPER) values"
         " (1, '" +
         label +
         " status', 'Held', 'HELD');"
         "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID,"
         " STATUSCODE) values ('OAK', 'Oakwood', 'a', '0000000000003', '0000000000000',"
         " '0000000000000', 5, 1, 1);"
         "insert into CEMBRLTP (BURIALTYPECODE, BURIALTYPENAME) values (4, '" +
         label +
         " burial');"
         "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCUPANT_ID, "
         "BURIALTYPECODE)"
         " values ('OAK', 5, 1, 'Jones', 500, 4);"
         "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR, ORIGINAL_OWNER) values"
         " ('OAK', '1', 'A7', '" +
         label +
         " owner');"
         "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) values (10, '" +
         label +
         "', 'Ann');"
         "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values"
         " (10, 'OAK', '1', 'Y');"
         "insert into QV_ROLES (ROLE_ID, ROLE_NAME, WORKSPACE_TYPE, ACTIVE_YN, SYSTEM_YN) values"
         " (2, 'Buyer', 'a', 'y', 'n');";
}

// The global store open on the fixture's database ("global" texts) with the
// rule classes installed, and a second store, not installed as the models'
// hooks, open on a database of its own ("second" texts) with the desktop's
// rule classes and the status class.
class CEMRuleSupportTest : public RulesStoreTest {
 protected:
  // Both databases are filled before either store opens, and each store gets its entry classes
  // before its own opening. The casts to rule classes in the tests depend on those classes.
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(Seed("global"));
    second_database_.RunSql(Seed("second"));
    UseContactEntryClasses();
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    OpenStore();
    SetDesktopEntryClasses(second_);
    second_.SetEntryClass(kCemstatTable, TCEMStt::StaticClassInfo());
    // The second store has no fixture to point it at its database, so the path and user name are
    // set by hand before Open needs them.
    second_.Database().SetDatabaseName(second_database_.Path());
    second_.Database().Params().Add("user_name=SYSDBA");
    second_.Open();
  }
  void TearDown() override {
    // The second store is closed while its database still exists, and before the base fixture
    // takes down the global one.
    second_.Close();
    RulesStoreTest::TearDown();
  }

  TStorage& Second() { return second_; }
  const std::string& SecondPath() const { return second_database_.Path(); }

 private:
  testsupport::TestDatabase second_database_;
  // Declared after second_database_, so it is destroyed first and the store does not outlive its
  // database.
  TStorage second_{CemStoreSchema(), false};
};

TCEMGrave& GraveIn(TStorage& store) {
  // The key is the level-one name with the stored, zero-padded levels, not the cemetery code. The
  // result is dereferenced unchecked, so the seeded grave must be present in the given store.
  return *RuleRow<TCEMGrave>(TCustomCemplot_ByPK(store, "Oakwood", "a", "0000000000003",
                                                 "0000000000000", "0000000000000"));
}

TEST_F(CEMRuleSupportTest, RulesReadTheStoreTheirRowCameFrom) {
  struct Case {
    const char* rule;
    std::function<std::string(TStorage&)> read;
    const char* text;  // after the label
  };
  // Each reader ends in a text that Seed labelled, and the third field is what follows the label.
  // For the owners the label is the contact's last name, so the second store must answer "second,
  // Ann".
  const Case cases[] = {
      {"grave status", [](TStorage& s) { return GraveIn(s).GetStatusDesc(); }, " status"},
      {"grave level name", [](TStorage& s) { return GraveIn(s).GetCemLevelName(2); }, " sec"},
      {"occupant burial type",
       [](TStorage& s) {
         return RuleRow<TCEMoc>(TCustomCemocc_ByPK(s, "OAK", 5, 1))->GetBurialTypeName();
       },
       " burial"},
      {"contact's deed",
       [](TStorage& s) {
         const auto* link = RuleRow<TCEMContactDeed>(TCustomQvContactsDeed_ByPK(s, 10, "OAK", "1"));
         return link->GetCemDeed()->GetOriginalOwnerStr();
       },
       " owner"},
      {"grave owners",
       [](TStorage& s) {
         // This rule takes the store as an argument instead of finding it through a row. A count
         // other than one gives an empty text, so the comparison fails without an item being read
         // that may not exist.
         TPlotContacts owners(s);
         owners.DisplayData("OAK", "1", true, false);
         return owners.Count() == 1 ? owners.Items(0).SortName() : std::string();
       },
       ", Ann"},
      {"cemetery names",
       [](TStorage& s) {
         rtl::TStringList names;
         GetCemeteryNameLists(s, &names, nullptr);
         return names.Count() == 1 ? names[0] : std::string();
       },
       " cemetery"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // The same reader runs on both stores within one case. A rule that fell back on the installed
    // store would answer "global status" where "second status" is expected, and one tied to the
    // second store would fail on the next line.
    EXPECT_EQ(c.read(Second()), std::string("second") + c.text);
    EXPECT_EQ(c.read(Store()), std::string("global") + c.text);
  }
}

TEST_F(CEMRuleSupportTest, ARuleWritesIntoTheStoreOfItsRow) {
  // Contact 10 exists in both databases, so a role written to the wrong one would show up in the
  // counts below.
  TCEMContact* contact = TCEMContact::FindByPK(Second(), 10);
  ASSERT_NE(contact, nullptr);
  contact->AddRole(2);
  Second().ApplyUpdates();
  const std::string count = "select count(*) from QV_CONTACT_ROLES where CONTACT_ID = 10";
  // The counts are taken by database path and not through either store, so they show what
  // ApplyUpdates wrote and not what a cache holds.
  EXPECT_EQ(testsupport::ScalarOn(SecondPath(), count), 1);
  EXPECT_EQ(testsupport::ScalarOn(DatabasePath(), count), 0);
}

TEST_F(CEMRuleSupportTest, ARowWithoutAStoreUsesTheInstalledOne) {
  EXPECT_EQ(&StoreOf(GraveIn(Second())), &Second());
  EXPECT_EQ(&StoreOf(GraveIn(Store())), &Store());
  // A row constructed on its own belongs to no table of a store, so StoreOf has nothing to follow
  // and answers the default store.
  TCEMGrave loose;
  EXPECT_EQ(&StoreOf(loose), &Store());
  EXPECT_EQ(&DefaultStore(), &Store());
}

TEST_F(CEMRuleSupportTest, ContextsReadTheOptionsOfTheirOwnStore) {
  // Both contexts are alive at once, so the second would show if it took its options from the
  // installed store or from the first context.
  const testsupport::TestAppContext global(Store());
  const testsupport::TestAppContext second(Second());
  EXPECT_EQ(&StoreOf(global.Options()), &Store());
  EXPECT_EQ(&StoreOf(second.Options()), &Second());
  EXPECT_EQ(&StoreOf(*CurrentOption(Second())), &Second());
  // Without a rights module every right is refused.
  EXPECT_FALSE(second.Permits("qv_edit"));
}

}  // namespace
}  // namespace cem

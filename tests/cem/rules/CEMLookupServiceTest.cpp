// The lookup lists read through the lookup service give the rows, the order
// and the texts that the lists' own statements gave before the lists came from
// the table files: each case holds the statement as the desktop ran it, read
// here on a connection of its own, over the demo organisation's code tables
// and a few rows that each list must leave out or put in its place.
#include "cem/rules/CEMLookupService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cem/ddl/QvRolesModels.h"
#include "cem/ddl/QvRolesStore.h"
#include "cem/rules/LookupSeeds.h"
#include "cem/rules/QVComboCemPlotSql.h"
#include "cem/rules/QVComboTypeAheadSql.h"
#include "cem/rules/RulesTestSupport.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"

namespace cem {
namespace {

using Rows = std::vector<TLookupRow>;

// Rows every list must place or leave out: lower-case texts that sort apart
// from their upper-case copies, and the rows the where texts exclude.
constexpr const char* kEdgeRows = R"SQL(
insert into CEMFAITH (FAITHESTCODE, NAME) values (91, 'grace chapel');
insert into CEMFAITH (FAITHESTCODE, NAME) values (-1, 'Excluded');
insert into CEMBRLTP (BURIALTYPECODE, BURIALTYPENAME) values (91, 'ash scattering');
insert into CEMETHBG (ETHNICBGCODE, ETHNICBGNAME) values (91, 'basque');
insert into CEMFNRL (FUNERALHOMECODE, NAME) values (91, 'abbey rest');
insert into CEMSALES (SALESAGENTCODE, SALESAGENTNAME) values (91, 'birch');
insert into CEMMTYPE (MEMTYPECODE, MEMTYPENAME) values (91, 'bench');
insert into CEMMEMCO (MEMCOMPANYCODE, NAME) values (91, 'oak stoneworks');
insert into CEMPCARE (PERPETUALCARECODE, PERPETUALCARENAME) values (91, 'basic');
insert into CEMPPLAN (PURCHASEPLANCODE, PURCHASEPLANNAME) values (91, 'monthly');
insert into CEMSBRCH (SERVICEBRANCHCODE, SERVICEBRANCHNAME) values (91, 'army');
insert into CEMCVTP (CVTYPECODE, CVTYPENAME) values (91, 'casket');
insert into CEMCVTP (CVTYPECODE, CVTYPENAME) values (92, 'Vault');
insert into CEMSTYPE (SITETYPECODE, SITETYPENAME) values (91, 'niche');
insert into QV_SERVICE_ERAS (SERVICE_ERA_CODE) values ('korea');
insert into QV_SERVICE_ERAS (SERVICE_ERA_CODE) values ('');
insert into QV_SEXTONS (SEXTON_CODE) values ('Ward');
insert into QV_SEXTONS (SEXTON_CODE) values ('adams');
insert into QV_SEXTONS (SEXTON_CODE) values ('');
insert into QV_EMPLOYEE_POSITIONS (EMPLOYEE_POSITION_CODE) values ('Sexton');
insert into QV_EMPLOYEE_POSITIONS (EMPLOYEE_POSITION_CODE) values ('clerk');
insert into QV_EMPLOYEE_POSITIONS (EMPLOYEE_POSITION_CODE) values ('');
insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE) values ('aunt');
insert into QV_NOTE_CATEGORIES (QV_CATEGORY_ID, CODE) values (91, 'billing');
insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('drowning');
insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME, ACTIVE_YN) values (91, 'urn vault', 'y');
insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME, ACTIVE_YN) values (92, 'Retired', 'n');
insert into CEMEMPLY (EMPNBR, EMPLNAME, EMPFNAME) values (91, 'adler', 'Ruth');
insert into CEMEMPLY (EMPNBR, EMPLNAME, EMPFNAME) values (-1, 'Nobody', 'Ex');
insert into QV_ROLES (ROLE_ID, ROLE_NAME, ACTIVE_YN, WORKSPACE_TYPE) values (91, 'heir', 'y', 'o');
insert into QV_ROLES (ROLE_ID, ROLE_NAME, ACTIVE_YN, WORKSPACE_TYPE) values (92, 'Agent', 'y', 'a');
insert into QV_ROLES (ROLE_ID, ROLE_NAME, ACTIVE_YN, WORKSPACE_TYPE) values (93, 'Former', 'n', 'o');
)SQL";

// Fixture that loads the two demo scripts, then the graves, then the edge rows, and opens the
// store last. The edge rows go into tables that the demo scripts also fill, mostly under ids 91
// and up, so that they sort in among the demo rows.
class LookupServiceTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    RunDemoFile("10_code_tables.sql");
    RunDemoFile("15_lookup_lists.sql");
    Database().RunSql(lookup_seeds::kGraves);
    Database().RunSql(kEdgeRows);
    OpenStore();
  }

  // Runs one demo script against the test database. The macro must expand to a string literal,
  // since it is joined to the slash at compile time. A missing file fails the test by name, but
  // the ASSERT leaves only this helper, and SetUp goes on to its next step.
  void RunDemoFile(const char* name) {
    std::ifstream file(std::string(ZIN_TEST_DEMO_DIR "/") + name);
    ASSERT_TRUE(file.good()) << name;
    std::stringstream sql;
    // The whole script is read into one string, because RunSql takes the statements together.
    sql << file.rdbuf();
    Database().RunSql(sql.str());
  }

  // The rows of `sql` (the item in its first column, the key in its second,
  // or the item again without one), read on a connection of its own.
  Rows OldRows(const std::string& sql) const {
    // A separate connection sees only committed rows and nothing of the store's caches, so the
    // comparison does not check the lookup service against itself.
    ibx::TIBDatabase database;
    database.SetDatabaseName(DatabasePath());
    database.Open();
    ibx::TIBTransaction transaction(&database);
    // The transaction is made the default before the query opens, so that the query has one to run
    // in.
    database.SetDefaultTransaction(&transaction);
    ibx::TIBQuery query(&database);
    query.SQL().Add(sql);
    query.Open();
    Rows rows;
    for (; !query.Eof(); query.Next()) {
      const std::string item = query.Fields(0).AsString();
      // A statement with one column, such as the one for sextons, gives the item as its own key:
      // 'Ward' becomes the pair Ward and Ward. Numeric keys are read as text, so faith 91 has the
      // key "91".
      rows.push_back({item, query.FieldCount() > 1 ? query.Fields(1).AsString() : item});
    }
    // The rows hold copies of the texts, so they stay valid when the query, the transaction and
    // the database are destroyed here, in that order.
    return rows;
  }
};

// Writes rows as "[item|key] " one after another, so that a failed comparison shows both lists in
// full and a swapped pair is easy to spot.
std::string Show(const Rows& rows) {
  std::string text;
  for (const TLookupRow& row : rows) text += "[" + row.Item + "|" + row.Key + "] ";
  return text;
}

// The statements the code-table lists ran, with the where and order texts
// their units gave the tables' first-page finders.
struct ListCase {
  // The list to read through the service; its name from LookupListFacts labels a failure.
  TLookupList list;
  // The item must be the first column and the key, if there is one, the second, because OldRows
  // reads them by position.
  const char* statement;
};

// The order column matters as much as the rows. Funeral homes, relationships and cemeteries sort
// by the plain column, and the other lists by an upper-case copy, so a lower-case entry like
// 'abbey rest' can land in a different place if the two are mixed up. Causes of death and
// cemeteries have no where text and take every row.
const ListCase kListCases[] = {
    {TLookupList::kCemFaith,
     "select NAME, FAITHESTCODE from CEMFAITH where FAITHESTCODE > 0 order by NAME_UPPER"},
    {TLookupList::kCemBrltp,
     "select BURIALTYPENAME, BURIALTYPECODE from CEMBRLTP where BURIALTYPECODE > 0 "
     "order by BURIALTYPENAME_UPPER"},
    {TLookupList::kCemEthbg,
     "select ETHNICBGNAME, ETHNICBGCODE from CEMETHBG where ETHNICBGCODE > 0 "
     "order by ETHNICBGNAME_UPPER"},
    {TLookupList::kCemFnrl,
     "select NAME, FUNERALHOMECODE from CEMFNRL where FuneralHomeCode > 0 order by Name"},
    {TLookupList::kCemSales,
     "select SALESAGENTNAME, SALESAGENTCODE from CEMSALES where SALESAGENTCODE > 0 "
     "order by SALESAGENTNAME_UPPER"},
    {TLookupList::kCemMType,
     "select MEMTYPENAME, MEMTYPECODE from CEMMTYPE where MEMTYPECODE > 0 "
     "order by MEMTYPENAME_UPPER"},
    {TLookupList::kCemMemCo,
     "select NAME, MEMCOMPANYCODE from CEMMEMCO where MEMCOMPANYCODE > 0 order by NAME_UPPER"},
    {TLookupList::kCemPCare,
     "select PERPETUALCARENAME, PERPETUALCARECODE from CEMPCARE where PERPETUALCARECODE > 0 "
     "order by PERPETUALCARENAME_UPPER"},
    {TLookupList::kCemPPlan,
     "select PURCHASEPLANNAME, PURCHASEPLANCODE from CEMPPLAN where PURCHASEPLANCODE > 0 "
     "order by PURCHASEPLANNAME_UPPER"},
    {TLookupList::kCemSBrch,
     "select SERVICEBRANCHNAME, SERVICEBRANCHCODE from CEMSBRCH where SERVICEBRANCHCODE > 0 "
     "order by SERVICEBRANCHNAME_UPPER"},
    {TLookupList::kCemCvtp,
     "select CVTYPENAME, CVTYPECODE from CEMCVTP where CVTYPECODE > 0 order by CVTYPENAME_UPPER"},
    {TLookupList::kCemSType,
     "select SITETYPENAME, SITETYPECODE from CEMSTYPE where SITETYPECODE > 0 "
     "order by SITETYPENAME_UPPER"},
    {TLookupList::kQvServiceEra,
     "select SERVICE_ERA_CODE from QV_SERVICE_ERAS where Service_Era_Code <> '' "
     "order by SERVICE_ERA_CODE_UPPER"},
    {TLookupList::kQvSexton,
     "select SEXTON_CODE from QV_SEXTONS where SEXTON_CODE <> '' order by SEXTON_CODE_UPPER"},
    {TLookupList::kQvEmployeePosition,
     "select EMPLOYEE_POSITION_CODE from QV_EMPLOYEE_POSITIONS where Employee_Position_Code <> '' "
     "order by Employee_Position_Code_Upper"},
    {TLookupList::kQvRelationship,
     "select RELATIONSHIP_CODE from QV_RELATIONSHIPS where Relationship_Code <> '' "
     "order by RELATIONSHIP_CODE"},
    {TLookupList::kNoteCategories,
     "select CODE, QV_CATEGORY_ID from QV_NOTE_CATEGORIES where qv_category_id <> 0 "
     "order by code_upper"},
    {TLookupList::kCauseOfDeath,
     "select CAUSE_OF_DEATH from QV_CAUSE_OF_DEATH_CODES order by cause_of_death_upper"},
    {TLookupList::kCemCf, "select NAME, CODE from CEMCF order by NAME"},
};

TEST_F(LookupServiceTest, EveryGeneratedListGivesTheRowsOfItsOldStatement) {
  for (const ListCase& c : kListCases) {
    SCOPED_TRACE(LookupListFacts(c.list).Name);
    const Rows old_rows = OldRows(c.statement);
    // Two rows are the least that can show an order at all; an empty or single-row list would
    // match whatever the order text said.
    EXPECT_GE(old_rows.size(), 2u) << "the case proves nothing on fewer rows";
    const Rows rows = ReadLookupRows(Store(), c.list);
    // The vectors are compared element by element, so a missing row, an extra row, a wrong key or
    // a different order fails alike.
    EXPECT_EQ(rows, old_rows) << Show(rows) << "\nexpected " << Show(old_rows);
  }
}

// Guards the table of cases against gaps. It walks the full set of lists and fails with the list's
// name when one has no statement, so a new list cannot go in without a comparison.
TEST_F(LookupServiceTest, EveryListOfTheTableFilesHasItsOldStatement) {
  // A lookup section added to a table file comes with its case above.
  for (TLookupList list : AllLookupLists()) {
    // These three are read by ReadEmployeeLookup, ReadRoleLookup and ReadActiveServiceItemLookup,
    // so kListCases has no entry for them.
    if (list == TLookupList::kCemEmply || list == TLookupList::kQvRoles ||
        list == TLookupList::kServiceItems) {
      continue;  // read by their own readers, compared below
    }
    bool listed = false;
    // The flag only ever turns true, so a match anywhere in the table is enough.
    for (const ListCase& c : kListCases) listed = listed || c.list == list;
    EXPECT_TRUE(listed) << LookupListFacts(list).Name;
  }
}

// Compares the readers that build their own rows or take options. Each case pairs a call with the
// statement it must match, run against the same seed.
TEST_F(LookupServiceTest, ListsWithReadersOfTheirOwnGiveTheRowsOfTheirOldStatements) {
  struct Case {
    const char* name;
    // A callable rather than a list value, because these readers differ in their arguments; it
    // runs only when the loop reaches its case.
    std::function<Rows()> read;
    const char* statement;
  };
  // The edge rows tell these cases apart. Role 92, 'Agent', is active with workspace type 'a', so
  // it belongs to the roles but not to the occupant roles, and the inactive role 93 belongs to
  // neither. Employee 91 must read "adler, Ruth", and employee -1 must stay out. Service items are
  // tested on the upper-cased flag, so 'y' and 'Y' both count as active.
  const Case cases[] = {
      {"employees", [this] { return ReadEmployeeLookup(Store()); },
       "select trim(EMPLNAME || ', ' || EMPFNAME), EMPNBR from CEMEMPLY where EMPNBR > 0 "
       "order by Emplname"},
      {"roles", [this] { return ReadRoleLookup(Store(), false, false); },
       "select ROLE_NAME, ROLE_ID from QV_ROLES where Role_ID > 0 and Active_Yn = 'y' "
       "order by Role_Name_Upper"},
      {"occupant roles", [this] { return ReadRoleLookup(Store(), true, false); },
       "select ROLE_NAME, ROLE_ID from QV_ROLES where Role_ID > 0 and Active_Yn = 'y' "
       "and workspace_type = 'o' order by Role_Name_Upper"},
      {"relationships", [this] { return ReadRelationshipLookup(Store(), false); },
       "select RELATIONSHIP_CODE from QV_RELATIONSHIPS where Relationship_Code <> '' "
       "order by RELATIONSHIP_CODE"},
      {"active service items", [this] { return ReadActiveServiceItemLookup(Store()); },
       "select SERVICE_NAME, QV_SERVICE_ITEM_ID from QV_SERVICE_ITEMS "
       "where QV_SERVICE_ITEM_ID > 0 and upper(ACTIVE_YN) = 'Y' order by SERVICE_NAME_UPPER"},
      {"users", [this] { return ReadUserLookup(Store()); },
       "select user_code from sy_ath_users  WHERE user_code <> 'sysdba' and exists (select * "
       "from SY_ATH_ALL_USER_GROUPS where user_code = sy_ath_users.user_code) order by "
       "user_code "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rows old_rows = OldRows(c.statement);
    const Rows rows = c.read();
    EXPECT_EQ(rows, old_rows) << Show(rows) << "\nexpected " << Show(old_rows);
  }
  // The text itself is pinned too, down to the two spaces before WHERE and the one at the end, so
  // a rewording fails even if it gives the same users.
  EXPECT_EQ(UserLookupQueryText(),
            "select user_code from sy_ath_users  WHERE user_code <> 'sysdba' and exists (select * "
            "from SY_ATH_ALL_USER_GROUPS where user_code = sy_ath_users.user_code) order by "
            "user_code ");
}

TEST_F(LookupServiceTest, TheTypeAheadAndCemeteryReadersKeepTheirRows) {
  std::vector<std::string> causes;
  for (const TLookupRow& row : OldRows("select CAUSE_OF_DEATH from QV_CAUSE_OF_DEATH_CODES "
                                       "order by cause_of_death_upper")) {
    // Only the item is kept, since ReadCausesOfDeath gives plain texts without keys.
    causes.push_back(row.Item);
  }
  EXPECT_EQ(ReadCausesOfDeath(Store()), causes);

  const Rows categories = OldRows(
      "select CODE, QV_CATEGORY_ID from QV_NOTE_CATEGORIES where qv_category_id <> 0 "
      "order by code_upper");
  const std::vector<TNamedId> read = ReadNoteCategories(Store());
  // A difference in size must stop the test here, because the loop reads both vectors with one
  // index. The cemetery rows below follow the same rule.
  ASSERT_EQ(read.size(), categories.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].Name, categories[i].Item);
    EXPECT_EQ(read[i].Key, categories[i].Key);
  }

  const Rows cemeteries = OldRows("select NAME, CODE from CEMCF order by NAME");
  // Cemetery rows name their key Code, so the comparison goes field by field instead of vector by
  // vector.
  const std::vector<TCemeteryRow> cemetery_rows = ReadCemeteries(Store(), false);
  ASSERT_EQ(cemetery_rows.size(), cemeteries.size());
  for (std::size_t i = 0; i < cemetery_rows.size(); ++i) {
    EXPECT_EQ(cemetery_rows[i].Name, cemeteries[i].Item);
    EXPECT_EQ(cemetery_rows[i].Code, cemeteries[i].Key);
  }
}

// Rows of the working cache appear in lists read with the cache, and rows the
// where text leaves out stay out of them too.
TEST_F(LookupServiceTest, CacheReadersApplyTheWhereTestToUnsavedRows) {
  ReadRoleLookup(Store(), false, false);  // fills the roles' cache
  // The test adds rows to this cache directly and never saves them, so a list that shows them must
  // have read the cache and not the database alone.
  TQvRoles* roles = QvRolesCache(Store());
  ASSERT_NE(roles, nullptr);
  auto* unsaved = roles->Add();
  // The id has to be above 0, or the row would fail the Role_ID > 0 test and stay out for a reason
  // other than the one under test.
  unsaved->SetRoleId(95);
  unsaved->SetRoleName("Unsaved");
  unsaved->SetActiveYn("y");
  unsaved->SetWorkspaceType("o");
  // This row matches the first one in workspace type and differs in its active flag, so that flag
  // alone must keep it out.
  auto* inactive = roles->Add();
  inactive->SetRoleId(96);
  inactive->SetRoleName("Inactive unsaved");
  inactive->SetActiveYn("n");
  inactive->SetWorkspaceType("o");
  std::vector<std::string> items;
  // The first true limits the list to occupant roles, and the second has the reader take in the
  // working cache; the call that filled the cache passed false for both.
  for (const TLookupRow& row : ReadRoleLookup(Store(), true, true)) items.push_back(row.Item);
  EXPECT_NE(std::find(items.begin(), items.end(), "Unsaved"), items.end());
  EXPECT_EQ(std::find(items.begin(), items.end(), "Inactive unsaved"), items.end());
  // 'Agent' is a saved, active role with workspace type 'a', so its absence shows that the
  // occupant test still applies to stored rows when the cache is used.
  EXPECT_EQ(std::find(items.begin(), items.end(), "Agent"), items.end());
}

}  // namespace
}  // namespace cem

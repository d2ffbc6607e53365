// Several desks on one database server, each logged in as its own user: an
// administrator makes a staff user and a view-only user with the program's
// own rights module (users, groups, group rights, the server's users and the
// grants), and then the staff desk sells a grave and records a burial, the
// view-only desk is refused and told why, a save that overlaps another
// desk's save of the same row is refused as a stale edit, and another desk's
// saves of a code table reach this desk's pick lists as database events.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/CEMDaoTables.h"
#include "cem/ddl/CEMTableObserver.h"
#include "cem/ddl/CemcfModels.h"
#include "cem/ddl/CemcfStore.h"
#include "cem/ddl/CemdeedStore.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/SaveNotPermitted.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMTableEvents.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/QVUtils.h"
#include "cem/rules/RulesTestSupport.h"
#include "commons/ddl/UpdateConflict.h"
#include "commons/ibexpress/ZinIbxAuthDataModule.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ibx/IBErrors.h"
#include "commons/utils/IniFiles.h"
#include "support/ScopedMonitoringSwitch.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

namespace cem {
namespace {

constexpr char kAdminPassword[] = "Fb-Admin-1";
constexpr char kStaffPassword[] = "Staff-Pass-1";
constexpr char kViewerPassword[] = "Viewer-Pass-1";

class ServerRightsTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, ISPRIMARYCEMETERY) values"
        " ('OAK', 'Oakwood', 'Oakwood', 'Y');"
        "insert into CEMSTAT (STATUSCODE, STATUSNAME) values (1, 'Available');"
        "insert into CEMSTAT (STATUSCODE, STATUSNAME) values (2, 'Sold');");
    const std::string root = Database().Folder() + "/server";
    std::filesystem::create_directories(root);
    const std::string file = root + "/cemetery.fdb";
    std::filesystem::copy_file(DatabasePath(), file);
    // A machine meant to run these tests has the server: one that cannot
    // start is a failure, not a reason to skip.
    const std::string why = server_.Start(root, kAdminPassword);
    ASSERT_TRUE(why.empty()) << "the database server did not start: " << why;
    name_ = server_.Server() + ":" + file;
    admin_ = Connect("SYSDBA", kAdminPassword);
    MakeUsers(root);
  }
  void TearDown() override {
    if (CemStorage() != nullptr) {
      CemStorage()->SetOnBeforeApplyUpdates(nullptr);
      CemStorage()->SetOnAfterApplyUpdates(nullptr);
      CemStorage()->SetOnApplyUpdatesFailed(nullptr);
      CemStorage()->Close();
    }
    admin_.reset();
    RulesStoreTest::TearDown();
  }

  // The administrator's work, as the users form saves it: STAFF in a group
  // that may edit and view, VIEWER in one that may only view.
  void MakeUsers(const std::string& folder) {
    testsupport::ScopedMonitoringSwitch monitoring;
    zin::TIniFile ini(folder + "/app.ini");
    zin::TZinIbxDataModule connection(&ini, &ini);
    connection.SetUseSchemaManager(false);
    rtl::TStringList params;
    params.Add("USERNAME=SYSDBA");
    params.Add(std::string("PASSWORD=") + kAdminPassword);
    params.Add("DATABASENAME=" + name_);
    connection.Open(params);
    zin::TZinIbxAuthDataModule rights(connection, "qv");
    std::vector<std::string> errors;
    rights.SetErrorHandler([&](const std::exception& e) { errors.emplace_back(e.what()); });
    for (const char* user : {"STAFF", "VIEWER"}) {
      zin::TAuthUser& row = rights.AppendUser(user);
      row.FirstName = user;
      row.IsChanged = row.IsNew = true;
    }
    for (const char* group : {"QV_STAFF", "QV_VIEWERS"}) {
      zin::TAuthGroup& row = rights.AppendGroup(group);
      row.IsChanged = row.IsNew = true;
    }
    for (const char* line : {"QV_STAFF=qv_view", "QV_STAFF=qv_edit", "QV_VIEWERS=qv_view"})
      rights.GroupRights().Add(line);
    rights.UserGroups().Add("STAFF=QV_STAFF");
    rights.UserGroups().Add("VIEWER=QV_VIEWERS");
    rights.Passwords().Add(std::string("STAFF=") + kStaffPassword);
    rights.Passwords().Add(std::string("VIEWER=") + kViewerPassword);
    rights.SaveAuthDefs();
    EXPECT_EQ(errors, std::vector<std::string>()) << "every grant line runs";
    connection.Close();
  }

  // A connection of `user` for SQL of its own; it leaves the process's
  // store hooks to the desk's store unless `hooked`.
  std::unique_ptr<TStorage> Connect(const std::string& user, const std::string& password,
                                    bool hooked = false) {
    auto store = std::make_unique<TStorage>(CemStoreSchema(), hooked);
    store->Database().SetDatabaseName(name_);
    store->Database().Params().Add("user_name=" + user);
    store->Database().Params().Add("password=" + password);
    store->Open();
    return store;
  }

  // The desk's global store with the rule classes and the data module, as
  // the log-in opens it, on the server as `user`.
  TStorage& OpenDesk(const std::string& user, const std::string& password) {
    module_.SetUseIBEvents(false);
    rtl::TStringList params;
    params.Add("USERNAME=" + user);
    params.Add("PASSWORD=" + password);
    params.Add("DATABASENAME=" + name_);
    module_.AssignConnectionString(params);
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    UseEntryClass(kCemdeedTable, TCEMded::StaticClassInfo());
    TStorage& store = OpenStore();
    store.Close();
    store.Database().Params().Clear();
    store.Database().SetDatabaseName(name_);
    store.Database().Params().Add("user_name=" + user);
    store.Database().Params().Add("password=" + password);
    store.Open();
    return store;
  }

  // A sale as the graves workspace makes it: a new deed and a new grave with
  // the status "Sold", both with temporary numbers, and a burial in it.
  void SellGraveWithBurial(TStorage& store) {
    const auto key = [&](const char* generator) {
      return static_cast<std::int32_t>(store.GenID(generator, 1));
    };
    auto* deed = RuleRow<TCEMded>(CemdeedCache(store)->Add());
    deed->SetDeedcemcode("OAK");
    deed->SetDeedNbrStr(module_.NextDeedNbr());
    deed->SetCemdeedId(key("CEMDEED_CEMDEED_IDS"));
    FillBlankTexts(*deed);
    auto* grave = RuleRow<TCEMGrave>(CemplotCache(store)->Add());
    grave->SetCode("OAK");
    grave->SetLevelStr(2, "a");
    grave->SetLevelStr(3, "1");
    grave->SetLevelStr(4, "");
    grave->SetLevelStr(5, "");
    grave->SetDeednbr(deed->GetDeednbr());
    grave->SetOccidnbr(module_.NextOccIDNbr());
    grave->SetPlotId(key("cemplot_plotids"));
    FillBlankTexts(*grave);
    grave->SetStatuscode(2);
    auto* occupant = RuleRow<TCEMoc>(CemoccCache(store)->Add());
    occupant->SetNewRecordData(grave->GetCode(), grave->GetLevel1(), grave->GetLevelStr(2),
                               grave->GetLevelStr(3), "", "", "", grave->GetOccidnbr(), -1);
    occupant->SetOcclname("Ashby");
    occupant->SetOccupantId(key("cemocc_occupantids"));
    FillBlankTexts(*occupant);
  }

  // The first column of every row of `sql` as the administrator reads it.
  std::vector<std::string> AdminRows(const std::string& sql) {
    auto transaction = admin_->GetNewTransaction();
    auto query = admin_->GetNewQuery(transaction.get());
    query->SetSQLText(sql);
    query->Open();
    std::vector<std::string> values;
    for (; !query->Eof(); query->Next()) values.push_back(query->Fields(0).AsString());
    query->Close();
    return values;
  }
  void AdminRun(TStorage& store, const std::string& sql) {
    auto transaction = store.GetNewTransaction();
    auto statement = store.GetNewIBSQL(transaction.get());
    transaction->StartTransaction();
    statement->SetSQLText(sql);
    statement->ExecQuery();
    transaction->Commit();
  }

  // The module reads the server's users from the security database, which
  // the embedded engine of another test process may hold.
  testsupport::SecurityDatabaseLock lock_;
  testsupport::TcpServer server_;  // stopped before the database goes
  std::string name_;
  std::unique_ptr<TStorage> admin_;
  TCEMDataModule module_;
};

TEST_F(ServerRightsTest, StaffSellsAGraveWithItsDeedNumberAndRecordsABurial) {
  TStorage& store = OpenDesk("STAFF", kStaffPassword);
  SellGraveWithBurial(store);
  store.ApplyUpdates();

  EXPECT_EQ(AdminRows("select DEEDCEMCODE || ':' || DEEDNBR from CEMDEED"),
            (std::vector<std::string>{"OAK:" + PackDeedNbr("1")}))
      << "the deed's number comes from CEMDEED_NEW_ID";
  EXPECT_EQ(AdminRows("select LEVEL2 || ':' || DEEDNBR || ':' || OCCIDNBR || ':' || STATUSCODE"
                      " from CEMPLOT"),
            (std::vector<std::string>{"a:" + PackDeedNbr("1") + ":1:2"}));
  EXPECT_EQ(AdminRows("select OCCIDNBR || ':' || OCCLEVEL || ':' || OCCLNAME || ':' || "
                      "trim(LASTEDITUSER) from CEMOCC"),
            (std::vector<std::string>{"1:1:Ashby:STAFF"}));
}

TEST_F(ServerRightsTest, EveryObjectOfTheSchemaIsGrantedToTheUsersThatNeedIt) {
  // What a user lacks: the objects of one catalogue without the privilege.
  const auto missing = [&](const std::string& user, const std::string& catalogue,
                           const std::string& name, const std::string& privilege) {
    return AdminRows("select trim(o." + name + ") from " + catalogue + " o" +
                     " where coalesce(o.rdb$system_flag, 0) = 0 and not exists ("
                     "select 1 from rdb$user_privileges p where p.rdb$relation_name = o." +
                     name + " and p.rdb$user = '" + user + "' and p.rdb$privilege = '" + privilege +
                     "')");
  };
  const std::vector<std::string> none;
  for (const char* user : {"STAFF", "VIEWER"}) {
    SCOPED_TRACE(user);
    EXPECT_EQ(missing(user, "rdb$relations", "rdb$relation_name", "S"), none);
    EXPECT_EQ(missing(user, "rdb$procedures", "rdb$procedure_name", "X"), none);
    EXPECT_EQ(missing(user, "rdb$exceptions", "rdb$exception_name", "G"), none);
  }
  EXPECT_EQ(missing("STAFF", "rdb$generators", "rdb$generator_name", "G"), none);
  EXPECT_EQ(AdminRows("select count(*) from rdb$user_privileges where rdb$user = 'VIEWER'"
                      " and rdb$privilege in ('I', 'U', 'D')"),
            (std::vector<std::string>{"0"}))
      << "a view-only user changes nothing";
}

TEST_F(ServerRightsTest, AViewOnlyUserReadsButIsRefusedBySavesAndToldWhy) {
  TStorage& store = OpenDesk("VIEWER", kViewerPassword);
  TCustomCemcf* cemetery = TCustomCemcf_ByPK(store, "OAK");
  ASSERT_NE(cemetery, nullptr) << "a view-only user reads";
  EXPECT_EQ(cemetery->GetName(), "Oakwood");
  cemetery->SetName("Elmwood");
  try {
    store.ApplyUpdates();
    FAIL() << "a view-only user saved a change";
  } catch (const ESaveNotPermitted& e) {
    EXPECT_STREQ(e.ClassName(), "ESaveNotPermitted");
    EXPECT_NE(std::string(e.what()).find("do not have the right"), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find("no permission"), std::string::npos) << e.what();
    EXPECT_NE(e.Context().find("no permission"), std::string::npos) << "the log keeps the cause";
  }

  // The server itself refuses what the program does not stop: writes of
  // its own, a number drawn through the procedure and a key from a sequence.
  std::unique_ptr<TStorage> viewer = Connect("VIEWER", kViewerPassword);
  for (const char* sql :
       {"update CEMCF set NAME = 'Elmwood'", "execute procedure CEMDEED_NEW_ID('OAK', 1)",
        "insert into CEMSTAT (STATUSCODE, STATUSNAME) values (3, 'Held')"}) {
    SCOPED_TRACE(sql);
    EXPECT_THROW(AdminRun(*viewer, sql), ibx::EIBInterBaseError);
  }
  EXPECT_EQ(AdminRows("select NAME from CEMCF"), (std::vector<std::string>{"Oakwood"}));
  EXPECT_EQ(AdminRows("select count(*) from CEMCNTRL"), (std::vector<std::string>{"0"}));
}

TEST_F(ServerRightsTest, ASaveOverlappingAnotherDesksSaveOfTheRowIsAStaleEdit) {
  AdminRun(*admin_,
           "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME) values"
           " ('OAK', 7, 1, 'Jones')");
  std::unique_ptr<TStorage> ann = Connect("STAFF", kStaffPassword);
  std::unique_ptr<TStorage> bob = Connect("STAFF", kStaffPassword, true);
  TCustomCemocc* occupant = TCustomCemocc_ByPK(*bob, "OAK", 7, 1);
  ASSERT_NE(occupant, nullptr);
  occupant->SetOcclname("Bobbin");
  // The other desk saves the row after this save's transaction began.
  bob->SetOnBeforeApplyUpdates([&](rtl::TObject*) {
    AdminRun(*ann, "update CEMOCC set OCCLNAME = 'Annesley' where OCCIDNBR = 7");
  });
  try {
    bob->ApplyUpdates();
    FAIL() << "the overlapping save was kept";
  } catch (const zin::EUpdateConflict& e) {
    EXPECT_FALSE(e.RowDeleted());
    EXPECT_EQ(e.Table(), "CEMOCC");
    EXPECT_NE(std::string(e.what()).find("was changed by another user after you opened it"),
              std::string::npos)
        << e.what();
  }
  bob->SetOnBeforeApplyUpdates(nullptr);
  EXPECT_EQ(AdminRows("select OCCLNAME from CEMOCC"), (std::vector<std::string>{"Annesley"}));
}

// Another desk's saves of a code table reach this desk's pick lists through
// the server's events: each save, also the first one right after this desk
// began to listen, and every later one after the listener was re-armed.
TEST_F(ServerRightsTest, AnotherDesksSavesOfACodeTableReachThisDesksPickLists) {
  std::unique_ptr<TStorage> desk = Connect("STAFF", kStaffPassword);
  std::unique_ptr<TStorage> other_desk = Connect("STAFF", kStaffPassword);
  TCEMTableEvents events;
  zin::TCEMObserver observer;
  int changes = 0;
  observer.SetEventName("cemstat");
  observer.SetEnabled(true);
  observer.SetOnChange([&](zin::TCEMObserver&) { ++changes; });
  events.Alerter().RegisterObserver(&observer);
  events.Start(desk->Database(), {"cemstat", "cemsales"});
  // The desk's event pump, with a deadline for each save to arrive.
  const auto wait_for_changes = [&](int expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (changes < expected && std::chrono::steady_clock::now() < deadline)
      if (events.WaitForEvents(std::chrono::milliseconds(50))) events.ProcessEvents();
    return changes;
  };
  for (const char* name : {"Taken", "Reserved", "Sold"}) {
    SCOPED_TRACE(name);
    const int expected = changes + 1;
    AdminRun(*other_desk,
             std::string("update CEMSTAT set STATUSNAME = '") + name + "' where STATUSCODE = 2");
    EXPECT_EQ(wait_for_changes(expected), expected) << "the save did not reach the desk";
  }
  events.Alerter().UnRegisterObserver(&observer);
  events.Stop();
}

}  // namespace
}  // namespace cem

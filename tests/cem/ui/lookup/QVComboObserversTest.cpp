// The lookup lists hear of their tables' changes while registered: a table
// event reaches the screens subscribed to the lists of that table, in
// registration order, and nothing reaches them once unregistered. A change
// committed on another connection arrives as a real database event and
// reloads the list on screen.
#include "cem/ui/lookup/QVComboObservers.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/CEMDaoTables.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/rules/CEMTableEvents.h"
#include "cem/rules/QVUtils.h"
#include "cem/ui/base/CEMEventPump.h"
#include "cem/ui/lookup/CEMComboUserNames.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/lookup/QVComboCEMBrltp.h"
#include "cem/ui/lookup/QVComboCEMEmply.h"
#include "cem/ui/lookup/QVComboCEMEthBg.h"
#include "cem/ui/lookup/QVComboCEMFaith.h"
#include "cem/ui/lookup/QVComboCEMFnrl.h"
#include "cem/ui/lookup/QVComboCEMSales.h"
#include "cem/ui/lookup/QVComboCemMType.h"
#include "cem/ui/lookup/QVComboCemMemCo.h"
#include "cem/ui/lookup/QVComboCemPCare.h"
#include "cem/ui/lookup/QVComboCemPPlan.h"
#include "cem/ui/lookup/QVComboCemPlotList.h"
#include "cem/ui/lookup/QVComboCemSBrch.h"
#include "cem/ui/lookup/QVComboCemSType.h"
#include "cem/ui/lookup/QVComboCemStat.h"
#include "cem/ui/lookup/QVComboCemcvtp.h"
#include "cem/ui/lookup/QVComboNoteCategories.h"
#include "cem/ui/lookup/QVComboOwners.h"
#include "cem/ui/lookup/QVComboQvEmployeePositions.h"
#include "cem/ui/lookup/QVComboQvRoles.h"
#include "cem/ui/lookup/QVComboQvServiceEras.h"
#include "cem/ui/lookup/QVComboQvSextons.h"
#include "cem/ui/lookup/QvComboQvRelationships.h"
#include "cem/ui/lookup/QvOwnersComboList.h"
#include "commons/ui/IncCombo.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinOptions.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

using Strings = std::vector<std::string>;

// A screen that notes which lists it was told to reload, by event name.
class NotingScreen : public zin::IZinReload {
 public:
  // The log is held by reference and shared by several screens, which makes the order between them
  // visible. It must outlive every screen that writes to it.
  NotingScreen(std::string name, Strings& log) : name_(std::move(name)), log_(log) {}
  void ReloadCombos(rtl::TObject* sender) override {
    // The entry joins screen and event, as in "grave:cemstat", so one comparison checks who was
    // told, about which table and in what order.
    log_.push_back(name_ + ":" + LookupComboConfigure::EventNameOf(sender));
  }

 private:
  std::string name_;
  Strings& log_;
};

// Subscribes screens to lists for one test, and leaves every list
// unregistered and without subscribers afterwards.
class Subscriptions {
 public:
  // Runs when a test ends early too, so a failed assertion does not leave subscribers in lists
  // that other tests use. Declare it after the log, store and events it depends on: locals are
  // destroyed in reverse order, and those must still exist here.
  ~Subscriptions() {
    // Switching the observers off first means that no table event can reach a screen while the
    // subscriptions are being taken apart.
    TQVComboObservers::UnregisterObservers();
    for (auto& [list, screen] : subscribed_) list->UnSubscribeToReload(screen);
  }
  // The list gets the pointer before it is moved into the vector; after the move the parameter is
  // empty.
  void Add(LookupComboConfigure& list, std::shared_ptr<zin::IZinReload> screen) {
    list.SubscribeToReload(screen);
    subscribed_.emplace_back(&list, std::move(screen));
  }

 private:
  // Keeps the pointer each list was given, because unsubscribing needs the same one. It also keeps
  // alive screens that a test creates inside the call to Add.
  std::vector<std::pair<LookupComboConfigure*, std::shared_ptr<zin::IZinReload>>> subscribed_;
};

// Checks both the order of the names and that the expected list object stands behind twenty of
// them. The indexes count from zero, so order[27] is the 28th name.
TEST(QVComboObserversTest, TheListsJoinUnderTheirNamesInTheFixedOrder) {
  const auto order = TQVComboObservers::Order();
  ASSERT_EQ(order.size(), 31u);
  EXPECT_EQ(order.front(), "ComboOwnersCaretakers");
  EXPECT_EQ(order[14], "ComboCemStat");
  EXPECT_EQ(order[27], "ComboQvRolesOccsOnly");
  EXPECT_EQ(order.back(), "ComboGraveLevels");

  const std::pair<const char*, LookupComboConfigure*> built[] = {
      {"ComboCemBrltp", &ComboCemBrltp()},
      {"ComboCemCvtp", &ComboCemCvtp()},
      {"ComboCemEmply", &ComboCemEmply()},
      {"ComboCemEthbg", &ComboCemEthbg()},
      {"ComboCemFaith", &ComboCemFaith()},
      {"ComboCemFnrl", &ComboCemFnrl()},
      {"ComboCemMemCo", &ComboCemMemCo()},
      {"ComboCemMType", &ComboCemMType()},
      {"ComboCemPCare", &ComboCemPCare()},
      {"ComboCemPPlan", &ComboCemPPlan()},
      {"ComboCemSales", &ComboCemSales()},
      {"ComboCemSBrch", &ComboCemSBrch()},
      {"ComboCemStat", &ComboCemStat()},
      {"ComboCemSType", &ComboCemSType()},
      {"ComboQvEmployeePosition", &ComboQvEmployeePosition()},
      {"ComboQvRelationship", &ComboQvRelationship()},
      {"ComboQvRoles", &ComboQvRoles()},
      {"ComboQvServiceEra", &ComboQvServiceEra()},
      {"ComboQvSexton", &ComboQvSexton()},
      {"ComboQvRolesOccsOnly", &ComboQvRolesOccsOnly()},
  };
  for (const auto& [name, list] : built) {
    SCOPED_TRACE(name);
    EXPECT_EQ(TQVComboObservers::Instance(name), list);
  }
  // The two role lists are separate objects that differ in their OccsOnly setting. Mixing them up
  // would not show in the event name, since both listen to qv_roles.
  EXPECT_NE(&ComboQvRoles(), &ComboQvRolesOccsOnly());
  EXPECT_TRUE(ComboQvRolesOccsOnly().OccsOnly());
  EXPECT_FALSE(ComboQvRoles().OccsOnly());
  // Join reports a refused name by returning false, and the refused list cannot be found under
  // that name afterwards.
  EXPECT_FALSE(TQVComboObservers::Join("ComboUserNames", &ComboCemStat()));
  EXPECT_EQ(TQVComboObservers::Instance("ComboUserNames"), nullptr);
}

TEST(QVComboObserversTest, ATableEventReloadsTheListsOfThatTableWhileRegistered) {
  TStorage store(CemStoreSchema(), false);
  // RegisterObservers is given only the store, yet the lists hear this object's alerter. It has to
  // exist before they are registered.
  TCEMTableEvents events;
  Strings log;
  Subscriptions subscriptions;
  subscriptions.Add(ComboCemStat(), std::make_shared<NotingScreen>("grave", log));
  subscriptions.Add(ComboCemStat(), std::make_shared<NotingScreen>("filter", log));
  subscriptions.Add(ComboCemSales(), std::make_shared<NotingScreen>("deed", log));
  subscriptions.Add(ComboQvRolesOccsOnly(), std::make_shared<NotingScreen>("occupant", log));
  subscriptions.Add(ComboQvRoles(), std::make_shared<NotingScreen>("contact", log));

  // Screens are already subscribed here, but a subscription alone delivers nothing: the list must
  // also be registered for table events.
  events.Alerter().Change("cemstat");
  EXPECT_TRUE(log.empty()) << "nothing is registered yet";

  TQVComboObservers::RegisterObservers(store);
  // Blanks around the name and its letter case do not matter; the screens still see the list's own
  // event name "cemstat".
  events.Alerter().Change(" CemStat ");
  EXPECT_EQ(log, (Strings{"grave:cemstat", "filter:cemstat"}));
  // After the event the list holds no record count, which reads as -1, so a count from before the
  // change is not used again.
  EXPECT_EQ(ComboCemStat().RecordCount(), -1);

  log.clear();
  events.Alerter().Change("qv_roles");
  // The occupant screen subscribed first but is told second. The order of the lists decides, and
  // ComboQvRoles comes before ComboQvRolesOccsOnly; subscription order counts only within one
  // list, as with grave and filter above.
  EXPECT_EQ(log, (Strings{"contact:qv_roles", "occupant:qv_roles"})) << "in registration order";
  log.clear();
  events.Alerter().Change("qv_notes");
  EXPECT_TRUE(log.empty()) << "no list watches that table";

  TQVComboObservers::UnregisterObservers();
  // The observers are really gone from the alerter and not just switched off; the screens are
  // still subscribed at this point and hear nothing.
  EXPECT_EQ(events.Alerter().Count(), 0);
  events.Alerter().Change("cemstat");
  events.Alerter().Change("cemsales");
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(ComboCemStat().TableObserver().Enabled());
}

TEST(QVComboObserversTest, WithoutADataModuleRegisteringOnlySwitchesTheObservers) {
  TStorage store(CemStoreSchema(), false);
  // A precondition of the test: table events left alive by another test would offer an alerter,
  // and the case without one would not be tried.
  ASSERT_EQ(CemTableAlerter(), nullptr);
  TQVComboObservers::RegisterObservers(store);
  // With no alerter to join, the observer still becomes enabled, and unregistering turns it off
  // again in the same way.
  EXPECT_TRUE(ComboCemSales().TableObserver().Enabled());
  EXPECT_TRUE(ComboQvRolesOccsOnly().TableObserver().Enabled());
  TQVComboObservers::UnregisterObservers();
  EXPECT_FALSE(ComboCemSales().TableObserver().Enabled());
}

// The lists read the store of the session that logged in, those that never
// reload on events and the type-ahead fillers too, and none is left with a
// store after the log-out.
TEST(QVComboObserversTest, LoggingInGivesEveryListTheSessionsStoreAndLoggingOutTakesItBack) {
  TStorage store(CemStoreSchema(), false);
  // A mix of lists that share only the LookupStore base: some listen to tables, others just read,
  // so the store has to be given out apart from the event registration.
  const LookupStore* lists[] = {&ComboCemStat(),         &ComboQvRolesOccsOnly(),
                                &ComboUserNames(),       &ComboNoteCategoriesAddOnFly(),
                                &ComboListCemPlot(),     &ComboListQvOwners(),
                                &ComboValidateContacts()};
  TQVComboObservers::RegisterObservers(store);
  for (const LookupStore* list : lists) EXPECT_EQ(list->GivenStore(), &store);
  TQVComboObservers::UnregisterObservers();
  for (const LookupStore* list : lists) EXPECT_EQ(list->GivenStore(), nullptr);
  // GivenStore may return null, but Store insists on a store and throws, so a list read after the
  // log-out fails at once.
  EXPECT_THROW(ComboCemStat().Store(), rtl::EAssertionFailed);
}

// The status combo a screen shows, reloaded when its list tells it to.
class StatusScreen : public zin::IZinReload {
 public:
  void ReloadCombos(rtl::TObject* sender) override {
    // The sender is recognised by its event name, so a notice from another table's list leaves
    // this combo alone.
    if (LookupComboConfigure::EventNameOf(sender) == ComboCemStat().EventName()) {
      ComboCemStat().Reload(&combo);
    }
  }
  zin::TIncCombo combo;
};

class QVComboObserversEventTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // The option files must be open before AppIni is written to. The event names, joined by an
    // ampersand, are stored here so that they are in place when the test body builds its data
    // module.
    zin::InitializeOptionFiles();
    zin::AppIni().WriteString("CEMDataModule", "EventList", "cemstat&cemsales");
    // Statuses are cached outside the fixture. Clearing them before and after keeps this test's
    // rows and those of other tests apart.
    ClearStatusCache();
  }
  void TearDown() override {
    ClearStatusCache();
    zin::FinalizeOptionFiles();
    LookupStoreTest::TearDown();
  }

  // As a member it is built before SetUp and destroyed after TearDown, so it spans the whole life
  // of the option files.
  zin::testing::PlatformSandbox sandbox_;
};

TEST_F(QVComboObserversEventTest, AStatusAddedOnAnotherConnectionReloadsTheListOnScreen) {
  // This row is stored before the combo is configured, so it gives the known starting list of one
  // entry.
  Database().RunSql(
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, SELECTED_FOR_EXPORT_YN) values (1, "
      "'Available', 'y');");
  OpenStore();
  TCEMDataModule data_module;
  rtl::TStringList params{"USERNAME=SYSDBA", "PASSWORD=masterkey",
                          "DATABASENAME=" + DatabasePath()};
  data_module.AssignConnectionString(params);
  data_module.ConnectToData();
  TCEMEventPump pump(data_module, nullptr, std::chrono::milliseconds(20));
  pump.Start();

  Subscriptions subscriptions;
  auto screen = std::make_shared<StatusScreen>();
  // The combo is filled once by hand; from then on only ReloadCombos, called through the list,
  // changes it.
  ComboCemStat().Configure(&screen->combo);
  subscriptions.Add(ComboCemStat(), screen);
  TQVComboObservers::RegisterObservers(Store());
  // The wait below looks for more than one entry, so it proves a reload only if the list starts
  // with exactly one.
  ASSERT_EQ(screen->combo.Items().ToVector(), (Strings{"Available"}));

  // The first answer of the server only counts what was posted before; a
  // status stored before it came would go unseen, so another one follows
  // until the list shows what the other connection stored.
  bool reloaded = false;
  // Tries codes 2 to 5, four at most, each with up to five seconds, and stops at the first reload.
  for (int code = 2; code < 6 && !reloaded; ++code) {
    Database().RunSql(
        "insert into CEMSTAT (STATUSCODE, STATUSNAME, SELECTED_FOR_EXPORT_YN)"
        " values (" +
        std::to_string(code) + ", 'Sold " + std::to_string(code) + "', 'y');");
    // qWaitFor keeps the Qt event loop running while it waits; a plain sleep would block this
    // thread and its timers.
    reloaded = QTest::qWaitFor([&] { return screen->combo.Items().Count() > 1; }, 5000);
  }
  EXPECT_TRUE(reloaded);
  EXPECT_EQ(screen->combo.Items()[0], "Available");
  // Which insert was noticed first depends on timing, so only the start of the name is compared
  // and not its number.
  EXPECT_EQ(screen->combo.Items()[1].substr(0, 4), "Sold");

  // The pump works on the data module, so it stops before the connection is closed.
  pump.Stop();
  data_module.CloseData();
}

}  // namespace
}  // namespace cem

// Lookup lists reload when their table's database event arrives: the
// observer registers with the cemetery table alerter only while registered.
#include "cem/rules/CEMComboConfigure.h"

#include <gtest/gtest.h>

#include <chrono>

#include "cem/rules/CEMTableEvents.h"
#include "cem/rules/RulesTestSupport.h"
#include "cem/rules/qvComboOstrelStatusCodes.h"

namespace cem {
namespace {

TEST(CEMComboConfigureTest, OnlyARegisteredObserverReloadsItsSubscribers) {
  TCEMTableEvents events;
  TQvComboOstrelStatusCodes list;
  // The count is set by hand to a value other than -1, so that the reset to -1 by the table event
  // can be seen below.
  list.SetRecordCount(3);
  int reloads = 0;
  list.Subscribe([&] { ++reloads; });

  // The name is padded and in upper case on purpose: once registered, the list reacts to it just
  // as it does to the plain "cemcf" of the store test below.
  events.Alerter().Change(" CEMCF ");
  EXPECT_EQ(reloads, 0) << "not registered";
  list.RegisterObserver();
  // A second registration must not add a second entry, or one change would reload the subscribers
  // twice.
  list.RegisterObserver();
  EXPECT_EQ(events.Alerter().Count(), 1) << "registered once";
  events.Alerter().Change(" CEMCF ");
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(list.RecordCount(), -1) << "marked as not loaded";
  events.Alerter().Change("cemstat");
  EXPECT_EQ(reloads, 1);
  list.UnregisterObserver();
  EXPECT_EQ(events.Alerter().Count(), 0);
  EXPECT_FALSE(list.TableObserver().Enabled());
}

TEST(CEMComboConfigureTest, WithoutTheAlerterRegisteringOnlySetsTheFlag) {
  // Precondition of this test: no TCEMTableEvents object is alive here, so there is no alerter to
  // register with.
  ASSERT_EQ(CemTableAlerter(), nullptr);
  TQvComboOstrelStatusCodes list;
  list.RegisterObserver();
  EXPECT_TRUE(list.TableObserver().Enabled());
  list.UnregisterObserver();
  EXPECT_FALSE(list.TableObserver().Enabled());
}

class CEMComboConfigureStoreTest : public RulesStoreTest {};

TEST_F(CEMComboConfigureStoreTest, CemeteryChangeInTheDatabaseReloadsTheList) {
  TStorage& store = OpenStore();
  TCEMTableEvents events;
  // Start has to come before the insert; otherwise the change could be taken into the baseline and
  // never show up as an event.
  events.Start(store.Database(), {"cemcf"});  // takes the baseline answer

  TQvComboOstrelStatusCodes list;
  int reloads = 0;
  list.Subscribe([&] { ++reloads; });
  list.RegisterObserver();

  auto transaction = store.GetNewTransaction();
  auto query = store.GetNewQuery(transaction.get());
  query->SetSQLText("insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak', 'Oak')");
  query->ExecSQL();
  // Firebird delivers events when the posting transaction commits, so the insert alone would not
  // wake the wait below.
  transaction->Commit();

  // Waits up to 20 times 500 ms, about ten seconds, and stops at the first reload, so a slow
  // machine costs time but does not fail the test.
  for (int i = 0; i < 20 && reloads == 0; ++i) {
    if (events.WaitForEvents(std::chrono::milliseconds(500))) events.ProcessEvents();
  }
  EXPECT_EQ(reloads, 1);
  list.UnregisterObserver();
}

}  // namespace
}  // namespace cem

/*
 * Tests event notification against a real database. Post raises events from a transaction that it
 * commits or rolls back, and Deliver polls the registered TIBEvents object and collects the
 * alerts. The tests rely on the order of add names, register, post, then wait.
 */
#include "commons/ibx/IBEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBTestDatabase.h"

namespace ibx {
namespace {

using namespace std::chrono_literals;

class IBEventsTest : public testing::IBDatabaseFixture {
 protected:
  // The statement post_event exists only inside a PSQL body, hence the execute block around it.
  void Post(const std::string& body, bool commit = true) {
    TIBTransaction transaction(&db_);
    TIBSQL sql(&db_);
    sql.SetTransaction(&transaction);
    sql.SetParamCheck(false);
    sql.SetSQLText("execute block as begin " + body + " end");
    sql.ExecQuery();
    if (commit) {
      transaction.Commit();
    } else {
      transaction.Rollback();
    }
  }

  // Waits for an answer and delivers it; returns the alerts seen.
  std::vector<std::pair<std::string, int>> Deliver(TIBEvents& events) {
    std::vector<std::pair<std::string, int>> seen;
    events.SetOnEventAlert(
        [&](const std::string& name, int count) { seen.emplace_back(name, count); });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Polling in slices of 100 ms with a limit of 5 s turns a lost event into an empty result
    // instead of a hang.
    while (seen.empty() && std::chrono::steady_clock::now() < deadline) {
      if (events.WaitForEvents(100ms)) events.ProcessEvents();
    }
    // The handler refers to the local list, so it has to be removed before that list goes away.
    events.SetOnEventAlert(nullptr);
    return seen;
  }
};

TEST_F(IBEventsTest, EventsFireAfterThePostingCommit) {
  TIBEvents events(&db_);
  events.Events().Add("cemstat");
  events.Events().Add("qvqueue");
  events.RegisterEvents();
  EXPECT_TRUE(events.Registered());
  // The first answer, which only sets the baseline, was taken by the registration.
  EXPECT_EQ(events.ProcessEvents(), 0);

  Post("post_event 'qvqueue'; post_event 'qvqueue';");
  // Two posts of one name in one transaction arrive as a single alert with count 2.
  EXPECT_EQ(Deliver(events), (std::vector<std::pair<std::string, int>>{{"qvqueue", 2}}));

  // Re-queued: a later post is seen again; a rolled-back post never.
  Post("post_event 'cemstat';", false);
  Post("post_event 'cemstat';");
  EXPECT_EQ(Deliver(events), (std::vector<std::pair<std::string, int>>{{"cemstat", 1}}));
  EXPECT_FALSE(events.WaitForEvents(200ms));

  events.UnRegisterEvents();
  EXPECT_FALSE(events.Registered());
  EXPECT_EQ(events.ProcessEvents(), 0);
}

TEST_F(IBEventsTest, DisconnectUnregistersAndMisuseIsRefused) {
  TIBEvents events(&db_);
  EXPECT_THROW(events.RegisterEvents(), EIBClientError) << "no event names";
  events.Events().Add("x");
  events.RegisterEvents();
  // The name list still holds x, so the refusal below comes from the closed database alone.
  db_.Close();
  EXPECT_FALSE(events.Registered());
  EXPECT_THROW(events.RegisterEvents(), EIBClientError) << "database closed";
}

}  // namespace
}  // namespace ibx

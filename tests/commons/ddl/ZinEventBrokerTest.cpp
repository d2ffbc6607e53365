/*
 * Checks a list of callbacks whose registrations last as long as their handles. AddBroker returns
 * a shared handle, CallBack runs the handlers from the last added to the first, and releasing the
 * last copy of a handle takes its item off the list. The list itself does not keep items alive, so
 * callers must hold on to what AddBroker returns. Two tests change the list while CallBack is
 * walking it, and another frees the list before its items.
 */
#include "commons/ddl/ZinEventBroker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zin {
namespace {

using Handle = std::shared_ptr<IEventBrokerRegistration>;

TEST(ZinEventBrokerTest, CallsTheLastRegisteredFirst) {
  TEventBrokerList list;
  std::vector<std::string> calls;
  rtl::TObject sender;
  rtl::TObject* seen = nullptr;
  Handle first = list.AddBroker([&](rtl::TObject* s) {
    calls.push_back("first");
    seen = s;
  });
  Handle second = list.AddBroker([&](rtl::TObject*) { calls.push_back("second"); });
  Handle third = list.AddBroker([&](rtl::TObject*) { calls.push_back("third"); });
  list.CallBack(&sender);
  EXPECT_EQ(calls, (std::vector<std::string>{"third", "second", "first"}));
  EXPECT_EQ(seen, &sender);
}

TEST(ZinEventBrokerTest, AHandlerThatReleasesItsOwnRegistrationDoesNotStopTheNext) {
  TEventBrokerList list;
  std::vector<std::string> calls;
  Handle first = list.AddBroker([&](rtl::TObject*) { calls.push_back("first"); });
  // Declared apart from its assignment so that the handler can capture it by reference and release
  // it from inside.
  Handle second;
  second = list.AddBroker([&](rtl::TObject*) {
    calls.push_back("second");
    second.reset();  // the last handle goes during the call
  });
  Handle third = list.AddBroker([&](rtl::TObject*) { calls.push_back("third"); });

  list.CallBack(nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"third", "second", "first"}));
  EXPECT_EQ(list.Count(), 2);

  calls.clear();
  list.CallBack(nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"third", "first"}));
}

// Runs from the end: "second" releases "first" before its turn and adds a handler behind the
// current position. Neither is called in this round.
TEST(ZinEventBrokerTest, ARegistrationReleasedBeforeItsTurnIsSkipped) {
  TEventBrokerList list;
  std::vector<std::string> calls;
  Handle first = list.AddBroker([&](rtl::TObject*) { calls.push_back("first"); });
  Handle added_late;
  Handle second = list.AddBroker([&](rtl::TObject*) {
    calls.push_back("second");
    first.reset();
    added_late = list.AddBroker([&](rtl::TObject*) { calls.push_back("late"); });
  });
  list.CallBack(nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  // The two left are "second" and the late one.
  EXPECT_EQ(list.Count(), 2);
}

TEST(ZinEventBrokerTest, ReleasingTheLastHandleUnsubscribes) {
  TEventBrokerList list;
  int unsubscribed = 0;
  rtl::TObject* unsubscribed_item = nullptr;
  int called = 0;
  Handle handle = list.AddBroker(nullptr);
  handle->RegisterCallback([&](rtl::TObject*) { ++called; });  // replaces the handler
  handle->RegisterUnsubscribeCallback([&](rtl::TObject* item) {
    ++unsubscribed;
    unsubscribed_item = item;
  });
  // After copy.reset() this pointer dangles and serves only as an address to compare.
  auto* item = dynamic_cast<TEventBrokerItem*>(handle.get());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->OwnerList(), &list);
  list.CallBack(nullptr);
  EXPECT_EQ(called, 1);

  Handle copy = handle;
  handle.reset();
  EXPECT_EQ(unsubscribed, 0);  // a copy still holds the registration
  copy.reset();
  EXPECT_EQ(unsubscribed, 1);
  EXPECT_EQ(unsubscribed_item, item);
  EXPECT_EQ(list.Count(), 0);
}

// The handles are declared outside the block, so the items outlive their list. Its destructor
// notifies them and clears their OwnerList, which keeps a later release from reaching back into
// it.
TEST(ZinEventBrokerTest, FreeingTheListDetachesItemsLastFirstAndKeepsThemAlive) {
  std::vector<std::string> unsubscribed;
  Handle a;
  Handle b;
  {
    TEventBrokerList list;
    a = list.AddBroker(nullptr);
    b = list.AddBroker(nullptr);
    a->RegisterUnsubscribeCallback([&](rtl::TObject*) { unsubscribed.push_back("a"); });
    b->RegisterUnsubscribeCallback([&](rtl::TObject*) { unsubscribed.push_back("b"); });
  }
  EXPECT_EQ(unsubscribed, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(dynamic_cast<TEventBrokerItem*>(a.get())->OwnerList(), nullptr);
  a.reset();  // freed without touching the freed list, and no second unsubscribe
  b.reset();
  EXPECT_EQ(unsubscribed.size(), 2u);
}

}  // namespace
}  // namespace zin

/*
 * Checks how a table change event reaches the observers registered for it, and how a progress
 * record behaves when cancelled and reset. Change trims and lower-cases the event name, then fires
 * the enabled observers whose own name equals the result, in order of registration. The alerter
 * works with plain pointers, and here the observers are locals of each test. The progress test
 * stands apart and uses no alerter.
 */
#include "commons/ddl/ZinTableObserver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zin {
namespace {

// An observer that records every firing in a shared log under its own label.
struct Recorder {
  std::vector<std::string> fired;
  // Enables the observer too, since a new one starts disabled. The handler keeps a pointer to this
  // Recorder, which must therefore stay in place as long as the observer can fire.
  void Bind(TZINObserver& observer, std::string label, std::string event_name) {
    observer.SetEventName(std::move(event_name));
    observer.SetEnabled(true);
    observer.SetOnChange([this, label](TZINObserver&) { fired.push_back(label); });
  }
};

// Only the event is normalised, not the observer's name. The event "CemStat" becomes "cemstat",
// which differs from the name "CemStat", so an observer registered with capitals does not fire
// even for its own spelling.
TEST(ZinTableObserverTest, ChangeMatchesTrimmedLowerCasedNameExactly) {
  TZINTableAlerter alerter;
  Recorder recorder;
  TZINObserver lower, mixed;
  recorder.Bind(lower, "lower", "cemstat");
  recorder.Bind(mixed, "mixed", "CemStat");
  alerter.RegisterObserver(&lower);
  alerter.RegisterObserver(&mixed);

  for (const char* event : {" CEMSTAT ", "cemstat", "CemStat", "\tcemstat\r\n"}) {
    SCOPED_TRACE(event);
    recorder.fired.clear();
    alerter.Change(event);
    EXPECT_EQ(recorder.fired, std::vector<std::string>{"lower"});
  }
  recorder.fired.clear();
  alerter.Change("cemplot");
  EXPECT_TRUE(recorder.fired.empty());
}

TEST(ZinTableObserverTest, FiresEnabledObserversInRegistrationOrder) {
  TZINTableAlerter alerter;
  Recorder recorder;
  TZINObserver first, second, third;
  recorder.Bind(first, "first", "cemcf");
  recorder.Bind(second, "second", "cemcf");
  recorder.Bind(third, "third", "cemcf");
  // Registered in another order than declared, to show which of the two decides.
  alerter.RegisterObserver(&second);
  alerter.RegisterObserver(&first);
  alerter.RegisterObserver(&third);
  // Disabling leaves the observer registered: once enabled again it fires without a new
  // RegisterObserver.
  third.SetEnabled(false);

  alerter.Change("cemcf");
  EXPECT_EQ(recorder.fired, (std::vector<std::string>{"second", "first"}));

  recorder.fired.clear();
  third.SetEnabled(true);
  alerter.Change("cemcf");
  EXPECT_EQ(recorder.fired, (std::vector<std::string>{"second", "first", "third"}));
}

TEST(ZinTableObserverTest, NewObserverIsDisabledAndHandlerGetsItAsSender) {
  TZINTableAlerter alerter;
  TZINObserver observer;
  TZINObserver* sender = nullptr;
  observer.SetEventName("prog");
  observer.SetOnChange([&](TZINObserver& s) { sender = &s; });
  alerter.RegisterObserver(&observer);

  alerter.Change("prog");
  EXPECT_EQ(sender, nullptr);
  observer.SetEnabled(true);
  alerter.Change("prog");
  EXPECT_EQ(sender, &observer);
}

TEST(ZinTableObserverTest, ObserverWithoutHandlerFiresHarmlessly) {
  TZINTableAlerter alerter;
  TZINObserver observer;
  observer.SetEventName("cemstat");
  observer.SetEnabled(true);
  alerter.RegisterObserver(&observer);
  EXPECT_NO_THROW(alerter.Change("cemstat"));
}

TEST(ZinTableObserverTest, RegistersOnceAndUnregistersSafely) {
  TZINTableAlerter alerter;
  Recorder recorder;
  TZINObserver observer, stranger;
  recorder.Bind(observer, "observer", "cemstat");

  alerter.RegisterObserver(&observer);
  // A repeat or a null is ignored. A second entry for the same observer would fire it twice for
  // one event.
  alerter.RegisterObserver(&observer);
  alerter.RegisterObserver(nullptr);
  EXPECT_EQ(alerter.Count(), 1);
  alerter.Change("cemstat");
  EXPECT_EQ(recorder.fired.size(), 1u);

  // Removing null or an observer that was not registered leaves the list as it is.
  alerter.UnRegisterObserver(nullptr);
  alerter.UnRegisterObserver(&stranger);
  EXPECT_EQ(alerter.Count(), 1);
  alerter.UnRegisterObserver(&observer);
  EXPECT_EQ(alerter.Count(), 0);
  alerter.Change("cemstat");
  EXPECT_EQ(recorder.fired.size(), 1u);
}

TEST(ZinTableObserverTest, ProgressResetClearsCancelRequestAndValues) {
  auto info = std::make_shared<TZINProgressInfo>();
  EXPECT_FALSE(info->CancelRequested());
  info->SetMinValue(1);
  info->SetMaxValue(10);
  info->SetCurrentValue(5);
  info->SetStatusMsg("Loading");
  info->SetSubStatusMsg("Graves");
  // A second handle to the same object, seen through the interface: a cancel requested through one
  // is read through the other.
  std::shared_ptr<IZINProgressInfo> shared = info;
  shared->RequestCancel();
  EXPECT_TRUE(info->CancelRequested());
  EXPECT_EQ(info->CurrentValue(), 5);  // a cancel request changes nothing else

  info->Reset();
  EXPECT_FALSE(info->CancelRequested());
  EXPECT_EQ(shared->MinValue(), 0);
  EXPECT_EQ(shared->MaxValue(), 0);
  EXPECT_EQ(shared->CurrentValue(), 0);
  EXPECT_EQ(shared->StatusMsg(), "");
  EXPECT_EQ(shared->SubStatusMsg(), "");
}

}  // namespace
}  // namespace zin

/*
 * Checks a publisher that gathers changes as flags, property names and a metadata mark, and hands
 * them to its subscribers when UpdateUI is called. A delivery serves the subscribers from last to
 * first and leaves the publisher empty; while updates are suspended it is put off until the
 * resume. Errors and focus requests by name skip this gathering and go straight to the subscribers
 * until one reports them handled. The test subscribers write to one shared log, so the order of
 * calls can be compared as a whole.
 */
#include "commons/ddl/ZinUIPublisher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zin {
namespace {

// A subscriber that writes every call into a shared log, prefixed with its label.
class RecordingUpdater : public TZINUIUpdater {
 public:
  RecordingUpdater(std::string label, std::vector<std::string>& log)
      : label_(std::move(label)), log_(log) {}

  void DoUpdates(const TUpdateUIFlags& changes) override {
    std::string flags;
    // Lists the set positions: flags 3 and 7 give "3,7". A full set is written as "all" instead.
    for (std::size_t i = 0; i < changes.size(); ++i)
      if (changes.test(i)) flags += (flags.empty() ? "" : ",") + std::to_string(i);
    if (changes.all()) flags = "all";
    log_.push_back(label_ + " flags " + flags);
    // Runs after the log entry is written, so a hook that throws or calls back still leaves its
    // trace.
    if (on_updates) on_updates();
  }
  void DoUpdates(const rtl::TStringList& changes) override {
    log_.push_back(label_ + " names " + changes.CommaText());
  }
  void DoMetadataUpdates() override { log_.push_back(label_ + " metadata"); }
  void AttachUI(TUIControl ui) override { ui_ = ui; }
  std::string ReceiveError(const std::string& err_msg, bool& handled) override {
    log_.push_back(label_ + " error " + err_msg);
    // Overwrites the caller's value either way, so an unhandled error sets it to false.
    handled = handles;
    return rewrite.empty() ? err_msg : rewrite;
  }
  void RequestFocus(const std::string& prop_name, bool& handled) override {
    log_.push_back(label_ + " focus " + prop_name);
    handled = handles;
  }

  TUIControl ui_ = nullptr;
  bool handles = false;
  std::string rewrite;
  std::function<void()> on_updates;

 private:
  std::string label_;
  std::vector<std::string>& log_;
};

class ZinUIPublisherTest : public ::testing::Test {
 protected:
  // The null is the control to attach; the other arguments go to the constructor. Tests may drop
  // the result, because the publisher keeps its subscribers alive.
  std::shared_ptr<RecordingUpdater> AddSubscriber(const std::string& label) {
    auto updater = TZINUIUpdater::Create<RecordingUpdater>(nullptr, label, log_);
    publisher_.Subscribe(updater);
    return updater;
  }

  TZINUIPublisher publisher_;
  std::vector<std::string> log_;
};

TEST_F(ZinUIPublisherTest, NamesAreRecordedOnceInLowerCase) {
  AddSubscriber("a");
  publisher_.NotifyPubProp("Name");
  publisher_.NotifyPubProp("NAME");
  // This list is taken from its end: "name" is already recorded, then come "second" and "first",
  // which gives name,second,first.
  publisher_.NotifyPubProps({"First", "Second", "name"});
  publisher_.UpdateUI();
  EXPECT_EQ(log_, std::vector<std::string>{"a names name,second,first"});
}

TEST_F(ZinUIPublisherTest, DeliveryGoesLastSubscriberFirstAndEmptiesThePublisher) {
  AddSubscriber("a");
  AddSubscriber("b");
  publisher_.NotifyMetadata();
  publisher_.NotifyPubProp("Level1");
  publisher_.Notify(3);
  publisher_.Notify(TUpdateUIFlags().set(7));
  publisher_.UpdateUI();
  EXPECT_EQ(log_, (std::vector<std::string>{"b metadata", "b names level1", "b flags 3,7",
                                            "a metadata", "a names level1", "a flags 3,7"}));
  log_.clear();
  publisher_.UpdateUI();
  EXPECT_TRUE(log_.empty());
}

// UpdateAll sets the metadata mark and all flags. A full set already asks for everything, so the
// recorded name is not sent.
TEST_F(ZinUIPublisherTest, FullFlagSetSuppressesTheNameList) {
  AddSubscriber("a");
  publisher_.NotifyPubProp("Name");
  publisher_.UpdateAll();
  EXPECT_EQ(log_, (std::vector<std::string>{"a metadata", "a flags all"}));
}

TEST_F(ZinUIPublisherTest, FocusFlagJoinsTheNextDeliveryOnly) {
  AddSubscriber("a");
  publisher_.RequestFocus(TUpdateUIFlag{4});
  // One focus flag is held at a time: 5 replaces 4, and the delivery uses it up.
  publisher_.RequestFocus(TUpdateUIFlag{5});
  publisher_.UpdateUI();
  publisher_.Notify(1);
  publisher_.UpdateUI();
  EXPECT_EQ(log_, (std::vector<std::string>{"a flags 5", "a flags 1"}));
}

// While suspended, UpdateUI only notes that a delivery is wanted. The changes pile up and go out
// together at the resume; the second resume finds nothing pending.
TEST_F(ZinUIPublisherTest, SuspendedDeliveriesCollapseIntoOneAtResume) {
  AddSubscriber("a");
  publisher_.SuspendUpdates();
  publisher_.SuspendUpdates();
  publisher_.Notify(1);
  publisher_.UpdateUI();
  publisher_.NotifyPubProp("Deednbr");
  publisher_.UpdateUI();
  EXPECT_TRUE(log_.empty());

  publisher_.ResumeUpdates();  // one resume ends any number of suspensions
  EXPECT_EQ(log_, (std::vector<std::string>{"a names deednbr", "a flags 1"}));
  publisher_.ResumeUpdates();
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(ZinUIPublisherTest, SuspendForgetsAnEarlierRequest) {
  AddSubscriber("a");
  publisher_.SuspendUpdates();
  publisher_.UpdateUI();
  publisher_.ResumeUpdates();
  publisher_.SuspendUpdates();
  publisher_.ResumeUpdates();
  EXPECT_TRUE(log_.empty());
}

// The inner UpdateUI returns at once because a delivery is running. If it delivered, the hook
// would run again for flag 9 and the calls would never end.
TEST_F(ZinUIPublisherTest, SubscriberCallingBackCausesNoNestedDelivery) {
  auto a = AddSubscriber("a");
  a->on_updates = [this] {
    publisher_.Notify(9);
    publisher_.UpdateUI();
  };
  publisher_.Notify(1);
  publisher_.UpdateUI();
  EXPECT_EQ(log_, std::vector<std::string>{"a flags 1"});
  log_.clear();
  publisher_.UpdateUI();  // the flag recorded during the delivery was dropped
  EXPECT_TRUE(log_.empty());
}

// The mark of a running delivery has to be cleared on an exception as well, or later UpdateUI
// calls would be taken for nested ones and do nothing. Flag 1 does not come back with flag 2.
TEST_F(ZinUIPublisherTest, DeliveryEndsCleanlyWhenASubscriberThrows) {
  auto a = AddSubscriber("a");
  a->on_updates = [] { throw std::runtime_error("redraw failed"); };
  publisher_.Notify(1);
  EXPECT_THROW(publisher_.UpdateUI(), std::runtime_error);
  a->on_updates = nullptr;
  publisher_.Notify(2);
  publisher_.UpdateUI();
  EXPECT_EQ(log_.back(), "a flags 2");
}

// Each subscriber gets the text the one before it returned: b turns "Name=blank" into
// "Name=rewritten", and a receives that. Once b reports it handled, a is not asked, but b's text
// is still the result.
TEST_F(ZinUIPublisherTest, NotifyErrorChainsFromLastSubscriberAndStopsWhenHandled) {
  auto a = AddSubscriber("a");
  auto b = AddSubscriber("b");
  b->rewrite = "Name=rewritten";
  bool handled = false;
  EXPECT_EQ(publisher_.NotifyError("Name=blank", handled), "Name=rewritten");
  EXPECT_FALSE(handled);
  EXPECT_EQ(log_, (std::vector<std::string>{"b error Name=blank", "a error Name=rewritten"}));

  log_.clear();
  b->handles = true;
  EXPECT_EQ(publisher_.NotifyError("Name=blank", handled), "Name=rewritten");
  EXPECT_TRUE(handled);
  EXPECT_EQ(log_, std::vector<std::string>{"b error Name=blank"});
}

TEST_F(ZinUIPublisherTest, NotifyErrorWithoutSubscribersReturnsTheText) {
  bool handled = false;
  EXPECT_EQ(publisher_.NotifyError("Name=blank", handled), "Name=blank");
  EXPECT_FALSE(handled);
}

// Asked in order of subscription, the reverse of NotifyError; a handles it, so b is not asked. The
// name arrives with "=" appended.
TEST_F(ZinUIPublisherTest, FocusByNameAsksFirstSubscriberFirstAndRecordsNothing) {
  auto a = AddSubscriber("a");
  AddSubscriber("b");
  a->handles = true;
  // The explicit std::string picks the overload by name, which acts at once; the one by flag waits
  // for a delivery.
  publisher_.RequestFocus(std::string("Name"));
  publisher_.UpdateUI();
  EXPECT_EQ(log_, std::vector<std::string>{"a focus Name="});

  TZINUIPublisher lonely;
  EXPECT_NO_THROW(lonely.RequestFocus(std::string("Name")));
}

TEST_F(ZinUIPublisherTest, SubscribesOnceAndUnsubscribes) {
  auto a = AddSubscriber("a");
  publisher_.Subscribe(a);
  publisher_.Subscribe(nullptr);
  EXPECT_EQ(publisher_.SubscriberCount(), 1);
  // Takes the plain pointer; the local handle still keeps the object alive.
  publisher_.UnSubscribe(a.get());
  EXPECT_EQ(publisher_.SubscriberCount(), 0);
  publisher_.Notify(1);
  publisher_.UpdateUI();
  EXPECT_TRUE(log_.empty());
}

// RecordingUpdater sets ui_ in AttachUI alone, so this shows that Create calls it with the control
// and DetachUI calls it with null.
TEST_F(ZinUIPublisherTest, UpdaterCreateAttachesAndDetachForgetsTheControl) {
  std::vector<std::string> log;
  int control = 0;
  auto updater = TZINUIUpdater::Create<RecordingUpdater>(&control, "a", log);
  EXPECT_EQ(updater->ui_, &control);
  updater->DetachUI();
  EXPECT_EQ(updater->ui_, nullptr);
}

}  // namespace
}  // namespace zin

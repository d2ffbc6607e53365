// A level description shows its value unpacked and tells its publisher once
// about a read or written cemetery code.
#include "cem/rules/CEMQvCemPlotLevelDescrBusinessRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/UserOnlyStoreTest.h"
#include "cem/rules/RulesTestSupport.h"
#include "commons/ddl/ZinUIPublisher.h"

namespace cem {
namespace {

// Counts the updates and reads the code again on each, as a bound form does.
class RereadingSubscriber : public zin::IZINUISubscriber {
 public:
  explicit RereadingSubscriber(const TQvCemplotLevelDescr& row) : row_(row) {}
  void DoUpdates(const zin::TUpdateUIFlags&) override {}
  // Only this overload records and rereads; the one taking flags stays empty, so the test counts
  // named changes alone.
  void DoUpdates(const rtl::TStringList& changes) override {
    names.push_back(changes.Text());
    // Reading the code publishes too, so this reread happens while the publisher is still
    // delivering. Without a guard against nested publishing it would call back into this method
    // again and again.
    row_.GetCodeStr();
  }
  void DoMetadataUpdates() override {}
  std::string ReceiveError(const std::string& err_msg, bool&) override { return err_msg; }
  void RequestFocus(const std::string&, bool&) override {}
  void DetachUI() override {}
  std::vector<std::string> names;

 private:
  // Held by reference, so the row must outlive each update sent to this subscriber.
  const TQvCemplotLevelDescr& row_;
};

class CEMQvCemPlotLevelDescrBusinessRulesTest : public UserOnlyStoreTest {
 protected:
  // Gives the level domain a width of 6, which is why "12" is stored as "000012". It is declared
  // before the list so that the size is in force for the list's whole life.
  ScopedDomainSizes sizes_{{"TQvPlotLevelDomain", 6}};
  TQvCemplotLevelDescrs list_{nullptr, TQvCemplotLevelDescr::StaticClassInfo()};
};

TEST_F(CEMQvCemPlotLevelDescrBusinessRulesTest, ValueIsStoredPackedAndShownUnpacked) {
  auto& row = *static_cast<TQvCemplotLevelDescr*>(list_.Add());
  row.SetGraveValueUnP("12");
  EXPECT_EQ(row.GetGraveValue(), "000012");
  // A lower-case letter comes back in upper case.
  row.SetGraveValueUnP("b");
  EXPECT_EQ(row.GetGraveValueUnP(), "B");
}

TEST_F(CEMQvCemPlotLevelDescrBusinessRulesTest, CodeIsPublishedWithoutEndlessRereads) {
  auto& row = *static_cast<TQvCemplotLevelDescr*>(list_.Add());
  auto publisher = std::make_unique<zin::TZINUIPublisher>();
  auto subscriber = std::make_shared<RereadingSubscriber>(row);
  publisher->Subscribe(subscriber);
  row.SetPublisher(publisher.get());
  row.SetCodeStr("OAK");
  EXPECT_EQ(row.GetCode(), "OAK");
  // An assertion that stops the test, because the next line reads the first element and must not
  // run on an empty vector.
  ASSERT_EQ(subscriber->names.size(), 1u) << "the reread inside the update publishes nothing";
  EXPECT_NE(subscriber->names[0].find("fcemcode"), std::string::npos);
  EXPECT_EQ(row.GetCodeStr(), "OAK");
  EXPECT_EQ(subscriber->names.size(), 2u) << "a read publishes too";
}

}  // namespace
}  // namespace cem

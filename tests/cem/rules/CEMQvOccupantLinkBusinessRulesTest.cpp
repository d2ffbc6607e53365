// Occupant links need a caption and an address; both are always tested.
#include "cem/rules/CEMQvOccupantLinkBusinessRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/ScopedStoreHooks.h"

namespace cem {
namespace {

TEST(CEMQvOccupantLinkBusinessRulesTest, CaptionAndUrlAreRequiredInThatOrder) {
  struct Case {
    const char* caption;
    const char* url;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"  ", "", {TQVOccupantLink::kCaptionRequired, TQVOccupantLink::kUrlRequired}},
      {"Memorial", " ", {TQVOccupantLink::kUrlRequired}},
      {"", "http://example.org/m/1", {TQVOccupantLink::kCaptionRequired}},
      {"Memorial", "http://example.org/m/1", {}},
  };
  ScopedNoStoreHooks no_store;  // the new row's temporary key is drawn here
  TQvOccupantLinks rows(nullptr, TQVOccupantLink::StaticClassInfo());
  auto* link = static_cast<TQVOccupantLink*>(rows.Add());
  for (const Case& c : cases) {
    link->SetLinkCaption(c.caption);
    link->SetLinkUrl(c.url);
    rtl::TStringList results{"stale"};
    EXPECT_EQ(link->Validate(&results), c.messages.empty());
    EXPECT_EQ(results.ToVector(), c.messages) << "'" << c.caption << "' '" << c.url << "'";
  }
}

}  // namespace
}  // namespace cem

/*
 * Checks that an alerter's change notice reaches a registered observer, and that neither alerter
 * family accepts the other's observer type.
 */
#include "cem/ddl/CEMTableObserver.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace zin {
namespace {

TEST(CEMTableObserverTest, AlerterFiresItsOwnFamily) {
  TCEMTableAlerter alerter;
  TCEMObserver observer;
  int fired = 0;
  observer.SetEventName("cemstype");
  observer.SetEnabled(true);
  observer.SetOnChange([&](TCEMObserver& sender) {
    EXPECT_EQ(&sender, &observer);
    ++fired;
  });
  alerter.RegisterObserver(&observer);
  // The padded upper-case name must still match "cemstype": case and surrounding blanks do not
  // count.
  alerter.Change(" CEMSTYPE ");
  EXPECT_EQ(fired, 1);
}

TEST(CEMTableObserverTest, FamiliesDoNotMix) {
  // Asking is_invocable_v turns a rejected pointer type into false, where a direct call would not
  // compile.
  static_assert(!std::is_invocable_v<decltype(&TCEMTableAlerter::RegisterObserver),
                                     TCEMTableAlerter&, TZINObserver*>);
  static_assert(!std::is_invocable_v<decltype(&TZINTableAlerter::RegisterObserver),
                                     TZINTableAlerter&, TCEMObserver*>);
}

}  // namespace
}  // namespace zin

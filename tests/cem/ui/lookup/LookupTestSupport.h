// Fixtures of the tests that show lookup lists without a log-in.
//
// `LookupStoreTest` is the rules fixture whose store every lookup list reads
// during each test, as the main window gives it at log-in; it takes the
// store back afterwards.
#pragma once

#include "cem/rules/RulesTestSupport.h"
#include "cem/ui/lookup/QVComboObservers.h"

namespace cem {

class LookupStoreTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    TQVComboObservers::GiveStore(&Store());
  }
  void TearDown() override {
    TQVComboObservers::GiveStore(nullptr);
    RulesStoreTest::TearDown();
  }
};

}  // namespace cem

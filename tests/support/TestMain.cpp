// The main of the test programs: GoogleTest with the listener that fails a
// test which leaves process-wide state changed (support/state/StateChecks.h).
#include <gtest/gtest.h>

#include "support/state/StateChecks.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::InstallStateChecks();
  return RUN_ALL_TESTS();
}

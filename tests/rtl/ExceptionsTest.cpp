/*
 * Checks how exceptions describe themselves and that a failed assertion reports its source file,
 * without the folder, and its line.
 */
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace rtl {
namespace {

TEST(ExceptionsTest, DescribePrintsClassNameAndMessage) {
  EXPECT_EQ(EConvertError("bad").Describe(), "EConvertError: bad");
  EXPECT_EQ(Exception("x").Describe(), "Exception: x");
}

TEST(ExceptionsTest, AssertionNamesFileAndLine) {
  try {
    // The expected line is counted back by three from the check below, so the distance between the
    // two must not change.
    ZIN_ASSERT(false, "Broken");
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(), "Broken (ExceptionsTest.cpp, line " + std::to_string(__LINE__ - 3) + ")");
  }
}

}  // namespace
}  // namespace rtl

#include "commons/ui/ZinBusinessRollupFrm.h"

#include <gtest/gtest.h>

namespace zin {
namespace {

TEST(ZinBusinessRollupFrmTest, ThePageGrowsWithTheScreenWidth) {
  struct Case {
    int width, page;
  };
  const Case cases[] = {{800, 40}, {1024, 40}, {1025, 60}, {1280, 60}, {1281, 80}, {1600, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(RecordsPerPageForWidth(c.width), c.page);
  }
}

}  // namespace
}  // namespace zin

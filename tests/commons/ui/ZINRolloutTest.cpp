/*
 * Checks that a rollout keeps its normal caption and its disabled caption apart and lets the
 * enabled state choose which one the header shows.
 */
#include "commons/ui/ZINRollout.h"

#include <gtest/gtest.h>

#include <QPushButton>

namespace zin {
namespace {

TEST(ZINRolloutTest, TheHeaderShowsTheDisabledCaptionOnlyWhileDisabled) {
  TZINRollout rollout;
  rollout.SetCaption("Click 'Back' button to return");
  EXPECT_EQ(rollout.Header()->text(), "Click 'Back' button to return");
  rollout.setEnabled(false);
  EXPECT_EQ(rollout.Header()->text(), "Click 'Back' button to return");  // none set yet
  rollout.SetDisabledCaption("Click 'Save' or 'Back' button to return");
  EXPECT_EQ(rollout.Header()->text(), "Click 'Save' or 'Back' button to return");
  // The new caption is stored at once, but the header keeps the disabled text until the rollout is
  // enabled again.
  rollout.SetCaption("Detail View");
  EXPECT_EQ(rollout.Caption(), "Detail View");
  EXPECT_EQ(rollout.Header()->text(), "Click 'Save' or 'Back' button to return");
  rollout.setEnabled(true);
  EXPECT_EQ(rollout.Header()->text(), "Detail View");
}

}  // namespace
}  // namespace zin

// The map points the graves workspace keeps while the program runs.
#include "cem/rules/QVMGWUserOptions.h"

#include <gtest/gtest.h>

namespace cem {
namespace {

TEST(QVMGWUserOptionsTest, AnExistingTitleKeepsItsPointAndIndex) {
  TQVMapPoints points;
  EXPECT_EQ(points.Add(10, 20, "North"), 0);
  EXPECT_EQ(points.Add(30, 40, "South"), 1);
  // Add gives back the index of the title already held and ignores the new 99, 99. Changing a
  // point takes its setters.
  EXPECT_EQ(points.Add(99, 99, "North"), 0);
  ASSERT_EQ(points.Count(), 2);
  const TQVMapPoint* north = points.GetMapPoint(0);
  ASSERT_NE(north, nullptr);
  EXPECT_EQ(north->X(), 10);
  EXPECT_EQ(north->Y(), 20);
}

// "north" is a title of its own, so it gets index 1 and its own point beside "North".
TEST(QVMGWUserOptionsTest, TitlesCompareWithLetterCase) {
  TQVMapPoints points;
  points.Add(1, 1, "North");
  EXPECT_EQ(points.IndexOf("north"), -1);
  EXPECT_EQ(points.Add(2, 2, "north"), 1);
  EXPECT_EQ(points.IndexOf("north"), 1);
  EXPECT_EQ(points.GetMapPoint(1)->X(), 2);
}

TEST(QVMGWUserOptionsTest, IndexesOutsideTheListGiveNoPoint) {
  TQVMapPoints points;
  EXPECT_EQ(points.GetMapPoint(0), nullptr);
  points.Add(1, 1, "North");
  // With one point only index 0 is valid: -1, the count itself and anything beyond give null
  // instead of an error.
  for (int index : {-1, 1, 2}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(points.GetMapPoint(index), nullptr);
  }
}

TEST(QVMGWUserOptionsTest, ThePointOfATitleIsUpdatedInPlace) {
  TQVMGWUserOptions& options = QVMGWUserOptions();
  // The options are one object for the whole program, so points left by another test would show
  // here. Clear at the end leaves it empty again.
  ASSERT_EQ(options.QVMapPoints().Count(), 0);
  // Add's index leads to the stored point itself, not to a copy, so the setters below show through
  // a fresh call.
  TQVMapPoint* point = options.QVMapPoints().GetMapPoint(options.QVMapPoints().Add(0, 0, "Map"));
  point->SetX(120);
  point->SetY(80);
  EXPECT_EQ(QVMGWUserOptions().QVMapPoints().GetMapPoint(0)->X(), 120);
  options.Clear();
  EXPECT_EQ(QVMGWUserOptions().QVMapPoints().Count(), 0);
}

}  // namespace
}  // namespace cem

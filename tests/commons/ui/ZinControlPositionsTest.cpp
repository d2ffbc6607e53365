/*
 * Checks the recorder of control positions and the helper that spreads controls over a container
 * in proportion to their recorded widths. The fixture lays out three edits, lets Execute record
 * them with their container, and hands both to the helper. The recording must come before any
 * resizing, since the helper works from the recorded widths and not the current ones.
 */
#include "commons/ui/ZinControlPositions.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>

namespace zin {
namespace {

class ProportionalRow : public ::testing::Test {
 protected:
  void SetUp() override {
    container.resize(420, 40);
    const int widths[] = {100, 100, 200};
    const char* names[] = {"edtSection", "edtRow", "edtPlot"};
    for (int i = 0; i < 3; ++i) {
      edits[i] = new QLineEdit(&container);
      edits[i]->setObjectName(names[i]);
      // The edits start at 8, 128 and 248, with gaps of 20 that the helper replaces by its own gap
      // of 4.
      edits[i]->setGeometry(8 + 120 * i, 5, widths[i], 20);
    }
    positions.Execute(&container);
    util.SetContainer(&container);
    util.SetControlPositions(&positions);
    for (QLineEdit* e : edits) util.Add(e);
  }

  QWidget container;
  QLineEdit* edits[3] = {};
  TZinControlPositions positions;
  TZinSizeProportionalUtil util;
};

TEST_F(ProportionalRow, SpreadsWidthsInProportionWithTheGapOnTop) {
  EXPECT_EQ(positions.ControlCount(), 4);  // the container and its three edits
  // The width less the margin of 20 is shared: (420 - 20) / (100 + 100 + 200) = 1, so widths stay.
  // Each edit starts 4 after the one before: 8, 112, 216. At 820 the factor is 800 / 400 = 2 and
  // the last becomes 400 wide.
  util.ResizeControls();
  EXPECT_EQ(edits[0]->geometry(), QRect(8, 5, 100, 20));
  EXPECT_EQ(edits[1]->geometry(), QRect(8 + 104, 5, 100, 20));
  EXPECT_EQ(edits[2]->geometry(), QRect(8 + 208, 5, 200, 20));
  container.resize(820, 40);  // twice the room: twice the widths
  util.ResizeControls();
  EXPECT_EQ(edits[2]->width(), 400);
}

TEST_F(ProportionalRow, LooksNamesUpFirstRecordFirstAndRefusesWhatIsMissing) {
  edits[0]->resize(50, 20);
  // Adds a second record under the same name at index 4, after the four from Execute. The lookup
  // ignores case and outer spaces and still finds the first, 100 wide.
  positions.Add(edits[0]);
  EXPECT_EQ(positions.ByName(" edtsection ").Width, 100);
  EXPECT_EQ(positions.At(4)->Width, 50);
  EXPECT_EQ(positions.At(5), nullptr);
  EXPECT_EQ(positions.FindPositionByName("edtGrave"), nullptr);

  auto* stray = new QLineEdit(&container);
  stray->setObjectName("edtGrave");
  // This edit was made after Execute, so the helper knows the control but finds no recorded
  // position for it.
  util.Add(stray);
  try {
    util.ResizeControls();
    FAIL() << "no exception";
  } catch (const EZinControlPositionNotFound& e) {
    EXPECT_EQ(e.Message(), "Control Position edtGrave not found");
  }
}

TEST(ZinSizeProportionalUtil, RefusesToRunWithoutItsSettings) {
  TZinSizeProportionalUtil util;
  // The settings are supplied one by one: first nothing is set, then the container is missing, and
  // at last its width is 0.
  EXPECT_THROW(util.ResizeControls(), rtl::EAssertionFailed);
  TZinControlPositions positions;
  util.SetControlPositions(&positions);
  EXPECT_THROW(util.ResizeControls(), rtl::EAssertionFailed);
  QWidget container;
  positions.Execute(&container);
  util.SetContainer(&container);
  container.resize(0, 10);
  try {
    util.ResizeControls();
    FAIL() << "no exception";
  } catch (const rtl::EAssertionFailed& e) {
    EXPECT_NE(e.Message().find("Invalid Container Width: 0"), std::string::npos);
  }
  util.SetGap(9);
  util.Clear();
  EXPECT_EQ(util.Gap(), 4);
  EXPECT_EQ(util.ContainerMargin(), 20);
}

}  // namespace
}  // namespace zin
